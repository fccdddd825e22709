#pragma once
// SymbolValueStoreW: named values in 26 name-sorted letter lists, with a hash
// cache of 2048 slots in front of them.

#include "foundation/pointerarraymanagert.h"
#include "foundation/variablestore.h"

class SymbolValueStoreW {
public:
    static constexpr int ListCount = 26;
    static constexpr unsigned CacheSlots = 2048;

    SymbolValueStoreW();
    ~SymbolValueStoreW();
    SymbolValueStoreW(const SymbolValueStoreW&) = delete;
    SymbolValueStoreW& operator=(const SymbolValueStoreW&) = delete;

    VariableStoreWithName* findSymbol(const char16_t* name, unsigned length = 0);
    VariableStoreWithName* findSymbolStore(const StrStoreW& name);
    VariableStoreWithName* findOrAddSymbol(const char16_t* name, unsigned length = 0);
    VariableStoreWithName* findOrAddSymbolStore(const StrStoreW& name);
    bool removeSymbol(const char16_t* name);
    bool findPosition(const char16_t* name, unsigned length, int& list, int& position);

    static int compareByName(const VariableStoreWithName* a, const VariableStoreWithName* b);
    static int compareTextToName(std::u16string_view text, const VariableStoreWithName* variable);

    // The letter list a name belongs to: 'a'-'z' and 'A'-'Z' share one; the rest go to 'z'.
    static int listOf(char16_t first);
    static unsigned slotOf(const char16_t* name, unsigned length);

    PointerArrayManagerT<VariableStoreWithName> lists[ListCount];

private:
    VariableStoreWithName* lookup(const char16_t* name, unsigned length);
    VariableStoreWithName* lookupOrAdd(const char16_t* name, unsigned length);

    VariableStoreWithName* cache[CacheSlots] = {};
};
