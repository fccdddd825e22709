// Harness: the developer command's reading of a Unicode character database
// file, its lines turned into the table of code-point ranges. Every line of
// the table has the one form " {first, last},", and there is at most one more
// range than there are lines read.

#include "fuzz/fuzzinput.h"
#include "mainwindow/unicoderange.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::u16string text = input.text();
    std::vector<std::u16string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::vector<std::u16string> table = unicodeRangeTable(lines);
    if (table.size() > lines.size()) std::abort();
    for (const std::u16string& line : table) {
        if (!line.starts_with(u" {") || !line.ends_with(u"},") || line.find(u", ") == std::u16string::npos)
            std::abort();
        for (char16_t c : line.substr(2, line.size() - 4))
            if (c != u',' && c != u' ' && (c < u'0' || c > u'9')) std::abort();
    }
    return 0;
}
