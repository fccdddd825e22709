#pragma once
// Wrappers of the engine calls that build and run jobs: a negative result is
// reported (ReportEngineError, with the bit of the call) and handed back
// unchanged. Beside them: the job's input code page, the log-file check, the
// engine's network settings, and the engine's own dialogs. Any thread may call
// the job wrappers; the dialog wrappers belong to the user-interface thread.
// An owner window is passed as its widget, null for none.

#include <cstdint>

class NetworkConfigClassW;
class QWidget;

// A negative handle is not passed on: the result is then 0.
int32_t FreeHandle(int32_t handle, int32_t value);
// As FreeHandle; afterwards the variable holds -1.
int32_t FreeHandleAndClear(int32_t& handle, int32_t value);
int32_t GetFlag(int32_t handle, int32_t id, uint32_t mask);
// Flag 0x2 asks for a job handle (the only kind asked for here); any failure gives -1.
inline constexpr int NewJobHandle = 0x2;
int32_t GetNewHandle(int flags);
// -10 and -20 are refusals, handed back without a report.
int32_t RunJob(QWidget* owner, int32_t configuration, int32_t job, int32_t mode);
int32_t SetInteger(int32_t handle, int32_t id, int32_t value);
int32_t SetStringW(int32_t handle, int32_t id, const char16_t* text);
int32_t SetString3W(int32_t id, const char16_t* text);
int32_t SetFlag(int32_t handle, int32_t id, uint32_t mask, int32_t value);

// The job's input code page (5008), -1 for any negative one; nothing is
// reported. A negative job is handed back without a call.
int32_t SetJobCodePage(int32_t job, int32_t codePage);
// True when the file exists; otherwise the notice "There is currently no log
// file on disk." and false. The owner is not used.
bool CheckLogFileExists(QWidget* owner, const char16_t* path);
// After a validation: while logging is on and the validation log's path names
// something other than a file (a FIFO, a device, a folder), which the engine
// leaves unwritten, the status line says so, once for each such path.
void NoteValidationLogNotAFile();

// Flags of GetNetworkConfig: the agent text to set.
inline constexpr int NetworkDefaultAgent = 0x1;
inline constexpr int NetworkUpdateCheckAgent = 0x2;
// Fills the record from the editor's configuration: flag word (4003, bit 0 use
// the proxy), proxy host (7002), port (7003), user (7006) and password (7007).
// 0, or -1 for a null record.
int GetNetworkConfig(NetworkConfigClassW* settings, int flags);

// Owner flags of ShowConfigurationEditor.
inline constexpr int OwnerBatchWizard = 0x1;
inline constexpr int OwnerDragDropWindow = 0x2;
// The drag-and-drop window while it exists (it registers itself), else null.
inline QWidget* dragDropWindow = nullptr;
// The window the owner flags name (none: the main window); null when that
// window does not exist.
QWidget* ownerWindowOf(int ownerFlags);
// Opens the engine's configuration editor on the editor's configuration (mode
// 0 from the main window, 4 from the batch wizard and the drag-and-drop
// window), owned by the window the flags name, else the main window.
int32_t ShowConfigurationEditor(QWidget* ignored, int32_t mode, int ownerFlags);
// Opens the engine's options dialog at the page; true only when the engine
// answers 1. The main window's count of open engine dialogs is one higher for
// the duration of the call, however it ends.
bool ShowValidatorEngineOptions(QWidget* owner, int32_t page);
