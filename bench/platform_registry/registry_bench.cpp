/*
 * Times writing and reading 10,000 values under one key of the current user's registry. Each
 * benchmark first sets up a fresh configuration home, then builds the names and opens the key, all
 * outside the timed loop. The write case runs with and without a surrounding transaction; the read
 * case fills the key once and then only reads.
 */
#include "platform/registry/registrykey.h"
#include "platform/registry/registrytransaction.h"
#include "platform/registry/registryvalue.h"
#include "tests/support/freshconfighome.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

using namespace registry;

namespace {

constexpr int kValues = 10000;

std::vector<std::u16string> valueNames()
{
    std::vector<std::u16string> names;
    for (int i = 0; i < kValues; ++i) {
        std::string n = "Value" + std::to_string(i);
        names.emplace_back(n.begin(), n.end());
    }
    return names;
}

Key openBenchKey()
{
    Key key;
    Key::open(Root::CurrentUser, u"Software\\Bench", true, Access::ReadWrite, key);
    return key;
}

} // namespace

// 10,000 values written in one transaction (as a settings save does), or each
// committed on its own.
static void BM_RegistryWrite(benchmark::State& state)
{
    // Declared first, so it is destroyed last, after the key that was opened under it.
    FreshConfigHome home;
    const auto names = valueNames();
    Key key = openBenchKey();
    const bool oneTransaction = state.range(0) != 0;
    for (auto _ : state) {
        // Lives for one pass, so ending the transaction is part of the measured time. Later passes
        // write the same names again and don't add values.
        std::optional<Transaction> tx;
        if (oneTransaction) tx.emplace(Root::CurrentUser);
        for (int i = 0; i < kValues; ++i) key.setValue(names[i], makeDword(static_cast<std::uint32_t>(i)));
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_RegistryWrite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 10,000 values read back.
static void BM_RegistryRead(benchmark::State& state)
{
    FreshConfigHome home;
    const auto names = valueNames();
    Key key = openBenchKey();
    {
        // The inner block ends the transaction before the timed reads begin.
        Transaction tx(Root::CurrentUser);
        for (int i = 0; i < kValues; ++i) key.setValue(names[i], makeString(names[i]));
    }
    for (auto _ : state) {
        Value v;
        for (int i = 0; i < kValues; ++i) key.getValue(names[i], v);
        benchmark::DoNotOptimize(v.data.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_RegistryRead)->Unit(benchmark::kMillisecond);
