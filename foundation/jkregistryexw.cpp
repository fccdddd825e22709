/*
 * Stores and reads typed settings as registry values through one key that stays open between
 * calls. openKey() or openKeyReadOnly() chooses the key, and the reads and writes by value name
 * then work on it. With the fallback on and the current user's root in use, a second object opens
 * the same path below .DEFAULT in the Users root, and the reads turn to it for values the user's
 * key lacks. The typed reads share readWithFallback() and the typed writes share writeValue(). The
 * free functions at the end open a key of their own for each call and share no state with the
 * class.
 */
#include "foundation/jkregistryexw.h"

#include "foundation/hexdigitvalue.h"
#include "platform/registry/registryvalue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using registry::Access;
using registry::Key;
using registry::Status;
using registry::Value;

namespace {

// A null path or name becomes an empty one here, since a view must not be built from a null
// pointer.
std::u16string_view textOf(const char16_t* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

// A number stored as text: leading spaces, an optional sign, decimal digits or
// hexadecimal ones after "$", "x" or "0x", and nothing after them. Decimal
// numbers must fit 32 signed bits, hexadecimal ones 32 bits.
std::optional<std::int32_t> parseIntegerText(std::u16string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool negative = i < s.size() && s[i] == u'-';
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
    int base = 10;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Without this test "", "-" and "0x" would pass as 0, because the digit loop would not run at
    // all.
    if (i == s.size()) return std::nullopt;
    // The limit depends on base and sign: "-2147483648" is accepted and "2147483648" is not, while
    // "$FFFFFFFF" is accepted and gives -1. n has 64 bits, so the next multiplication cannot
    // overflow before it is compared with the limit.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t n = 0;
    for (; i < s.size(); ++i) {
        int d = hexDigitValue(s[i]);
        // The digit helper also knows the letters, so the comparison with base is what rejects
        // "1A" as a decimal number.
        if (d < 0 || d >= base) return std::nullopt;
        n = n * base + d;
        if (n > limit) return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(n);
    // Negating the unsigned bits avoids signed overflow for 0x80000000, which stays as it is and
    // becomes the smallest int.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

// REG_DWORD, or REG_SZ holding a number.
std::optional<std::int32_t> integerOf(const Value& v)
{
    // The 32 bits are kept and only read as signed, so a stored 0xFFFFFFFF gives -1.
    if (auto n = registry::dwordOf(v)) return static_cast<std::int32_t>(*n);
    if (v.type == registry::TypeSz) return parseIntegerText(*registry::stringOf(v));
    return std::nullopt;
}

// An 8-byte REG_BINARY holding an IEEE double.
std::optional<double> doubleOf(const Value& v)
{
    if (v.type != registry::TypeBinary || v.data.size() != sizeof(double)) return std::nullopt;
    double d;
    // Copied bytewise because the value's bytes need not be aligned for a double.
    std::memcpy(&d, v.data.data(), sizeof d);
    return d;
}

// A key or value that was not there counts as deleted, so deleting twice succeeds both times.
bool deleted(Status status)
{
    return status == Status::Ok || status == Status::NotFound;
}

} // namespace

JkRegistryExW::JkRegistryExW(int fallbackWanted)
{
    setDefaultUserFallback((fallbackWanted & FallbackOn) != 0);
}

JkRegistryExW::~JkRegistryExW()
{
    // closeKey() also closes the fallback's key, so it must run before the fallback is deleted.
    closeKey();
    delete fallback;
}

void JkRegistryExW::setDefaultUserFallback(bool on)
{
    // Asking for the current state changes nothing, so an existing fallback keeps its open key.
    if (on == ((flags & FallbackOn) != 0)) return;
    delete fallback;
    fallback = nullptr;
    if (on) {
        // Built with 0, the fallback gets no fallback of its own, which ends the chain after one
        // level.
        fallback = new JkRegistryExW(0);
        fallback->setRootKey(registry::Root::Users);
        flags |= FallbackOn;
    } else {
        // FallbackKeyOpen may still be set after this, which is why the reads also test the
        // pointer.
        flags &= ~FallbackOn;
    }
}

void JkRegistryExW::reset(bool fallbackOn)
{
    close();
    setDefaultUserFallback(fallbackOn);
}

void JkRegistryExW::closeKey()
{
    registry_.key.close();
    if (fallback) fallback->closeKey();
}

bool JkRegistryExW::close()
{
    closeKey();
    return true;
}

void JkRegistryExW::setRootKey(registry::Root root)
{
    // The open key belongs to the old root, and relative paths would go on being resolved from it.
    registry_.key.close();
    registry_.root = root;
}

// A path with a leading backslash starts at the root, any other at the open key if there is one.
// With "Software\A" open, "B" means "Software\A\B" and "\B" means "B" directly below the root.
Status JkRegistryExW::openFrom(std::u16string_view keyPath, bool canCreate, Access access, Key& out) const
{
    bool absolute = !keyPath.empty() && keyPath.front() == u'\\';
    if (absolute || !registry_.key.isOpen()) return Key::open(registry_.root, keyPath, canCreate, access, out);
    return registry_.key.openSubkey(keyPath, canCreate, access, out);
}

Status JkRegistryExW::openOwnKey(std::u16string_view keyPath, bool canCreate, Access access)
{
    // Opened into a separate key because a relative path is resolved from the current one. The
    // current key is then replaced even on failure, so a failed open does not leave the previous
    // key in use.
    Key opened;
    Status status = openFrom(keyPath, canCreate, access, opened);
    registry_.key = std::move(opened);
    return status;
}

// Both "Software\X" and "\Software\X" become "\.DEFAULT\Software\X"; the leading backslash makes
// the fallback start at its root. The caller must have checked that fallback is not null.
bool JkRegistryExW::openFallbackKey(std::u16string_view keyPath)
{
    // Set before the open is tried, so the flag says that the fallback applies to this path, not
    // that its key was found.
    flags |= FallbackKeyOpen;
    std::u16string path = u"\\.DEFAULT";
    if (keyPath.empty() || keyPath.front() != u'\\') path += u'\\';
    path += keyPath;
    fallback->closeKey();
    return fallback->openKeyReadOnly(path.c_str());
}

bool JkRegistryExW::openKey(const char16_t* keyPath, bool canCreate)
{
    flags &= ~FallbackKeyOpen;
    Status status = openOwnKey(textOf(keyPath), canCreate, Access::ReadWrite);
    // Only the current user's settings have a counterpart below .DEFAULT. The fallback is opened
    // read-only even when the user's key is writable.
    if ((flags & FallbackOn) && fallback && registry_.root == registry::Root::CurrentUser)
        openFallbackKey(textOf(keyPath));
    // Only a failure of the store itself counts; a key that is missing (and
    // may not be made) still gives true, and the reads then find nothing.
    return !(canCreate && status == Status::Failed);
}

bool JkRegistryExW::openKeyReadOnly(const char16_t* keyPath)
{
    flags &= ~FallbackKeyOpen;
    bool fallbackOpened = (flags & FallbackOn) && fallback && registry_.root == registry::Root::CurrentUser &&
                          openFallbackKey(textOf(keyPath));
    Status status = openOwnKey(textOf(keyPath), false, Access::ReadOnly);
    // One of the two keys is enough, since the reads can be served from the fallback alone.
    return fallbackOpened || status == Status::Ok;
}

bool JkRegistryExW::keyExists(const char16_t* keyPath)
{
    Key key;
    return openFrom(textOf(keyPath), false, Access::ReadOnly, key) == Status::Ok;
}

// Looks in the user's own key only, so it can give false for a value that a read would still find
// in the fallback.
bool JkRegistryExW::valueExists(const char16_t* name)
{
    return registry_.key.hasValue(textOf(name));
}

// The user's own names come first. A name present in both keys is listed twice.
std::vector<std::u16string> JkRegistryExW::valueNames() const
{
    std::vector<std::u16string> names;
    registry_.key.valueNames(names);
    if ((flags & FallbackKeyOpen) && fallback) {
        std::vector<std::u16string> more;
        fallback->registry_.key.valueNames(more);
        names.insert(names.end(), more.begin(), more.end());
    }
    return names;
}

// The variable's value on entry is the default. When the user's key lacks the value, decode may
// replace that default with the fallback's value, and writeBack then runs in either case, so a
// write-back can copy the .DEFAULT value into the user's key. The result does not tell whether a
// value was found: with no write-back wanted it is true.
template <typename Decode, typename WriteBack>
bool JkRegistryExW::readWithFallback(const char16_t* name, Decode decode, WriteBack writeBack)
{
    Value v;
    // A value in the user's own key wins even when its type does not fit the
    // read (decode then leaves the variable); it is never rewritten.
    if (registry_.key.getValue(textOf(name), v) == Status::Ok) {
        decode(v);
        return true;
    }
    if ((flags & FallbackKeyOpen) && fallback && fallback->registry_.key.getValue(textOf(name), v) == Status::Ok)
        decode(v);
    return writeBack();
}

bool JkRegistryExW::readInteger(const char16_t* name, int& value, int readFlags)
{
    return readWithFallback(
        name, [&](const Value& v) { value = integerOf(v).value_or(value); },
        [&] { return !(readFlags & WriteBackMissing) || writeInteger(name, value); });
}

// Goes through int and keeps all 32 bits. As text, "$FFFFFFFF" can be read this way, but
// "4294967295" exceeds the decimal limit and leaves the variable as it was.
bool JkRegistryExW::readInteger(const char16_t* name, unsigned& value, int readFlags)
{
    int n = static_cast<int>(value);
    bool ok = readInteger(name, n, readFlags);
    value = static_cast<unsigned>(n);
    return ok;
}

bool JkRegistryExW::readBool(const char16_t* name, bool& value, int readFlags)
{
    return readWithFallback(
        name, [&](const Value& v) { if (auto n = integerOf(v)) value = *n != 0; },
        [&] { return !(readFlags & WriteBackMissing) || writeBool(name, value); });
}

bool JkRegistryExW::readFloat(const char16_t* name, float& value, int readFlags)
{
    return readWithFallback(
        name, [&](const Value& v) { if (auto d = doubleOf(v)) value = static_cast<float>(*d); },
        [&] { return !(readFlags & WriteBackMissing) || writeFloat(name, value); });
}

bool JkRegistryExW::readString(const char16_t* name, StrStoreW& value, int readFlags)
{
    return readWithFallback(
        name,
        [&](const Value& v) {
            if (auto text = registry::stringOf(v))
                value.setStringAndStringLength(text->c_str(), static_cast<int>(text->size()));
        },
        [&] {
            // With NoEmptyWriteBack an empty default is not stored, so the value stays missing.
            bool writeBack = (readFlags & WriteBackMissing) && !((readFlags & NoEmptyWriteBack) && value.isEmpty());
            return !writeBack || writeString(name, value);
        });
}

bool JkRegistryExW::readStringBuffer(const char16_t* name, char16_t* buffer, int size, int readFlags)
{
    if (!buffer || size < 1) return false;
    // The buffer holds the default and need not be terminated: the search stops before the last
    // unit, which is kept for the terminator.
    char16_t* end = std::find(buffer, buffer + size - 1, u'\0');
    std::u16string text(buffer, end);
    bool ok = readWithFallback(
        name, [&](const Value& v) { text = registry::stringOf(v).value_or(text); },
        [&] {
            bool writeBack = (readFlags & WriteBackMissing) && !((readFlags & NoEmptyWriteBack) && text.empty());
            return !writeBack || writeString(name, text.c_str());
        });
    // Text that is too long is cut to size - 1 units, so "hello" in a buffer of 4 becomes "hel"
    // and a terminator. The rest of the buffer is filled with zeros.
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(text.data(), n, buffer);
    std::fill(buffer + n, buffer + size, u'\0');
    return ok;
}

// Writes reach the user's own key only; nothing is ever written to the fallback.
bool JkRegistryExW::writeValue(const char16_t* name, const Value& value)
{
    return registry_.key.setValue(textOf(name), value) == Status::Ok;
}

bool JkRegistryExW::writeInteger(const char16_t* name, int value)
{
    return writeValue(name, registry::makeDword(static_cast<std::uint32_t>(value)));
}

bool JkRegistryExW::writeBool(const char16_t* name, bool value)
{
    return writeInteger(name, value ? 1 : 0);
}

bool JkRegistryExW::writeFloat(const char16_t* name, float value)
{
    // Widened because doubleOf() accepts only 8 bytes. Each float value fits a double exactly, so
    // it reads back unchanged.
    double d = value;
    return writeValue(name, registry::makeBinary(&d, sizeof d));
}

bool JkRegistryExW::writeString(const char16_t* name, const StrStoreW& text)
{
    return writeValue(name, registry::makeString(text.view()));
}

// Null text is stored as an empty string, whereas setRegistryString() stores nothing for it.
bool JkRegistryExW::writeString(const char16_t* name, const char16_t* text)
{
    return writeValue(name, registry::makeString(textOf(text)));
}

bool JkRegistryExW::writeString(const char16_t* name, std::u16string_view text)
{
    return writeValue(name, registry::makeString(text));
}

bool JkRegistryExW::deleteValue(const char16_t* name)
{
    return deleted(registry_.key.deleteValue(textOf(name)));
}

bool JkRegistryExW::deleteKey(const char16_t* keyPath)
{
    // The key deleted is found from the root or the open key like any path,
    // through a handle that may change it whatever the open key's access.
    std::u16string_view path = textOf(keyPath);
    bool absolute = !path.empty() && path.front() == u'\\';
    Key base;
    // The empty path opens the starting key once more, this time with write access. If that key is
    // missing, NotFound counts as deleted below.
    Status status = absolute || !registry_.key.isOpen()
                        ? Key::open(registry_.root, u"", false, Access::ReadWrite, base)
                        : registry_.key.openSubkey(u"", false, Access::ReadWrite, base);
    if (status == Status::Ok) status = base.deleteSubkey(path, true);
    return deleted(status);
}

void JkRegistryExW::renameValue(const char16_t* oldName, const char16_t* newName)
{
    registry_.key.renameValue(textOf(oldName), textOf(newName));
}

// Closing first makes even a relative path start at the root, both for the check and for
// deleteKey(). The object is left with no key open, whatever the result.
bool JkRegistryExW::deleteKeyIfEmpty(const char16_t* keyPath)
{
    close();
    bool empty = false;
    if (openOwnKey(textOf(keyPath), false, Access::ReadWrite) == Status::Ok) {
        std::vector<std::u16string> names;
        // A failure to list the values counts as not empty, so the key is then kept.
        empty = registry_.key.valueNames(names) == Status::Ok && names.empty() && !registry_.key.hasSubkeys();
    }
    // The handle to the key is released before the key is deleted.
    close();
    return empty && deleteKey(keyPath);
}

bool deleteRegistryKey(registry::Root root, const char16_t* subKey)
{
    Key key;
    if (Key::open(root, textOf(subKey), false, Access::ReadWrite, key) != Status::Ok) return true;
    Status status = key.deleteSubkey(u"", false);
    // KeyDeleted also counts as success, as the key is gone in that case too.
    return status == Status::Ok || status == Status::KeyDeleted;
}

std::optional<std::u16string> getRegistryString(const char16_t* name, const char16_t* defaultText,
                                                 registry::Root root, const char16_t* subKey, bool writeDefault)
{
    Key key;
    Value v;
    // The type is not tested here, so the caller gets the units of whatever value is stored.
    if (Key::open(root, textOf(subKey), false, Access::ReadOnly, key) == Status::Ok &&
        key.getValue(textOf(name), v) == Status::Ok)
        return registry::unitsOf(v);
    if (!writeDefault) return std::nullopt;
    setRegistryString(name, defaultText, root, subKey);
    // Reading again returns what was really stored. Passing false ends the recursion after this
    // one step, so a failed write gives nullopt.
    return getRegistryString(name, defaultText, root, subKey, false);
}

bool getRegistryStringToStore(const char16_t* name, StrStoreW& store, bool writeDefault, registry::Root root,
                              const char16_t* subKey)
{
    // The store's present text is the default to write, and it stays untouched when no value is
    // found.
    std::optional<std::u16string> text = getRegistryString(name, store.getText(), root, subKey, writeDefault);
    if (!text) return false;
    store.setStringAndStringLength(text->c_str(), static_cast<int>(text->size()));
    return true;
}

bool setRegistryString(const char16_t* name, const char16_t* text, registry::Root root, const char16_t* subKey)
{
    Key key;
    if (Key::open(root, textOf(subKey), true, Access::ReadWrite, key) != Status::Ok) return false;
    // The key has been created by now, so a null name or text can be used to create just the key.
    // An empty name is not null and does write a value.
    if (!name || !text) return true;
    return key.setValue(name, registry::makeString(text)) == Status::Ok;
}
