#pragma once
// RunSpellCheck: an interactive spell check of an edit view. Every word of
// the checked text is tested; each one the checker reports is selected in the
// view and asked about (SpellCheckDialog, or its answer hook). Change and
// Change All replace the word (Change All also every later one of the same
// spelling, without asking), Ignore All and Add make the checker accept the
// word from then on, Cancel ends the check. All replacements of one check
// are one undo step.
//
// The selected-text check covers the selection (nothing without one). The
// smart check covers the selection when there is one, else the text from the
// caret to the end and then from the start to the caret. A word the caret or
// either end of the selection falls inside is checked whole.

#include <string>
#include <unordered_map>

class QWidget;
class QsciScintilla;
class SpellChecker;
class SpellCheckDialog;

enum class SpellCheckScope { Selected, Smart };

struct SpellCheckResult {
    int words = 0;           // the words tested
    bool cancelled = false;
};

class SpellCheckRun {
public:
    // The dialog is made on the first word asked about, owned by `owner`.
    SpellCheckRun(QsciScintilla* view, SpellChecker& checker, QWidget* owner);
    SpellCheckResult run(SpellCheckScope scope);

private:
    // Checks the byte range; false when the check was cancelled.
    bool checkRange(long from, long to);
    void replace(long& start, long& end, const std::u16string& replacement);

    QsciScintilla* view_;
    SpellChecker& checker_;
    QWidget* owner_;
    SpellCheckDialog* dialog_ = nullptr;
    std::unordered_map<std::u16string, std::u16string> changeAll_;
    SpellCheckResult result_;
};
