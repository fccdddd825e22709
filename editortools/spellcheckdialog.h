#pragma once
// SpellCheckDialog: the modal dialog of an interactive spell check. It shows
// one word that is not in the dictionary with the dictionaries' suggestions
// and closes with the user's choice: Change (to the "Change to" text), Change
// All, Ignore, Ignore All, Add (to the user's words) or Cancel (the check
// ends). Closing it any other way is Cancel.
//
// AskAboutWord asks through the dialog, or through the answer hook when one
// is set (tests answer words with it).

#include <QDialog>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

struct SpellCheckAnswer {
    enum Action { Change, ChangeAll, Ignore, IgnoreAll, Add, Cancel };
    Action action = Cancel;
    std::u16string replacement;   // Change and Change All
};

using SpellCheckAnswerHook =
    std::function<SpellCheckAnswer(std::u16string_view word, const std::vector<std::u16string>& suggestions)>;
// Sets the hook (empty: the dialog answers); the hook it replaces.
SpellCheckAnswerHook setSpellCheckAnswerHook(SpellCheckAnswerHook hook);

class SpellCheckDialog : public QDialog {
public:
    explicit SpellCheckDialog(QWidget* owner);

    // Shows the word and its suggestions; "Change to" takes the first
    // suggestion, or the word itself when there is none.
    void showWord(std::u16string_view word, const std::vector<std::u16string>& suggestions);
    // The choice the dialog closed with.
    SpellCheckAnswer answer() const { return answer_; }

    QLineEdit* NotInDictionaryEdit = nullptr;
    QLineEdit* ChangeToEdit = nullptr;
    QListWidget* SuggestionsList = nullptr;
    QPushButton* ChangeBtn = nullptr;
    QPushButton* ChangeAllBtn = nullptr;
    QPushButton* IgnoreBtn = nullptr;
    QPushButton* IgnoreAllBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void done(int result) override;

private:
    void choose(SpellCheckAnswer::Action action);

    SpellCheckAnswer answer_;
    bool chosen_ = false;
};

// The answer for the word: the hook's, else the dialog's (shown modal; made
// on first use and kept in `dialog`).
SpellCheckAnswer AskAboutWord(SpellCheckDialog*& dialog, QWidget* owner, std::u16string_view word,
                              const std::vector<std::u16string>& suggestions);
