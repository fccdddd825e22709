// A validation run over 500 generated local HTML files: the whole run on its
// control thread and engine work thread, headless, as a user starts it from
// the batch wizard. Peak memory is the process's high-water mark.
#include "app/parserclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchjob/tbatchjobthread.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwizclass2.h"
#include "batchwizard/targetlist.h"
#include "foundation/char16.h"

#include "bench/batchjob/runtoend.h"
#include "bench/documents/engineprogram.h"
#include "bench/support/peakmemory.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// Sets the number of pages written, the wrap of their links and the reported target count, so the
// three stay in step.
constexpr int Files = 500;

void BM_BatchRun500(benchmark::State& state)
{
    EngineProgram program;
    if (!program.loaded) {
        // SkipWithError only marks the benchmark as failed; the return is what keeps the code
        // below from using prg without a loaded engine.
        state.SkipWithError("the engine did not load");
        return;
    }
    CreateDefaultParserSchemes(prg->runState->schemes.get());
    std::filesystem::create_directories(program.file("site"));
    BatchTargetList list;
    for (int i = 0; i < Files; ++i) {
        const std::string name = program.file("site/page" + std::to_string(i) + ".html");
        // The temporary stream closes at the end of this statement, so the page is complete on
        // disk before its target is made. Each page links to the next and the last wraps round:
        // for i = 499, (499 + 1) % 500 gives page0.html. The b element is left unclosed in every
        // page.
        std::ofstream(name) << "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Page " << i
                            << "</title></head><body>\n<h1>Page</h1><p>Some <b>text<p>and <a href=\"page"
                            << (i + 1) % Files << ".html\">a link</a></body></html>\n";
        insertTarget(list, BatchWizTargetClass::createTarget(nullptr, fromUtf8(name).c_str(), nullptr,
                                                             BatchWizTargetClass::File |
                                                                 BatchWizTargetClass::WithoutExtra));
    }
    batchwizclass& options = *prg->batchWizardOptions;
    options.tool = batchwizclass::ToolValidate;
    options.defaultReportFile.setString(fromUtf8(program.file("report.html")).c_str());
    // Clears just these three bits and keeps the other flags as they were.
    options.setCurrentFlags40(options.currentFlags40() &
                              ~(WizardFlags40::AutoDeselect | WizardFlags40::Verbose | WizardFlags40::AutoOpenHtmlReport));
    currentListOptions = std::make_unique<batchwizclass2>();
    // The global points at a local list, so it must be set back to null before this function
    // returns.
    windowTargetList = &list;
    for (auto _ : state) {
        // A new thread object for each iteration; its construction and destruction count in the
        // measured time.
        TBatchJobThread thread(0, {});
        runToEnd(thread);
    }
    state.counters["targets"] = Files;
    state.counters["peak_kB"] = peakMemoryKb();
    windowTargetList = nullptr;
    currentListOptions.reset();
    list.clearArray();
}
// The fixed count stops the library from choosing its own: three iterations make 1500 target
// validations.
BENCHMARK(BM_BatchRun500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
