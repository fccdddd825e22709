// Building the main window with the real engine, to the end of its first idle
// pass (start-up finished), on a fresh settings folder: windows per second.
#include "benchhome.h"

#include "app/tipform.h"
#include "app/volatileclass.h"
#include "mainwindow/zorpqeform.h"

#include <memory>

namespace {

void ConstructToFirstIdle(benchmark::State& state)
{
    BenchHome home(state);
    if (!home.ready()) return;
    std::unique_ptr<prgclass> program = home.makeProgram();
    for (auto _ : state) {
        program->runState->startupFinished = 0;
        auto window = std::make_unique<TZorpQEForm>();
        window->ApplicationEvents1Idle();
        benchmark::DoNotOptimize(program->runState->startupFinished);
        delete tipForm;
        state.PauseTiming();
        window.reset();
        program->runState->deleteDocuments(volatileclass::DeleteOpenDocuments);   // the blank one of the pass
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(ConstructToFirstIdle)->Unit(benchmark::kMillisecond);
