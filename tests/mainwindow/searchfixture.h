#pragma once
// Fixture part of the find and replace tests: the Find and Replace dialogs
// answered from a queue (each dialog's fields filled as a user would), and a
// document current in the first pane with its view focused.

#include "documentcommandsfixture.h"

#include "editortools/editorsearch.h"
#include "editortools/searchdialog.h"
#include "editortools/textsearch.h"
#include "foundation_qt/qtext.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <deque>
#include <optional>

// One dialog's answer.
struct SearchAnswer {
    std::u16string find;
    std::optional<std::u16string> replace;   // Replace only
    unsigned options = 0;
    int button = TSearchDialog::FindChosen;   // QDialog::Rejected cancels
    int bounds = ReplaceWholeText;
    int start = SearchFromTextStart;
    int direction = SearchForward;
};

class SearchDialogs {
public:
    SearchDialogs()
    {
        searchDialogAnswerHook = [this](TSearchDialog& dialog) {
            captions.push_back(dialog.windowTitle());
            if (answers.empty()) return int(QDialog::Rejected);
            const SearchAnswer a = answers.front();
            answers.pop_front();
            dialog.SearchTextCombo->setEditText(QString::fromStdU16String(a.find));
            if (a.replace) dialog.ReplaceTextCombo->setEditText(QString::fromStdU16String(*a.replace));
            dialog.CaseSensitiveCheck->setChecked(a.options & SearchOption::CaseSensitive);
            dialog.WholeWordsCheck->setChecked(a.options & SearchOption::WholeWords);
            dialog.RegexCheck->setChecked(a.options & SearchOption::RegularExpression);
            if (dialog.RegexSubstitutionCheck)
                dialog.RegexSubstitutionCheck->setChecked(a.options & SearchOption::RegexSubstitution);
            if (dialog.PromptOnReplaceCheck)
                dialog.PromptOnReplaceCheck->setChecked(a.options & SearchOption::PromptOnReplace);
            (a.direction == SearchBackward ? dialog.BackwardRadio : dialog.ForwardRadio)->setChecked(true);
            (a.start == SearchFromTextStart ? dialog.FromTextStartRadio : dialog.FromCaretRadio)->setChecked(true);
            if (dialog.SelectionRadio)
                (a.bounds == ReplaceInSelection ? dialog.SelectionRadio : dialog.WholeTextRadio)->setChecked(true);
            return a.button;
        };
    }
    ~SearchDialogs() { searchDialogAnswerHook = nullptr; }

    std::deque<SearchAnswer> answers;
    std::vector<QString> captions;   // of every dialog shown
};

class SearchFixture : public DocumentCommandsFixture {
protected:
    // A new document holding the text, current in the first pane, its view focused.
    fileinfoclass* current(const std::u16string& text)
    {
        fileinfoclass* document = newDocument(text);
        makeCurrent(document);
        editor().setFocus();
        return document;
    }
    QsciScintilla& editor() { return *window->LMDEdit1; }
    std::u16string textOf(const QsciScintilla& view) const { return std::u16string(viewOf(view.text())); }
    std::u16string selected(const QsciScintilla& view) const { return std::u16string(viewOf(view.selectedText())); }
    EditorSearch& search() { return *window->editorSearch; }
    int boxesShown() const { return static_cast<int>(boxes.shown.size()); }

    SearchDialogs dialogs;
};
