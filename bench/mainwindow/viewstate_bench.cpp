// Bringing the whole main window into line with its view options, with every
// option-dependent refresh (UpdateViewState with RebuildMenus' full set), while
// 20 documents are open: refreshes per second.
#include "benchhome.h"

#include "app/tipform.h"
#include "app/volatileclass.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/viewstate.h"
#include "mainwindow/zorpqeform.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int Documents = 20;

void UpdateViewStateFull(benchmark::State& state)
{
    BenchHome home(state);
    if (!home.ready()) return;
    std::unique_ptr<prgclass> program = home.makeProgram();
    auto window = std::make_unique<TZorpQEForm>();
    window->ApplicationEvents1Idle();
    // The documents are opened once, before the timing, and stay open through all iterations, so
    // the loop measures the refresh alone.
    for (int i = 0; i < Documents; ++i) {
        const std::string name = home.folder + "/page" + std::to_string(i) + ".html";
        std::ofstream(name) << "<!DOCTYPE html>\n<html><head><title>" << i << "</title></head>\n<body><p>Page " << i
                            << "</p></body></html>\n";
        // The string must live until AddNewFileTab returns, because parm.name holds only a pointer
        // to its characters.
        const std::u16string path = fromUtf8(name);
        AddNewFileTabParmClass parm;
        parm.name = path.c_str();
        parm.flags = AddNewFileTabParmClass::DoNotSelect | AddNewFileTabParmClass::Quiet;
        window->AddNewFileTab(&parm);
    }
    // The result is handed to DoNotOptimize so that the compiler has to treat it as used.
    for (auto _ : state) benchmark::DoNotOptimize(window->UpdateViewState(ViewUpdate::RebuildAll));
    // Taken down in the order window, documents, tipForm, while program and home still exist;
    // those two go at the end of the function, home last because it was made first.
    window.reset();
    program->runState->deleteDocuments(volatileclass::DeleteOpenDocuments);
    delete tipForm;
}

} // namespace

BENCHMARK(UpdateViewStateFull)->Unit(benchmark::kMillisecond);
