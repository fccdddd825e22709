// Harness: a script validated by the engine (job kind 14), given as lines
// through the exports as the editor gives an open file, with its result read
// back. The first byte picks a script or a module (by the file's name) and the
// lint checks (bit 0x2, with strict comparison at 0x4); the rest is the script
// as UTF-8.

#include "fuzz/enginejob.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    ZorpSetFlag(EngineFuzz::configuration(), 1037, 0x1, (input.choice & 0x2) != 0);
    ZorpSetFlag(EngineFuzz::configuration(), 1037, 0x2, (input.choice & 0x4) != 0);
    EngineFuzz::runOnLines(14, input.text(), input.choice & 0x1 ? u"module.mjs" : u"script.js");
    return 0;
}
