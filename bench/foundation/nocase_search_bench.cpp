#include "foundation/strstorew.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 1 MB of UTF-16 text (512 Ki characters) of mixed-case words with the needle
// only at its very end: the forward search walks the whole text, and so does
// the backward search for a text that is absent.
const std::u16string& megabyteText()
{
    static const std::u16string text = [] {
        const std::u16string words[] = {u"Lorem ", u"IPSUM ", u"dolor ", u"Sit ", u"amet, ", u"\u00C9t\u00E9 ",
                                        u"consectetur ", u"<P class=\"x\"> "};
        std::u16string t;
        const std::size_t size = (1u << 20) / sizeof(char16_t);
        for (std::size_t i = 0; t.size() < size - 16; ++i) t += words[i % std::size(words)];
        t += u"NeedleText";
        return t;
    }();
    return text;
}

} // namespace

static void BM_FindStringNoCase(benchmark::State& state)
{
    const std::u16string& text = megabyteText();
    for (auto _ : state) benchmark::DoNotOptimize(StrStoreW::findStringNoCase(text.c_str(), u"needletext"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_FindStringNoCase);

static void BM_FindLastStringNoCase(benchmark::State& state)
{
    const std::u16string& text = megabyteText();
    for (auto _ : state) benchmark::DoNotOptimize(StrStoreW::findLastString(text.c_str(), u"needle!", 0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_FindLastStringNoCase);
