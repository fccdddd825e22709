#pragma once
// Moving the caret of an editor view by line, column and offset, and the
// named line marks. Lines and columns are 0-based; offsets and columns are
// UTF-16 units of the view's edit document. Every function accepts a null
// view or document (or a view without an edit document) and then does
// nothing or answers the value given.

#include <cstdint>
#include <string_view>

class EditBookmarks;
class EditDocument;
class QsciScintilla;

struct CaretPosition {
    int column = 0;
    int line = 0;
};

// Flags of GotoOffset and GotoLineColumn.
inline constexpr int GotoFlash = 0x1;        // flash the target line (the line-flashing list does it)
inline constexpr int GotoNoScroll = 0x2;     // GotoLineColumn: leave the scroll position
inline constexpr int GotoNoFocus = 0x4;      // GotoLineColumn: leave the focus
inline constexpr int GotoClearSelection = 0x2;   // GotoOffset
inline constexpr int GotoNoContext = 0x8;        // GotoOffset: no lines of context around the target

// The line flashing of the edit views. Its list belongs to the documents,
// which set these when they make it (null before that: nothing flashes).
struct FlashLineHooks {
    // Adds a flash of the offset's line in the view with the colour (0x00BBGGRR).
    void (*flashAtOffset)(QsciScintilla* view, int offset, uint32_t colour) = nullptr;
    // The view is about to show another document: its flashes go.
    void (*viewChangesDocument)(QsciScintilla* view) = nullptr;
};
inline FlashLineHooks flashLineHooks;

// False for a null view or while nothing can flash; otherwise the offset's
// line flashes in the colour; true.
bool FlashLineAtOffset(QsciScintilla* view, int offset, uint32_t colour);

// (0, 0) without a view.
CaretPosition GetCaretLineColumn(const QsciScintilla* view);
// -1 without a view.
int GetCaretLine(const QsciScintilla* view);
// -1 for a null document or a line outside the document.
int GetLineStartOffset(const EditDocument* document, int line);
// True when the offset lies from its line's start up to one past its last
// character (then out is the offset); else out is that line's start + its
// length + 1.
bool NormalizeCaretOffset(const EditDocument* document, int offset, int& out);
// False for no view or document, a negative offset or one past the length;
// otherwise the normalised offset becomes the caret (with an empty selection)
// and its line is made visible with a few lines of context above and below it
// where the view has room (without GotoNoContext, only as far as the caret
// needs); GotoFlash flashes the line when the option "flash the target line"
// is on.
bool GotoOffset(QsciScintilla* view, int offset, int flags);
// A negative line means the caret's line; the column (when not negative) is
// cut to the line's length; a line outside the document does nothing.
void GotoLineColumn(QsciScintilla* view, int line, int column, int flags);
// False for a null view.
bool GotoLineColumnSafe(QsciScintilla* view, CaretPosition position, int flags);
// False for a null view or a negative line.
bool SetTopLineSafe(QsciScintilla* view, int line, int ignored);
// A backward selection (caret before anchor) becomes the same range forward.
void NormalizeSelection(QsciScintilla* view);
// The line of the bookmark of that name; 0 when there is none.
int GetMarkLine(const EditBookmarks* marks, std::u16string_view name);
// Replaces the bookmark "line<n>" by one at the line with the value as kind;
// a refused mark is ignored.
void SetLineMark(EditBookmarks* marks, int line, int value);
