#pragma once
// Where the hives lie. ZORP_CONFIG_HOME, when set, holds both hives (tests use
// it for a fresh folder each); otherwise the user hive is
// $XDG_CONFIG_HOME/zorp/registry.sqlite3 (~/.config when unset) and the
// default-profile hive is the file chosen when the program was built.

#include <string>

namespace registry {

std::string userHivePath();
// Empty when the program has no default-profile hive.
std::string defaultProfileHivePath();

// The folder of the user hive, where the user's other private files lie too.
std::string userConfigFolder();

// Creates the folders of the path that are missing, each 0700; false when one
// cannot be made.
bool makeParentFolders(const std::string& path);

} // namespace registry
