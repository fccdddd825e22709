#pragma once
// The Selection submenu's transformations of the current view's selected
// text: each replaces the selection in one undo step (or leaves it when the
// command changed nothing), reports on the status line and is remembered for
// Repeat Last (End Lines in <br> is not). Enclose Lines in a Custom Element
// asks for the element name first.

class QAction;
class TZorpQEForm;

// The item's object name says which transformation runs.
void SelectionCommandClick(TZorpQEForm& window, QAction* item);
// The help topic of the Selection submenu.
void EditorPopupHelpClick(TZorpQEForm& window);
