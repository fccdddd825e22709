#pragma once
// The configuration file (text 7000): UTF-8 lines "name=value"; "#" starts a
// comment line; "\n" and "\\" escape a line break and a backslash in values.

#include "engine/configpersistence.h"

#include <string>

namespace ConfigFile {

// False when the file cannot be opened or holds a line that is not name=value.
bool read(const std::u16string& path, SettingsMap& out);
// Writes the file (creating its folder) as a whole: a write that fails, cut
// short by a full disk or a crash, leaves the old file as it was. False on
// failure.
bool write(const std::u16string& path, const SettingsMap& settings);

} // namespace ConfigFile
