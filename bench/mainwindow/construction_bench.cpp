// Building the main window with the real engine, to the end of its first idle
// pass (start-up finished), on a fresh settings folder: windows per second.
#include "app/prgclass.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"
#include "mainwindow/zorpqeform.h"
#include "platform/taskdialog/taskdialoganswers.h"

#include <benchmark/benchmark.h>


#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void ConstructToFirstIdle(benchmark::State& state)
{
    std::string folder = (std::filesystem::temp_directory_path() / "zorp-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("ZORP_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setTaskDialogAnswerHook([](const TaskDialogRequest& r) {
        return TaskDialogAnswer{r.defaultAnswer(), r.verificationChecked, r.inputText};
    });
    {
        auto program = std::make_unique<prgclass>();
        program->folders.programFolder = StrStoreW(std::u16string_view(
            fromUtf8(std::filesystem::path(ZORP_ENGINE_PATH).parent_path().string())));
        for (auto _ : state) {
            program->runState->startupFinished = 0;
            auto window = std::make_unique<TZorpQEForm>();
            window->ApplicationEvents1Idle();
            benchmark::DoNotOptimize(program->runState->startupFinished);
            delete tipForm;
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(ConstructToFirstIdle)->Unit(benchmark::kMillisecond);
