/*
 * Puts one misspelled word at a time to the user and returns the choice. AskAboutWord is the way
 * in: a set hook answers at once, otherwise one reused dialog is filled by showWord, run modally
 * and read through answer(). The buttons and a double click on a suggestion go through choose,
 * which stores the answer before it closes the dialog. showWord has to run before each exec,
 * because it clears the choice left from the previous word.
 */
#include "editortools/spellcheckdialog.h"

#include "foundation_qt/qtext.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

SpellCheckAnswerHook& answerHook()
{
    // Built on the first call, so a hook can be set during static initialisation without depending
    // on the order of other globals.
    static SpellCheckAnswerHook hook;
    return hook;
}

} // namespace

SpellCheckAnswerHook setSpellCheckAnswerHook(SpellCheckAnswerHook hook)
{
    // After the swap the parameter holds the former hook, so a caller can put it back later by
    // passing it in again.
    std::swap(answerHook(), hook);
    return hook;
}

SpellCheckDialog::SpellCheckDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SpellCheckDialog"));
    setWindowTitle(tr("Spell Check"));
    setModal(true);
    NotInDictionaryEdit = new QLineEdit(this);
    NotInDictionaryEdit->setReadOnly(true);
    ChangeToEdit = new QLineEdit(this);
    SuggestionsList = new QListWidget(this);
    auto* fields = new QFormLayout;
    fields->addRow(tr("&Not in dictionary:"), NotInDictionaryEdit);
    fields->addRow(tr("C&hange to:"), ChangeToEdit);
    auto* suggestionsLabel = new QLabel(tr("&Suggestions:"), this);
    suggestionsLabel->setBuddy(SuggestionsList);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(suggestionsLabel);
    left->addWidget(SuggestionsList);

    auto button = [this](const QString& caption, SpellCheckAnswer::Action action) {
        auto* made = new QPushButton(caption, this);
        // Buttons in a QDialog are auto-default, so a focused one would take over Enter; with this
        // off, Enter stays with Change.
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, [this, action] { choose(action); });
        return made;
    };
    ChangeBtn = button(tr("&Change"), SpellCheckAnswer::Change);
    ChangeBtn->setDefault(true);
    ChangeAllBtn = button(tr("Change &All"), SpellCheckAnswer::ChangeAll);
    IgnoreBtn = button(tr("&Ignore"), SpellCheckAnswer::Ignore);
    IgnoreAllBtn = button(tr("I&gnore All"), SpellCheckAnswer::IgnoreAll);
    AddBtn = button(tr("A&dd"), SpellCheckAnswer::Add);
    CancelBtn = button(tr("Cancel"), SpellCheckAnswer::Cancel);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ChangeBtn, ChangeAllBtn, IgnoreBtn, IgnoreAllBtn, AddBtn}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(SuggestionsList, &QListWidget::currentTextChanged, ChangeToEdit, [this](const QString& text) {
        // Clearing the list reports an empty current text, which must not wipe what stands in the
        // edit.
        if (!text.isEmpty()) ChangeToEdit->setText(text);
    });
    connect(SuggestionsList, &QListWidget::itemDoubleClicked, this, [this] { choose(SpellCheckAnswer::Change); });
}

void SpellCheckDialog::showWord(std::u16string_view word, const std::vector<std::u16string>& suggestions)
{
    chosen_ = false;
    answer_ = {};
    NotInDictionaryEdit->setText(toQString(word));
    SuggestionsList->clear();
    for (const std::u16string& suggestion : suggestions) SuggestionsList->addItem(toQString(suggestion));
    // With suggestions "their" and "there" the edit starts as "their"; with none it holds the word
    // itself, ready to be corrected by hand.
    ChangeToEdit->setText(suggestions.empty() ? toQString(word) : toQString(suggestions.front()));
    if (!suggestions.empty()) SuggestionsList->setCurrentRow(0);
    ChangeToEdit->setFocus();
    ChangeToEdit->selectAll();
}

void SpellCheckDialog::choose(SpellCheckAnswer::Action action)
{
    answer_.action = action;
    // Taken for every action, though only Change and Change All give it a meaning.
    answer_.replacement = std::u16string(viewOf(ChangeToEdit->text()));
    chosen_ = true;
    accept();
}

// Both accept and reject end here, so this one place covers every way of closing; chosen_ tells a
// button's answer from a plain close.
void SpellCheckDialog::done(int result)
{
    if (!chosen_) answer_ = {};   // Escape or the title bar: Cancel
    QDialog::done(result);
}

SpellCheckAnswer AskAboutWord(SpellCheckDialog*& dialog, QWidget* owner, std::u16string_view word,
                              const std::vector<std::u16string>& suggestions)
{
    if (answerHook()) return answerHook()(word, suggestions);
    if (!dialog) dialog = new SpellCheckDialog(owner);
    dialog->showWord(word, suggestions);
    dialog->exec();
    return dialog->answer();
}
