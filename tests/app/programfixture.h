#pragma once
// Fixture of the program-object tests: fresh registry hives, a fresh per-user
// data folder, message boxes answered and recorded, and the program object
// made on demand (and always gone at the end).

#include "answerrecorder.h"
#include "tests/support/freshconfighome.h"

#include "app/prgclass.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture()
    {
        dataHome = configHome.folder() + "/data";
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    }
    ~ProgramFixture() override
    {
        program.reset();
        unsetenv("XDG_DATA_HOME");
    }

    prgclass& makeProgram()
    {
        program = std::make_unique<prgclass>();
        return *program;
    }

    FreshConfigHome configHome;
    std::string dataHome;
    AnswerRecorder boxes;
    std::unique_ptr<prgclass> program;
};
