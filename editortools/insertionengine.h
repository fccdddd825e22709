#pragma once
// The insertion engine: puts a start text at the caret of an editor view, or
// a start and an end text around its selection, as one undo step. The control
// characters of the texts run editor commands on the same view: CR the
// new-line command (with the view's auto indent; an LF right after it is
// skipped), TAB the tab command, BS backspace-or-unindent. An inserter item's
// per-line texts can wrap each line of the selection.
//
// Positions inside are Scintilla's; nothing here asks the window: the caller
// picks the view, the flags and the upper-case option, and reports a refusal.

#include <string_view>

class QsciScintilla;
class ticlass;

// Insertion flags.
namespace InsertFlag {
inline constexpr int NewLine = 0x1;       // the new-line command right after the start text
inline constexpr int KeepCase = 0x2;      // the upper-case option is not applied
inline constexpr int Unindent = 0x4;      // backspace-or-unindent right after the start text
inline constexpr int SpaceBefore = 0x80;  // a blank first when the character before the caret is not white space
} // namespace InsertFlag

enum class InsertResult { Inserted, NoView, ReadOnly };

// Without a selection the caret ends right after the start text; a wrapped
// selection is selected again with the caret at the same end as before
// (after a line-by-line wrap nothing is selected and the caret stands at
// that end of the block). A start text without an end text replaces the
// selection. upperCase applies unless KeepCase is given (lengths kept).
InsertResult insertText(QsciScintilla* view, std::u16string_view start, std::u16string_view end, int flags,
                        const ticlass* item, bool upperCase);

// One text at the caret with its control characters run as commands; only
// SpaceBefore counts among the flags.
void insertTextWithCommands(QsciScintilla* view, int flags, std::u16string_view text);

// The former selection at the caret, line by line with the item's per-line
// texts when it has some (lines trimmed, empty lines kept, the final line
// break restored). 0x1 when it wrapped lines.
int insertEnclosedText(QsciScintilla* view, std::u16string_view body, const ticlass* item);
