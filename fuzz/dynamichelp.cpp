// Harness: the dynamic-help search over a line of a document as the caret
// meets it. The line is the input's text up to its first line break, the
// caret the first byte spread over the line (its end included); small word
// lists stand for the engine's.

#include "fuzz/fuzzinput.h"
#include "mainwindow/helpwordsearch.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    std::u16string line = input.text();
    line = line.substr(0, line.find_first_of(u"\r\n"));
    const int caret = static_cast<int>(input.choice * (line.size() + 1) / 256);
    const HelpWordLookup known = [](int32_t id, std::u16string_view word) {
        if (id == 21007) return word == u"p" || word == u"div" || word == u"svg:rect";
        return word == u"color" || word == u"font-size";
    };
    HelpWordFind found;
    if (searchHelpWord(line, caret, known, found) && line.find(found.word) == std::u16string::npos) std::abort();
    return 0;
}
