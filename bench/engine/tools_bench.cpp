// Each document tool through the engine's exports on a large real page (the
// manual of a Debian documentation package when it is installed, else a
// generated page of the same kind): throughput in characters of the page's
// text (one per line break included) per second, shown as bytes_per_second.

#include "bench/engine/checkerbench.h"
#include "foundation/filestorew.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const char16_t* const realPages[] = {u"/usr/share/doc/nettle-dev/nettle.html",
                                     u"/usr/share/doc/nodejs/api/fs.html"};

std::vector<std::u16string> generatedPage()
{
    std::vector<std::u16string> lines = {u"<!DOCTYPE html>", u"<HTML LANG=en>", u"<HEAD><TITLE>Manual</TITLE></HEAD>",
                                         u"<BODY>"};
    std::size_t size = 0;
    for (int i = 0; size < 512 * 1024; ++i) {
        std::u16string row = u"<DIV CLASS=section><H2 ID=s>Section</H2><P>Text &amp; more <A HREF=/page.html>"
                             u"a link</A>, <CODE>code</CODE> and <IMG SRC=/i.png ALT=''>.</P></DIV>";
        size += row.size();
        lines.push_back(std::move(row));
    }
    lines.push_back(u"</BODY></HTML>");
    return lines;
}

const std::vector<std::u16string>& page()
{
    static const std::vector<std::u16string> lines = [] {
        for (const char16_t* path : realPages) {
            FileStoreW file;
            if (!std::filesystem::exists(std::filesystem::path(std::u16string(path))) ||
                file.loadFileEx(path, "rb", FileStoreW::DetectCodePage, FileStoreW::SniffCharset) ==
                    FileStoreW::LoadFailed)
                continue;
            std::vector<std::u16string> out;
            for (unsigned i = 0; i < file.getLineCount(); ++i) out.emplace_back(file.getLine(i)->view());
            return out;
        }
        return generatedPage();
    }();
    return lines;
}

void RunTool(benchmark::State& state)
{
    EngineEntryPoints& e = benchEngine();
    if (!e.ZorpGetNewHandle) {
        state.SkipWithError("the engine library cannot be loaded");
        return;
    }
    const auto& lines = page();
    int64_t bytes = 0;
    for (const auto& line : lines) bytes += static_cast<int64_t>(line.size() + 1);
    int32_t cfg = e.ZorpGetNewHandle(1);
    e.ZorpHTMLConfiguration(0, cfg, 1);
    const auto kind = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        int32_t job = e.ZorpGetNewHandle(2);
        e.ZorpSetInteger(job, 5001, kind);
        e.ZorpSetInteger(job, 5003, 0);
        for (const auto& line : lines) e.ZorpSetStringW(job, 8002, line.c_str());
        int32_t result = e.ZorpRunJob(0, cfg, job, 0);
        int32_t count = e.ZorpGetIntegerEZ(result, 6002);
        for (int32_t i = 0; i < count; ++i) benchmark::DoNotOptimize(e.ZorpGetString2W(result, 12000, i));
        e.ZorpFreeHandle(result, 0);
        e.ZorpFreeHandle(job, 0);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetLabel(std::to_string(bytes / 1024) + "K characters");
    e.ZorpFreeHandle(cfg, 0);
}

} // namespace

// Kinds: 1 lower case, 2 upper case, 3 strip tags, 4 template, 5 convert,
// 11 quote values, 13 HTML Tidy, 16 path mapping.
BENCHMARK(RunTool)->ArgName("kind")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(11)->Arg(13)->Arg(16)
    ->Unit(benchmark::kMillisecond);
