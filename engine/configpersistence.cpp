#include "engine/configpersistence.h"

#include <mutex>

namespace {

// Keeps the settings for the life of the process.
class MemoryPersistence : public ConfigPersistence {
public:
    bool read(const std::u16string& name, SettingsMap& out) override
    {
        std::lock_guard guard(lock_);
        auto it = stored_.find(name);
        if (it == stored_.end()) return false;
        out = it->second;
        return true;
    }

    bool write(const std::u16string& name, const SettingsMap& settings) override
    {
        std::lock_guard guard(lock_);
        stored_[name] = settings;
        return true;
    }

private:
    std::mutex lock_;
    std::map<std::u16string, SettingsMap> stored_;
};

} // namespace

ConfigPersistence& configPersistence()
{
    static MemoryPersistence store;
    return store;
}
