// Spell checking a 1 MB HTML page (kind 9) through the spell-check service
// the program registers: pages per second (items_per_second) and the text's
// throughput (bytes_per_second).

#include "bench/engine/checkerbench.h"
#include "tests/engine/fakespellservice.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The last two words are the misspelled ones; the benchmark takes them out of the dictionary by
// name, so a change here must be made there too.
const char16_t* const words[] = {u"the",   u"quick",  u"brown",  u"fox",    u"jumps", u"over",  u"lazy",
                                 u"dog",   u"while",  u"editor", u"checks", u"every", u"page",  u"and",
                                 u"link",  u"before", u"it",     u"goes",   u"out",   u"teh",   u"recieve"};

std::vector<std::u16string> megabytePage()
{
    std::vector<std::u16string> lines = {u"<!DOCTYPE html>", u"<html lang=\"en\">",
                                         u"<head><title>Spelling</title><style>p { margin: 0 }</style></head>",
                                         u"<body>"};
    std::size_t size = 0;
    // Counts the UTF-16 units of the paragraphs alone, without line breaks or the lines around
    // them.
    for (std::size_t i = 0; size < 1024 * 1024; ++i) {
        std::u16string row = u"<p class=\"text\">";
        for (std::size_t w = 0; w < 12; ++w) {
            // There are 21 words, so the rows repeat in threes: row 0 takes words 0, 3, 6 and so
            // on and has no mistake, row 1 starts at 7 and meets "teh" (19) twice, row 2 starts at
            // 14 and meets "recieve" (20) twice.
            row += words[(i * 7 + w * 3) % std::size(words)];
            row += w == 5 ? u", " : u" ";
        }
        row += u"<a href=\"p.html\">more</a>.</p>";
        size += row.size();
        lines.push_back(std::move(row));
    }
    lines.push_back(u"</body></html>");
    return lines;
}

void SpellCheckMegabytePage(benchmark::State& state)
{
    EngineEntryPoints& e = benchEngine();
    if (!e.ZorpGetNewHandle) {
        state.SkipWithError("the engine library cannot be loaded");
        return;
    }
    auto& speller = FakeSpelling::state();
    // The spelling state is shared by the process, so words left by earlier use are dropped first.
    speller.dictionary.clear();
    for (const char16_t* w : words) speller.dictionary.insert(w);
    speller.dictionary.erase(u"teh");
    speller.dictionary.erase(u"recieve");
    // The service is registered with the engine as a whole and not with a configuration, which is
    // why it is taken out again at the end, also after a refused job.
    e.ZorpSetPointer(30002, reinterpret_cast<void*>(&FakeSpelling::service));

    // Static because the library may call this function several times while it settles the number
    // of iterations; the page is built only once.
    static const std::vector<std::u16string> lines = megabytePage();
    int32_t cfg = e.ZorpGetNewHandle(1);
    e.ZorpHTMLConfiguration(0, cfg, 1);
    for (auto _ : state) {
        int32_t job = e.ZorpGetNewHandle(2);
        e.ZorpSetInteger(job, 5001, 9);
        e.ZorpSetInteger(job, 5003, 0);
        for (const auto& line : lines) e.ZorpSetStringW(job, 8002, line.c_str());
        int32_t result = e.ZorpRunJob(0, cfg, job, 0);
        if (result < 0) {
            state.SkipWithError("the spell check was refused");
            break;
        }
        benchmark::DoNotOptimize(e.ZorpGetIntegerEZ(result, 6009));
        e.ZorpFreeHandle(result, 0);
        e.ZorpFreeHandle(job, 0);
    }
    state.SetItemsProcessed(state.iterations());
    // The page has about 1024 * 1024 UTF-16 units of two bytes each, so the rate is of UTF-16 text
    // and not of UTF-8 bytes as in the other checker benchmarks.
    state.SetBytesProcessed(state.iterations() * 2 * 1024 * 1024);
    e.ZorpFreeHandle(cfg, 0);
    e.ZorpSetPointer(30002, nullptr);
}

} // namespace

BENCHMARK(SpellCheckMegabytePage)->Unit(benchmark::kMillisecond);
