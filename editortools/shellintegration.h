#pragma once
// The desktop integration: the actions "Validate with Zorp Vantor" and "Edit
// with Zorp Vantor" offered for the web file types the program handles, as
// two per-user desktop entries in "$XDG_DATA_HOME/applications", with a
// shared-mime-info package in "$XDG_DATA_HOME/mime/packages" for the file
// types the MIME database does not know. The user's default applications are
// never changed. The browser's source viewer is in editortools/sourceviewer.h.
//
// Every function takes the window that owns its dialogs (null: none).

#include "editortools/sourceviewer.h"

#include "foundation/strstorew.h"

class QWidget;

// Asks, then writes the entries for the fourteen file-type groups. `offer`
// adds the remark that this can be done later; `report` asks for the final
// report, which is also shown when the program paths are missing and there is
// an owner. A group whose file cannot be written is reported on its own.
// False when the program paths are missing or every group failed; No
// (nothing written) is true.
bool AddFileAssociations(QWidget* owner, bool offer, bool report);

// Removes everything adding wrote (and the folders and caches adding made),
// then brings the desktop's databases up to date. With `report` the outcome
// is shown. False when the program paths are missing or a file could not be
// removed; a file already gone counts as removed.
bool RemoveFileAssociations(QWidget* owner, bool report);

// The program file named by the settings value `valueName` ("ValidatorEXE",
// "EditorEXE"; "zorp" when missing) in mode 0, or `valueName` itself in mode
// 1, in the program folder: `value` receives the file name, `path` the full
// path. False after the error box when that is no executable file.
bool GetPathFromRegistry(QWidget* owner, StrStoreW& value, StrStoreW& path, const char16_t* valueName, int mode);

// Makes "-x" (quiet removal and quiet restore of the source viewer) and "-6"
// (the offer to add) reach these functions; the program's entry point calls
// it before the start-up runs.
void InstallShellIntegrationHooks();
