/*
 * Loads a whole script file, decodes it from UTF-8 and joins its lines with LF. The text is
 * replaced only after the read has succeeded; a failure sets the error and leaves the text alone.
 */
#include "script/sourcefile.h"

#include "foundation/char16.h"

#include <cstdio>
#include <memory>
#include <string>

bool readSourceFile(const char16_t* fileName, StrStoreExW& text, ErrorStoreW& errors)
{
    const std::string path = toUtf8(fileName ? fileName : u"");
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::string bytes;
    bool ok = file != nullptr;
    if (ok) {
        char block[65536];
        std::size_t n = 0;
        while ((n = std::fread(block, 1, sizeof block, file.get())) > 0) bytes.append(block, n);
        // fread returns 0 at the end and on an error alike; a directory, for one, can open on
        // Linux and fail only here.
        ok = !std::ferror(file.get());
    }
    if (!ok) {
        std::u16string message = u"loadFileEx() can't open \"" + std::u16string(fileName ? fileName : u"") + u"\"";
        errors.setError(2006040600, message.c_str());
        return false;
    }
    std::string_view content(bytes);
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    const std::u16string decoded = fromUtf8(content);

    // Line breaks CR LF, LF CR, CR and LF end lines; the lines are joined with
    // LF and a final line break adds no empty line.
    std::u16string joined;
    joined.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        char16_t c = decoded[i];
        if (c == u'\r' || c == u'\n') {
            char16_t other = c == u'\r' ? u'\n' : u'\r';
            // Skips the second half of a pair; two equal breaks stay two.
            if (i + 1 < decoded.size() && decoded[i + 1] == other) ++i;
            // "a\n\n" becomes "a\n": only the break at the very end is dropped.
            if (i + 1 < decoded.size()) joined += u'\n';
        } else {
            joined += c;
        }
    }
    text.setStringAndStringLength(joined.data(), static_cast<int>(joined.size()));
    return true;
}
