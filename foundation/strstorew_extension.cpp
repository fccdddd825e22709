// StrStoreW: file-name extensions.
#include "foundation/strstorew.h"

#include "foundation/char16.h"
#include "foundation/pathjoin.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"

#include <sys/stat.h>

namespace {

// Language codes of content-negotiated names such as index.html.en.
const char16_t* const kLanguageCodes[] = {u"dk", u"nl", u"en", u"ee", u"fr", u"de", u"el", u"he",
                                          u"it", u"ja", u"kr", u"nn", u"no", u"po", u"pt", u"pt-br",
                                          u"lu", u"ca", u"es", u"se", u"cz", u"ru", u"tw", u""};

// Where the backward scan for the extension's '.' stops: a '.' gives its index.
std::size_t extensionDot(std::u16string_view text, StrStoreW::flags_t flags)
{
    // Flag 1 stops at kPathSep and overrides flag 2, which stops at either slash. With neither
    // flag nothing stops the scan, so "dir.d/file" yields "d/file"; with flag 2 it has no
    // extension.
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
    // A name ending in '.' gives an empty extension, just like a name without a dot.
    return dot == std::u16string_view::npos ? std::u16string_view() : text.substr(dot + 1);
}

} // namespace

void StrStoreW::getFileExtension(StrStoreW& dest, const char16_t* path, flags_t flags)
{
    std::u16string_view text = TextMatch::view(path);
    // Declared outside the block because text may become a view into it and is read until the copy
    // is made.
    StrStoreW segment;
    if (flags & 4) {
        PathProcessorW::getUrlFileName(segment, path, 2);
        text = segment.view();
    }
    std::u16string_view ext = extensionOf(text, flags);
    if ((flags & 8) && TextMatch::findInList(ext, kLanguageCodes, false) >= 0) {
        // Looks behind a language code. For "index.html.en" the extension "en" and its dot are
        // taken off, 13 - 2 - 1 = 10 characters, and "index.html" gives "html". "readme.en" has
        // nothing before the code, so "en" stays.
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
    // Flag 1 keeps a dot in a folder name from counting as an extension.
    getFileExtension(ext, name, 1);
    if (!ext.isEmpty()) return out;
    struct stat info;
    // With flag 1 a name that already exists on disk is returned unchanged, so real files without
    // an extension can still be reached.
    if ((flags & 1) && ::stat(toUtf8(out.view()).c_str(), &info) == 0) return out;
    // Prevents a doubled dot: "report." with "txt" gives "report.txt". The extension is expected
    // without its own dot.
    out.removeTrailingChar(u'.');
    out.appendChar(u'.');
    out.append(extension);
    return out;
}
