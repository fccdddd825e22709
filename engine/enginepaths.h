#pragma once
// Files of the engine in the per-user data folder
// ($XDG_DATA_HOME/Morvane/Zorp/14.0, default ~/.local/share/Morvane/Zorp/14.0).

#include <string>

namespace EnginePaths {

std::u16string dataFolder();
// dataFolder() + "/" + name.
std::u16string dataFile(const char16_t* name);

} // namespace EnginePaths
