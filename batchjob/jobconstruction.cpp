// A run's making and end, its options and its threads.
#include "batchjob/batchwizardjobclass.h"

#include "app/prgclass.h"
#include "batchjob/tbatchjobthreadfordllwork.h"
#include "batchwizard/batchwizardservices.h"
#include "batchwizard/batchwizclass.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Sets up the state of a run and takes it down again. The constructor picks the control bits,
// builds the first nodes of the _JOB variables and takes the tool and the source spread from the
// program's options. The destructor ends the work thread before it frees the clients, the page
// variables and the list. Option words and thread ids come in through separate calls.
std::atomic<uint32_t>* windowControlBits(BatchWizardServices* window)
{
    return window ? window->controlBits() : nullptr;
}

} // namespace

BatchWizardJobClass::BatchWizardJobClass(BatchWizardServices* window)
    : window(window), tempList(std::make_unique<BatchTargetList>()), uiControlBits(windowControlBits(window))
{
    // Without a window the run points at its own bits, so uiControlBits can be dereferenced
    // without a null test.
    if (!uiControlBits) uiControlBits = &ownControlBits;
    interpreter.job = this;
    {
        // The `_JOB` tree with its report tree, made before any user function runs.
        std::lock_guard lock(interpreterLock);
        jobTree(u"report.filenames");
        jobChild(u"report", u"filenameext").setString(u"");
        jobChild(nullptr, u"linkcheck");
    }
    const batchwizclass* options = prg ? prg->batchWizardOptions.get() : nullptr;
    if (options) {
        tool = static_cast<int32_t>(options->tool);
        reportSourceSpread = options->sourceSpread;
    }
    // Values outside 1 to 5000, such as 0 or 5001, become 150.
    if (reportSourceSpread < 1 || reportSourceSpread > 5000) reportSourceSpread = 150;
    for (int& index : eventIndexCache) index = -2;
}

BatchWizardJobClass::~BatchWizardJobClass()
{
    if (workThread) {
        stopProcessing();
        joinWorkThread();
    }
    releaseHttpClients();
    pageVariables.reset();
    tempList.reset();
    progressCache.clearArray();
}

void BatchWizardJobClass::setOptionFlags(uint32_t flags40Word, uint32_t flags2Word)
{
    flags40 = flags40Word;
    flags2 = flags2Word;
    // A limit that is already set wins; the options fill in a limit of 0.
    if (targetLimit == 0 && prg && prg->batchWizardOptions) targetLimit = prg->batchWizardOptions->targetLimit;
}

void BatchWizardJobClass::registerRunThread(int slot)
{
    // The id stored is the caller's, so a thread has to register itself; slots other than 0 and 1
    // are ignored.
    if (slot >= 0 && slot < 2) runThreadIds[slot].store(static_cast<long>(::syscall(SYS_gettid)));
}
