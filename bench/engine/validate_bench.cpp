// Validating a 1 MB HTML document through the engine's exports: documents per
// second (items_per_second).

#include "bench/engine/checkerbench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> megabyteDocument()
{
    std::vector<std::u16string> lines = {u"<!DOCTYPE html>", u"<html lang=\"en\">",
                                         u"<head><title>Benchmark</title></head>", u"<body>"};
    std::size_t size = 0;
    for (int i = 0; size < 1024 * 1024; ++i) {
        std::u16string n;
        // Each digit goes in front of the ones before it, so 120 grows as 0, 20, 120; the empty
        // test gives 0 one digit instead of none.
        for (int v = i; v > 0 || n.empty(); v /= 10) n.insert(n.begin(), static_cast<char16_t>(u'0' + v % 10));
        std::u16string row = u"<div id=\"d" + n + u"\"><p>Paragraph " + n +
                             u" with <a href=\"page" + n + u".html\">a link</a> and <img src=\"i" + n +
                             u".png\" alt=\"\"> an image.</p></div>";
        // Rows 0, 50, 100 and so on leave a b element open, so the document is not free of markup
        // errors.
        if (i % 50 == 0) row += u"<p>unclosed <b>bold</p>";
        size += row.size();
        lines.push_back(std::move(row));
    }
    lines.push_back(u"</body>");
    lines.push_back(u"</html>");
    return lines;
}

void ValidateMegabyteHtml(benchmark::State& state)
{
    EngineEntryPoints& e = benchEngine();
    if (!e.ZorpGetNewHandle) {
        state.SkipWithError("the engine library cannot be loaded");
        return;
    }
    // Static because the library may call this function several times while it settles the
    // iteration count; the document is built once, outside the timed loop.
    static const std::vector<std::u16string> lines = megabyteDocument();
    int32_t cfg = e.ZorpGetNewHandle(1);
    e.ZorpHTMLConfiguration(0, cfg, 1);
    for (auto _ : state) {
        // A new job each round, so handing over the lines is timed along with the run; the
        // configuration made above serves all rounds.
        int32_t job = e.ZorpGetNewHandle(2);
        e.ZorpSetInteger(job, 5001, 6);
        e.ZorpSetInteger(job, 5003, 0);
        for (const auto& line : lines) e.ZorpSetStringW(job, 8002, line.c_str());
        int32_t result = e.ZorpRunJob(0, cfg, job, 0);
        benchmark::DoNotOptimize(e.ZorpGetIntegerEZ(result, 6003));
        e.ZorpFreeHandle(result, 0);
        e.ZorpFreeHandle(job, 0);
    }
    state.SetItemsProcessed(state.iterations());
    // Two bytes for each UTF-16 unit of a nominal 1,048,576; the rows run slightly past that.
    state.SetBytesProcessed(state.iterations() * 2 * 1024 * 1024);
    e.ZorpFreeHandle(cfg, 0);
}

} // namespace

BENCHMARK(ValidateMegabyteHtml)->Unit(benchmark::kMillisecond);
