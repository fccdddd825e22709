#pragma once
// Loads the engine library with dlopen and looks up its 58 exports by name, as
// a program binding the engine does. Header-only: used by the engine's tests
// and benchmarks, which reach the engine only through these entry points.

#include "engine/zorpvalidator.h"

#include <dlfcn.h>

#define ZORP_ENGINE_EXPORTS(X)                                                                              \
    X(ZorpFreeHandle) X(ZorpFreeObject) X(ZorpHandle) X(ZorpDisplayMessage) X(ZorpDisplayHelpW)              \
    X(ZorpDisplayHelp) X(ZorpGetCookies) X(ZorpGetFlag) X(ZorpGetFlag2) X(ZorpGetInteger4W)                  \
    X(ZorpGetInteger4EZW) X(ZorpGetInteger5W) X(ZorpGetInteger5EZW) X(ZorpGetInteger) X(ZorpGetIntegerEZ)    \
    X(ZorpGetInteger2) X(ZorpGetInteger2EZ) X(ZorpGetInteger3) X(ZorpGetInteger3EZ) X(ZorpGetInteger6)       \
    X(ZorpGetInteger6EZ) X(ZorpGetInteger7) X(ZorpGetInteger7EZ) X(ZorpGetNewHandle)                         \
    X(ZorpGetNumberOfHandles) X(ZorpGetStringW) X(ZorpGetString2W) X(ZorpGetString3W) X(ZorpGetString4W)     \
    X(ZorpGetString5W) X(ZorpGetString6W) X(ZorpGetString8W) X(ZorpHTMLConfiguration)                        \
    X(ZorpOpenConfigurationEditor) X(ZorpOpenValidatorOptions) X(ZorpReadFromRegistry) X(ZorpRunJob)         \
    X(ZorpSetCookie) X(ZorpSetFlag) X(ZorpSetFlag2) X(ZorpSetFlag6) X(ZorpSetInteger) X(ZorpSetInteger2)     \
    X(ZorpSetInteger3) X(ZorpSetInteger4W) X(ZorpSetInteger6) X(ZorpSetPointer) X(ZorpSetStringW)            \
    X(ZorpSetString2W) X(ZorpSetString3W) X(ZorpSetString7W) X(ZorpSetString8W) X(ZorpSpellCheck)           \
    X(ZorpSpellCheck2) X(ZorpSpellCheckW) X(ZorpSpellCheck2W) X(ZorpSpellCheck3W) X(ZorpWriteToRegistry)

struct EngineEntryPoints {
#define ZORP_ENGINE_ENTRY(name) decltype(&::name) name = nullptr;
    ZORP_ENGINE_EXPORTS(ZORP_ENGINE_ENTRY)
#undef ZORP_ENGINE_ENTRY

    int looked = 0;    // names looked up
    int missing = 0;   // names not found

    // Loads the library at `path` and binds every name (all are tried).
    bool load(const char* path)
    {
        void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!module) return false;
#define ZORP_ENGINE_BIND(name)                                                                  \
    ++looked;                                                                                   \
    name = reinterpret_cast<decltype(name)>(dlsym(module, #name));                              \
    if (!name) ++missing;
        ZORP_ENGINE_EXPORTS(ZORP_ENGINE_BIND)
#undef ZORP_ENGINE_BIND
        return missing == 0;
    }
};
