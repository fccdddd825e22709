// StrStoreW: file-name extensions.
#include "foundation/strstorew.h"

#include "foundation/char16.h"
#include "foundation/pathseparator.h"
#include "foundation/textmatch.h"

#include <sys/stat.h>

namespace {

// Language codes of content-negotiated names such as index.html.en.
const char16_t* const kLanguageCodes[] = {u"dk", u"nl", u"en", u"ee", u"fr", u"de", u"el", u"he",
                                          u"it", u"ja", u"kr", u"nn", u"no", u"po", u"pt", u"pt-br",
                                          u"lu", u"ca", u"es", u"se", u"cz", u"ru", u"tw", u""};

// The last segment of a URL's path without its query and fragment; a closing
// '/' stays with the segment.
std::u16string_view urlLastSegment(std::u16string_view url)
{
    if (url.empty()) return url;
    std::size_t mark = url.find_last_of(u"?/");
    bool query = mark != std::u16string_view::npos && url[mark] == u'?';
    std::size_t end = query ? mark : url.size();
    std::size_t scanFrom = query ? mark : url.size() - 1;
    std::size_t slash = scanFrom == 0 ? std::u16string_view::npos : url.find_last_of(u'/', scanFrom - 1);
    std::size_t start = slash == std::u16string_view::npos ? 0 : slash + 1;
    std::u16string_view segment = url.substr(start, end - start);
    std::size_t hash = segment.find_last_of(u"#/");
    if (hash != std::u16string_view::npos && segment[hash] == u'#') segment = segment.substr(0, hash);
    return segment;
}

// Where the backward scan for the extension's '.' stops: a '.' gives its index.
std::size_t extensionDot(std::u16string_view text, StrStoreW::flags_t flags)
{
    for (std::size_t i = text.size(); i-- > 0;) {
        char16_t c = text[i];
        if (c == u'.') return i;
        if ((flags & 1) ? c == kPathSep : (flags & 2) && (c == u'/' || c == u'\\'))
            return std::u16string_view::npos;
    }
    return std::u16string_view::npos;
}

std::u16string_view extensionOf(std::u16string_view text, StrStoreW::flags_t flags)
{
    std::size_t dot = extensionDot(text, flags);
    return dot == std::u16string_view::npos ? std::u16string_view() : text.substr(dot + 1);
}

} // namespace

void StrStoreW::getFileExtension(StrStoreW& dest, const char16_t* path, flags_t flags)
{
    std::u16string_view text = TextMatch::view(path);
    if (flags & 4) text = urlLastSegment(text);
    std::u16string_view ext = extensionOf(text, flags);
    if ((flags & 8) && TextMatch::findInList(ext, kLanguageCodes, false) >= 0) {
        std::u16string_view before = extensionOf(text.substr(0, text.size() - ext.size() - 1), flags & ~8u);
        if (!before.empty()) ext = before;
    }
    std::u16string copy(ext);   // the path may be dest's own text
    dest.setStringAndStringLength(copy.c_str(), static_cast<int>(copy.size()));
}

StrStoreW StrStoreW::addDefaultExtension(const char16_t* name, const char16_t* extension, flags_t flags)
{
    StrStoreW out(name);
    if (!name || !extension || !*extension) return out;
    StrStoreW ext;
    getFileExtension(ext, name, 1);
    if (!ext.isEmpty()) return out;
    struct stat info;
    if ((flags & 1) && ::stat(toUtf8(out.view()).c_str(), &info) == 0) return out;
    out.removeTrailingChar(u'.');
    out.appendChar(u'.');
    out.append(extension);
    return out;
}
