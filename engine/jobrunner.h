#pragma once
// ZorpRunJob: runs a job on a configuration and answers a new result handle,
// or a negative number (-1 bad handles or unreadable input, -2 refused input,
// -10 a job kind this engine does not run, or a spell check with no spell
// checker to ask) with the reason in the job's 8007.

#include <cstdint>

int32_t runJob(int32_t configuration, int32_t job);
