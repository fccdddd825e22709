/*
 * Implements the store behind configPersistence() with registry keys. Both directions open the
 * common parent key first, then the subkey that keyName derives from the configuration's name.
 * Reading fails if either key cannot be opened; writing replaces the whole subkey within a
 * transaction.
 */
#include "engine/configpersistence.h"

#include "platform/registry/registrykey.h"
#include "platform/registry/registrytransaction.h"
#include "platform/registry/registryvalue.h"

namespace {

// The engine's own key in the registry stand-in: one subkey per named
// configuration, one text value per setting.
constexpr std::u16string_view configurationsKey = u"Software\\Morvane\\Zorp\\14.0\\Validator Engine\\Configurations";

// A backslash separates keys in a registry path, so a name holding one would reach into a nested
// key: "a\b" becomes "a_b". Names that differ just in this way share a key.
std::u16string keyName(const std::u16string& name)
{
    std::u16string key = name.empty() ? u"(unnamed)" : name;
    for (auto& c : key)
        if (c == u'\\') c = u'_';
    return key;
}

class RegistryPersistence : public ConfigPersistence {
public:
    bool read(const std::u16string& name, SettingsMap& out) override
    {
        registry::Key parent, key;
        if (registry::Key::open(registry::Root::CurrentUser, configurationsKey, false, registry::Access::ReadOnly,
                                parent) != registry::Status::Ok ||
            parent.openSubkey(keyName(name), false, registry::Access::ReadOnly, key) != registry::Status::Ok)
            return false;
        std::vector<std::u16string> names;
        if (key.valueNames(names) != registry::Status::Ok) return false;
        for (const auto& valueName : names) {
            registry::Value value;
            // A value that cannot be read, or is no text, is left out without failing the whole
            // read.
            if (key.getValue(valueName, value) != registry::Status::Ok) continue;
            if (auto text = registry::stringOf(value)) out[valueName] = *text;
        }
        return true;
    }

    bool write(const std::u16string& name, const SettingsMap& settings) override
    {
        registry::Key parent, key;
        if (registry::Key::open(registry::Root::CurrentUser, configurationsKey, true, registry::Access::ReadWrite,
                                parent) != registry::Status::Ok)
            return false;
        // Opened before the transaction: finding a hive while holding one's lock
        // would take the registry's locks in the opposite order.
        registry::Transaction transaction(registry::Root::CurrentUser);
        std::u16string sub = keyName(name);
        // The old subkey goes first, with all it holds; otherwise settings no longer in the map
        // would survive and come back at the next read.
        if (parent.hasSubkey(sub) && parent.deleteSubkey(sub, true) != registry::Status::Ok) return false;
        if (parent.openSubkey(sub, true, registry::Access::ReadWrite, key) != registry::Status::Ok) return false;
        for (const auto& [valueName, text] : settings)
            if (key.setValue(valueName, registry::makeString(text)) != registry::Status::Ok) return false;
        return true;
    }
};

} // namespace

ConfigPersistence& configPersistence()
{
    // Built at the first call and shared by all later ones.
    static RegistryPersistence store;
    return store;
}
