#pragma once
// ProgramFileDialog: the program's open and save dialogs. A file dialog of the
// desktop that takes the program's filter text ("Name (patterns)|patterns|..."),
// counts its filters from 1 and keeps the files of the last confirmed choice.
// Its questions answer headless as the task dialog's do
// (platform/taskdialog/filedialoganswers.h).

#include <QFileDialog>

#include <string>
#include <vector>

class ProgramFileDialog : public QFileDialog {
public:
    enum Mode { Open, Save };
    ProgramFileDialog(QWidget* parent, Mode mode);

    // The program's filter text: pairs of a shown name and ";"-separated
    // patterns, joined with "|". "*.*" stands for every file.
    void setFilterText(const char16_t* text);
    // The chosen filter, counted from 1; one out of range selects the first.
    int filterIndex() const;
    void setFilterIndex(int index);
    // Several files may be chosen (open dialogs only).
    void setMultiSelect(bool on);
    bool multiSelect() const;

    // Shows the dialog (or has it answered); true when files were chosen.
    bool execute();
    // The files of the last confirmed choice, full paths in the order chosen
    // (emptied when the dialog shows again).
    const std::vector<std::u16string>& files() const { return chosen; }
    // Presets that list: the callers empty it, or give the one name they propose.
    void setFiles(std::vector<std::u16string> files) { chosen = std::move(files); }
    // The file name the dialog holds as a full path: the proposed one, after a
    // choice the first chosen; empty without one.
    std::u16string fileName() const;

private:
    std::u16string proposedName() const;

    std::vector<std::u16string> chosen;
};
