// Sorting and de-duplicating the lines of a 1 MB selection.
#include "editortools/texttransform.h"

#include <benchmark/benchmark.h>

namespace {

std::u16string oneMegabyteOfLines()
{
    std::u16string text;
    // Counts UTF-16 units, so 512 * 1024 of them are 1 MB in memory.
    for (unsigned i = 0; text.size() < 512 * 1024; ++i) {
        // The product wraps modulo 2^32. A line has at most 21 units, so there are more than
        // 24,900 lines for 20,000 possible keys and some must repeat.
        const unsigned key = (i * 2654435761u) % 20000;   // repeats, in no order
        text += u"Line " + std::u16string(1, u'A' + key % 26) + u" number ";
        // Writes the digits lowest first: key 120 gives "Line Q number 021", and key 0 gives no
        // digits.
        for (unsigned k = key; k; k /= 10) text += static_cast<char16_t>(u'0' + k % 10);
        text += u"\r\n";
    }
    return text;
}

void SortLinesOf1MB(benchmark::State& state)
{
    const std::u16string text = oneMegabyteOfLines();
    for (auto _ : state) benchmark::DoNotOptimize(sortLines(text, 0));
}
BENCHMARK(SortLinesOf1MB)->Unit(benchmark::kMillisecond);

void RemoveDuplicateLinesOf1MB(benchmark::State& state)
{
    const std::u16string text = oneMegabyteOfLines();
    for (auto _ : state) benchmark::DoNotOptimize(removeDuplicateLines(text));
}
BENCHMARK(RemoveDuplicateLinesOf1MB)->Unit(benchmark::kMillisecond);

} // namespace
