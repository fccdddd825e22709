#pragma once
// Test fixture part: values of the registry stand-in as stored, written
// straight into the hives (past the code under test).

#include "platform/registry/registryhive.h"
#include "platform/registry/registrykey.h"
#include "platform/registry/registrylocation.h"

#include <gtest/gtest.h>

#include <string>

// The value at the key path below the root (type TypeNone when missing).
inline registry::Value storedValue(const char16_t* key, const char16_t* name,
                                   registry::Root root = registry::Root::CurrentUser)
{
    registry::Key k;
    registry::Value v;
    if (registry::Key::open(root, key, false, registry::Access::ReadOnly, k) == registry::Status::Ok)
        k.getValue(name, v);
    return v;
}

inline void storeValue(const char16_t* key, const char16_t* name, const registry::Value& v,
                       registry::Root root = registry::Root::CurrentUser)
{
    registry::Key k;
    ASSERT_EQ(registry::Key::open(root, key, true, registry::Access::ReadWrite, k), registry::Status::Ok);
    ASSERT_EQ(k.setValue(name, v), registry::Status::Ok);
}

// A value at the key path below HKEY_USERS\.DEFAULT, where an administrator
// pre-sets it for every user.
inline void presetDefaultValue(const char16_t* key, const char16_t* name, const registry::Value& v)
{
    auto hive = registry::Hive::open(registry::defaultProfileHivePath(), registry::Hive::Mode::ReadWrite);
    ASSERT_TRUE(hive);
    registry::Key k;
    ASSERT_EQ(registry::Key::open(hive, registry::Root::Users, std::u16string(u".DEFAULT\\") + key, true,
                                  registry::Access::ReadWrite, k),
              registry::Status::Ok);
    ASSERT_EQ(k.setValue(name, v), registry::Status::Ok);
}
