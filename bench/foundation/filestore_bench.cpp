#include "foundation/filestorew.h"

#include "foundation/char16.h"
#include "foundation/codepage.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

// Loading and saving a 20 MB text file in UTF-8 (no mark, found by the UTF-8
// rule) and in windows-1252 (the ANSI code page). Counters: the file size and
// the peak memory the operation added, in MB and as a multiple of the size.

namespace {

constexpr std::size_t FileBytes = 20u << 20;

const std::filesystem::path& benchFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorp_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(benchFolder()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// A file of about 20 MB of short lines with accented letters, in the code
// page; made once per code page.
std::string makeFile(int codePage)
{
    static std::map<int, std::string> made;
    if (auto it = made.find(codePage); it != made.end()) return it->second;
    const std::u16string line = u"Gr\u00FC\u00DFe aus dem Caf\u00E9 \u2014 na\u00EFve r\u00E9sum\u00E9, line ";
    std::string bytes, encoded;
    bytes.reserve(FileBytes + 256);
    for (unsigned n = 0; bytes.size() < FileBytes; ++n) {
        std::u16string text = line + fromUtf8(std::to_string(n)) + u"\r\n";
        CodePage::fromUtf16(codePage, text.data(), text.size(), encoded);
        bytes += encoded;
    }
    std::string path = (benchFolder() / ("cp" + std::to_string(codePage) + ".txt")).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return made[codePage] = path;
}

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == field) {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

// Gives freed heap memory back, then starts the peak resident size again from
// the current one.
void resetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

void reportMemory(benchmark::State& state, long peakAddedKb, std::uint64_t fileSize)
{
    const double mb = peakAddedKb / 1024.0;
    state.counters["file_MB"] = static_cast<double>(fileSize) / (1 << 20);
    state.counters["peak_added_MB"] = mb;
    state.counters["peak_per_file_size"] = mb * (1 << 20) / static_cast<double>(fileSize);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}

void BM_LoadFile(benchmark::State& state)
{
    const std::string path = makeFile(static_cast<int>(state.range(0)));
    const std::u16string name = fromUtf8(path);
    std::uint64_t size = 0;
    getFileSize(name.c_str(), &size);
    long peakAdded = 0;
    for (auto _ : state) {
        FileStoreW store;
        resetPeak();
        const long before = statusKb("VmRSS:");
        if (store.loadFileEx(name.c_str(), "rb", FileStoreW::DetectCodePage, 0) != 1) state.SkipWithError("load failed");
        peakAdded = std::max(peakAdded, statusKb("VmHWM:") - before);
        benchmark::DoNotOptimize(store.getLineCount());
    }
    reportMemory(state, peakAdded, size);
}

void BM_SaveFile(benchmark::State& state)
{
    const std::string path = makeFile(static_cast<int>(state.range(0)));
    const std::u16string name = fromUtf8(path);
    FileStoreW store;
    if (store.loadFileEx(name.c_str(), "rb", FileStoreW::DetectCodePage, 0) != 1) state.SkipWithError("load failed");
    const StrStoreW out(fromUtf8(path + ".out").c_str());
    std::uint64_t size = 0;
    getFileSize(name.c_str(), &size);
    long peakAdded = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKb("VmRSS:");
        if (store.saveFile(out, nullptr, 0) != 0) state.SkipWithError("save failed");
        peakAdded = std::max(peakAdded, statusKb("VmHWM:") - before);
    }
    reportMemory(state, peakAdded, size);
}

} // namespace

BENCHMARK(BM_LoadFile)->Arg(CodePage::Utf8)->Arg(CodePage::Windows1252)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile)->Arg(CodePage::Utf8)->Arg(CodePage::Windows1252)->Unit(benchmark::kMillisecond);
