// Harness: a document validated by the engine (job kind 6), given as lines
// through the exports as the editor gives an open document, with everything
// its result holds read back. The first byte picks the document's name, and so
// its type; the rest is the document as UTF-8. Every checker that runs in the
// engine's process is on (the SGML parser has a harness of its own).

#include "fuzz/enginejob.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EngineFuzz::setPageCheckers(true, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char16_t* const names[] = {u"page.html", u"page.xhtml", u"page.xml", u"page.htm", u"page.txt"};
    const FuzzInput input(data, size);
    EngineFuzz::runOnLines(6, input.text(), names[input.choice % std::size(names)]);
    return 0;
}
