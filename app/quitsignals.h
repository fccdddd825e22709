#pragma once
// The quit signals: SIGTERM, SIGINT and SIGHUP end the program as a quit
// request does, without questions (unsaved changes are lost, a batch run is
// stopped) and with the whole exit sequence, so that the settings, the list of
// open documents and the temporary files are looked after. The handler only
// writes the signal's number into a pipe that the event loop watches; a
// second signal, while the first is still being handled, ends the program at
// once with the signal's own default action.

// Installs the handlers and the pipe's watcher; call once the application
// object exists.
void InstallQuitSignals();

// What the first signal does on the user-interface thread: the quit request
// without questions. Also for tests.
void QuitOnSignal();
