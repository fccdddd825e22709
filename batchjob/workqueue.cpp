// The work queue between the control thread and the engine work thread:
// queueing with its throttles, taking, stopping, pausing and the memory check.
#include "batchjob/batchwizardjobclass.h"

#include "batchjob/runsupport.h"
#include "batchwizard/batchwizclass.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/numberformat.h"
#include "platform/uithread/uithread.h"

#include <string>

using namespace ProgressFlags;

namespace {

// A sum of exactly 25,000,000 still passes, since throttleQueue compares with a strict
// greater-than. The text of its progress line repeats the number and has to be changed along with
// it.
constexpr uint64_t MaxQueuedBytes = 25000000;
constexpr int MaxQueuedTargets = 300;
// Lower than MaxQueuedTargets on purpose: once 301 targets have started a wait, it lasts until 275
// or fewer are left. With one shared limit the control thread would stop again after nearly every
// target it adds.
constexpr int ResumeQueuedTargets = 275;

} // namespace

// The size is read at the moment of the call. queueTarget adds it to queuedBytes and
// getNextQueuedTarget subtracts it, so the sum balances only while a queued target's received data
// keeps its size.
uint64_t BatchWizardJobClass::bodyBytes(const BatchWizTargetClass* target)
{
    return target && target->request && target->request->receivedData ? target->request->receivedData->size() : 0;
}

// More than a query: the first call for a folder or for a target without Process marks it Handled
// and raises doneCount. Later calls leave at the Handled test, which is what keeps such a target
// from being counted twice.
bool BatchWizardJobClass::isTargetReadyForDLL(BatchWizTargetClass* target)
{
    if (!target || (targetBits(target->flags2).load() & BatchWizTargetClass::Queued)) return false;
    auto flags = targetBits(target->flags);
    const uint32_t bits = flags.load();
    if (bits & BatchWizTargetClass::Handled) return false;
    // An address is ready once its download of this pass has ended.
    if ((bits & BatchWizTargetClass::KindUrl) && !(bits & BatchWizTargetClass::DownloadRequested)) return false;
    if ((bits & BatchWizTargetClass::Process) && !(bits & BatchWizTargetClass::KindFolder)) return true;
    // Folders and targets without process are set aside once, as done. The
    // work thread reads the targets' flags while it searches tempList under
    // newTargetsLock.
    {
        std::lock_guard lock(newTargetsLock);
        flags.fetch_or(BatchWizTargetClass::Handled);
    }
    ++doneCount;
    return false;
}

void BatchWizardJobClass::queueTarget(BatchWizTargetClass* target, bool throttle)
{
    {
        std::lock_guard lock(queueLock);
        // Cleared under the same lock under which getNextQueuedTarget sets it, so the flag and the
        // queue's content cannot disagree.
        runFlags.fetch_and(~QueueFoundEmpty);
        targetBits(target->flags2).fetch_or(BatchWizTargetClass::Queued);
        // Nulls are the gaps left by taken targets; refilling them keeps the vector from growing
        // through a long run. The order is therefore not strictly first in, first out: with A, B,
        // C queued and A taken, a new D lands in slot 0 and is taken before B.
        auto slot = queueReusesSlots ? std::find(workQueue.begin(), workQueue.end(), nullptr) : workQueue.end();
        if (slot != workQueue.end()) *slot = target;
        else workQueue.push_back(target);
        ++queuedCount;
        queuedBytes += bodyBytes(target);
    }
    // Called after the lock is released. The wait ends as the work thread takes targets, and
    // taking needs queueLock.
    if (throttle) throttleQueue();
}

// Picks one of three brakes from a single reading of the counters, bytes first. With few bytes,
// 301 targets wait until 275 are left, 250 targets wait at most 3000, 150 at most 1000, and 100 or
// fewer do not wait.
void BatchWizardJobClass::throttleQueue()
{
    auto ended = [this] { return stopped() || (runFlags.load() & Stopping) || !workThreadRunning(); };
    if (ended()) return;
    auto waitWhile = [&](auto&& busy) {
        // An empty queue ends the wait whatever the byte sum says, and so does the end of the run
        // or of the work thread, after which nothing would drain the queue.
        while (busy() && queuedCount.load() > 0 && !ended()) {
            runWait(500);
            dispatchPendingMessages();
        }
    };
    const uint64_t bytes = queuedBytes.load();
    const int count = queuedCount.load();
    if (bytes > MaxQueuedBytes) {
        const std::u16string line = u"Taking a break because over 25,000,000 bytes (" + formatInt(bytes) +
                                    u") to work on in the job queue.";
        addProgressMessage(2, line.c_str(), OrdinaryNow);
        waitWhile([this] { return queuedBytes.load() > MaxQueuedBytes; });
    } else if (count > MaxQueuedTargets) {
        const std::u16string line =
            u"Taking a break because over 300 jobs (" + formatInt(count) + u") to work on in the job queue.";
        addProgressMessage(2, line.c_str(), OrdinaryNow);
        waitWhile([this] { return queuedCount.load() > ResumeQueuedTargets; });
    } else if (count > 100) {
        // A pause for the work thread to catch up; it ends once the queue is
        // empty, when waiting longer would only keep the work thread idle.
        runWaitUntil(count > 200 ? 3000 : 1000, [&] { return queuedCount.load() == 0 || ended(); });
    }
}

// Counts slots, including the nulls of targets already taken: null, B, null gives 3. The number of
// targets still waiting is queuedCount.
int BatchWizardJobClass::getQueueLength()
{
    std::lock_guard lock(queueLock);
    return static_cast<int>(workQueue.size());
}

// Blocks until a target is there and returns null only once the run is ending, so the caller can
// take null as the signal to finish.
BatchWizTargetClass* BatchWizardJobClass::getNextQueuedTarget()
{
    if (controlBits().load() & ControlBits::Pause) pauseDLLWork();
    for (;;) {
        {
            std::lock_guard lock(queueLock);
            // From the first take on the vector can hold nulls, so queueTarget starts looking for
            // them.
            queueReusesSlots = true;
            auto slot = std::find_if(workQueue.begin(), workQueue.end(), [](auto* t) { return t != nullptr; });
            if (slot != workQueue.end()) {
                BatchWizTargetClass* target = *slot;
                *slot = nullptr;
                --queuedCount;
                queuedBytes -= bodyBytes(target);
                return target;
            }
            runFlags.fetch_or(QueueFoundEmpty);
        }
        auto ended = [this] { return stopped() || (runFlags.load() & Stopping) || !workThreadRunning(); };
        // Tested only after a search that found nothing, so a target that is still queued is
        // handed out even while the run is ending.
        if (ended()) return nullptr;
        // A new target, an ending run or a pause request cuts the wait short; otherwise the loop
        // simply searches again.
        runWaitUntil(250, [&] {
            return queuedCount.load() > 0 || ended() || (controlBits().load() & ControlBits::Pause);
        });
        if (controlBits().load() & ControlBits::Pause) pauseDLLWork();
    }
}

void BatchWizardJobClass::stopProcessing()
{
    // The run's own threads stop themselves; a call on the window thread is
    // the window's Stop command.
    if (isUiThread()) ++stopCommands;
    // Set before the queue is emptied, so a work thread that finds nothing in the cleared queue
    // already sees the flag and gets null instead of waiting on.
    runFlags.fetch_or(Stopping);
    std::lock_guard lock(queueLock);
    // The targets stay in tempList, unprocessed.
    workQueue.clear();
    queuedCount = 0;
    queuedBytes = 0;
}

void BatchWizardJobClass::pauseDLLWork()
{
    int occupied = 0;
    int count = 0;
    uint32_t bytes = 0;
    {
        // Slots and counters are read under one lock, because queueTarget and getNextQueuedTarget
        // change them together there. Read separately, the comparison below could fail on a
        // healthy queue.
        std::lock_guard lock(queueLock);
        occupied = static_cast<int>(std::count_if(workQueue.begin(), workQueue.end(), [](auto* t) { return t; }));
        count = queuedCount.load();
        bytes = static_cast<uint32_t>(queuedBytes.load());
        runFlags.fetch_and(~QueueFoundEmpty);
    }
    if (occupied != count) throw Exception(u"2011032401: readyforDLL_q_count mismatch");
    const std::u16string line = u"DLL work thread paused with " + formatInt(count) + plural(count, u" job") +
                                u" (with " + formatInt(bytes) + u" bytes) waiting in the work queue.";
    addProgressMessage(1, line.c_str(), OrdinaryNow);
    runFlags.fetch_or(WorkPaused);
    while (controlBits().load() & ControlBits::Pause) runWait(500);
    runFlags.fetch_and(~WorkPaused);
}

void BatchWizardJobClass::pauseControlThread()
{
    std::u16string line = u"Control thread paused.";
    if (engineInteger(16002) != 0)
        line += u" NOTE: The link checker cannot be paused and will continue in the background.";
    addProgressMessage(1, line.c_str(), OrdinaryNow | StatusLine);
    while (controlBits().load() & ControlBits::Pause) runWait(500);
}

void BatchWizardJobClass::waitForHttpDownloads()
{
    // Its destructor runs throttleQueue on every way out, including the early return when no
    // request is active.
    struct ThrottleOnLeaving {
        BatchWizardJobClass& job;
        ~ThrottleOnLeaving() { job.throttleQueue(); }
    } throttle{*this};
    if (activeRequests.load() == 0) return;
    addProgressMessage(1, u"Waiting for all (if any) HTTP downloads to finish...", OrdinaryNow);
    // No real count equals -1, so the first pass reports the number left; after that a line
    // appears only when the number changes.
    int last = -1;
    bool abortWritten = false;
    int steps = 0;
    while (activeRequests.load() > 0) {
        dispatchPendingMessages();
        const int count = activeRequests.load();
        if (count != last && isMessageLevelEnabled(2)) {
            addProgressMessage(2, (formatInt(count) + u" left to go.").c_str(), Ordinary);
            last = count;
        }
        if (stopped() && !abortWritten) {
            addProgressMessage(1, nullptr, Abort);
            abortWritten = true;
            // A stopped run does not wait for its requests to time out.
            checkHttpTimeouts(TimeoutsAll);
        }
        runWaitForRequests(200, [&] { return activeRequests.load() != count; });
        // Each step waits at most 200 and ends early when the count changes, so overdue requests
        // are looked for after at most 5 x 200 = 1000 of waiting.
        if (++steps % 5 == 0) checkHttpTimeouts(TimeoutsOverdue);
    }
}

// The limit is at least one megabyte: a setting of 0 gives 1,048,576 bytes. The widening to 64
// bits comes before the multiplication, since 4096 megabytes would not fit in 32 bits.
bool BatchWizardJobClass::checkMemory()
{
    // Under overcommit a trial allocation never fails: the memory the system
    // can still give is read instead.
    const int64_t threshold = static_cast<int64_t>(std::max(1, wizardOptions().lowMemoryMegabytes)) * 1024 * 1024;
    auto low = [threshold] {
        // A negative reading counts as not low, so the run goes on where no figure is available.
        const int64_t available = memoryAvailable();
        return available >= 0 && available < threshold;
    };
    if (!low()) return false;
    addProgressMessage(1,
                       u"Memory is low. Attempting to minimize memory usage. Please make sure that the system's "
                       u"virtual memory and pagefile settings are appropriate.",
                       ErrorLine);
    // Read again, because the result tells the caller whether memory is still low after the
    // message.
    return low();
}

void BatchWizardJobClass::stopOnLowMemory()
{
    // The exchange lets only the first caller write the message, even when several threads arrive
    // together. Stopping below happens on every call.
    if (!noMoreTargets.exchange(true))
        addProgressMessage(1,
                           u"Memory is too low. Assuming that the maximum number of targets has been reached; no "
                           u"more targets will be processed. Please make sure that the system's virtual memory and "
                           u"pagefile settings are appropriate.",
                           ErrorLine);
    stopProcessing();
}
