/*
 * Keeps named records in sorted lists, one per letter, with a cache of 2048 slots in front. A
 * lookup tries the slot given by the name's hash, then a binary search in the list for the first
 * character, and puts what it finds into the slot. Adding inserts a record after a failed lookup,
 * and removing clears the slot before the list entry goes. Cache and lists must therefore change
 * together. The public operations report an Exception again with their place added.
 */
#include "foundation/symbolvaluestorew.h"

#include "foundation/char16.h"
#include "foundation/lookup3.h"

#include <bit>
#include <vector>

namespace {

// The symbol table's own exception form: "*** An exception occurred (place). Class: message. ***".
template <typename Body>
decltype(auto) guarded(const char16_t* place, Body&& body)
{
    // An Exception from a nested guarded call is wrapped again, so its message can carry several
    // places, the innermost one deepest.
    try {
        return body();
    } catch (const Exception& e) {
        std::u16string text = u"*** An exception occurred (";
        text += place;
        text += u"). ";
        text += e.className();
        text += u": ";
        text += e.message();
        text += u". ***";
        throw Exception(text);
    }
}

} // namespace

VariableStoreWithName::VariableStoreWithName(const char16_t* text, unsigned length)
    : name(0, length + 1)
{
    name.setStringAndStringLength(text, static_cast<int>(length));
}

SymbolValueStoreW::SymbolValueStoreW() = default;
SymbolValueStoreW::~SymbolValueStoreW() = default;

// Both cases of a letter share a list, and names that start with anything else join those with z
// in list 25.
int SymbolValueStoreW::listOf(char16_t first)
{
    if (first >= u'a' && first <= u'z') return first - u'a';
    if (first >= u'A' && first <= u'Z') return first - u'A';
    return 25;
}

// Different names can share a slot, so whoever reads the cache must compare the name as well.
unsigned SymbolValueStoreW::slotOf(const char16_t* name, unsigned length)
{
    // The hash runs over the name's UTF-16 little-endian bytes.
    if constexpr (std::endian::native == std::endian::little)
        return hashlittle(name, static_cast<std::size_t>(length) * 2, 0) & 0x7FF;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length) * 2);
    for (unsigned i = 0; i < length; ++i) {
        bytes[2 * i] = static_cast<unsigned char>(name[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(name[i] >> 8);
    }
    return hashlittle(bytes.data(), bytes.size(), 0) & 0x7FF;
}

// Insertion orders by this function and findPosition searches by compareTextToName. Both must keep
// the same order, or the binary search would miss entries. The comparison is case-sensitive,
// although the list choice is not.
int SymbolValueStoreW::compareByName(const VariableStoreWithName* a, const VariableStoreWithName* b)
{
    return compareTextToName(a->name.view(), b);
}

int SymbolValueStoreW::compareTextToName(std::u16string_view text, const VariableStoreWithName* variable)
{
    int c = text.compare(variable->name.view());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// On a miss position is where the name would belong: in a list of "Ab" and "Ax", "Am" gives 1. A
// length of 0 means that the name is measured up to its terminator.
bool SymbolValueStoreW::findPosition(const char16_t* name, unsigned length, int& list, int& position)
{
    return guarded(u"2011041205", [&] {
        if (!name) return false;
        if (length == 0) length = static_cast<unsigned>(u16len(name));
        std::u16string_view text(name, length);
        list = listOf(length ? name[0] : u'z');
        const auto& l = lists[list];
        // Signed, because high becomes -1 for an empty list or a name before the first entry.
        int low = 0, high = static_cast<int>(l.getCount()) - 1;
        while (low <= high) {
            int mid = (low + high) / 2;
            int c = compareTextToName(text, l.getPointer(static_cast<unsigned>(mid)));
            if (c == 0) {
                position = mid;
                return true;
            }
            if (c < 0) high = mid - 1;
            else low = mid + 1;
        }
        position = low;
        return false;
    });
}

VariableStoreWithName* SymbolValueStoreW::lookup(const char16_t* name, unsigned length)
{
    if (!name) return nullptr;
    if (length == 0) length = static_cast<unsigned>(u16len(name));
    unsigned h = slotOf(name, length);
    VariableStoreWithName* cached = cache[h];
    if (cached && cached->name.view() == std::u16string_view(name, length)) return cached;
    int list = 0, position = 0;
    if (!findPosition(name, length, list, position)) return nullptr;
    VariableStoreWithName* found = lists[list].getPointer(static_cast<unsigned>(position));
    // Replaces whatever record the slot held; that one is still found through its list.
    cache[h] = found;
    return found;
}

// Unlike lookup, a null name throws here.
VariableStoreWithName* SymbolValueStoreW::lookupOrAdd(const char16_t* name, unsigned length)
{
    if (!name) throw Exception(u"2012051808");
    if (length == 0) length = static_cast<unsigned>(u16len(name));
    if (VariableStoreWithName* found = lookup(name, length)) return found;
    auto* v = new VariableStoreWithName(name, length);
    // Reached after a failed lookup, so no second record of the same name arises. The list must be
    // chosen as in findPosition, including the z list for an empty name.
    lists[listOf(length ? name[0] : u'z')].addPointerSorted(v, &SymbolValueStoreW::compareByName);
    cache[slotOf(name, length)] = v;
    return v;
}

VariableStoreWithName* SymbolValueStoreW::findSymbol(const char16_t* name, unsigned length)
{
    return guarded(u"2012051604", [&] { return lookup(name, length); });
}

VariableStoreWithName* SymbolValueStoreW::findSymbolStore(const StrStoreW& name)
{
    // An empty name is answered here, since lookup would take length 0 as a request to measure the
    // text.
    return guarded(u"2011041209", [&] { return name.length ? lookup(name.getText(), name.length) : nullptr; });
}

VariableStoreWithName* SymbolValueStoreW::findOrAddSymbol(const char16_t* name, unsigned length)
{
    return guarded(u"2011041209", [&] { return lookupOrAdd(name, length); });
}

VariableStoreWithName* SymbolValueStoreW::findOrAddSymbolStore(const StrStoreW& name)
{
    return guarded(u"2011041209", [&] { return lookupOrAdd(name.getText(), name.length); });
}

// Returns true for a null or unknown name too.
bool SymbolValueStoreW::removeSymbol(const char16_t* name)
{
    return guarded(u"2011041218", [&] {
        int list = 0, position = 0;
        if (!name || !findPosition(name, 0, list, position)) return true;
        unsigned length = static_cast<unsigned>(u16len(name));
        unsigned h = slotOf(name, length);
        // Without this lookup would go on returning the removed record from the cache. The name is
        // compared because the slot may belong to another symbol.
        if (cache[h] && cache[h]->name.view() == std::u16string_view(name, length)) cache[h] = nullptr;
        lists[list].deleteAt(static_cast<unsigned>(position));
        return true;
    });
}
