// A 20 MB document opened and saved through its record: the load with code
// page detection into the edit document, and the save through the encoder and
// the temporary file renamed over the old one. Peak memory is the process's
// high-water mark, beside the file's size. And a validation result of 5,000
// messages read into a document with their markers, and freed.
#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "documents/msginfoclass.h"
#include "foundation/char16.h"
#include "platform/editdoc/editdocument.h"
#include "platform/editdoc/editmarkerset.h"
#include "tests/documents/validatefile.h"

#include "engineprogram.h"
#include "bench/support/peakmemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t FileBytes = 20u << 20;

// A UTF-8 HTML file of about 20 MB in a folder of its own.
class BenchFile {
public:
    BenchFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorp-docbench-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
        path = folder + "/big.html";
        // The accented letter is written as its two UTF-8 bytes, C3 A9, so each block holds
        // something other than ASCII for the code page detection to work with.
        const std::string block = "<div class=\"row\"><p id=\"p\">Caf\xC3\xA9 <b>bold</b> text &amp; an "
                                  "<a href=\"x.html\">anchor</a></p><!-- comment --></div>\n";
        std::string text = "<!DOCTYPE html>\n<html><body>\n";
        // The loop stops at the first size of at least FileBytes, so the text overshoots by less
        // than one block and the reserved space takes all of it without growing.
        text.reserve(FileBytes + block.size());
        while (text.size() < FileBytes) text += block;
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before its size is read.
        std::ofstream(path, std::ios::binary) << text << "</body></html>\n";
        size = std::filesystem::file_size(path);
    }
    ~BenchFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string folder;
    std::string path;
    std::uintmax_t size = 0;
};

// The byte rate counts the whole file once per iteration, so both cases call this after their
// loop, when the iteration count is final. The peak is the process's, so it includes the roughly
// 20 MB text that BenchFile builds.
void report(benchmark::State& state, const BenchFile& file)
{
    state.counters["file_kB"] = static_cast<double>(file.size) / 1024;
    state.counters["peak_kB"] = peakMemoryKb();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
}

void BM_OpenDocument(benchmark::State& state)
{
    BenchFile file;
    const std::u16string path = fromUtf8(file.path);
    for (auto _ : state) {
        // The record lives inside the loop body, so each round loads into a fresh one and its
        // destruction is part of the measured time.
        fileinfoclass record(nullptr);
        record.path.setString(path.c_str());
        record.hasFile = 1;
        if (record.loadFile(path.c_str()) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(record.editDocument->lineCount());
    }
    report(state, file);
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveDocument(benchmark::State& state)
{
    BenchFile file;
    const std::u16string path = fromUtf8(file.path);
    fileinfoclass record(nullptr);
    record.path.setString(path.c_str());
    record.hasFile = 1;
    // Loaded once, before the clock starts; the rounds then save from this one record to the same
    // path.
    if (record.loadFile(path.c_str()) != 0) state.SkipWithError("load failed");
    for (auto _ : state) {
        if (record.save() != 0) state.SkipWithError("save failed");
    }
    report(state, file);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadAndFreeMessages(benchmark::State& state)
{
    EngineProgram program;
    if (!program.loaded) state.SkipWithError("the engine did not load");
    const std::string path = program.file("many.html");
    {
        // The inner block closes the stream, so the whole file is written before it is loaded and
        // validated below.
        std::ofstream out(path, std::ios::binary);
        out << "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
        for (int i = 0; i < 6000; ++i) out << "<zorpx>" << i << "</zorpx>\n";
        out << "</body></html>\n";
    }
    fileinfoclass record(nullptr);
    const std::u16string file = fromUtf8(path);
    record.path.setString(file.c_str());
    record.hasFile = 1;
    if (record.loadFile(file.c_str()) != 0) state.SkipWithError("load failed");
    record.setHandle(validateFile(path), 0);  // 5,000 unknown elements, one a line
    int messages = 0;
    // The validation is done once and untimed. Each round reads the same result again, so
    // clearResults has to wait until after the loop.
    for (auto _ : state) {
        record.messages->ownerWord1 = 0;
        record.getResultsFromDLL(0x8);
        // Counted before clearArray empties the list; the last round's value becomes the counter,
        // so it shows how many messages were really read.
        messages = static_cast<int>(record.messages->getCount());
        benchmark::DoNotOptimize(record.messageMarkers->count());
        // Freeing is part of the measured time, and it gives the next round an empty list to read
        // into.
        record.messages->clearArray();
    }
    state.counters["messages"] = messages;
    state.counters["peak_kB"] = peakMemoryKb();
    record.clearResults(1);
}
BENCHMARK(BM_ReadAndFreeMessages)->Unit(benchmark::kMillisecond);

} // namespace
