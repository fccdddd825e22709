#include "foundation/jkregistryexw.h"
#include "platform/registry/registrytransaction.h"
#include "tests/support/freshconfighome.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// 10,000 settings written and read back through the settings gateway, with
// the default-profile fallback on, inside one transaction as a settings save
// and load run.
static void BM_JkRegistryExWWriteRead(benchmark::State& state)
{
    FreshConfigHome home;
    std::vector<std::u16string> names;
    for (int i = 0; i < 10000; ++i) {
        std::string n = "Setting" + std::to_string(i);
        names.emplace_back(n.begin(), n.end());
    }
    JkRegistryExW reg(JkRegistryExW::FallbackOn);
    for (auto _ : state) {
        registry::Transaction tx(registry::Root::CurrentUser);
        reg.reset(true);
        reg.openKey(u"Software\\Morvane\\Zorp v4\\Bench", true);
        for (std::size_t i = 0; i < names.size(); ++i) reg.writeInteger(names[i].c_str(), static_cast<int>(i));
        int sum = 0;
        for (const auto& name : names) {
            int n = 0;
            reg.readInteger(name.c_str(), n);
            sum += n;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_JkRegistryExWWriteRead)->Unit(benchmark::kMillisecond);
