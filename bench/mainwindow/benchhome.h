#pragma once
// What the main window benchmarks share: a fresh settings and data folder
// (removed at the end), message boxes answered with their defaults, and a
// program object whose program folder holds the built engine.

#include "app/prgclass.h"
#include "foundation/char16.h"
#include "platform/taskdialog/taskdialoganswers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class BenchHome {
public:
    explicit BenchHome(benchmark::State& state)
        : folder((std::filesystem::temp_directory_path() / "zorp-bench-XXXXXX").string())
    {
        if (!mkdtemp(folder.data())) {
            state.SkipWithError("no temporary folder");
            folder.clear();
            return;
        }
        setenv("ZORP_CONFIG_HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setTaskDialogAnswerHook([](const TaskDialogRequest& r) {
            return TaskDialogAnswer{r.defaultAnswer(), r.verificationChecked, r.inputText};
        });
    }
    ~BenchHome()
    {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    bool ready() const { return !folder.empty(); }
    std::unique_ptr<prgclass> makeProgram() const
    {
        auto program = std::make_unique<prgclass>();
        program->folders.programFolder = StrStoreW(std::u16string_view(
            fromUtf8(std::filesystem::path(ZORP_ENGINE_PATH).parent_path().string())));
        return program;
    }

    std::string folder;
};
