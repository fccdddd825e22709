#include "platform/registry/registrylocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace registry {
namespace {

// An environment variable holding an absolute path, else empty.
std::string absoluteFromEnvironment(const char* name)
{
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

} // namespace registry
