// Checking real style sheets from Debian packages (libjs-bootstrap4,
// qt6-base-dev) as job kind 10 through the engine's exports: MB/s
// (bytes_per_second), on one thread and on every core.

#include "foundation/char16.h"
#include "tests/engine/engineloader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const sheetFolders[] = {"/usr/share/nodejs/bootstrap/dist/css", "/usr/share/qt6/doc/global/template/style"};

struct Corpus {
    std::vector<std::u16string> lines;
    std::size_t bytes = 0;
};

// Every sheet of the folders, one after another.
const Corpus& corpus()
{
    static const Corpus c = [] {
        Corpus c;
        for (const char* folder : sheetFolders) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                if (entry.path().extension() != ".css") continue;
                std::ifstream file(entry.path(), std::ios::binary);
                std::stringstream bytes;
                bytes << file.rdbuf();
                std::string text = bytes.str();
                c.bytes += text.size();
                std::istringstream lines(text);
                for (std::string line; std::getline(lines, line);) c.lines.push_back(fromUtf8(line));
            }
        }
        return c;
    }();
    return c;
}

EngineEntryPoints& engine()
{
    static EngineEntryPoints e;
    static std::once_flag loaded;
    std::call_once(loaded, [] { e.load(ZORP_ENGINE_PATH); });
    return e;
}

void CheckStyleSheets(benchmark::State& state)
{
    EngineEntryPoints& e = engine();
    const Corpus& sheets = corpus();
    if (!e.ZorpGetNewHandle || sheets.lines.empty()) {
        state.SkipWithError("the engine or the style sheets are missing");
        return;
    }
    int32_t cfg = e.ZorpGetNewHandle(1);
    for (auto _ : state) {
        int32_t job = e.ZorpGetNewHandle(2);
        e.ZorpSetInteger(job, 5001, 10);
        e.ZorpSetInteger(job, 5003, 0);
        for (const auto& line : sheets.lines) e.ZorpSetStringW(job, 8002, line.c_str());
        int32_t result = e.ZorpRunJob(0, cfg, job, 0);
        benchmark::DoNotOptimize(e.ZorpGetIntegerEZ(result, 6003));
        e.ZorpFreeHandle(result, 0);
        e.ZorpFreeHandle(job, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheets.bytes));
    e.ZorpFreeHandle(cfg, 0);
}

} // namespace

BENCHMARK(CheckStyleSheets)->Unit(benchmark::kMillisecond)->Threads(1)->ThreadPerCpu()->UseRealTime();
