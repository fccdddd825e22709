#pragma once
// The program's set-up once the main window exists, and the exit sequence
// that the main window's close runs.

#include <cstdint>
#include <functional>

class TZorpQEForm;

// Work after the main window exists: the message window becomes the main
// window's, and the window accepts dropped files.
void PostCreateSetup(TZorpQEForm& window);

// The main window's close query: true when the window may close. A close
// asked for while the exit sequence runs (a queued "-Quit", Timer1) answers
// false at once.
bool QueryExit();
// The exit sequence: 1 = close, 0 = closing refused.
int QueryExitWork();

// The exit sequence's wait for the engine's link-checker threads: every
// 200 ms the threads are counted again, the window's events still run. After
// the 25th wait, and again after every 300th, the user is asked whether to
// force the stop. Tests count the waits instead of timing them.
struct LinkCheckerExitWait {
    std::function<int32_t()> activeThreads;   // the engine's global 16002
    int intervalMs = 200;
};
LinkCheckerExitWait& linkCheckerExitWait();
