#pragma once
// The engine's result of validating a file with the editor's configuration:
// job kind 6 validates, kind 8 collects the links only.

#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"

#include <cstdint>
#include <string>

inline int32_t validateFile(const std::string& path, int kind = 6)
{
    const int32_t job = GetNewHandle(NewJobHandle);
    SetInteger(job, 5001, kind);
    SetInteger(job, 5000, 1);
    SetStringW(job, 8000, fromUtf8(path).c_str());
    const int32_t result = RunJob(nullptr, prg->runState->getConfigHandle(), job, 0);
    FreeHandle(job, 0);
    return result;
}
