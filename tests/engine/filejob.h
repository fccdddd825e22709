#pragma once
// A job over a file the engine reads itself (job flag word 2000 bits 0x10,
// 0x800 and 0x2, as the program sets them for a dropped file). Header-only:
// used by the engine's tests and benchmarks.

#include "tests/engine/engineloader.h"

#include <string>

// Runs a job of `kind` on the file; answers the result handle.
inline int32_t runFileJob(const EngineEntryPoints& e, int32_t cfg, int32_t kind, const std::u16string& path)
{
    int32_t job = e.ZorpGetNewHandle(2);
    e.ZorpSetInteger(job, 5001, kind);
    e.ZorpSetStringW(job, 8000, path.c_str());
    e.ZorpSetFlag(job, 2000, 0x10 | 0x800 | 0x2, 1);
    int32_t result = e.ZorpRunJob(0, cfg, job, 0);
    e.ZorpFreeHandle(job, 0);
    return result;
}
