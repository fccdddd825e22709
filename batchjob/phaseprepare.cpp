// The second phase of a run: the user function onBeforeMainStart and the
// expansion of folder targets.
#include "batchjob/batchwizardjobclass.h"

#include "batchjob/runsupport.h"
#include "foundation/numberformat.h"

using namespace ProgressFlags;

// Takes a run from the user's script function to a list of single file targets, raising the
// percentage from 3 to 15 on the way. Downloads are initiated before folders are expanded and
// waited for afterwards. These steps are skipped when mode has RunOverDocuments, and each tests
// stopped() afresh so that a stop takes effect between them.
void BatchWizardJobClass::process_PrepareTargets(uint32_t mode)
{
    try {
        requestPercentage(ProgressModes::SetValue, 3);
        callUserFunction(u"onBeforeMainStart", -1, nullptr, LogCall);
        if (!(mode & RunOverDocuments) && !stopped()) initiateHTTPDownloads();
        requestPercentage(ProgressModes::SetValue, 10);
        if (!(mode & RunOverDocuments) && !stopped()) {
            addProgressMessage(1, u"Expanding any folder targets into file targets...", Ordinary);
            expandFolderTargets();
            const int64_t count = tempList->getCount();
            const std::u16string line = formatInt(count) + u" " + plural(count, u"target") + u" now in temporary list.";
            addProgressMessage(2, line.c_str(), Ordinary);
        }
        if (!(mode & RunOverDocuments) && !stopped()) waitForHttpDownloads();
        requestPercentage(ProgressModes::SetValue, 15);
        // The count is loaded once, so the test and the message use the same number even if
        // requests finish meanwhile.
        if (const int32_t count = activeRequests.load(); count > 0 && stopped()) {
            const std::u16string line = u"Aborting " + formatInt(count) + u" HTTP " + plural(count, u"request") +
                                        u" already in progress...";
            addProgressMessage(1, line.c_str(), Ordinary);
            checkHttpTimeouts(TimeoutsAll);
        }
    } catch (const Exception& e) {
        writeExceptionLine(u" (2011061702)", e);
        // The line is only a record; the caller still receives the original exception.
        throw;
    }
}
