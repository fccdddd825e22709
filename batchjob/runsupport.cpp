/*
 * Gives a run its clock, waits, options, memory reading and engine integers, with a few text
 * helpers. The waits all take their length from observedWait(), so the observer and the divisor
 * apply to each alike. The two that watch a condition share waitLooking() and differ in whether
 * events are run between looks. Option, memory and engine lookups fall back to defaults, -1 and 0.
 */
#include "batchjob/runsupport.h"

#include "app/prgclass.h"
#include "app/enginebinding.h"
#include "batchwizard/batchwizclass.h"
#include "foundation_qt/focushelpers.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

int64_t runClockMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool toolWritesReport(int32_t tool)
{
    return tool == batchwizclass::ToolValidate || tool == batchwizclass::ToolLinkCheck ||
           tool == batchwizclass::ToolSpellCheck;
}

const batchwizclass& wizardOptions()
{
    // Static, so the returned reference outlives the call.
    static const batchwizclass defaults;
    return prg && prg->batchWizardOptions ? *prg->batchWizardOptions : defaults;
}

std::u16string quoted(const StrStoreW& text)
{
    return u"\"" + std::u16string(text.view()) + u"\"";
}

std::u16string plural(int64_t count, const char16_t* word)
{
    return std::u16string(word) + (count == 1 ? u"" : u"s");
}

namespace {

// A wait's length as it is waited: told to the tests' observer, then divided.
std::chrono::microseconds observedWait(int milliseconds)
{
    if (runWaitObserver) runWaitObserver(milliseconds);
    const int divisor = std::max(1, runWaitDivisor.load());
    // Microseconds keep shortened waits from rounding to zero: 10 ms with divisor 50 is 200.
    return std::chrono::microseconds(static_cast<int64_t>(milliseconds) * 1000 / divisor);
}

void waitLooking(int milliseconds, const std::function<bool()>& done, bool runEvents)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + observedWait(milliseconds);
    // Looked at every few milliseconds: a step's length stays the longest wait.
    constexpr std::chrono::milliseconds Poll{4};
    // The condition is tested before the time, so one that already holds costs no sleep. Callers
    // aren't told which of the two ended the wait.
    while (!done()) {
        const Clock::time_point now = Clock::now();
        if (now >= end) return;
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, Poll));
        // The events of the requests arrive through the thread's event queue
        // (the caller has just run it).
        if (runEvents) pumpMessages();
    }
}

} // namespace

void runWait(int milliseconds)
{
    std::this_thread::sleep_for(observedWait(milliseconds));
}

void runWaitUntil(int milliseconds, const std::function<bool()>& done)
{
    waitLooking(milliseconds, done, false);
}

void runWaitForRequests(int milliseconds, const std::function<bool()>& done)
{
    waitLooking(milliseconds, done, true);
}

int64_t memoryAvailable()
{
    if (memoryAvailableReading) return memoryAvailableReading();
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    int64_t kilobytes = 0;
    std::string unit;
    // The rest of the line is dropped, so lines with and without a unit both parse.
    while (meminfo >> name >> kilobytes) {
        std::getline(meminfo, unit);
        if (name == "MemAvailable:") return kilobytes * 1024;
    }
    return -1;
}

int32_t engineInteger(int32_t id)
{
    return zorpDll.ZorpGetInteger3EZ ? zorpDll.ZorpGetInteger3EZ(id) : 0;
}
