/*
 * Fills the global table of engine entry points by looking up symbol names in a loaded module, and
 * resets it to null pointers when the engine goes; the version test stands apart from the table.
 */
#include "app/enginebinding.h"

#include <dlfcn.h>

int InitDLLPointers(void* module)
{
    EngineEntryTable& table = zorpDll;
    table.lookups = 0;
    table.missingNames.clear();
#define ZORP_BIND_ENTRY(name)                                                      \
    ++table.lookups;                                                               \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(module, #name));    \
    if (!table.name) table.missingNames.emplace_back(#name);
    ZORP_ENGINE_EXPORTS(ZORP_BIND_ENTRY)
#undef ZORP_BIND_ENTRY
    return table.missingNames.empty() ? 0 : -1;
}

void ClearDLLPointers()
{
    zorpDll = EngineEntryTable();
}

bool engineVersionAccepted(int32_t version)
{
    // The sum is made in 64 bits so that it cannot overflow; 140450 just passes and 140449 is
    // refused.
    return static_cast<int64_t>(version) + 50 >= FrontEndVersion;
}
