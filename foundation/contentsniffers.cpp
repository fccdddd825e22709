// Guesses of a document's type: from its lines (CSS, HTML, JavaScript, XML),
// from a file extension and from a content type.

#include "foundation/filestorew.h"

#include "foundation/charclass.h"
#include "foundation/textmatch.h"

namespace {

// The line behind its leading white space.
std::u16string_view skipSpace(std::u16string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && CharClass::isWhitespace(line[i])) ++i;
    return line.substr(i);
}

// Undecided hands the question to the next line; the other two end the scan.
enum class Verdict { Yes, No, Undecided };

// Runs `judge` over the lines in order until one decides; the end says no.
template <class Judge>
bool firstVerdict(const PointerArrayManagerT<StrStoreW>& lines, Judge judge)
{
    const unsigned n = lines.getUsedRange();
    for (unsigned i = 0; i < n; ++i) {
        const StrStoreW* line = lines.getPointer(i);
        // A null entry is judged as an empty line, which each judge here leaves undecided.
        Verdict v = judge(line ? line->view() : std::u16string_view());
        if (v != Verdict::Undecided) return v == Verdict::Yes;
    }
    return false;
}

bool beginsNoCase(std::u16string_view text, std::u16string_view word)
{
    return TextMatch::startsWith(text, word, true);
}

bool containsNoCase(std::u16string_view text, std::u16string_view word)
{
    return TextMatch::find(text, word, 0, true) >= 0;
}

constexpr std::u16string_view cssAtRules[] = {u"charset", u"font-face", u"import", u"media", u"namespace", u"page",
                                              u"phonetic-alphabet"};

Verdict judgeCss(std::u16string_view line)
{
    std::u16string_view text = skipSpace(line);
    // Must come before the loop, since the "{" of a JavaScript function would otherwise pass for a
    // CSS block.
    if (beginsNoCase(text, u"function")) return Verdict::No;
    // The first telling character from the left decides: "body {" is a yes, "<style>body {" a no
    // because of the "<", and "body" alone leaves it to the next line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'<') return Verdict::No;
        if (c == u'{') return Verdict::Yes;
        if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') return Verdict::Yes;
        if (c == u'@')
            for (std::u16string_view rule : cssAtRules)
                if (beginsNoCase(text.substr(i + 1), rule)) return Verdict::Yes;
    }
    return Verdict::Undecided;
}

Verdict judgeJavaScript(std::u16string_view line)
{
    std::u16string_view text = skipSpace(line);
    if (beginsNoCase(text, u"function")) return Verdict::Yes;
    // "var x = 1;" stays undecided and a function on a later line can still say yes, but "var x =
    // {" ends the scan with no.
    for (char16_t c : text)
        if (c == u'<' || c == u'{') return Verdict::No;
    return Verdict::Undecided;
}

Verdict judgeXml(std::u16string_view line)
{
    std::u16string_view text = skipSpace(line);
    if (text.empty()) return Verdict::Undecided;
    // The first line that is not blank settles it, and "<?xml" must be in lower case.
    return text.substr(0, 5) == u"<?xml" ? Verdict::Yes : Verdict::No;
}

Verdict judgeHtml(std::u16string_view line)
{
    // Looks anywhere in the line and never says no, so a text without either mark is scanned to
    // its end.
    return containsNoCase(line, u"<!doctype") || containsNoCase(line, u"<html")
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

int getDocTypeFromContentType(const StrStoreW& contentType)
{
    // A prefix test: "text/html; charset=utf-8" is recognised, but white space in front of the
    // type is not skipped.
    return beginsNoCase(contentType.view(), u"text/html") ? DocType::Html : DocType::NotRecognised;
}
