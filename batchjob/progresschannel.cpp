// The run's progress channel: lines queued in a reused cache, handed to the
// window thread when many wait or a line asks for it, taken out by the
// window's timer otherwise; the three requests; the important messages,
// recorded as lines leave the cache.
#include "batchjob/batchwizardjobclass.h"

#include "app/prgclass.h"
#include "batchwizard/batchwizardservices.h"
#include "batchwizard/batchwizclass.h"
#include "foundation/numberformat.h"
#include "platform/uithread/uithread.h"

#include <mutex>
#include <string>

using namespace ProgressFlags;

namespace {

// Carries progress lines and requests from the working code to the window. addProgressMessage()
// filters a line and stores it in the cache; the lines leave through takeOutLines(), called either
// by synchronizeProgress() on the writer's side or by takeProgress() on the window's. The cache,
// its line count and the pending requests are shared under progressLock, while the important
// messages have a lock of their own. repeatImportantMessages() later feeds the recorded messages
// back through the same channel.
bool verboseOption()
{
    return prg && prg->batchWizardOptions &&
           (prg->batchWizardOptions->currentFlags40() & WizardFlags40::Verbose) != 0;
}

} // namespace

BatchWizardJobClass::ipmclass::ipmclass() = default;

void BatchWizardJobClass::ipmclass::add(const StrStoreW& text, bool error)
{
    std::lock_guard hold(lock);
    // Empty texts are kept too, so that an error without text still has an entry to match its
    // count.
    texts.addStringEx2(&text, StringArrayStoreW::StoreText, nullptr,
                       StringArrayStoreW::Append | StringArrayStoreW::NoMaximum | StringArrayStoreW::AllowEmpty);
    if (error) ++errors;
}

std::vector<StrStoreW> BatchWizardJobClass::ipmclass::copy(int& errorCount)
{
    // Texts and error count are read under one lock, so they belong together. The caller then
    // works on its own copy without holding the lock.
    std::lock_guard hold(lock);
    std::vector<StrStoreW> out;
    out.reserve(texts.getCount());
    for (unsigned i = 0; i < texts.getCount(); ++i)
        if (const StringArrayStoreObject* text = texts.getPointer(i)) out.emplace_back(*text);
    errorCount = errors;
    return out;
}

int BatchWizardJobClass::ipmclass::count()
{
    std::lock_guard hold(lock);
    return static_cast<int>(texts.getCount());
}

// Level 1 is always shown, levels 2 and 3 need the verbose option, and other levels are never
// shown.
bool BatchWizardJobClass::isMessageLevelEnabled(int level) const
{
    if (level == 1) return true;
    return (level == 2 || level == 3) && verboseOption();
}

void BatchWizardJobClass::addProgressMessage(int level, const char16_t* text, unsigned flags)
{
    addProgressMessage(level, text, static_cast<int>(flags));
}

void BatchWizardJobClass::addProgressMessage(int level, const char16_t* text, int flags)
{
    if (!text && !(flags & Abort)) return;
    if (flags & Abort) {
        // fetch_or returns the flags as they were before, so when several threads report an abort,
        // just the first one writes the line. The nested call takes progressLock itself, which is
        // why this branch comes before the lock.
        if (!(reportFlags.fetch_or(AbortLineWritten) & AbortLineWritten)) addProgressMessage(1, AbortLine, Error);
        return;
    }
    std::lock_guard lock(progressLock);
    if ((flags & Drop) || !isMessageLevelEnabled(level)) return;
    // A progress line overwrites the one before it while that one is still queued. With 4 lines
    // waiting and "40% complete" last, the count drops to 3, entry 3 is refilled with the new text
    // and the count returns to 4. Once the old line has been taken out, the new one is simply
    // added.
    if ((flags & Replace) && queuedLines > 0) {
        const ProgressCacheClass& last = *progressCache.getPointer(static_cast<unsigned>(queuedLines - 1));
        if ((last.flags & Replace) && StrStoreW::findStringNoCase(last.text.getText(), u"% complete") >= 0)
            --queuedLines;
    }
    // Entries are reused; the cache grows only to the most lines that waited at once.
    ProgressCacheClass* entry = nullptr;
    if (static_cast<unsigned>(queuedLines) < progressCache.getCount()) {
        entry = progressCache.getPointer(static_cast<unsigned>(queuedLines));
    } else {
        entry = new ProgressCacheClass;
        progressCache.addPointer(entry);
    }
    entry->text.setString(text);
    entry->level = level;
    entry->flags = flags;
    ++queuedLines;
    // Still under progressLock, which synchronizeProgress() expects its caller to hold.
    if (queuedLines > MaxWaitingLines || (flags & Now)) synchronizeProgress();
}

// Error or Important selects a line and NotImportant overrides both. The caller holds
// progressLock, since the queue is read here.
void BatchWizardJobClass::recordImportantLines()
{
    for (int i = 0; i < queuedLines; ++i) {
        const ProgressCacheClass& line = *progressCache.getPointer(static_cast<unsigned>(i));
        if (!(line.flags & (Error | Important)) || (line.flags & NotImportant)) continue;
        if (line.flags & User) {
            StrStoreW text(u"User: ");
            text.append(line.text);
            importantMessages.add(text, line.flags & Error);
        } else {
            importantMessages.add(line.text, line.flags & Error);
        }
    }
}

// Needs progressLock held. The lines are recorded and shown before the count returns to 0, because
// the next writer refills the same entries from the start. The entries themselves stay allocated.
template <typename Show>
void BatchWizardJobClass::takeOutLines(Show&& show)
{
    recordImportantLines();
    const BatchProgressUpdate update{requests, progressCache, queuedLines};
    show(update);
    requests = ProgressRequests();
    queuedLines = 0;
}

void BatchWizardJobClass::synchronizeProgress()
{
    // The writer holds progressLock and waits for the window thread, which
    // never waits for this lock.
    takeOutLines([this](const BatchProgressUpdate& update) {
        // Without a window the lines are still recorded as important and the queue is still
        // emptied.
        if (window) runOnUiThread([&] { window->updateProgress(update); });
    });
}

bool BatchWizardJobClass::takeProgress()
{
    // Must not block: the lock's holder may be waiting in synchronizeProgress() for this very
    // thread, and both would then hang. False means the lock was busy, and true is returned even
    // if no line was queued.
    std::unique_lock lock(progressLock, std::try_to_lock);
    if (!lock) return false;
    if (queuedLines > 0)
        takeOutLines([this](const BatchProgressUpdate& update) {
            if (window) window->updateProgress(update);
        });
    return true;
}

// Pass false when the caller already holds progressLock; locking it again here would go wrong.
void BatchWizardJobClass::flushProgressMessages(bool takeLock)
{
    std::unique_lock lock(progressLock, std::defer_lock);
    if (takeLock) lock.lock();
    if (queuedLines > 0) synchronizeProgress();
}

// Never waits: if the lock is busy the request is dropped. A newer value replaces one not yet
// taken out. requestStatus() and requestBar() work the same way.
void BatchWizardJobClass::requestPercentage(int mode, int value)
{
    std::unique_lock lock(progressLock, std::try_to_lock);
    if (lock) requests.percentage = {true, mode, value};
}

void BatchWizardJobClass::requestStatus(int code)
{
    std::unique_lock lock(progressLock, std::try_to_lock);
    if (lock) requests.status = {true, code};
}

void BatchWizardJobClass::requestBar(int value, int done, int mode, int total)
{
    std::unique_lock lock(progressLock, std::try_to_lock);
    if (lock) requests.bar = {true, value, done, mode, total};
}

void BatchWizardJobClass::repeatImportantMessages()
{
    static constexpr char16_t Dashes[] = u"-----------";
    try {
        int errors = 0;
        // Lines still queued are missing from this copy, as they are recorded on leaving the
        // cache. Working on a copy also lets the calls below record new lines without disturbing
        // the loop.
        const std::vector<StrStoreW> texts = importantMessages.copy(errors);
        const bool one = texts.size() == 1;
        const std::u16string n = formatInt(static_cast<int64_t>(texts.size()));
        addProgressMessage(1, Dashes, Ordinary);
        if (texts.empty()) {
            addProgressMessage(1, u"No important messages or errors were generated for this job.", Ordinary);
        } else {
            const std::u16string count = u"Error messages: " + formatInt(errors) + u" (out of " + n + u" important " +
                                         (one ? u"message" : u"messages") + u")";
            // NotImportant keeps this summary line, itself marked as an error, from being recorded
            // as one more important message.
            addProgressMessage(1, count.c_str(), errors > 0 ? Error | NotImportant : 0);
            const std::u16string before =
                one ? u"The following is a repeat of the 1 important message (or error) that was generated:"
                    : u"The following is a repeat of the " + n + u" important messages and errors that were generated:";
            addProgressMessage(1, before.c_str(), Ordinary);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const std::u16string line = formatInt(static_cast<int64_t>(i + 1)) + u": " + std::u16string(texts[i].view());
                addProgressMessage(1, line.c_str(), Ordinary);
            }
            const std::u16string after =
                one ? u"The above is a repeat of the 1 important message (or error) that was generated."
                    : u"The above is a repeat of " + n + u" important messages and errors that were generated.";
            addProgressMessage(1, after.c_str(), Ordinary);
        }
        addProgressMessage(1, Dashes, Ordinary);
    } catch (const Exception& e) {
        StrStoreW line(u"2011120605: ");
        line.append(e.message().c_str());
        addProgressMessage(1, line.getText(), ErrorNow);
        throw;
    }
}
