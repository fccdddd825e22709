#pragma once
// The program's settings in the registry, under "Software\Morvane\Zorp v4" of
// HKEY_CURRENT_USER, through the program's registry accessor.
//
// LoadSettings reads every value of the settings table once at start-up, with
// the default-profile fallback on, and writes the missing ones back so that
// after the first start every key holds a full set; SaveSettings writes them
// at exit and when the editor options are confirmed. The batch wizard's key
// is read and written through the batch wizard when the program links it
// (settings::batchWizardKey). One failed open or write
// makes the result false; every other value is still read or written.

class QWidget;

// Reads "Flags2V45" and "Flags5" of "Editor\Interface" before the settings
// load (the single-instance question and the splash window need them);
// writes nothing. The result is that of closing the key.
bool ReadInterfaceFlags();

// Reads the settings into the program object. The root value "InstallDirV140"
// is written with the program folder (the folder of the executable) and never
// read back; the data folders and the scratch-pad files follow from the
// program's folders. On the first start after installation (the root value
// "FirstTimeAfterInstallEditorV140" missing or not 0) the first-run defaults
// are applied and the value is written as 0. False: the start ends (exit code 1).
bool LoadSettings();

// The first start after installation: sets the run-time state's FirstStart
// flag and clears bit 0x2000 of "Flags3". Always true.
bool ApplyFirstRunDefaults();

// Writes the settings of the program object, without the default-profile
// fallback, then the file-type scheme records. The values that only loading
// writes ("QuickUpdateCheckDays", "EditorPreciseScrollbarsMaxSize",
// "InstallDirV140", the first-run value) are left as stored.
bool SaveSettings();

// Mode 1 deletes the stored open-from-web user names and passwords, mode 2 the
// passwords only, any other mode nothing. Flags bit 1 with mode 1 reports the
// outcome in a message box owned by the window. True when every delete
// succeeded.
inline constexpr int DeleteUserNamesAndPasswords = 1;
inline constexpr int DeletePasswordsOnly = 2;
bool DeleteOpenFromWebCredentials(QWidget* owner, int mode, int flags);
