// The stored text of an entry and a list's numbered registry values.

#include "foundation/jkregistryexw.h"
#include "foundation/numberformat.h"
#include "foundation/stringarraystorew.h"
#include "foundation/textmatch.h"
#include "platform/registry/registrytransaction.h"

#include <algorithm>

namespace {

StrStoreW valueName(unsigned i)
{
    StrStoreW name(u"String");
    name.append(formatInt(i).c_str());
    return name;
}

bool allMinusOne(const IntStoreW& ints)
{
    for (unsigned i = 0; i < ints.getCount(); ++i)
        if (ints[i] != -1) return false;
    return true;
}

} // namespace

void StringArrayStoreObject::getStoredText(StrStoreW& dest)
{
    if (ints && allMinusOne(*ints)) {
        delete ints;
        ints = nullptr;
    }
    if (!ints) {
        dest = *this;
        return;
    }
    dest.setString(u"::");
    dest.append(formatInt(ints->getCount()).c_str());
    for (unsigned i = 0; i < ints->getCount(); ++i) {
        dest.appendChar(u',');
        dest.append(formatInt((*ints)[i]).c_str());
    }
    dest.append(u"::");
    dest.append(*this);
}

bool StringArrayStoreObject::loadFromRegistry(const char16_t* storedText)
{
    delete ints;
    ints = nullptr;
    std::u16string_view stored = storedText ? std::u16string_view(storedText) : std::u16string_view();
    if (stored.substr(0, 2) != u"::") {
        setStringAndStringLength(stored.data(), static_cast<int>(stored.size()));
        return true;
    }
    const char16_t* p = storedText + 2;
    const char16_t* end = nullptr;
    int n = StrStoreW::parseInteger(p, &end);
    if (*end == u',' && n >= 1) {
        ints = new IntStoreW();
        p = end + 1;
        for (int i = 0;; ++i) {
            int value = StrStoreW::parseInteger(p, &end);
            const bool last = i == n - 1;
            std::u16string_view behind(end);
            if (last ? behind.substr(0, 2) != u"::" : behind.substr(0, 1) != u",") break;
            ints->setLength(static_cast<unsigned>(i) + 1, -1);
            (*ints)[static_cast<unsigned>(i)] = value;
            p = end + 1;
            if (last) {
                setString(end + 2);
                return true;
            }
        }
    }
    // Malformed: the text behind the last "::"; the integers read so far stay.
    setString(storedText + stored.rfind(u"::") + 2);
    return false;
}

bool StringArrayStoreW::saveEntryToRegistry(StrStoreW& dest, unsigned index)
{
    StringArrayStoreObject* entry = index < getCount() ? getPointer(index) : nullptr;
    if (!entry) return false;
    entry->getStoredText(dest);
    return true;
}

namespace {

// One more than the highest index of a "String" value among the names (0 when
// there is none): the numbered values past it are not there, however large
// the number a caller or a stored "NumberOfStrings" asks for.
int numberedValuesEnd(const std::vector<std::u16string>& names)
{
    constexpr std::u16string_view prefix = u"String";
    int end = 0;
    for (const std::u16string& name : names) {
        if (name.size() <= prefix.size() || !TextMatch::startsWith(name, prefix, true)) continue;
        const std::u16string_view digits = std::u16string_view(name).substr(prefix.size());
        if (digits.size() > 9 || (digits.size() > 1 && digits.front() == u'0')) continue;
        int index = 0;
        bool allDigits = true;
        for (char16_t c : digits) {
            if (c < u'0' || c > u'9') allDigits = false;
            else index = index * 10 + (c - u'0');
        }
        if (allDigits && index >= end) end = index + 1;
    }
    return end;
}

} // namespace

bool StringArrayStoreW::loadFromRegistry(JkRegistryExW* registry, registry::Root root, const char16_t* keyPath,
                                         int count, unsigned flags)
{
    if (!registry) return false;
    clearArray();
    const bool numberStored = count < -1;
    int number = count >= 0 ? count : numberStored ? -2 : std::max(maxCount, 0);
    // The integers read with write-back: a value missing from the user's key
    // is written there with the value used (from the default profile, or the
    // list's own).
    struct Integer {
        const char16_t* name;
        int* value;
        bool missing;
    } integers[] = {{u"NumberOfStrings", &number, false}, {u"Version", &version, false},
                    {u"FormatVersion", &formatVersion, false}};
    const std::size_t firstInteger = numberStored ? 0 : 1;

    bool ok;
    bool anyMissing = false;
    {
        // One snapshot: a list another process is saving is seen whole, and
        // reading never waits for that writer.
        registry::Transaction snapshot(root, registry::Transaction::Kind::Read);
        registry->reset(true);
        registry->setRootKey(root);
        ok = registry->openKey(keyPath, false);
        for (std::size_t i = firstInteger; i < std::size(integers); ++i) {
            integers[i].missing = !registry->valueExists(integers[i].name);
            anyMissing = anyMissing || integers[i].missing;
            ok = registry->readInteger(integers[i].name, *integers[i].value) && ok;
        }
        number = std::min(number, numberedValuesEnd(registry->valueNames()));
        for (int i = 0; i < number; ++i) {
            // The whole value: a long path is never cut.
            StrStoreW stored;
            ok = registry->readString(valueName(static_cast<unsigned>(i)).getText(), stored) && ok;
            if (stored.isEmpty()) continue;
            auto* entry = new StringArrayStoreObject(u"");
            entry->loadFromRegistry(stored.getText());
            addPointer(entry);
        }
        registry->close();
    }
    if (anyMissing) {
        // Written after the snapshot, each only while still missing.
        registry::Transaction write(root);
        registry->reset(true);
        registry->setRootKey(root);
        ok = registry->openKey(keyPath, true) && ok;
        for (std::size_t i = firstInteger; i < std::size(integers); ++i)
            if (integers[i].missing && !registry->valueExists(integers[i].name))
                ok = registry->writeInteger(integers[i].name, *integers[i].value) && ok;
        registry->close();
    }
    if (!numberStored && maxCount >= 0) truncate(static_cast<unsigned>(maxCount));
    return ok;
}

bool StringArrayStoreW::saveToRegistry(JkRegistryExW* registry, registry::Root root, const char16_t* keyPath,
                                       int count, unsigned flags)
{
    if (!registry) return false;
    // One transaction: another process never sees a half-written list. When
    // the hive cannot be had for writing, nothing is written.
    registry::Transaction transaction(root);
    if (!transaction.isActive()) return false;
    registry->reset(false);
    registry->setRootKey(root);
    const bool opened = registry->openKey(keyPath, true);

    bool ok = opened;
    int number = count == -1 ? maxCount : count == -2 ? static_cast<int>(getCount()) : count;
    // Values up to the number stored before go too, so that no older, longer
    // list lingers behind the new count.
    int stale = number;
    if (count == -2) {
        registry->readInteger(u"NumberOfStrings", stale);
        ok = registry->writeInteger(u"NumberOfStrings", number) && ok;
    }
    ok = registry->writeInteger(u"Version", version) && ok;
    ok = registry->writeInteger(u"FormatVersion", CurrentFormatVersion) && ok;

    if (opened) {
        stale = std::min(stale, numberedValuesEnd(registry->valueNames()));
        StrStoreW stored;
        for (int i = 0; i < std::max(number, stale); ++i) {
            StrStoreW name = valueName(static_cast<unsigned>(i));
            if (i < number && saveEntryToRegistry(stored, static_cast<unsigned>(i)))
                ok = registry->writeString(name.getText(), stored) && ok;
            else
                ok = registry->deleteValue(name.getText()) && ok;
        }
    }
    if (!(flags & 2)) registry->close();
    return ok;
}
