// Harness: a text file loaded whole and cut into lines, its code page
// detected from the content (the first byte's low bit clear) or taken from a
// list of code pages a user can choose; the character-set sniffer also runs on
// the raw bytes.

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

    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!file) return 0;
    FileStoreW store;
    if (loadWholeFile(store, file, codePage, FileStoreW::SniffCharset) == 1) store.splitLines();
    std::fclose(file);
    return 0;
}
