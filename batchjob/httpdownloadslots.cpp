// The download slots of the batch runs: the program-wide array, taking a
// free place within the run's limit of concurrent requests, the wait before
// each request, aborting requests that run too long, and letting go of the
// clients when a run ends.
#include "batchjob/jkhttparrayclass.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchjob/batchwizardjobclass.h"
#include "batchjob/runsupport.h"
#include "batchwizard/batchwizclass.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/numberformat.h"
#include "foundation_qt/focushelpers.h"
#include "platform/http/curlhttpclient.h"

#include <algorithm>
#include <mutex>

using namespace ProgressFlags;

JkHttpArrayClass::JkHttpArrayClass(BatchWizardJobClass* job) : client(std::make_unique<CurlHttpClient>()), job(job) {}

JkHttpArrayClass::~JkHttpArrayClass() = default;

// Clearing New makes the slot count as busy, and startTick is what the timeout check measures
// from. A retry calls this a second time after its pause, which moves the start forward.
void JkHttpArrayClass::markStarted()
{
    state &= ~New;
    startTick = runClockMilliseconds();
}

// Takes the collected body off the client and returns whether it exceeded the cap. An overflowing
// body is stored as an empty string, never cut short. A null request discards the bytes, and
// without a memory sink nothing is stored and the result is false.
bool JkHttpArrayClass::takeBody(fileinfoextraclass* request)
{
    const std::shared_ptr<HttpBodySink> sink = client ? client->detachBodySink() : nullptr;
    auto* memory = dynamic_cast<MemoryBodySink*>(sink.get());
    if (!memory) return false;
    const bool overflowed = memory->overflowed();
    std::string bytes = memory->take();
    if (request) request->receivedData = std::make_unique<std::string>(overflowed ? std::string() : std::move(bytes));
    return overflowed;
}

void JkHttpArrayClass::setDone(fileinfoextraclass* request)
{
    takeBody(request);
    state |= Done;
}

// A slot that is done still counts as busy while its client has not returned to Ready, but only
// until BusyLimitMs after the start. A client that hangs therefore cannot hold its place forever.
bool JkHttpArrayClass::isBusy() const
{
    if (state & New) return false;
    if (!(state & Done)) return true;
    return client && client->state() != CurlHttpClient::State::Ready &&
           runClockMilliseconds() - startTick <= BusyLimitMs;
}

bool JkHttpArrayClass::isFree(const JkHttpArrayClass* slot)
{
    // A slot with New set and Done clear is not busy, yet not free either. This keeps a place
    // reserved between being taken in acquireHttpClient and the call of markStarted.
    return !slot || (slot->isDone() && !slot->isBusy());
}

const StrStoreW& JkHttpArrayClass::ensureCookieAddress()
{
    // The address is fixed at the first call and kept from then on, even if the client's URL
    // changes later.
    if (!cookieAddress) cookieAddress = std::make_unique<StrStoreW>(client ? std::u16string_view(client->url()) : u"");
    return *cookieAddress;
}

// Creates the array on first use, together with the function that deletes it. acquireHttpClient
// calls this with downloadLock held, which keeps two runs from both creating it. Code that only
// inspects the slots reads httpSlots directly and so creates nothing.
HttpSlotArray* httpSlotArray()
{
    if (!prg || !prg->runState) return nullptr;
    volatileclass& state = *prg->runState;
    if (!state.httpSlots) {
        state.httpSlots = new HttpSlotArray;
        state.releaseHttpSlots = [](volatileclass& owner) {
            delete owner.httpSlots;
            owner.httpSlots = nullptr;
        };
    }
    return state.httpSlots;
}

JkHttpArrayClass* BatchWizardJobClass::acquireHttpClient(unsigned maxConcurrent)
{
    if (!prg) return nullptr;
    const char16_t* place = u"2012113000";
    try {
        maxConcurrent = std::max(1u, maxConcurrent);
        JkHttpArrayClass* slot = nullptr;
        bool limitWritten = false;
        for (;;) {
            pumpMessages();
            {
                // The search and the filling of the place happen under one lock, so two runs
                // cannot take the same place.
                std::lock_guard lock(prg->downloadLock);
                HttpSlotArray* places = httpSlotArray();
                if (!places) return nullptr;
                // The array only grows. A run with a smaller limit just searches fewer places.
                if (places->size() < maxConcurrent) places->resize(maxConcurrent);
                for (unsigned i = 0; i < maxConcurrent && !slot; ++i) {
                    // Filling a place destroys the slot that was there along with its client, so
                    // only an empty or finished place may be taken.
                    if (!JkHttpArrayClass::isFree((*places)[i].get())) continue;
                    (*places)[i] = std::make_unique<JkHttpArrayClass>(this);
                    slot = (*places)[i].get();
                }
            }
            if (slot) break;
            place = u"2012113003";
            if (!limitWritten && isMessageLevelEnabled(2)) {
                const std::u16string line = u"Maximum concurrent HTTP request limit reached (" +
                                            formatUnsigned(maxConcurrent) +
                                            u"). Waiting for one or more previous requests to complete...";
                addProgressMessage(2, line.c_str(), Ordinary);
            }
            // Keeps the message to one per call, however often the search is repeated.
            limitWritten = true;
            // At least one step, so that a place that frees itself without
            // ending a request is not polled without a break.
            int waits = 0;
            do {
                pumpMessages();
                runWaitForRequests(200, [&] { return activeRequests.load() < static_cast<int32_t>(maxConcurrent); });
                // Every fifth wait, about a second if none ends early, overdue requests are
                // aborted. Otherwise hanging requests could hold all places and this loop would
                // not end.
                if (++waits % 5 == 0) checkHttpTimeouts(TimeoutsOverdue);
            } while (activeRequests.load() >= static_cast<int32_t>(maxConcurrent));
            place = u"2012113000";
        }
        const int wait = wizardOptions().preRequestWait;
        if (wait > 0) {
            place = u"2012113002";
            if (isMessageLevelEnabled(3)) {
                const std::u16string line = u"Waiting " + formatInt(wait) + u" milliseconds before next URL request...";
                addProgressMessage(3, line.c_str(), Ordinary);
            }
            // The wait is split into steps of 200 ms so that a stop is noticed and timeouts are
            // still checked. For 1250 ms there are 6 steps, and the remaining 50 ms follow after
            // the loop; a stop skips the remainder.
            const int steps = static_cast<int>(wait * 0.001 * 5);
            int taken = 0;
            bool cut = false;
            while (taken < steps) {
                if (stopped()) {
                    cut = true;
                    break;
                }
                pumpMessages();
                runWait(200);
                if (++taken % 5 == 0) checkHttpTimeouts(TimeoutsOverdue);
            }
            if (!cut && wait > 200 * taken) runWait(wait - 200 * taken);
        }
        // The request's time runs from here: the wait is not part of it.
        slot->markStarted();
        return slot;
    } catch (const Exception& e) {
        raiseDownloadException(place, e, true);
    }
}

// Works in two stages: the clients to end are collected under the lock and aborted after it is
// released, so downloadLock is not held during the aborts or while messages are pumped.
void BatchWizardJobClass::checkHttpTimeouts(unsigned flags)
{
    if (!prg) return;
    std::vector<CurlHttpClient*> ending;
    {
        std::lock_guard lock(prg->downloadLock);
        HttpSlotArray* places = prg->runState ? prg->runState->httpSlots : nullptr;
        if (!places) return;
        const batchwizclass& options = wizardOptions();
        const std::size_t used = std::min<std::size_t>(places->size(), std::max(1, options.maxHttpRequests));
        const int64_t now = runClockMilliseconds();
        for (std::size_t i = 0; i < used; ++i) {
            JkHttpArrayClass* slot = (*places)[i].get();
            if (!slot || !slot->client || !slot->isBusy()) continue;
            if (flags & TimeoutsOverdue) {
                const double seconds = static_cast<double>(now - slot->startTick) * 0.001;
                // The TimedOut test keeps a request from being aborted again on later checks while
                // it is still ending.
                if (!(slot->state & JkHttpArrayClass::TimedOut) && seconds > options.urlTimeout) {
                    // Set before the abort, because HttpCliRequestDone reads this bit and elapsed
                    // to report a timeout instead of a plain error.
                    slot->state |= JkHttpArrayClass::TimedOut;
                    slot->elapsed = seconds;
                    ending.push_back(slot->client.get());
                }
            }
            if (flags & TimeoutsAll) {
                slot->markStopped();
                ending.push_back(slot->client.get());
            }
        }
    }
    for (CurlHttpClient* client : ending) client->abort();
    pumpMessages();
}

void BatchWizardJobClass::releaseHttpClients()
{
    if (!prg) return;
    std::lock_guard lock(prg->downloadLock);
    HttpSlotArray* places = prg->runState ? prg->runState->httpSlots : nullptr;
    if (!places) return;
    for (const std::unique_ptr<JkHttpArrayClass>& slot : *places) {
        // The array is shared by all runs, so slots of other jobs must stay untouched.
        if (!slot || slot->job != this) continue;
        slot->client.reset();
        // The slot object remains in the array after the run, so its pointers are cleared and
        // cannot outlast the job and its targets.
        slot->target = nullptr;
        slot->job = nullptr;
        // Without a client the slot is not busy, and with Done set isFree accepts it, so the next
        // run can take the place.
        slot->state |= JkHttpArrayClass::Done;
    }
}
