/*
 * Times a symbol table being filled with generated names and then finding each of them again, in
 * one measured pass that also includes destroying the table. The names are built beforehand,
 * outside the timing.
 */
#include "foundation/symbolvaluestorew.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> makeNames(int n)
{
    std::vector<std::u16string> names;
    names.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::u16string name(1, static_cast<char16_t>(u'a' + (i * 7) % 26));
        // The base-26 digits of i, lowest first, keep the names distinct: 27 gives h above, then b
        // and b, so hbb; 0 gives just a.
        for (int v = i; v; v /= 26) name += static_cast<char16_t>(u'a' + v % 26);
        names.push_back(name);
    }
    return names;
}

} // namespace

// Inserting then looking up a million distinct names.
static void BM_SymbolInsertAndLookup(benchmark::State& state)
{
    const auto names = makeNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SymbolValueStoreW table;
        for (const auto& n : names) table.findOrAddSymbol(n.c_str(), static_cast<unsigned>(n.size()))->setInt(1);
        for (const auto& n : names) benchmark::DoNotOptimize(table.findSymbol(n.c_str(), static_cast<unsigned>(n.size())));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_SymbolInsertAndLookup)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
