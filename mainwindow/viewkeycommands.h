#pragma once
// The edit views' block and line commands: Indent and Unindent of the lines a
// selection touches (the caret's line without one), with their smart forms
// that align the block to the indentation of the lines above; Tab and
// Shift+Tab indenting or unindenting a selected block in the document panes;
// and the hidden Edit-menu keys: delete to the line's end, delete the line,
// and a plain new line.

#include <QObject>

class QsciScintilla;
class TZorpQEForm;

namespace IndentFlag {
inline constexpr int Unindent = 0x1;
// To the next deeper (shallower) indentation of the non-blank lines above the
// block; one indentation width when there is none.
inline constexpr int ToPreviousIndent = 0x2;
} // namespace IndentFlag

// One undo step; a selection afterwards covers the block's whole lines.
void IndentBlock(QsciScintilla* view, int flags);

// The commands act on the focused edit view; the smart forms follow the
// option (Flags4 0x4000000).
void IndentBtnClick(TZorpQEForm& window);
void UnindentBtnClick(TZorpQEForm& window);
void EditDeleteToEndOfLineClick(TZorpQEForm& window);
void EditDeleteLineClick(TZorpQEForm& window);
void EditHiddenShiftPlusEnterClick(TZorpQEForm& window);

// Tab and Shift+Tab in a document pane: with a selection the block is
// indented or unindented; without one the key reaches the view unchanged.
class BlockIndentKeys : public QObject {
public:
    // Owned by the window as its child.
    explicit BlockIndentKeys(TZorpQEForm& window);
    void watch(QsciScintilla* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
