// The run as the host of its interpreter: what the built-ins reach of the
// run, its current target and the engine. The calls come from user
// functions, so from the run's threads with interpreterLock held.
#include "batchjob/batchwizardjobclass.h"

#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "batchwizard/batchwiztargetclass.h"
#include "platform/uithread/uithread.h"

#include <sys/syscall.h>
#include <unistd.h>

bool BatchWizardJobClass::getCurrentTarget(StrStoreW& dest, bool withRedirect)
{
    if (!currentTarget) return false;
    if (withRedirect) dest = currentTarget->getTargetString();
    else currentTarget->getDisplayName(dest);
    return true;
}

int BatchWizardJobClass::getTargetInteger(int query)
{
    if (!currentTarget || currentTarget->resultHandle < 0 || !zorpDll.ZorpGetIntegerEZ) return -1;
    return zorpDll.ZorpGetIntegerEZ(currentTarget->resultHandle, query);
}

bool BatchWizardJobClass::getTargetJobString(int query, StrStoreW& dest)
{
    if (!currentTarget || currentTarget->jobHandle < 0 || !zorpDll.ZorpGetStringW) return false;
    const char16_t* text = zorpDll.ZorpGetStringW(currentTarget->jobHandle, query);
    if (!text) return false;
    dest.setString(text);
    return true;
}

void BatchWizardJobClass::clearCookies()
{
    if (zorpDll.ZorpSetCookie) zorpDll.ZorpSetCookie(nullptr, u"*");
}

int BatchWizardJobClass::checkText(int query, const char16_t* text)
{
    int32_t answer = 0;
    if (zorpDll.ZorpGetInteger5W) zorpDll.ZorpGetInteger5W(query, text, &answer);
    return answer;
}

void BatchWizardJobClass::getInstallationFolder(StrStoreW& dest)
{
    if (prg) dest = prg->folders.programFolder;
    else dest.clear();
}

SystemTime BatchWizardJobClass::localTime()
{
    return localNow();
}

void BatchWizardJobClass::setPriority(int level)
{
    // Only the run's own threads: a user function never runs on the window
    // thread, whose nice value an unprivileged process could not lower again.
    if (isUiThread()) return;
    setCallingThreadPriority(level);
    const long caller = static_cast<long>(::syscall(SYS_gettid));
    for (const std::atomic<long>& thread : runThreadIds)
        if (thread.load() != caller) setThreadPriority(thread.load(), level);
}
