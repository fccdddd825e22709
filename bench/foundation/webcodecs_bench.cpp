#include "foundation/strstorew.h"

#include <benchmark/benchmark.h>

#include <string>

// Decoding the character references of a 1 MB text (half a million
// characters) in which references of every kind are frequent.
static void BM_DecodeCharacterReferences(benchmark::State& state)
{
    const std::u16string piece = u"Caf&eacute; &amp; cr&egrave;me &#8211; &Abreve;&#x41; a & b &unknown; text ";
    std::u16string text;
    while (text.size() * sizeof(char16_t) < 1024 * 1024) text += piece;
    for (auto _ : state) {
        state.PauseTiming();
        StrStoreW s(text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.decodeCharacterReferences(nullptr, nullptr, 0x10));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_DecodeCharacterReferences);
