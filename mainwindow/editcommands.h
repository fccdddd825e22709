#pragma once
// EditCommands: undo and redo on the focused control, the undo and redo of
// major changes (a tool's whole-document change, kept as an earlier or
// later version of the document), select all, cut, copy and paste. They act
// on an edit view, an editable combo box's text and, for paste, a line edit.
// Owned by the window.

class QComboBox;
class QWidget;
class TZorpQEForm;

class EditCommands {
public:
    explicit EditCommands(TZorpQEForm& window) : w(window) {}

    void EditUndoClick();
    void EditRedoClick();
    void EditUndoLastMajorChangeClick();
    void EditRedoLastMajorChangeClick();
    void EditSelectAllClick();
    void EditCutClick();
    void EditCopyClick();
    void EditPasteClick();

private:
    // The editable combo box whose text the control is (or that is the control), or null.
    static QComboBox* editableComboBox(QWidget* control);
    // Puts the current document's earlier (undo) or later version in its place.
    void swapMajorChange(bool undo);
    // Undo or redo of the focused edit view; with nothing left, the offer of the major change.
    void undoOrRedo(bool undo);

    TZorpQEForm& w;
};
