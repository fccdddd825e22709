#pragma once
// Small helpers the parts of a run share.

#include "foundation/strstorew.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class batchwizclass;

// Milliseconds of a steady clock, for the run's durations.
int64_t runClockMilliseconds();
// The tools that write a report and may follow and check links: validate,
// link check, spell check.
bool toolWritesReport(int32_t tool);
// The wizard's options (built-in defaults without a program object).
const batchwizclass& wizardOptions();
// The text between two double quotes.
std::u16string quoted(const StrStoreW& text);
// "target" for 1, else "targets" (the word given, "s" appended).
std::u16string plural(int64_t count, const char16_t* word);

class BatchWizTargetClass;

// Every wait of a run (throttle breaks, pause steps, the link-checker polls)
// goes through runWait, which waits the milliseconds divided by
// runWaitDivisor; tests raise the divisor to shorten the waits.
inline std::atomic<int> runWaitDivisor{1};
// Tests see each wait's milliseconds (before the divisor) through it, on the
// waiting thread; unset in the program.
inline std::function<void(int milliseconds)> runWaitObserver;
void runWait(int milliseconds);
// A wait for something another thread does (a target queued, a thread
// ended): like runWait, but it looks at `done` every few milliseconds and
// ends as soon as it holds, so that what happens at once is not waited for
// a whole step.
void runWaitUntil(int milliseconds, const std::function<bool()>& done);
// A wait of the control thread for HTTP requests, called after it ran its
// events: like runWaitUntil, but it runs the events again at each look.
void runWaitForRequests(int milliseconds, const std::function<bool()>& done);

// Bytes of memory available to new allocations (MemAvailable of
// /proc/meminfo); -1 when unknown. A test gives its own reading.
inline std::function<int64_t()> memoryAvailableReading;
int64_t memoryAvailable();

// Where a run calls its test hook: the engine work thread before each
// target's tool run, the control thread at each target of a pass.
enum class RunHookPoint { TargetWork, PassTarget };
// Tests delay or fail a run's work through it; unset in the program.
inline std::function<void(RunHookPoint, BatchWizTargetClass&)> runTestHook;

// A flag word of a target that both threads of a run read and change.
inline std::atomic_ref<uint32_t> targetBits(uint32_t& word)
{
    return std::atomic_ref<uint32_t>(word);
}

// The engine's integer of the process (ZorpGetInteger3EZ); 0 without an engine.
int32_t engineInteger(int32_t id);
