#pragma once
// GlobalConfigClass: the program-wide registry accessor and the program's
// folders, each without a trailing separator.
//
// - program folder: the folder of the zorp executable (tests set it);
// - application-data folder: the user's data folder ($XDG_DATA_HOME, by
//   default ~/.local/share);
// - per-user data folder: application-data folder + "/Morvane/Zorp/14.0",
//   unless the root value "AppDataFolder" is "none" (any letter case): then
//   there is no per-user folder and the program folder serves in its place
//   once the data folders are set (InitDataFolders).

#include "foundation/jkregistryexw.h"
#include "foundation/strstorew.h"

#include <memory>

class GlobalConfigClass {
public:
    GlobalConfigClass() = default;
    GlobalConfigClass(const GlobalConfigClass&) = delete;
    GlobalConfigClass& operator=(const GlobalConfigClass&) = delete;

    std::unique_ptr<JkRegistryExW> registry;   // default-profile fallback on
    int perUserFolderAvailable = 0;            // 1 when the application-data folder is used
    StrStoreW appDataFolder;
    StrStoreW perUserDataFolder;
    StrStoreW programFolder;
};

// Fills the record: folders first, then the registry accessor.
void InitProgramPaths(GlobalConfigClass& config);
