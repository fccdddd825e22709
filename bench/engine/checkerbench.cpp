/*
 * Loads the engine once per process and times the same check over lines held in memory. Files are
 * read and converted to UTF-16 before timing starts; each iteration then builds a new job, so
 * handing over the lines counts as part of the measured time. The configuration is shared by all
 * iterations of a run and freed last.
 */
#include "bench/engine/checkerbench.h"

#include "foundation/char16.h"

#include <fstream>
#include <mutex>
#include <sstream>

EngineEntryPoints& benchEngine()
{
    static EngineEntryPoints e;
    static std::once_flag loaded;
    // The result of load is not kept: callers see a failed load by a null ZorpGetNewHandle.
    // Threaded benchmarks may arrive here together, and call_once makes the others wait for the
    // first.
    std::call_once(loaded, [] { e.load(ZORP_ENGINE_PATH); });
    return e;
}

void appendFileLines(const std::string& path, BenchText& text)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    // A file that cannot be opened adds no lines and no bytes, so a text read only from such files
    // stays empty and runCheckerJobs skips the benchmark.
    bytes << file.rdbuf();
    std::string content = bytes.str();
    text.bytes += content.size();
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) text.lines.push_back(fromUtf8(line));
}

void runCheckerJobs(benchmark::State& state, int32_t kind, const BenchText& text)
{
    EngineEntryPoints& e = benchEngine();
    if (!e.ZorpGetNewHandle || text.lines.empty()) {
        state.SkipWithError("the engine or the files to check are missing");
        return;
    }
    int32_t cfg = e.ZorpGetNewHandle(1);
    for (auto _ : state) {
        int32_t job = e.ZorpGetNewHandle(2);
        e.ZorpSetInteger(job, 5001, kind);
        e.ZorpSetInteger(job, 5003, 0);
        for (const auto& line : text.lines) e.ZorpSetStringW(job, 8002, line.c_str());
        int32_t result = e.ZorpRunJob(0, cfg, job, 0);
        benchmark::DoNotOptimize(e.ZorpGetIntegerEZ(result, 6003));
        e.ZorpFreeHandle(result, 0);
        e.ZorpFreeHandle(job, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.bytes));
    e.ZorpFreeHandle(cfg, 0);
}
