// The last phase of a run: the end lines, the duration, the repeat of the
// important messages and, after a run over open documents, the results
// given to the documents.
#include "batchjob/batchwizardjobclass.h"

#include "batchjob/runsupport.h"
#include "batchwizard/batchwizardservices.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/documentresults.h"
#include "foundation/datetimetext.h"
#include "foundation/timespan.h"
#include "platform/uithread/uithread.h"

#include <climits>

using namespace ProgressFlags;

// Closes a run in a fixed order: the report, the merge of the results into the window's list, the
// optional deselecting of targets, the closing lines and the hand-over to open documents. Merge
// and deselecting are left out after a stop and in a run over documents, while the closing lines
// are written in those cases too. An exception is written to the progress and passed on.
void BatchWizardJobClass::process_Finalize(uint32_t mode)
{
    try {
        const bool overDocuments = mode & RunOverDocuments;
        // A stop is not tested here: SkipReport, which testReportFile and loadUserFunctions set
        // when they fail, is what suppresses the report.
        if (!(controlBits().load() & ControlBits::SkipReport) && (toolWritesReport(tool) || overDocuments)) {
            requestPercentage(ProgressModes::SetValue, 95);
            createReport();
        }
        if (!overDocuments && !stopped() && toolWritesReport(tool)) {
            requestPercentage(ProgressModes::SetValue, 98);
            addProgressMessage(3, u"Updating the original list of targets with the results of the temporary list...",
                               Ordinary);
            updateArrayFromArray(tempList.get(), windowList);
            // Raised after the merge, so code that sees the bit finds the results already in the
            // window's list.
            controlBits().fetch_or(ControlBits::ResultsMerged);
        }
        if (!overDocuments && !stopped() && (flags40 & WizardFlags40::AutoDeselect) &&
            tool == batchwizclass::ToolValidate) {
            addProgressMessage(3, u"Setting process to 'No' for processed targets that have no errors or warnings...",
                               Ordinary);
            setProcessFlag();
        }
        addProgressMessage(3, u"Deleting the temporary list of targets and cleaning up...", Ordinary);
        StrStoreW date;
        StrStoreW time;
        getDateString(date, nullptr, nullptr);
        getTimeString(time, nullptr, nullptr);
        const std::u16string end =
            u"End processing at " + std::u16string(time.view()) + u" on " + std::u16string(date.view()) + u".";
        addProgressMessage(1, end.c_str(), Ordinary);
        endTick = runClockMilliseconds();
        StrStoreW duration;
        // The difference is 64 bits wide while formatDuration gets an int, so it is capped at
        // INT_MAX, about 24.8 days in milliseconds.
        formatDuration(duration, static_cast<int>(std::min<int64_t>(endTick - startTick, INT_MAX)));
        const std::u16string total = u"Total processing time was " + std::u16string(duration.view()) + u".";
        addProgressMessage(1, total.c_str(), Ordinary);
        if (stopped()) addProgressMessage(1, nullptr, Abort);
        // Waiting lines are flushed before the important ones are repeated, so the repeat follows
        // them.
        flushProgressMessages(true);
        repeatImportantMessages();
        if (mode & RunOverDocuments) {
            // The documents belong to the window thread; a document closed
            // during the run is left alone there.
            runOnUiThread([this] {
                if (window) window->attachOpenDocumentResults(*tempList);
                else attachDocumentResults(*tempList);
            });
        }
    } catch (const Exception& e) {
        writeExceptionLine(u" in process_Finalize() (2011112800)", e);
        throw;
    }
}
