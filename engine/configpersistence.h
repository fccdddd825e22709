#pragma once
// Where the engine keeps a named configuration's settings between runs
// (ZorpReadFromRegistry / ZorpWriteToRegistry): the registry stand-in, under a
// key of the engine's. The settings travel as name = value texts.

#include <map>
#include <string>

using SettingsMap = std::map<std::u16string, std::u16string>;

class ConfigPersistence {
public:
    virtual ~ConfigPersistence() = default;
    // False when nothing is stored under the name or it cannot be read.
    virtual bool read(const std::u16string& name, SettingsMap& out) = 0;
    virtual bool write(const std::u16string& name, const SettingsMap& settings) = 0;
};

// The store the engine uses.
ConfigPersistence& configPersistence();
