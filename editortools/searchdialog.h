#pragma once
// TSearchDialog: the Find and Replace dialogs. They show the options record
// (histories, options, direction, start and, for Replace, the bounds of a
// replace-all) and, once closed with a search button, take the entries back
// into it. The search itself is the caller's (EditorSearch).

#include "editortools/searchoptions.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

class TSearchDialog : public QDialog {
public:
    enum Mode { Find, Replace };
    // Results of exec(): Rejected (0) is Cancel.
    static constexpr int FindChosen = 1;         // Find, or Replace (one match)
    static constexpr int ReplaceAllChosen = 2;

    // The search box starts with `initialText` when it is not empty, else
    // with the newest search.
    TSearchDialog(QWidget* owner, Mode mode, const QString& caption, const SearchDialogOptions& options,
                  const QString& initialText);

    // The entries into the record: the texts go to the front of the
    // histories (an older equal entry leaves), options, direction, start, bounds.
    void store(SearchDialogOptions& options) const;

    QComboBox* SearchTextCombo = nullptr;
    QComboBox* ReplaceTextCombo = nullptr;   // Replace only
    QCheckBox* CaseSensitiveCheck = nullptr;
    QCheckBox* WholeWordsCheck = nullptr;
    QCheckBox* RegexCheck = nullptr;
    QCheckBox* RegexSubstitutionCheck = nullptr;
    QCheckBox* PromptOnReplaceCheck = nullptr;   // Replace only
    QRadioButton* ForwardRadio = nullptr;
    QRadioButton* BackwardRadio = nullptr;
    QRadioButton* FromCaretRadio = nullptr;
    QRadioButton* FromTextStartRadio = nullptr;
    QRadioButton* WholeTextRadio = nullptr;      // Replace only
    QRadioButton* SelectionRadio = nullptr;      // Replace only
    QPushButton* FindBtn = nullptr;              // "&Find" or "&Replace"
    QPushButton* ReplaceAllBtn = nullptr;        // Replace only
    QPushButton* CancelBtn = nullptr;

private:
    void updateButtons();
    Mode mode;
};

// Answers the dialogs instead of showing them: fills the fields and returns
// the result (a Find/Replace choice or Rejected).
inline std::function<int(TSearchDialog& dialog)> searchDialogAnswerHook;
