// Harness: the links of a document extracted by the engine (job kind 8, "link
// check only"), given through the exports as lines or in one piece, with each
// link read back and resolved against the page's base as the Links page
// resolves it. The first byte picks the document's name (an address or a
// file, and so its type) and how it is given; the rest is the document as
// UTF-8.

#include "fuzz/enginejob.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char16_t* const names[] = {u"http://www.example.com/dir/page.html", u"/home/me/site/page.xhtml",
                                            u"https://example.org/feed.xml", u"file:///home/me/a%20b/page.htm",
                                            u"[Untitled]"};
    const FuzzInput input(data, size);
    EngineFuzz::runOnLines(8, input.text(), names[input.choice % std::size(names)],
                           (input.choice / std::size(names)) % 2 == 1);
    return 0;
}
