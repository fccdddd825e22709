// Web addresses in text: finding them, turning them and file paths into links,
// and the link targets of script calls.

#include "foundation/strstorew.h"

#include "foundation/charclass.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"
#include "foundation/urlhref.h"

#include <string_view>

namespace {

// Appends text that stands inside markup with '<' and '>' written as
// references; an ampersand stays, as the text is markup already.
void appendInert(StrStoreW& out, std::u16string_view text)
{
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'<' && text[i] != u'>') continue;
        out.append(text.data() + copied, static_cast<int>(i - copied));
        out.append(text[i] == u'<' ? u"&lt;" : u"&gt;");
        copied = i + 1;
    }
    out.append(text.data() + copied, static_cast<int>(text.size() - copied));
}

// Appends plain text HTML-encoded with the given flags.
void appendEncoded(StrStoreW& out, std::u16string_view text, StrStoreW::flags_t flags)
{
    StrStoreW plain(text);
    StrStoreW encoded;
    out.append(StrStoreW::htmlEncode(encoded, plain.getText(), nullptr, flags));
}

} // namespace

int StrStoreW::findNextUrl(unsigned start, int* end) const
{
    std::u16string_view s = view();
    int plain = TextMatch::find(s, u"http://", start, true);
    int secure = TextMatch::find(s, u"https://", start, true);
    int found = plain < 0 ? secure : secure < 0 ? plain : std::min(plain, secure);
    if (found < 0) return -1;
    std::size_t stop = static_cast<std::size_t>(found) + 7;
    // A closing curly quote ends the address as a straight one does.
    while (stop < s.size() && !CharClass::isWhitespace(s[stop]) && s[stop] != u'"' && s[stop] != u'\u201D' &&
           s[stop] != u'\u2019')
        ++stop;
    std::size_t last = stop - 1;
    if (std::u16string_view(u"),.:;").find(s[last]) != std::u16string_view::npos) --last;
    if (end) *end = static_cast<int>(last);
    return static_cast<int>(found);
}

int StrStoreW::linkifyUrls(bool encodeHref)
{
    std::u16string_view s = view();
    if (TextMatch::find(s, u"http", 0, true) < 0) return 0;
    StrStoreW out(0, length + 1);
    int links = 0;
    unsigned copied = 0;
    int end = 0;
    for (int at = findNextUrl(0, &end); at >= 0; at = findNextUrl(static_cast<unsigned>(end) + 1, &end)) {
        std::u16string_view url = s.substr(static_cast<unsigned>(at), static_cast<unsigned>(end - at + 1));
        if (TextMatch::equal(url, u"http://", true) || TextMatch::equal(url, u"https://", true)) continue;
        out.append(s.data() + copied, static_cast<int>(static_cast<unsigned>(at) - copied));
        out.append(u"<a href=\"");
        if (encodeHref)
            appendEncoded(out, url, 0);
        else
            appendInert(out, url);
        out.append(u"\">");
        appendInert(out, url);
        out.append(u"</a>");
        copied = static_cast<unsigned>(end) + 1;
        ++links;
    }
    if (links) {
        out.append(s.data() + copied, static_cast<int>(s.size() - copied));
        takeOver(out);
    }
    return links;
}

void StrStoreW::appendAsLink(StrStoreW& dest, bool fileLink, bool appendToDest) const
{
    StrStoreW text(*this);   // dest may be this string
    if (!appendToDest) dest.clear();
    if (!fileLink) {
        dest.append(text);
        return;
    }
    StrStoreW href(text);
    if (PathProcessorW::isDrivePath(text.getText(), 1)) href.convertPathToFileUrl();
    dest.append(u"<a href=\"");
    appendEncoded(dest, hrefAddress(href.view()), 0);
    dest.append(u"\">");
    appendEncoded(dest, text.view(), 4);
    dest.append(u"</a>");
}

// The "file://" URL of a path, percent-encoded (a SPACE as "%20").
void StrStoreW::convertPathToFileUrl()
{
    StrStoreW url;
    PathProcessorW::pathToFileUrl(url, getText());
    takeOver(url);
}

int StrStoreW::replaceChar(char16_t ch, char16_t replacement)
{
    int count = 0;
    char16_t* b = getBuffer();
    for (unsigned i = 0; b && i < length; ++i)
        if (b[i] == ch) {
            b[i] = replacement;
            ++count;
        }
    return count;
}

StrStoreW* StrStoreW::getScriptLinkTarget(const char16_t* text, StrStoreW& dest, flags_t flags)
{
    if (!text) return nullptr;
    std::u16string_view s(text);
    while (!s.empty() && CharClass::isWhitespace(s.front())) s.remove_prefix(1);
    int behindName = -1;
    if ((flags & 1) && TextMatch::startsWith(s, u"javascript", true)) {
        int at = TextMatch::find(s, u"openwindow", 10, true);
        if (at >= 0) behindName = at + 10;
    }
    if (behindName < 0 && (flags & 2) && TextMatch::startsWith(s, u"linkpage", true)) behindName = 8;
    if (behindName < 0) return nullptr;
    std::size_t paren = s.find(u'(', static_cast<std::size_t>(behindName));
    if (paren == std::u16string_view::npos) return nullptr;
    std::size_t open = s.find_first_of(u"\"'", paren + 1);
    if (open == std::u16string_view::npos) return nullptr;
    std::size_t close = s.find(s[open], open + 1);
    if (close == std::u16string_view::npos) return nullptr;
    dest.setStringAndStringLength(s.data() + open + 1, static_cast<int>(close - open - 1));
    return &dest;
}
