#pragma once
// Loads the engine library with dlopen and looks up its 58 exports by name, as
// a program binding the engine does. Header-only: used by the engine's tests
// and benchmarks, which reach the engine only through these entry points.

#include "engine/zorpvalidator.h"

#include <dlfcn.h>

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
