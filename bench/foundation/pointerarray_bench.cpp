#include "foundation/pointerarraymanagert.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

struct Entry {
    std::uint32_t key;
};

int byKey(const Entry* probe, const Entry* element)
{
    return (probe->key > element->key) - (probe->key < element->key);
}

// Keys in a scrambled but repeatable order (a multiplicative hash of 0..n-1).
std::vector<Entry> makeEntries(std::int64_t n)
{
    std::vector<Entry> entries(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].key = static_cast<std::uint32_t>(i * 2654435761u);
    return entries;
}

} // namespace

// Appending: the growth rule keeps reallocation amortised.
static void BM_PointerArrayAddPointer(benchmark::State& state)
{
    std::vector<Entry> entries = makeEntries(state.range(0));
    for (auto _ : state) {
        PointerArrayManagerT<Entry> array;
        array.setOwnsElements(false);
        for (Entry& e : entries) array.addPointer(&e);
        benchmark::DoNotOptimize(array.getPointer(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointerArrayAddPointer)->Arg(100000);

// Sorted insertion of keys in scrambled order: bisection plus moving the tail.
static void BM_PointerArrayAddPointerSorted(benchmark::State& state)
{
    std::vector<Entry> entries = makeEntries(state.range(0));
    for (auto _ : state) {
        PointerArrayManagerT<Entry> array;
        array.setOwnsElements(false);
        for (Entry& e : entries) array.addPointerSorted(&e, byKey);
        benchmark::DoNotOptimize(array.getPointer(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointerArrayAddPointerSorted)->Arg(100000);
