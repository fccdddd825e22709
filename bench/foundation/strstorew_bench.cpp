#include "foundation/strstorew.h"

#include <benchmark/benchmark.h>

// Appending short pieces: the slack table keeps reallocation rare.
static void BM_StrStoreWAppend(benchmark::State& state)
{
    for (auto _ : state) {
        StrStoreW s;
        for (int i = 0; i < state.range(0); ++i) s.append(u"abcdefgh", 8);
        benchmark::DoNotOptimize(s.getText());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StrStoreWAppend)->Arg(1000)->Arg(100000);
