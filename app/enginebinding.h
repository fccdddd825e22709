#pragma once
// The validator engine's entry table: one pointer per export, typed from the
// engine's own header so that both sides share one signature per export. It
// is written when the engine is bound (user-interface thread) and only read
// afterwards, so every thread calls through it without a lock.

#include "engine/zorpvalidator.h"

#include <cstdint>
#include <string>
#include <vector>

struct EngineEntryTable {
#define ZORP_ENTRY_POINTER(name) decltype(&::name) name = nullptr;
    ZORP_ENGINE_EXPORTS(ZORP_ENTRY_POINTER)
#undef ZORP_ENTRY_POINTER

    int lookups = 0;                         // names looked up by the last binding
    std::vector<std::string> missingNames;   // the names it did not find
};

inline EngineEntryTable zorpDll;

// Looks up every export in the loaded module (all are tried) and stores it in
// the table; 0, or -1 when any lookup failed.
int InitDLLPointers(void* module);
// Empties the table (the engine is no longer loaded).
void ClearDLLPointers();

// The front end's version as the engine is told it, and the oldest engine the
// program works with: version + 50 must reach 140500 (14.0450 passes).
inline constexpr int32_t FrontEndVersion = 140500;
inline constexpr const char16_t* FrontEndVersionText = u"14.0500";
bool engineVersionAccepted(int32_t version);

// An owner window as the engine takes it: the widget's address, 0 for none.
inline ZorpWindow engineOwner(const void* widget)
{
    return reinterpret_cast<ZorpWindow>(widget);
}
