// Harness: a style sheet validated by the engine (job kind 10), given as lines
// through the exports as the editor gives an open file, with its result read
// back. The whole input is the style sheet as UTF-8.

#include "fuzz/enginejob.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    EngineFuzz::runOnLines(10, text, u"sheet.css");
    return 0;
}
