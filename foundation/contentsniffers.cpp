// Guesses of a document's type: from its lines (CSS, HTML, JavaScript, XML),
// from a file extension and from a content type.

#include "foundation/filestorew.h"

#include "foundation/filestoretext.h"

using filestoretext::beginsNoCase;
using filestoretext::isWideSpace;

namespace {

// The line behind its leading white space.
std::u16string_view skipSpace(std::u16string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && isWideSpace(line[i])) ++i;
    return line.substr(i);
}

enum class Verdict { Yes, No, Undecided };

// Runs `judge` over the lines in order until one decides; the end says no.
template <class Judge>
bool firstVerdict(const PointerArrayManagerT<StrStoreW>& lines, Judge judge)
{
    const unsigned n = lines.getUsedRange();
    for (unsigned i = 0; i < n; ++i) {
        const StrStoreW* line = lines.getPointer(i);
        Verdict v = judge(line ? line->view() : std::u16string_view());
        if (v != Verdict::Undecided) return v == Verdict::Yes;
    }
    return false;
}

constexpr std::string_view cssAtRules[] = {"charset", "font-face", "import", "media", "namespace", "page",
                                           "phonetic-alphabet"};

Verdict judgeCss(std::u16string_view line)
{
    std::u16string_view text = skipSpace(line);
    if (beginsNoCase(text, "function")) return Verdict::No;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'<') return Verdict::No;
        if (c == u'{') return Verdict::Yes;
        if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') return Verdict::Yes;
        if (c == u'@')
            for (std::string_view rule : cssAtRules)
                if (beginsNoCase(text.substr(i + 1), rule)) return Verdict::Yes;
    }
    return Verdict::Undecided;
}

Verdict judgeJavaScript(std::u16string_view line)
{
    std::u16string_view text = skipSpace(line);
    if (beginsNoCase(text, "function")) return Verdict::Yes;
    for (char16_t c : text)
        if (c == u'<' || c == u'{') return Verdict::No;
    return Verdict::Undecided;
}

Verdict judgeXml(std::u16string_view line)
{
    std::u16string_view text = skipSpace(line);
    if (text.empty()) return Verdict::Undecided;
    return text.substr(0, 5) == u"<?xml" ? Verdict::Yes : Verdict::No;
}

Verdict judgeHtml(std::u16string_view line)
{
    return filestoretext::containsNoCase(line, "<!doctype") || filestoretext::containsNoCase(line, "<html")
               ? Verdict::Yes
               : Verdict::Undecided;
}

} // namespace

bool FileStoreW::looksLikeCss() const
{
    return firstVerdict(lines, judgeCss);
}

bool FileStoreW::looksLikeHtml() const
{
    return firstVerdict(lines, judgeHtml);
}

bool FileStoreW::looksLikeJavaScript() const
{
    return firstVerdict(lines, judgeJavaScript);
}

bool FileStoreW::looksLikeXml() const
{
    return firstVerdict(lines, judgeXml);
}

const StrStoreW& htmlExtensionList()
{
    static const StrStoreW list(u"htm,html,shtm,shtml,asa,asp,aspx,cfm,cfml,dwt,inc,jsp,php,php3,php4,rt,sgml,sgm,smi,"
                                u"smil,tpl,vtm,vtml,wml,xhtml");
    return list;
}

int getDocTypeFromExtension(const StrStoreW& extension)
{
    if (extension.isEmpty()) return DocType::NoName;
    std::u16string_view list = htmlExtensionList().view();
    while (!list.empty()) {
        std::size_t comma = list.find(u',');
        std::u16string_view entry = list.substr(0, comma);
        if (filestoretext::compareNoCase(entry, extension.view()) == 0) return DocType::Html;
        if (comma == std::u16string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return DocType::NotRecognised;
}

int getDocTypeFromContentType(const StrStoreW& contentType)
{
    return beginsNoCase(contentType.view(), "text/html") ? DocType::Html : DocType::NotRecognised;
}
