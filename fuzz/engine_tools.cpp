// Harness: the document tools that take lines (job kinds 1 lower case, 2 upper
// case, 3 strip tags, 4 template, 11 quote attribute values, 16 path mapping),
// given a document as lines through the exports as the editor gives an open
// document, with their output read back. The first byte picks the tool (its
// value modulo 6), whether the strip tool keeps character references (bit
// 0x8) and the template fields left alone (bits 0x70); the rest is the
// document as UTF-8. The path mappings are those of a link checker
// configuration file the harness writes.

#include "fuzz/enginejob.h"
#include "fuzz/fuzzinput.h"

#include "foundation/char16.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string mappings = EngineFuzz::writeFile("linkchecker.cfg", "pathmap.from.1=/\n"
                                                                          "pathmap.to.1=file:///home/me/my site/\n"
                                                                          "pathmap.from.2=http://www.example.com/\n"
                                                                          "pathmap.to.2=file:///home/me/my site/\n"
                                                                          "pathmap.from.3=../\n"
                                                                          "pathmap.to.3=\"'<>\n");
    ZorpSetStringW(EngineFuzz::configuration(), 7073, fromUtf8(mappings).c_str());
    ZorpSetStringW(EngineFuzz::configuration(), 7013, u"HH:mm:ss");
    ZorpSetStringW(EngineFuzz::configuration(), 7014, u"dddd, MMMM d, yyyy");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int32_t kinds[] = {1, 2, 3, 4, 11, 16};
    const FuzzInput input(data, size);
    ZorpSetInteger(EngineFuzz::configuration(), 4100, input.choice & 0x8 ? 1 : 0);
    ZorpSetInteger(EngineFuzz::configuration(), 4104, (input.choice >> 4) & 0x7);
    EngineFuzz::runOnLines(kinds[(input.choice & 0x7) % std::size(kinds)], input.text(), u"/home/me/site/page.html");
    return 0;
}
