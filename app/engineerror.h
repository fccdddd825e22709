#pragma once
// ReportEngineError: the one report of a failed engine call. Each bit names a
// failed call; when several are set the highest decides. The report shows
// through the main window's message dialog when the main window is the active
// form, else as an error box owned by the active form; its footer links to the
// maker's support form. Raised off the user-interface thread, the report is
// queued to that thread and shown there; the caller does not wait.

inline constexpr unsigned EngineErrorConfigurationFile = 0x1;   // reads the file name (text 7000)
inline constexpr unsigned EngineErrorConfigurationEditor = 0x2;
inline constexpr unsigned EngineErrorGetNewHandle = 0x4;
inline constexpr unsigned EngineErrorSetInteger = 0x8;
inline constexpr unsigned EngineErrorRunJob = 0x10;
inline constexpr unsigned EngineErrorFreeHandle = 0x20;
inline constexpr unsigned EngineErrorSetStringW = 0x40;
inline constexpr unsigned EngineErrorGetFlag = 0x80;
inline constexpr unsigned EngineErrorSetFlag = 0x100;
inline constexpr unsigned EngineErrorSetString3W = 0x200;

// Always 0; no bit set shows nothing.
int ReportEngineError(unsigned bits);
