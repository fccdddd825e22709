#pragma once
// TDragDropToolForm: picks the default tool for dropped files and whether
// this dialog shows when files are dropped for tool processing. It edits a
// copy of the program's tool settings (taken when it shows) and writes the
// copy back only on OK; Cancel changes nothing. A stored tool kind that no
// button stands for shows no selection, and OK then stores -1.

#include "app/toolsclass.h"

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QObject;
class QPushButton;

class TDragDropToolForm : public QDialog {
public:
    explicit TDragDropToolForm(QWidget* owner);

    // The checked button's tool kind; -1 when none is checked.
    int32_t getSelectedToolType() const;
    static void setFlag(uint32_t& word, uint32_t mask, bool on);
    // The dialog's copy (default tool from the buttons) into the program's settings.
    void saveToolSettings();

    QGroupBox* ToolSelectRadioGroup = nullptr;
    QButtonGroup* toolButtons = nullptr;   // button id: its index in the group
    QGroupBox* DragDropToolOptionsGroupBox = nullptr;
    QCheckBox* ShowDragDropToolDialogCheckBox = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ShowDragDropToolDialogCheckBoxClick(bool checked);
    void HelpBtnClick();
    void OKBtnClick();

    toolsclass tools;
};

// Bit of toolsclass::toolFlags: the dialog shows when files are dropped for tool processing.
inline constexpr uint32_t ShowToolDialogOnDrop = 0x1;

// Shows the dialog modally, owned as the flags say (OwnerBatchWizard,
// OwnerDragDropWindow of app/enginewrappers.h; none: the main window); a
// window that does not exist owns nothing. 1 OK, 2 Cancel, -1 when the
// dialog could not be made.
int ShowDragDropToolDialog(QObject* sender, int reserved, int flags);
// The dialog while ShowDragDropToolDialog shows it, else null.
inline TDragDropToolForm* DragDropToolForm = nullptr;
