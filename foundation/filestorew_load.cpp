// Loading a text file: one read of the whole file, the code-page decision and
// the decoding into the store's loaded text.

#include "foundation/filestorew.h"

#include "foundation/char16.h"
#include "foundation/codepage.h"
#include "foundation/jkalloc.h"

#include <sys/stat.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

struct BufferRelease {
    void operator()(char* p) const { jkalloc::release(p); }
};
using Bytes = std::unique_ptr<char, BufferRelease>;

bool beginsWith(const unsigned char* data, std::size_t size, const char* mark, std::size_t markSize)
{
    return size >= markSize && std::memcmp(data, mark, markSize) == 0;
}

// The 16-bit text test with its three checks: a 16-bit ASCII text, the
// little-endian signature FF FE, and zero bytes. A text of 16-bit ASCII units
// always holds zero bytes, so two checks decide. `signature` tells whether the
// signature check fired.
bool looksLikeUtf16(const unsigned char* data, std::size_t size, bool& signature)
{
    signature = beginsWith(data, size, "\xFF\xFE", 2);
    return signature || std::memchr(data, 0, size) != nullptr;
}

// Decides the code page of the bytes, setting the store's BOM flag where the
// decision says so.
int decideCodePage(FileStoreW& store, const unsigned char* data, std::size_t size, int given, unsigned flags)
{
    if (given == CodePage::Utf8) {
        store.bomFlag = beginsWith(data, size, "\xEF\xBB\xBF", 3);
        return CodePage::Utf8;
    }
    if (given >= 0) return given;
    int sniffed = -1;
    if ((flags & FileStoreW::SniffCharset) && detectCharset(reinterpret_cast<const char*>(data), sniffed, 0))
        return sniffed;
    int codePage = 0;
    bool signature = false;
    if (size % 2 == 0 && looksLikeUtf16(data, size, signature)) {
        codePage = CodePage::Utf16LE;
        store.bomFlag = signature;
    }
    if (codePage == 0 && beginsWith(data, size, "\xEF\xBB\xBF", 3)) {
        store.bomFlag = true;
        return CodePage::Utf8;
    }
    // A big-endian mark decides whatever the content (also without zero bytes).
    if (beginsWith(data, size, "\xFE\xFF", 2)) {
        store.bomFlag = true;
        return CodePage::Utf16BE;
    }
    if (codePage == 0 && isMultiByteUtf8(data, size)) {
        store.bomFlag = false;
        return CodePage::Utf8;
    }
    return codePage;
}

// Takes the bytes as 16-bit units (the buffer is aligned), byte-swapped for
// big-endian.
void setUnits(StrStoreW& text, const unsigned char* data, std::size_t size, bool swap)
{
    std::size_t units = size / 2;
    if (units > INT32_MAX) throw EOutOfMemoryError(u"loadWholeFile()");
    text.setStringAndStringLength(reinterpret_cast<const char16_t*>(data), static_cast<int>(units));
    if (swap && units) StrStoreW::swapByteOrder(text.getBuffer(), static_cast<int>(units));
}

// Decodes UTF-8 straight into the string's buffer (a UTF-16 text never has
// more units than its UTF-8 form has bytes); malformed bytes become U+FFFD.
void setFromUtf8(StrStoreW& text, const unsigned char* data, std::size_t size)
{
    if (size > INT32_MAX - 1) throw EOutOfMemoryError(u"loadWholeFile()");
    StrStoreW decoded(0, static_cast<unsigned>(size) + 1);
    int32_t units = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8WithSub(decoded.getBuffer(), static_cast<int32_t>(size) + 1, &units,
                         reinterpret_cast<const char*>(data), static_cast<int32_t>(size), 0xFFFD, nullptr, &err);
    if (U_FAILURE(err)) throw Exception(u"loadWholeFile(): UTF-8 decoding failed");
    decoded.length = static_cast<unsigned>(units);
    text.takeOver(decoded);
}

// Decodes the bytes into the loaded text; false when the code page cannot be
// converted.
bool decode(StrStoreW& text, const unsigned char* data, std::size_t size, int codePage)
{
    switch (codePage) {
    case 0:
        text.setStringAndStringLength(reinterpret_cast<const char*>(data), static_cast<int>(size));
        return true;
    case CodePage::Utf16LE:
    case CodePage::Utf16BE: {
        std::size_t skip = beginsWith(data, size, codePage == CodePage::Utf16LE ? "\xFF\xFE" : "\xFE\xFF", 2) ? 2 : 0;
        setUnits(text, data + skip, size - skip, codePage == CodePage::Utf16BE);
        return true;
    }
    case CodePage::Utf8: {
        std::size_t skip = beginsWith(data, size, "\xEF\xBB\xBF", 3) ? 3 : 0;
        setFromUtf8(text, data + skip, size - skip);
        return true;
    }
    default:
        return text.setStringFromCodePage(reinterpret_cast<const char*>(data), static_cast<std::int64_t>(size), codePage) >= 0;
    }
}

// Whether the text is the same in UTF-8 as the bytes: well-formed UTF-8 for
// a UTF-8 file, ASCII for an ANSI one.
bool bytesAreUtf8(const unsigned char* data, std::size_t size, int codePage)
{
    if (codePage == 0) return std::all_of(data, data + size, [](unsigned char c) { return c < 0x80; });
    if (codePage != CodePage::Utf8 || size > INT32_MAX) return false;
    int32_t substituted = 0;
    int32_t units = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &units, reinterpret_cast<const char*>(data), static_cast<int32_t>(size), 0xFFFD,
                         &substituted, &err);
    return (err == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(err)) && substituted == 0;
}

} // namespace

int loadWholeFile(FileStoreW& store, std::FILE* file, int codePage, unsigned flags)
{
    store.loadedUtf8.clear();
    if (!file) return FileStoreW::LoadFailed;
    // A folder opens for reading on Linux and seeks to an end far beyond any file.
    struct stat info {};
    if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        store.error().setError(2026121601, u"a folder, not a file, in loadWholeFile()");
        return FileStoreW::LoadFailed;
    }
    if (std::fseek(file, 0, SEEK_END) != 0) {
        store.error().setError(2006040601, u"fseek() failed in loadWholeFile()");
        return FileStoreW::LoadFailed;
    }
    long size = std::ftell(file);
    if (size < 0) {
        store.error().setError(2006040602, u"ftell() failed in loadWholeFile()");
        return FileStoreW::LoadFailed;
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        store.error().setError(2006040603, u"fseek() failed in loadWholeFile()");
        return FileStoreW::LoadFailed;
    }
    if (size == 0) {
        store.loadedText.setStringAndStringLength(static_cast<const char16_t*>(nullptr), -1);
        return 1;
    }
    std::size_t n = static_cast<std::size_t>(size);
    Bytes buffer(static_cast<char*>(jkalloc::reallocate(AllocSite::StrStoreW, nullptr, n + 2)));
    if (!buffer) {
        store.error().setError(2006040605, u"new char[] failed in loadWholeFile()");
        return FileStoreW::LoadFailed;
    }
    if (std::fread(buffer.get(), 1, n, file) != n) {
        store.error().setError(2006040604, u"fread() failed in loadWholeFile()");
        return FileStoreW::LoadFailed;
    }
    buffer.get()[n] = 0;
    buffer.get()[n + 1] = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(buffer.get());
    int decided = decideCodePage(store, data, n, codePage, flags);
    if ((flags & FileStoreW::KeepUtf8Bytes) && bytesAreUtf8(data, n, decided)) {
        const std::size_t skip = decided == CodePage::Utf8 && beginsWith(data, n, "\xEF\xBB\xBF", 3) ? 3 : 0;
        store.loadedUtf8.assign(buffer.get() + skip, n - skip);
        store.loadedText.setStringAndStringLength(static_cast<const char16_t*>(nullptr), -1);
        store.codePage = decided;
        return 1;
    }
    if (!decode(store.loadedText, data, n, decided)) {
        store.error().setError(2012072400, u"setStringFromCodePage() failed in loadWholeFile(), unsupported codepage %d?",
                               nullptr, nullptr, decided);
        return FileStoreW::LoadFailed;
    }
    store.codePage = decided;
    return 1;
}

int FileStoreW::loadFileEx(const char16_t* name, const char* mode, int requestedCodePage, unsigned flags)
{
    std::FILE* file = std::fopen(toUtf8(name ? name : u"").c_str(), mode ? mode : "rb");
    if (!file) {
        int err = errno;
        error().setError(2006040600, u"loadFileEx() can't open \"%s\" in %u try(ies); _wfopen_s() error %d", name,
                         nullptr, 1, err);
        return LoadFailed;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    clear();
    int result = loadWholeFile(*this, file, requestedCodePage, flags);
    closer.reset();
    if (result == 1) {
        splitLines();
    } else {
        ErrorStoreW* kept = errorSlot;
        errorSlot = nullptr;
        clear();
        errorSlot = kept;
        result = LoadFailed;
    }
    fileName.setString(name);
    return result;
}

bool getFileSize(const char16_t* name, std::uint64_t* size)
{
    if (size) *size = 0;
    if (!name) return false;
    struct stat info {};
    if (::stat(toUtf8(name).c_str(), &info) != 0) return false;
    if (size) *size = static_cast<std::uint64_t>(info.st_size);
    return true;
}
