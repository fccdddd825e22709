// Writing a FileStoreW: every line followed by the line end, in the ANSI code
// page, UTF-16LE, UTF-16BE, UTF-8 or any other code page. A write, flush or
// close that fails is reported as a failure.

#include "foundation/filestorew.h"

#include "foundation/char16.h"
#include "foundation/codepage.h"

#include <memory>
#include <string>

namespace {

// Encodes text for one code page into a buffer kept across lines.
class LineEncoder {
public:
    explicit LineEncoder(int codePage) : codePage(codePage) {}

    // The byte-order mark of the code page ("" when it has none).
    std::string_view mark() const
    {
        switch (codePage) {
        case CodePage::Utf16LE: return "\xFF\xFE";
        case CodePage::Utf16BE: return "\xFE\xFF";
        case CodePage::Utf8: return "\xEF\xBB\xBF";
        default: return {};
        }
    }

    // 1 encoded; 0 a character the code page cannot hold (exact only); -1
    // the code page cannot be converted.
    int encode(std::u16string_view text, bool exact = false)
    {
        if (codePage == CodePage::Utf16LE || codePage == CodePage::Utf16BE) {
            const int high = codePage == CodePage::Utf16BE ? 0 : 1;
            bytes.resize(text.size() * 2);
            for (std::size_t i = 0; i < text.size(); ++i) {
                bytes[2 * i + high] = static_cast<char>(text[i] >> 8);
                bytes[2 * i + 1 - high] = static_cast<char>(text[i] & 0xFF);
            }
            return 1;
        }
        const int target = codePage == 0 ? CodePage::ansi() : codePage;
        if (exact) return CodePage::fromUtf16Exact(target, text.data(), text.size(), bytes);
        return CodePage::fromUtf16(target, text.data(), text.size(), bytes) ? 1 : -1;
    }

    std::string bytes;

private:
    int codePage;
};

bool writeAll(std::FILE* file, std::string_view bytes)
{
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

} // namespace

int FileStoreW::writeFile(std::FILE* file, const char16_t* lineEnd, unsigned flags)
{
    int target = codePage;
    if (flags & WriteAnsi) target = 0;
    else if (flags & WriteUtf8) target = CodePage::Utf8;
    const bool markWanted = bomFlag && !(flags & AppendToFile);
    return writeFileEx(file, target, markWanted, lineEnd, flags);
}

int FileStoreW::writeFileEx(std::FILE* file, int target, bool markWanted, const char16_t* lineEnd, unsigned flags)
{
    if (!file) return -1;
    LineEncoder encoder(target);
    if (encoder.encode(lineEnd ? lineEnd : u"\r\n") != 1) return -1;
    const std::string end = encoder.bytes;
    if (markWanted && !writeAll(file, encoder.mark())) return -1;
    const bool exact = (flags & RefuseUnencodable) != 0;
    const unsigned n = lines.getUsedRange();
    for (unsigned i = 0; i < n; ++i) {
        const StrStoreW* line = lines.getPointer(i);
        if (!line) throw Exception(u"FileStoreW::writeFileEx(): line is NULL");
        const int encoded = encoder.encode(line->view(), exact);
        if (encoded == 0) {
            const std::u16string text = u"Line " + fromUtf8(std::to_string(i + 1)) +
                                        u" holds a character that code page " +
                                        fromUtf8(std::to_string(target == 0 ? CodePage::ansi() : target)) +
                                        u" cannot hold.";
            error().setError(2026121601, text.c_str());
            return Unencodable;
        }
        if (encoded < 0 || !writeAll(file, encoder.bytes)) return -1;
        if ((i + 1 < n || !(flags & NoEndAfterLastLine)) && !writeAll(file, end)) return -1;
    }
    if (std::fflush(file) != 0 || std::ferror(file)) return -1;
    if (flags & EmptyAfterWrite) {
        lines.clearArray();
        openLastLine = 0;
    }
    return 0;
}

int FileStoreW::saveFile(const StrStoreW& name, const char16_t* lineEnd, unsigned flags)
{
    std::FILE* file = std::fopen(toUtf8(name.view()).c_str(), (flags & AppendToFile) ? "ab" : "wb");
    if (!file) return -1;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    const int written = writeFile(file, lineEnd, flags);
    closer.release();
    const bool closed = std::fclose(file) == 0;
    return written < 0 || !closed ? -2 : 0;
}
