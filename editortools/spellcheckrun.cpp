/*
 * Walks the words of a view range and lets the user settle each misspelled one, editing the view
 * in place. run picks the ranges, opens one undo step and calls checkRange, which takes a word
 * list made before any edit and corrects its positions by a running shift. replace does the edit
 * and reports the new end, from which the shift is updated. Change All answers last for one run
 * only, while Ignore All and Add are handed to the checker.
 */
#include "editortools/spellcheckrun.h"

#include "editortools/spellcheckdialog.h"
#include "editortools/spellwords.h"
#include "foundation/char16.h"
#include "platform/spell/spellchecker.h"

#include <Qsci/qsciscintilla.h>

SpellCheckRun::SpellCheckRun(QsciScintilla* view, SpellChecker& checker, QWidget* owner)
    : view_(view), checker_(checker), owner_(owner)
{
}

SpellCheckResult SpellCheckRun::run(SpellCheckScope scope)
{
    // One object can run several checks, so the counts and the Change All answers of the previous
    // one are dropped first.
    result_ = {};
    changeAll_.clear();
    // The ranges begin and end on word boundaries: a word the caret or the
    // selection cuts is checked whole, once.
    const uint32_t rules = checker_.options();
    long selectionStart = view_->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    long selectionEnd = view_->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (selectionEnd > selectionStart) {
        selectionStart = WordBoundaryAt(view_, selectionStart, rules, true);
        selectionEnd = WordBoundaryAt(view_, selectionEnd, rules, false);
    }
    const long length = view_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Moved back to the start of a word it cuts, so that word falls whole into the first range and
    // is not split between the two.
    const long caret = WordBoundaryAt(view_, view_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), rules, true);

    // The destructor closes the undo step on every way out, including an exception; an unclosed
    // step would swallow the user's later edits.
    struct UndoStep {
        QsciScintilla* view;
        explicit UndoStep(QsciScintilla* v) : view(v) { view->beginUndoAction(); }
        ~UndoStep() { view->endUndoAction(); }
    } undoStep(view_);

    if (selectionEnd > selectionStart) {
        checkRange(selectionStart, selectionEnd);
    } else if (scope == SpellCheckScope::Smart) {
        // Replacements after the caret leave the text before it where it was.
        if (checkRange(caret, length)) checkRange(0, caret);
    }
    return result_;
}

bool SpellCheckRun::checkRange(long from, long to)
{
    long shift = 0;   // how far replacements moved the words still to come
    for (ViewWord& word : WordsOfViewRange(view_, from, to, checker_.options())) {
        ++result_.words;
        // Positions date from before the edits. If "alot" becomes "a lot", shift is 1, and a later
        // word listed at 20 to 24 is now at 21 to 25.
        long start = word.start + shift;
        long end = word.end + shift;
        const long before = end - start;
        if (!IsMisspelled(checker_, word.text)) continue;
        // Looked up by exact spelling: an answer for "teh" does not cover "Teh", which is asked
        // about separately.
        if (auto known = changeAll_.find(word.text); known != changeAll_.end()) {
            replace(start, end, known->second);
            shift += (end - start) - before;
            continue;
        }
        view_->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), end);
        const SpellCheckAnswer answer = AskAboutWord(dialog_, owner_, word.text, checker_.suggestions(word.text));
        switch (answer.action) {
        case SpellCheckAnswer::ChangeAll: changeAll_[word.text] = answer.replacement; [[fallthrough]];
        case SpellCheckAnswer::Change:
            replace(start, end, answer.replacement);
            shift += (end - start) - before;
            break;
        case SpellCheckAnswer::Ignore: break;
        case SpellCheckAnswer::IgnoreAll: checker_.ignoreAll(word.text); break;
        case SpellCheckAnswer::Add: checker_.addWord(word.text); break;
        case SpellCheckAnswer::Cancel: result_.cancelled = true; return false;
        }
    }
    return true;
}

// Start stays put and end moves to the end of the new bytes; the caller needs both to work out the
// shift. An empty replacement deletes the word and leaves end equal to start.
void SpellCheckRun::replace(long& start, long& end, const std::u16string& replacement)
{
    // View positions count UTF-8 bytes, so the length must come from the converted text, not from
    // its UTF-16 units.
    const std::string bytes = toUtf8(replacement);
    view_->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, static_cast<unsigned long>(start));
    view_->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, static_cast<unsigned long>(end));
    view_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.c_str());
    end = start + static_cast<long>(bytes.size());
    view_->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(end), end);
}
