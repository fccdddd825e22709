/*
 * Builds the paths of the engine's per-user files from the environment, without creating a folder.
 */
#include "engine/enginepaths.h"

#include "foundation/char16.h"

#include <cstdlib>

namespace EnginePaths {

std::u16string dataFolder()
{
    std::string base;
    // An empty or relative XDG_DATA_HOME is passed over in favour of HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.local/share";
    }
    return fromUtf8(base + "/Morvane/Zorp/14.0");
}

std::u16string dataFile(const char16_t* name) { return dataFolder() + u"/" + name; }

} // namespace EnginePaths
