#pragma once
// Small safe wrappers around focus, window state and the program's main
// windows, and the saving of the scratch pads. "Closing" is the exit
// sequence's point of no return; while the main window is being constructed
// focus changes wait.

class QObject;
class QWidget;

// safeSetFocus, unless the program is closing or the main window is being
// constructed.
void SafeSetFocus(QWidget* control);
// 1 when the control became the form's active control; 0 for a null form,
// while closing or ending, while the main window is being constructed, or for
// a control that is hidden, disabled or takes no focus.
int SetActiveControlSafe(QWidget* form, QWidget* control);
// 0, or -1 for a null form; nothing while closing. 2 maximises, 1 minimises,
// 0 restores a minimised or maximised form; other values are Qt window states.
int SetFormWindowState(QWidget* form, int state);
// Keeps the window above the others (or no longer) without activating it;
// show also shows it. True.
bool SetWindowTopmost(QWidget* window, bool topmost, bool show);
// Null without flag 1; the batch wizard window when it exists and the sender
// is its About menu item; else the main window (null without one).
QWidget* GetOwnerWindowHandle(QObject* sender, int flags);
// Enables or disables the main window and the batch wizard window.
void EnableMainWindows(bool enabled);
// With the editor option to save them and the pads loaded: each modified
// scratch pad is written to its file; a failure is ignored and does not stop
// the other pad.
void SaveScratchPads();
