#pragma once
// Program folders for the engine tests: the built engine's own folder, or a
// folder of the test's own holding copies of engine files under the names the
// program loads. Each copy is a file of its own, so the process loads it
// afresh (a library opened once stays in the process).

#include "app/prgclass.h"
#include "foundation/char16.h"

#include <filesystem>
#include <string>

inline std::string builtEngineFolder()
{
    return std::filesystem::path(ZORP_ENGINE_PATH).parent_path().string();
}

inline void setProgramFolder(const std::string& folder)
{
    prg->folders.programFolder = StrStoreW(std::u16string_view(fromUtf8(folder)));
}

// Makes `folder` (below the test's configuration home) and copies the engine
// file there as `name`; an empty source only makes the folder.
inline std::string programFolderWith(const std::string& parent, const std::string& source, const std::string& name)
{
    static int made = 0;
    const std::string folder = parent + "/program" + std::to_string(++made);
    std::filesystem::create_directories(folder);
    if (!source.empty()) std::filesystem::copy_file(source, folder + "/" + name);
    return folder;
}
