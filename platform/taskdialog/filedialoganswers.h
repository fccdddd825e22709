#pragma once
// Answering the program's open and save dialogs without showing them, by the
// task dialog's routes: the answer hook (set by tests) sees every request and
// answers it with file names or Cancel; without a hook, where no dialog can
// show (no display, or scripted task-dialog answers), the dialog is cancelled.

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FileDialogRequest {
    bool save = false;                   // a save dialog; else an open dialog
    bool multiple = false;               // several files may be chosen
    std::u16string title;
    std::u16string folder;               // the start folder
    std::u16string fileName;             // the proposed name (a full path), may be empty
    std::vector<std::u16string> filters; // as the dialog shows them
    int filterIndex = 1;                 // 1-based
};

struct FileDialogAnswer {
    bool accepted = false;               // false: Cancel
    std::vector<std::u16string> files;   // full paths, in the order chosen
    int filterIndex = 0;                 // 0 keeps the request's
};

using FileDialogAnswerHook = std::function<FileDialogAnswer(const FileDialogRequest&)>;

// Installs the hook (an empty one removes it); returns the one it replaces.
FileDialogAnswerHook setFileDialogAnswerHook(FileDialogAnswerHook hook);

// The answer given without a dialog, or nothing when the dialog must show.
std::optional<FileDialogAnswer> answerFileDialogWithoutDialog(const FileDialogRequest& request);
