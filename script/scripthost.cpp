#include "script/scripthost.h"

#include <ctime>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

std::uint32_t ScriptHost::randomSeed()
{
    return currentSecondSeed();
}

void ScriptHost::setPriority(int level)
{
    setCallingThreadPriority(level);
}

std::uint32_t currentSecondSeed()
{
    return static_cast<std::uint32_t>(std::time(nullptr));
}

void setCallingThreadPriority(int level)
{
    static constexpr int niceValues[] = {19, 0, -5};
    if (level < 1 || level > 3) return;
    // On Linux the nice value belongs to a thread: PRIO_PROCESS with a thread
    // id changes that thread only.
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, thread, niceValues[level - 1]);
}
