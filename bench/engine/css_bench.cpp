// Checking real style sheets from Debian packages (libjs-bootstrap4,
// qt6-base-dev) as job kind 10 through the engine's exports: MB/s
// (bytes_per_second), on one thread and on every core.

#include "bench/engine/checkerbench.h"

#include <filesystem>

namespace {

const char* const sheetFolders[] = {"/usr/share/nodejs/bootstrap/dist/css", "/usr/share/qt6/doc/global/template/style"};

void CheckStyleSheets(benchmark::State& state)
{
    static const BenchText sheets = [] {
        BenchText t;
        for (const char* folder : sheetFolders) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
                if (entry.path().extension() == ".css") appendFileLines(entry.path().string(), t);
        }
        return t;
    }();
    runCheckerJobs(state, 10, sheets);
}

} // namespace

BENCHMARK(CheckStyleSheets)->Unit(benchmark::kMillisecond)->Threads(1)->ThreadPerCpu()->UseRealTime();
