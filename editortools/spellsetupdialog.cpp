/*
 * Shows the spell checker's options and its two word lists for editing, and writes them back only
 * on OK. The constructor copies the checker's present state into check boxes and list editors, so
 * until accept runs the checker is untouched and Cancel has nothing to undo. The table of option
 * rows drives both directions: it creates the boxes, and boxes_ pairs each with its bit for accept
 * and box. The checker is held by reference and must outlive the dialog.
 */
#include "editortools/spellsetupdialog.h"

#include "app/taskmessagebox.h"
#include "editortools/wordlisteditor.h"
#include "foundation/char16.h"
#include "platform/spell/spellchecker.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct OptionRow {
    uint32_t option;
    const char* caption;
};

// A row added here gets its check box, its loading and its saving without further code; the order
// is the order on the page.
constexpr OptionRow optionRows[] = {
    {SpellChecker::LiveSpelling, QT_TRANSLATE_NOOP("SpellSetupDialog", "&Live spelling (mark misspelled words as you type)")},
    {SpellChecker::IgnoreNumbers, QT_TRANSLATE_NOOP("SpellSetupDialog", "Ignore words with &numbers")},
    {SpellChecker::IgnoreInternet, QT_TRANSLATE_NOOP("SpellSetupDialog", "Ignore &internet and e-mail addresses")},
    {SpellChecker::IgnoreMarkup, QT_TRANSLATE_NOOP("SpellSetupDialog", "Ignore &HTML tags and character references")},
    {SpellChecker::IgnoreUpperCase, QT_TRANSLATE_NOOP("SpellSetupDialog", "Ignore words in &UPPERCASE")},
    {SpellChecker::DualCaps, QT_TRANSLATE_NOOP("SpellSetupDialog", "Report &DUal CApitals")},
};

} // namespace

SpellSetupDialog::SpellSetupDialog(QWidget* owner, SpellChecker& checker) : QDialog(owner), checker_(checker)
{
    setObjectName(QStringLiteral("SpellSetupDialog"));
    setWindowTitle(tr("Spell Checker Set-up"));
    auto* pages = new QTabWidget(this);
    auto* options = new QWidget(pages);
    auto* optionsLayout = new QVBoxLayout(options);
    const uint32_t bits = checker.options();
    for (const OptionRow& row : optionRows) {
        auto* box = new QCheckBox(tr(row.caption), options);
        // Any set bit of the option checks the box, as the masked value converts to bool.
        box->setChecked(bits & row.option);
        optionsLayout->addWidget(box);
        // Only the pairing is stored; the boxes belong to their page and are deleted with the
        // dialog.
        boxes_.emplace_back(row.option, box);
    }
    optionsLayout->addStretch();
    pages->addTab(options, tr("&Options"));
    added_ = new WordListEditor(QStringLiteral("addedWords"),
                                tr("Words you added are accepted in every language. A &new word:"),
                                checker.wordList(SpellChecker::WordList::Added), pages);
    pages->addTab(added_, tr("Added &Words"));
    excluded_ = new WordListEditor(QStringLiteral("excludedWords"),
                                   tr("Excluded words are reported even where a dictionary accepts them, and are "
                                      "never suggested. A &new word:"),
                                   checker.wordList(SpellChecker::WordList::Excluded), pages);
    pages->addTab(excluded_, tr("E&xcluded Words"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SpellSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SpellSetupDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
}

// A linear search is enough for so few rows. A bit without a row gives null, so callers must test
// the result.
QCheckBox* SpellSetupDialog::box(uint32_t option) const
{
    for (const auto& [bit, box] : boxes_)
        if (bit == option) return box;
    return nullptr;
}

void SpellSetupDialog::accept()
{
    // Starts from the checker's present value rather than zero, so bits without a box survive.
    uint32_t options = checker_.options();
    // If the value were binary 1001, clearing the box for 0001 and checking the one for 0010 would
    // give 1010; the 1000 bit passes through.
    for (const auto& [bit, box] : boxes_) options = box->isChecked() ? options | bit : options & ~bit;
    checker_.setOptions(options);
    using WordList = SpellChecker::WordList;
    const std::pair<WordList, const WordListEditor*> lists[] = {{WordList::Added, added_},
                                                                {WordList::Excluded, excluded_}};
    // The lists are handled independently: a failed save of the added words is reported, and the
    // excluded words are still applied and saved.
    for (const auto& [list, editor] : lists) {
        // The list goes into the checker before the save is tried, which is why the edited words
        // apply in this session even when the file can't be written.
        checker_.setWordList(list, editor->words());
        std::string reason;
        if (checker_.saveWordList(list, &reason)) continue;
        std::u16string text = list == WordList::Added ? u"The added words" : u"The excluded words";
        text += u" could not be saved: " + fromUtf8(reason) + u"\n\nThey apply until Zorp is closed.";
        TaskMessageBox(this, text.c_str(), u"Zorp: Word List Not Saved", 0x10, u"Can't save the word list.");
    }
    // Reached after a failed save too: the dialog closes, since the settings are already in force.
    QDialog::accept();
}
