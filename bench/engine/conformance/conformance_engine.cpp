// The engine's side of the differential conformance benchmark: validates every
// page of a list (kind 6, the engine reading each file itself), writes its
// messages for run.py to compare, and prints its time, throughput on one
// thread and on all cores, and peak memory; then the time libgumbo alone takes
// to parse the same pages, the part of the engine's time no work of its own
// can take away.
//
// Usage: bench_engine_conformance <page list> <messages out>
// The messages file has one line per message: path, line, character, type,
// category and text, separated by tabs.

#include "engine/gumboarena.h"
#include "engine/limits.h"
#include "foundation/char16.h"
#include "tests/engine/engineloader.h"
#include "tests/engine/filejob.h"

#include <gumbo.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string oneLine(const char16_t* text)
{
    std::string s = text ? toUtf8(text) : std::string();
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor time of the process so far, in seconds: on a busy machine the
// wall-clock time says more about the other processes than about the engine.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <page list> <messages out>\n", argv[0]);
        return 2;
    }
    std::vector<std::string> pages;
    std::ifstream list(argv[1]);
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) pages.push_back(line);
    double bytes = 0;
    for (const std::string& page : pages) {
        struct stat st{};
        if (stat(page.c_str(), &st) == 0) bytes += static_cast<double>(st.st_size);
    }
    EngineEntryPoints e;
    if (!e.load(ZORP_ENGINE_PATH)) {
        std::fprintf(stderr, "the engine library cannot be loaded\n");
        return 1;
    }
    int32_t cfg = e.ZorpGetNewHandle(1);
    std::vector<std::u16string> paths;
    for (const std::string& page : pages) paths.push_back(fromUtf8(page));

    // One thread, with the messages written out.
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    double processorStart = processorSeconds();
    long messages = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        int32_t result = runFileJob(e, cfg, 6, paths[p]);
        int32_t count = e.ZorpGetIntegerEZ(result, 6003);
        for (int32_t i = 1; i <= count; ++i) {
            std::fprintf(out, "%s\t%d\t%d\t%d\t%s\t%s\n", pages[p].c_str(), e.ZorpGetInteger2EZ(result, 15001, i),
                         e.ZorpGetInteger2EZ(result, 15002, i), e.ZorpGetInteger2EZ(result, 15000, i),
                         oneLine(e.ZorpGetString2W(result, 12004, i)).c_str(),
                         oneLine(e.ZorpGetString2W(result, 12001, i)).c_str());
            ++messages;
        }
        e.ZorpFreeHandle(result, 0);
    }
    double oneThread = seconds(start);
    double oneThreadProcessor = processorSeconds() - processorStart;
    std::fclose(out);
    long peakOne = peakKilobytes();

    // Every core, each thread taking the next page.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    start = std::chrono::steady_clock::now();
    processorStart = processorSeconds();
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (std::size_t p; (p = next++) < paths.size();) e.ZorpFreeHandle(runFileJob(e, cfg, 6, paths[p]), 0);
        });
    for (auto& w : workers) w.join();
    double allThreads = seconds(start);
    double allThreadsProcessor = processorSeconds() - processorStart;
    e.ZorpFreeHandle(cfg, 0);

    // libgumbo alone on one thread, the pages read beforehand; its memory
    // released with the arena, as in the engine.
    double parser = 0, parserProcessor = 0;
    for (const std::string& page : pages) {
        std::ifstream file(page, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        start = std::chrono::steady_clock::now();
        processorStart = processorSeconds();
        {
            // With the engine's options and memory.
            GumboArena arena;
            GumboOptions options = kGumboDefaultOptions;
            options.allocator = &GumboArena::allocate;
            options.deallocator = &GumboArena::release;
            options.userdata = &arena;
            options.tab_stop = 1;
            options.max_errors = static_cast<int>(EngineLimits::maxMessages);
            gumbo_parse_with_options(&options, text.data(), text.size());
        }
        parser += seconds(start);
        parserProcessor += processorSeconds() - processorStart;
    }

    double mb = bytes / (1024.0 * 1024.0);
    std::printf("engine pages %zu\nengine megabytes %.2f\nengine messages %ld\nengine seconds %.3f\n"
                "engine processor seconds %.3f\nengine MB/s 1 thread %.2f\nengine threads %u\n"
                "engine seconds all threads %.3f\nengine processor seconds all threads %.3f\n"
                "engine MB/s all threads %.2f\nengine peak MB %.1f\nengine peak MB all threads %.1f\n"
                "libgumbo seconds %.3f\nlibgumbo processor seconds %.3f\n",
                pages.size(), mb, messages, oneThread, oneThreadProcessor, mb / oneThread, threads, allThreads,
                allThreadsProcessor, mb / allThreads, peakOne / 1024.0, peakKilobytes() / 1024.0, parser,
                parserProcessor);
    return 0;
}
