// Opening 300 small documents into tabs of the main window (real engine,
// start-up finished) and then selecting each once; the documents are closed
// between iterations outside the timing.
#include "benchhome.h"

#include "app/tipform.h"
#include "app/volatileclass.h"
#include "documents/documenttabbar.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/zorpqeform.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Documents = 300;

void OpenAndSelect300(benchmark::State& state)
{
    BenchHome home(state);
    if (!home.ready()) return;
    // The names are kept for the whole run because parm.name points into these strings.
    std::vector<std::u16string> names;
    for (int i = 0; i < Documents; ++i) {
        const std::string name = home.folder + "/page" + std::to_string(i) + ".html";
        std::ofstream(name) << "<!DOCTYPE html>\n<html><head><title>" << i << "</title></head>\n<body><p>Page " << i
                            << "</p></body></html>\n";
        names.push_back(fromUtf8(name));
    }
    std::unique_ptr<prgclass> program = home.makeProgram();
    auto window = std::make_unique<TZorpQEForm>();
    window->ApplicationEvents1Idle();
    for (auto _ : state) {
        for (const std::u16string& name : names) {
            AddNewFileTabParmClass parm;
            parm.name = name.c_str();
            // DoNotSelect keeps the selecting out of the opening loop, so each tab is selected by
            // the loop after it.
            parm.flags = AddNewFileTabParmClass::DoNotSelect | AddNewFileTabParmClass::Quiet;
            window->AddNewFileTab(&parm);
        }
        for (int i = 0; i < window->LMDTabBar1->count(); ++i) window->selectTabWithIndex(nullptr, i, 0, nullptr);
        state.PauseTiming();
        // The window goes first and its documents after it. Then startupFinished is put back to 0,
        // so the new window runs through its start-up and idle call as the first one did. All of
        // this happens while the timing is paused, and each iteration begins without the 300 tabs
        // of the last.
        window.reset();
        program->runState->deleteDocuments(volatileclass::DeleteOpenDocuments);
        program->runState->startupFinished = 0;
        window = std::make_unique<TZorpQEForm>();
        window->ApplicationEvents1Idle();
        state.ResumeTiming();
    }
    // The last iteration also leaves a fresh window behind, which is released here before tipForm.
    window.reset();
    delete tipForm;
}

} // namespace

BENCHMARK(OpenAndSelect300)->Unit(benchmark::kMillisecond);
