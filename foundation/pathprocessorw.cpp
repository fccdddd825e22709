// Splitting names off paths and URLs, and classifying texts as URLs, absolute
// file paths and folders.

#include "foundation/pathprocessorw.h"

#include "foundation/pathjoin.h"
#include "foundation/textmatch.h"

using TextMatch::view;

namespace {

void setResult(StrStoreW& result, std::u16string_view text)
{
    const std::u16string copy(text);   // the text may be the result's own
    result.setStringAndStringLength(copy.c_str(), static_cast<int>(copy.size()));
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isSchemeChar(char16_t c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

} // namespace

bool PathProcessorW::getFileNamePart(StrStoreW& result, const char16_t* text, bool urlMode)
{
    if (!text) {
        result.clear();
        return false;
    }
    // A view cannot be built from a null pointer, so this has to stay behind the null test above.
    const std::u16string_view t(text);
    // URL mode also splits at ':', so "mailto:x" gives "x"; path mode leaves such a name whole.
    const std::size_t at = urlMode ? t.find_last_of(u"/:") : t.rfind(kPathSep);
    if (at == std::u16string_view::npos) {
        setResult(result, t);
        return false;
    }
    // When the separator is the last character, at + 1 equals the size and the substring is empty:
    // "/a/b/" gives an empty name, yet the return value is true.
    setResult(result, t.substr(at + 1));
    return true;
}

void PathProcessorW::getUrlFileName(StrStoreW& result, const char16_t* url, unsigned flags)
{
    const std::u16string_view t = view(url);
    if (t.empty()) {
        result.clear();
        return;
    }
    const std::size_t stop = t.find_last_of(u"?/");
    std::size_t end;        // one behind the segment's last character
    std::size_t scanFrom;   // where the search for the segment's start begins
    if (stop != std::u16string_view::npos && t[stop] == u'?') {
        end = stop;
        scanFrom = stop;
    } else {
        end = t.size();
        scanFrom = t.size() - 1;   // a closing '/' stays with the segment
    }
    std::size_t start = 0;
    // At 0 the subtraction would wrap round and the search would cover the whole text; with the
    // guard, "/" alone yields "/" and not an empty segment.
    if (scanFrom > 0) {
        const std::size_t slash = t.rfind(u'/', scanFrom - 1);
        if (slash != std::u16string_view::npos) start = slash + 1;
    }
    if (end < start) end = start;
    std::u16string_view segment = t.substr(start, end - start);
    if (flags & 2) {
        const std::size_t mark = segment.find_last_of(u"#/");
        if (mark != std::u16string_view::npos && segment[mark] == u'#') segment = segment.substr(0, mark);
    }
    setResult(result, segment);
}

void PathProcessorW::removeFragment(StrStoreW& result, const char16_t* url)
{
    const std::u16string_view t = view(url);
    // Without a '#', rfind returns npos and the whole text is kept. Only the last fragment goes:
    // "a#b#c" becomes "a#b".
    setResult(result, t.substr(0, t.rfind(u'#')));
}

void PathProcessorW::removeQuery(StrStoreW& result, const char16_t* url)
{
    const std::u16string_view t = view(url);
    // Everything behind the first '?' goes, a fragment there included: "a?b#c" becomes "a".
    setResult(result, t.substr(0, t.find(u'?')));
}

bool PathProcessorW::isUrl(const char16_t* text)
{
    const std::u16string_view t = TextMatch::trimWhitespace(view(text));
    // Nothing is asked of the characters before the ':', so "C:\x" and ":x" pass here, while
    // "a/b:c" fails because its '/' comes first.
    const std::size_t at = t.find_first_of(u":/\\");
    return at != std::u16string_view::npos && t[at] == u':';
}

bool PathProcessorW::hasUrlScheme(const char16_t* text)
{
    const std::u16string_view t = view(text);
    // Unlike isUrl this does not trim, so a leading space already fails.
    if (t.empty() || !isAsciiLetter(t[0])) return false;
    std::size_t i = 1;
    while (i < t.size() && isSchemeChar(t[i])) ++i;
    return i < t.size() && t[i] == u':';
}

bool PathProcessorW::isFolderPath(const char16_t* text)
{
    const std::u16string_view t = view(text);
    const std::u16string_view beforeQuery = t.substr(0, t.find(u'?'));
    return !beforeQuery.empty() && beforeQuery.back() == kPathSep;
}

bool PathProcessorW::isLocalAbsolutePath(const char16_t* text)
{
    // "/a/b" passes; "/a/" and the root "/" fail as folders, "a/b" for want of a leading
    // separator.
    return isDrivePath(text, 1) && !isFolderPath(text);
}

bool PathProcessorW::isDrivePath(const char16_t* text, unsigned flags)
{
    if (!text || !*text || !(flags & 3)) return false;
    return text[0] == kPathSep;
}
