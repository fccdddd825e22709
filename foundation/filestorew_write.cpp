// Writing a FileStoreW: every line followed by the line end, in the ANSI code
// page, UTF-16LE, UTF-16BE, UTF-8 or any other code page. A file is written
// whole or not at all (the safe write); a write, flush or close that fails is
// reported as a failure with its reason in the error slot.

#include "foundation/filestorew.h"

#include "foundation/char16.h"
#include "foundation/codepage.h"
#include "foundation/exception.h"
#include "foundation/safefilewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

namespace {

// The bytes written into a memory stream.
class MemoryFile {
public:
    MemoryFile() : file(::open_memstream(&data, &size)) {}
    ~MemoryFile()
    {
        if (file) std::fclose(file);
        std::free(data);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::FILE* stream() const { return file; }
    std::string_view bytes()
    {
        std::fflush(file);
        return std::string_view(data, size);
    }

private:
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* file;
};

// Appends to a file, made when missing; a symbolic link is followed unless
// `ownFile`, which also replaces a link at the path (see openOwnFile).
int appendTo(const std::string& path, std::string_view bytes, bool ownFile, std::string& reason)
{
    const int fd = ownFile ? openOwnFile(path, OwnFile::Append)
                           : ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = "Can't open \"" + path + "\": " + std::strerror(errno);
        return -1;
    }
    return writeAndClose(fd, bytes, path, reason) ? 0 : -2;
}

// Creates the file anew (see openOwnFile).
int createOwnFile(const std::string& path, std::string_view bytes, std::string& reason)
{
    const int fd = openOwnFile(path, OwnFile::Fresh);
    if (fd < 0) {
        reason = "Can't create \"" + path + "\": " + std::strerror(errno);
        return -1;
    }
    return writeAndClose(fd, bytes, path, reason) ? 0 : -2;
}

} // namespace

int FileStoreW::saveFile(const StrStoreW& name, const char16_t* lineEnd, unsigned flags)
{
    MemoryFile memory;
    if (!memory.stream()) throw EOutOfMemoryError(u"FileStoreW::saveFile(): no memory for the text");
    if (writeFile(memory.stream(), lineEnd, flags & ~EmptyAfterWrite) < 0) return -2;
    const std::string path = toUtf8(name.view());
    std::string reason;
    int result = 0;
    if (flags & AppendToFile) {
        result = appendTo(path, memory.bytes(), flags & OwnFileNoLinks, reason);
    } else if (flags & OwnFileNoLinks) {
        result = createOwnFile(path, memory.bytes(), reason);
    } else {
        bool opened = false;
        if (!writeFileSafely(path, memory.bytes(), reason, &opened)) result = opened ? -2 : -1;
    }
    if (result < 0) {
        error().setError(2026122201, fromUtf8(reason).c_str());
        return result;
    }
    if (flags & EmptyAfterWrite) {
        lines.clearArray();
        openLastLine = 0;
    }
    return 0;
}
