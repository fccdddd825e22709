#pragma once
// ZorpRunJob: runs a job on a configuration and answers a new result handle,
// or a negative number (-1 bad handles or unreadable input, -2 refused input,
// -10 a job kind this engine does not run, or a spell check with no spell
// checker to ask, -20 the user cancelled the job's dialog) with the reason in
// the job's 8007. The job's dialogs belong to the owner window.
//
// Kind 7 (the link checker's start) hands its job to the engine: the engine
// frees the job and the result handle when the run ends, and the job at once
// when the start is refused; callers free neither.

#include "engine/zorpvalidator.h"

#include <cstdint>

int32_t runJob(ZorpWindow owner, int32_t configuration, int32_t job);
