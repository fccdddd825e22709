#pragma once
// Long work that keeps the windows painted: the work runs on a worker thread
// while the user-interface thread paints and runs timers and posted events.
// Input and sockets wait until the work is done, so no key, click or handed-over
// command reaches what the work is making before it is complete; timers that
// could start a command look at paintingWaitActive.

#include <functional>

// Runs the work and returns when it is done; an exception it raises is raised
// again here. Without an application, or off the user-interface thread, the
// work runs at once on the calling thread.
void runWhilePainting(const std::function<void()>& work);

// Whether a wait of runWhilePainting is running: idle work that could run
// commands waits for its end.
bool paintingWaitActive();
