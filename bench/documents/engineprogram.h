#pragma once
// The program object with the built engine loaded, its settings in a fresh
// temporary folder that also takes the benchmark's files; all removed at the end.

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class EngineProgram {
public:
    EngineProgram()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorp-docbench-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        program = std::make_unique<prgclass>();
        prg->folders.programFolder =
            StrStoreW(std::u16string_view(fromUtf8(std::filesystem::path(ZORP_ENGINE_PATH).parent_path().string())));
        loaded = prg->runState->loadDLL(nullptr, 0) == 0;
    }
    ~EngineProgram()
    {
        program.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    EngineProgram(const EngineProgram&) = delete;
    EngineProgram& operator=(const EngineProgram&) = delete;

    std::string file(const std::string& name) const { return folder + "/" + name; }

    std::string folder;
    std::unique_ptr<prgclass> program;
    bool loaded = false;
};
