// Harness: a page validated by the engine (job kind 6) against the DTD its
// document type declaration names, by the SGML parser (configuration flag
// 1030), given as lines through the exports, with its result read back. The
// other checkers are off, as engine_validate covers them. The first byte picks
// the page's name; the rest is the page as UTF-8.

#include "fuzz/enginejob.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EngineFuzz::setPageCheckers(false, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char16_t* const names[] = {u"page.html", u"page.xhtml", u"page.php", u"page"};
    const FuzzInput input(data, size);
    EngineFuzz::runOnLines(6, input.text(), names[input.choice % std::size(names)]);
    return 0;
}
