/*
 * Derives the hive paths from the environment, with the account's home folder as the last resort,
 * and makes the folders leading to a file. The paths are worked out anew on each call, so a
 * changed variable takes effect at the next one.
 */
#include "platform/registry/registrylocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace registry {
namespace {

// An environment variable holding an absolute path, else empty.
std::string absoluteFromEnvironment(const char* name)
{
    // A relative path counts as unset, since its meaning would change with the working directory.
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return value;
}

std::string homeFolder()
{
    std::string home = absoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

} // namespace

std::string userHivePath()
{
    std::string moved = absoluteFromEnvironment("ZORP_CONFIG_HOME");
    if (!moved.empty()) return moved + "/registry.sqlite3";
    std::string config = absoluteFromEnvironment("XDG_CONFIG_HOME");
    if (config.empty()) config = homeFolder() + "/.config";
    return config + "/zorp/registry.sqlite3";
}

std::string defaultProfileHivePath()
{
    std::string moved = absoluteFromEnvironment("ZORP_CONFIG_HOME");
    if (!moved.empty()) return moved + "/default-profile.sqlite3";
    return ZORP_DEFAULT_PROFILE_HIVE;
}

std::string userConfigFolder()
{
    const std::string hive = userHivePath();
    return hive.substr(0, hive.rfind('/'));
}

bool makeParentFolders(const std::string& path)
{
    // Starts at 1 to skip the root slash. "/a/b/c" makes "/a" and then "/a/b"; the last name is
    // left to the caller. Folders that exist keep their mode.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

} // namespace registry
