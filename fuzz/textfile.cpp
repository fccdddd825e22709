// Harness: a text file loaded whole and cut into lines, its code page
// detected from the content (the first byte's low bit clear) or taken from a
// list of code pages a user can choose; the character-set sniffer also runs on
// the raw bytes. With the first byte's high bit set the load keeps bytes that
// need no decoding, as the editor loads, and up to the first zero byte they
// must be the UTF-8 of the text the plain load decodes.

#include "foundation/char16.h"
#include "foundation/filestorew.h"
#include "fuzz/fuzzinput.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int codePages[] = {0, 1200, 1201, 65001, 1252, 932, 936, 949, 950, 1251, 20127, 28591, 50220};
    const FuzzInput input(data, size);
    const int codePage = (input.choice & 1) ? codePages[(input.choice >> 1) % (sizeof codePages / sizeof codePages[0])]
                                            : FileStoreW::DetectCodePage;

    std::string bytes(input.bytes);   // NUL-terminated for the sniffer, and writable for fmemopen
    detectCharsetInBuffer(bytes.c_str(), 0);
    detectCharsetInBuffer(bytes.c_str(), 1);
    if (bytes.empty()) return 0;   // fmemopen refuses an empty buffer

    auto load = [&](FileStoreW& store, unsigned flags) {
        std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
        if (!file) return 0;
        const int result = loadWholeFile(store, file, codePage, FileStoreW::SniffCharset | flags);
        std::fclose(file);
        return result;
    };
    FileStoreW store;
    if (load(store, 0) != 1) return 0;
    if (input.choice & 0x80) {
        FileStoreW kept;
        // The editor takes the text up to its first zero byte.
        const auto upToZero = [](const std::string& text) { return std::string(text.c_str()); };
        if (load(kept, FileStoreW::KeepUtf8Bytes) == 1 && kept.loadedText.isEmpty()
            && (kept.codePage != store.codePage
                || upToZero(kept.loadedUtf8) != upToZero(toUtf8(store.loadedText.view()))))
            __builtin_trap();
    }
    store.splitLines();
    return 0;
}
