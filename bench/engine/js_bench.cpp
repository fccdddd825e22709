// Checking the large scripts of Debian's node-typescript package as job kind
// 14 through the engine's exports: MB/s (bytes_per_second), on one thread and
// on every core; and the whole script corpus of node-typescript, node-acorn
// and node-esprima held against "node --check" (counter "disagreements").

#include "bench/engine/checkerbench.h"
#include "foundation/char16.h"
#include "tests/engine/filejob.h"
#include "tests/engine/scriptcorpus.h"

#include <cstdlib>
#include <filesystem>

namespace {

void CheckTypeScriptCompiler(benchmark::State& state)
{
    static const BenchText script = [] {
        BenchText t;
        appendFileLines("/usr/share/nodejs/typescript/lib/typescript.js", t);
        return t;
    }();
    runCheckerJobs(state, 14, script);
}

// Every script of the three packages: our verdict against node's.
void ScriptCorpusAgainstNode(benchmark::State& state)
{
    EngineEntryPoints& e = benchEngine();
    std::vector<std::string> files = scriptCorpus(UINTMAX_MAX);
    std::error_code ec;
    if (!e.ZorpGetNewHandle || files.empty()) {
        state.SkipWithError("the engine or the script corpus is missing");
        return;
    }
    int32_t cfg = e.ZorpGetNewHandle(1);
    int disagreements = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        disagreements = 0;
        for (const std::string& file : files) {
            int32_t result = runFileJob(e, cfg, 14, fromUtf8(file));
            bool ours = e.ZorpGetIntegerEZ(result, 6000) == 0;
            e.ZorpFreeHandle(result, 0);
            state.PauseTiming();
            bool theirs = std::system(("node --check '" + file + "' >/dev/null 2>&1").c_str()) == 0;
            if (ours != theirs) {
                ++disagreements;
                std::fprintf(stderr, "disagreement: %s (node %s)\n", file.c_str(), theirs ? "accepts" : "rejects");
            }
            bytes += std::filesystem::file_size(file, ec);
            state.ResumeTiming();
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["disagreements"] = disagreements;
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    e.ZorpFreeHandle(cfg, 0);
}

} // namespace

BENCHMARK(CheckTypeScriptCompiler)->Unit(benchmark::kMillisecond)->Threads(1)->ThreadPerCpu()->UseRealTime();
BENCHMARK(ScriptCorpusAgainstNode)->Unit(benchmark::kSecond)->Iterations(1);
