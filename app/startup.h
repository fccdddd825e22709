#pragma once
// Start-up: the command line and the checks made before the main window
// exists (a running instance, an open engine dialog, a command-line
// operation, the settings).

#include "foundation/strstorew.h"

#include <QStringList>

class QWidget;

// The process exit codes.
namespace ExitCode {
constexpr int Normal = 0;
constexpr int SettingsNotRead = 1;     // the settings could not be read
constexpr int StartFailed = 2;         // no usable engine, or a hand-over that did not arrive
constexpr int NoDisplay = 2;           // no display to show the window on
constexpr int BatchRunFailed = 3;      // a "-b" run failed: list not opened, not started, stopped, report not written
constexpr int OperationDone = 6;       // the command-line operation ("-x") was done; no window
constexpr int HandedOver = 7;          // the command line went to the running instance
constexpr int EngineDialogOpen = 10;   // the engine's options dialog or configuration editor is open
}  // namespace ExitCode

// The command text of the program's arguments (the program name and Qt's own
// options left out): the words joined as app/commandwords.h writes them, so
// that every argument comes back as given; empty arguments are left out.
StrStoreW JoinCommandLine(const QStringList& arguments);

// Takes the start-up options out of the run-time state's command line:
// "-quietstart" and "-minimize" (whole unquoted words, anywhere), then
// "-inifile" and "-msgwindow" with their values while they stand at the
// front. A "-b" word ("-b", "-b0" ... "-b9") implies a quiet start. Text that
// remains is command-line work. A "-b" word with a "-Quit" word marks the
// run as unattended.
void ParseCommandLine();

// "-x" (the first word beginning so) is done here and answers 0: the program
// ends once the desktop integration is removed quietly. Any other text is queued at the front of the command queue for the
// main window's first idle passes; answers 1.
int RunCommandLineOperation(QWidget* owner, const char16_t* text);

// The checks before the main window: hands the command line to a running
// instance (7; 2 when it does not arrive), asks whether to run another one
// when there is none to hand over and "Flags2V45" bit 0x10000000 is set,
// ends when the running instance has an engine dialog open (10), runs the
// command-line operation (6), reads the settings (1 after an error box when
// they cannot be read), counts the run, and starts listening as the
// message window. `stop` becomes false only with result 0.
int PreStartup(bool& stop);
