// The end of a run: the wait for the engine's link checker and its results,
// the merge into the window's list, process No for clean targets, the files
// opened in the editor; and the link sharing and report-page services the
// tool runs and the report writer use.
#include "batchjob/batchwizardjobclass.h"

#include "app/commandwords.h"
#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchjob/runsupport.h"
#include "batchjob/targetrun.h"
#include "batchwizard/batchwizardservices.h"
#include "batchwizard/batchwizclass.h"
#include "documents/fileinfoclass.h"
#include "documents/linkhandover.h"
#include "foundation/numberformat.h"
#include "platform/uithread/uithread.h"

#include <string>

using namespace ProgressFlags;

namespace {

// An unforced start within this time of the last one is dropped; see startLinkChecker().
constexpr int64_t LinkCheckerRestartMilliseconds = 60000;

// Read as the number of checker threads still running. Without an engine engineInteger() gives 0,
// so the waits below end at once.
int32_t linkCheckerThreads()
{
    return engineInteger(16002);
}

// A missing header or a negative count reads as 0, so a sum over targets can't be lowered by a
// store without counts.
int32_t headerCount(const DocumentLinkStore& store, int index)
{
    return store.header ? std::max((*store.header)[index], 0) : 0;
}

} // namespace

// Works in three stages: start the checker or ask it to abort, poll its thread count until it
// reaches 0 or the run is stopped, then refresh the link stores and take the bad and warning
// counts into the targets. A stop during the wait leaves before the counts are taken. A run
// already stopped with no checker thread left still takes them, but writes no finishing line.
void BatchWizardJobClass::runLinkChecker()
{
    if (!tempList) return;
    const int64_t start = runClockMilliseconds();
    if (!stopped()) {
        addProgressMessage(1, u"Waiting for the link checker to finish (this could take awhile)...", Ordinary);
        // Forced, because no checker is running: one that was started under a minute ago and has
        // already ended would otherwise block this start, and links found since would stay
        // unchecked.
        if (linkCheckerThreads() == 0) startLinkChecker(true);
    } else if (linkCheckerThreads() != 0) {
        zorpDll.ZorpSetFlag2(26000, 0x1, 1);
        addProgressMessage(1, u"Waiting for the link checker to abort...", Ordinary);
    }
    controlBits().fetch_or(ControlBits::LinkCheckWait);
    if (linkCheckerThreads() != 0) {
        if ((flags40 & WizardFlags40::ShowProgress) && prg && prg->runState)
            zorpDll.ZorpSetInteger(prg->runState->getConfigHandle(), 4004, 10);
        double last = -1.0;
        // Each step lasts at most 200 ms and every third one reports, so a progress line appears
        // about every 600 ms at the earliest.
        for (int step = 1; linkCheckerThreads() >= 1 && !stopped(); ++step) {
            runWaitUntil(200, [this] { return linkCheckerThreads() == 0 || stopped(); });
            dispatchPendingMessages();
            if (step % 3 != 0) continue;
            // This run's links, not the checker's whole list.
            const auto [listed, checked] = linkCheckRoundCounts();
            // Also keeps the division below from a zero divisor while no links are listed.
            if (listed < 1 || checked < 0) continue;
            // With 45 of 120 links checked this is 37.5, shown as "37.5% complete [45<>120]".
            const double percentage = static_cast<double>(checked) / listed * 100.0;
            // Equal counts give exactly the same quotient, so comparing doubles is enough to skip
            // a repeated line. The initial -1.0 lets a first reading of 0% through.
            if (percentage == last) continue;
            last = percentage;
            requestBar(0, 0, ProgressModes::NoOverall, 0);
            const std::u16string line = u"Link checking " + formatFixed(percentage, 1) + u"% complete [" +
                                        formatInt(checked) + u"<>" + formatInt(listed) + u"]...";
            addProgressMessage(1, line.c_str(), ReplaceablePercentage);
        }
        if (stopped()) {
            // Without a window to tell it, the engine is told here to stop checking.
            if (linkCheckerThreads() != 0) zorpDll.ZorpSetFlag2(26000, 0x1, 1);
            addProgressMessage(1, nullptr, Abort);
            return;
        }
    }
    if (sharedLinks) fileinfoclass::updateLinkArray(sharedLinks.get(), 18);
    for (unsigned i = 0; i < tempList->getUsedRange(); ++i) {
        BatchWizTargetClass* target = tempList->getPointer(i);
        // Targets without a link store keep the link counts they have.
        if (!target || !target->linkStore) continue;
        fileinfoclass::updateLinkArray(target->linkStore.get(), 8);
        // The counts are read after updateLinkArray() has gone over the store. They replace the
        // target's old values, while the run's totals add up: a target with 3 bad links adds 3 to
        // totalBadLinks and 1 to targetsWithBadLinks. Warning links enter neither total.
        target->badLinks = headerCount(*target->linkStore, LinkHeader::BadLinks);
        target->warningLinks = headerCount(*target->linkStore, LinkHeader::WarningLinks);
        if (target->badLinks > 0) {
            totalBadLinks += target->badLinks;
            ++targetsWithBadLinks;
        }
    }
    if (!stopped()) {
        const double seconds = static_cast<double>(runClockMilliseconds() - start) / 1000.0;
        addProgressMessage(1, (u"Finished link checking in " + formatFixed(seconds, 2) + u" seconds.").c_str(),
                           Ordinary);
    }
    controlBits().fetch_and(~ControlBits::LinkCheckWait);
}

// Requests are limited to one a minute unless forced, so callers may ask often.
void BatchWizardJobClass::startLinkChecker(bool force)
{
    const int64_t now = runClockMilliseconds();
    // The flag is tested so that the tick counts only once a start has set it. After a start at
    // 10000 ms, an unforced call at 50000 returns, and one at 70000 starts again, as 60000 is not
    // below the limit.
    if (!force && (reportFlags.load() & LinkCheckerStarted) && now - linkCheckerStartTick < LinkCheckerRestartMilliseconds)
        return;
    addProgressMessage(3, u"Starting (or restarting) the link checker...", OrdinaryNow);
    linkCheckerStartTick = now;
    reportFlags.fetch_or(LinkCheckerStarted);
    // The engine's checker is started on the window thread; this thread waits.
    constexpr int BatchOptions = 0x31;
    // The leading :: picks the free function used without a window; the member of the same name
    // would hide it.
    runOnUiThread([this] {
        if (window) window->startLinkChecker(BatchOptions);
        else ::startLinkChecker(BatchOptions);
    });
}

// Makes equal link records common to the run's targets. The first record of its kind goes into
// sharedLinks; a later equal one is dropped and its entry pointed at the first. Afterwards the
// target's entries own no record, so they depend on the shared ones staying alive.
void BatchWizardJobClass::shareTargetLinks(BatchWizTargetClass* target)
{
    if (!target->linkStore) return;
    // Store and index start empty together: an index kept from an earlier store would hand out
    // records that the new store doesn't list.
    if (!sharedLinks) {
        EditorLinkStore::reset(sharedLinks, sharedLinkSupport);
        sharedLinkIndex = LinkRecordIndex();
    }
    for (unsigned i = 0; i < target->linkStore->getUsedRange(); ++i) {
        EditorLinkStore_Loc* entry = target->linkStore->getPointer(i);
        if (!entry || !entry->main) continue;
        // Read before it is cleared, since it decides below whether a duplicate record is deleted.
        const bool owned = entry->owns;
        entry->owns = 0;
        // The index finds the equal record (the link record order's equality);
        // nothing reads the shared store in an order, so a new one is appended.
        EditorLinkStore_Main* shared = sharedLinkIndex.findOrAdd(entry->main);
        // Null means the record was new to the index and now has to enter the store too. If the
        // very same record comes back, it is already shared and neither branch may touch it; this
        // makes a second call for the same target harmless.
        if (!shared) {
            sharedLinks->addPointer(entry->main);
        } else if (shared != entry->main) {
            // Only an entry that owned its duplicate may free it, and it must do so before the
            // pointer is overwritten.
            if (owned) delete entry->main;
            entry->main = shared;
        }
    }
}

// Moves the counts of the source targets into their parents, after clearing the old counts of the
// destination targets marked Process. Unmarked ones keep their earlier results. A null list or
// element throws; the error is logged here and passed on.
void BatchWizardJobClass::updateArrayFromArray(BatchTargetList* source, BatchTargetList* destination)
{
    try {
        const int64_t start = runClockMilliseconds();
        if (!source || !destination)
            throw Exception(u"BatchWizTargetClass::updateArrayFromArray(): src or dest is NULL");
        for (unsigned i = 0; i < destination->getUsedRange(); ++i) {
            BatchWizTargetClass* target = destination->getPointer(i);
            if (!target) throw Exception(u"BatchWizardJobClass::updateArrayFromArray(): 2011120601");
            if (target->flags & BatchWizTargetClass::Process)
                TargetRun::resetResults(target, TargetRun::ResetCounters);
        }
        // Counts may have to climb several levels. With B's parent A, C's parent B and the order
        // B, C, the first pass moves B to A and C to B, the second moves C's counts from B on to
        // A, and the third moves nothing and ends the loop. Parent chains must not form a ring, or
        // it would not end.
        for (bool moved = true; moved;) {
            moved = false;
            for (unsigned i = 0; i < source->getUsedRange(); ++i) {
                BatchWizTargetClass* target = source->getPointer(i);
                if (!target) throw Exception(u"BatchWizardJobClass::updateArrayFromArray(): 2011120602");
                // A target that is its own parent is left alone: mergeResults() would store the
                // sum and then empty the same fields.
                if (target->parent && target->parent != target)
                    moved |= TargetRun::mergeResults(target, target->parent);
            }
        }
        const double seconds = static_cast<double>(runClockMilliseconds() - start) / 1000.0;
        addProgressMessage(3, (u"Updated target list in " + formatFixed(seconds, 2) + u" seconds.").c_str(),
                           Ordinary);
    } catch (const Exception& e) {
        StrStoreW line(u"2011120600 in updateArrayFromArray(): ");
        line.append(e.message().c_str());
        addProgressMessage(1, line.getText(), ErrorNow);
        throw;
    }
}

// Turns off Process for targets with nothing left to correct, so the window list's counts must be
// up to date by now.
void BatchWizardJobClass::setProcessFlag()
{
    try {
        int changed = 0;
        if (windowList) {
            for (unsigned i = 0; i < windowList->getUsedRange(); ++i) {
                BatchWizTargetClass* target = windowList->getPointer(i);
                if (!target) throw Exception(u"BatchWizardJobClass::setProcessFlag(): 2011120604");
                // The tests are for exactly 0: errors and warnings of -1 mean not counted, and
                // such a target stays marked. Misspellings, repeated words and warning links have
                // no say.
                if ((target->flags & BatchWizTargetClass::Process) && target->badLinks == 0 &&
                    target->errors == 0 && target->warnings == 0) {
                    // Only the bit: the window refreshes and sorts its rows when the run has ended.
                    target->flags &= ~BatchWizTargetClass::Process;
                    ++changed;
                }
            }
        }
        addProgressMessage(3, (u"Changed " + formatInt(changed) + u" targets from process 'Yes' to process 'No'.").c_str(),
                           Ordinary);
    } catch (const Exception& e) {
        writeExceptionLine(u" in process_Finalize() (2011120603)", e);
        throw;
    }
}

// Takes the file names from the script variable "openineditor"; if it is missing or no array,
// nothing is opened.
void BatchWizardJobClass::openResultsInEditor()
{
    std::vector<std::u16string> texts;
    unsigned elements = 0;
    {
        // Held only while the texts are copied, so that logging and posting commands run without
        // the interpreter's lock.
        std::lock_guard lock(interpreterLock);
        VariableStore* files = findJobChild(nullptr, u"openineditor");
        if (!files || files->type != VariableStore::TypeArray || !files->payload.array) return;
        files->payload.array->values->forEach([&](unsigned, const VariableStore* value) {
            // Counts non-string and empty values too. For "a.htm", 7, "b.htm" the lines read "#1
            // of 3" and "#2 of 3".
            ++elements;
            texts.emplace_back(value->type == VariableStore::TypeString && value->text ? value->text->view() : u"");
            return true;
        });
    }
    int number = 0;
    for (const std::u16string& text : texts) {
        if (text.empty()) continue;
        ++number;
        const std::u16string line = u"Opening in editor (#" + formatInt(number) + u" of " + formatInt(elements) +
                                    u"): \"" + text + u"\"";
        addProgressMessage(3, line.c_str(), Ordinary);
        // Posted to the window thread; while the wizard is busy it waits among its held commands.
        std::u16string command;
        AppendCommandWord(command, text);
        if (prg && prg->runState) prg->runState->postCommand(command.c_str(), 0);
    }
}

void BatchWizardJobClass::openReportAfterRun()
{
    if (reportToOpen.isEmpty()) return;
    // The engine shows it with the desktop's program, without a box when that fails.
    constexpr int32_t ShowAddress = 35001;
    constexpr int32_t Quietly = 0x100;
    // A missing engine function gives -1 and so takes the same path as a failed opening.
    const int32_t opened =
        zorpDll.ZorpDisplayHelpW
            ? zorpDll.ZorpDisplayHelpW(engineOwner(window ? window->widget() : nullptr), ShowAddress,
                                       reportToOpen.getText(), Quietly)
            : -1;
    if (opened != 1) {
        const std::u16string line = u"*** Could not open the report \"" + std::u16string(reportToOpen.view()) +
                                    u"\": the desktop's default handler (xdg-open) did not take it. ***";
        addProgressMessage(1, line.c_str(), ErrorNow);
        // endRun() has already done its own flush before this step, so the error line needs one
        // here.
        flushProgressMessages(true);
    }
    // Cleared after a failure as well, so another call does not try again.
    reportToOpen.clear();
}

// A negative page means none assigned yet, so repeated calls keep the first page and count the
// target once.
void BatchWizardJobClass::assignReportPage(BatchWizTargetClass* target)
{
    if (target->reportPage >= 0) return;
    const int32_t index = reportCount++;
    const int32_t perPage = wizardOptions().reportsPerPage;
    // With 50 reports a page, indexes 0 to 49 go to page 1 and index 50 to page 2. Page 0 is used
    // when the report is not split.
    target->reportPage =
        perPage > 0 && (flags40 & WizardFlags40::MultipleHtmlPageReport) ? index / perPage + 1 : 0;
}

void BatchWizardJobClass::countReportPages()
{
    const int32_t perPage = std::max(1, wizardOptions().reportsPerPage);
    // Counts page 0 besides the numbered pages: at 50 a page, 50 reports give 49 / 50 + 2 = 2 and
    // 51 give 3. The lower bound of 1 above prevents a division by zero.
    reportPageCount = reportCount == 0 ? 1 : (reportCount - 1) / perPage + 2;
}

// The record stays the job's. A deque is needed because appending to it leaves earlier records in
// place, so pointers already returned stay valid.
BatchWizardJobClass::PageVariableClass* BatchWizardJobClass::addPageVariable(BatchWizTargetClass* target)
{
    if (!pageVariables) pageVariables = std::make_unique<std::deque<PageVariableClass>>();
    PageVariableClass& record = pageVariables->emplace_back();
    record.target = target;
    return &record;
}
