/*
 * Edits a word list in place: the list widget itself holds the words, and words() reads them back
 * from it. Clicks and keys both end in addWord or removeSelected, and updateButtons works out from
 * the field, the list and the selection which buttons may be used. Add's enabled state is also the
 * rule addWord goes by, so updateButtons has to run after each change of the text or the list.
 */
#include "editortools/wordlisteditor.h"

#include "foundation_qt/qtext.h"
#include "platform/spell/spellchecker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

WordListEditor::WordListEditor(const QString& name, const QString& note, const std::vector<std::u16string>& words,
                               QWidget* parent)
    : QWidget(parent), list_(new QListWidget(this)), word_(new QLineEdit(this)),
      add_(new QPushButton(tr("&Add"), this)), remove_(new QPushButton(tr("&Remove"), this))
{
    setObjectName(name);
    list_->setObjectName(name + QStringLiteral("List"));
    word_->setObjectName(name + QStringLiteral("Word"));
    add_->setObjectName(name + QStringLiteral("Add"));
    remove_->setObjectName(name + QStringLiteral("Remove"));
    list_->setSortingEnabled(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const std::u16string& word : words) list_->addItem(toQString(word));
    word_->setMaxLength(static_cast<int>(SpellChecker::MaxAddedWordLength));
    auto* label = new QLabel(note, this);
    label->setWordWrap(true);
    label->setBuddy(word_);
    list_->installEventFilter(this);
    // The filter gets keys before the field does, so Return can be stopped here instead of
    // reaching a dialog's default button.
    word_->installEventFilter(this);

    auto* entry = new QHBoxLayout;
    entry->addWidget(word_, 1);
    entry->addWidget(add_);
    entry->addWidget(remove_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    layout->addLayout(entry);

    connect(add_, &QPushButton::clicked, this, &WordListEditor::addWord);
    connect(remove_, &QPushButton::clicked, this, &WordListEditor::removeSelected);
    connect(word_, &QLineEdit::textChanged, this, &WordListEditor::updateButtons);
    connect(list_, &QListWidget::itemSelectionChanged, this, &WordListEditor::updateButtons);
    updateButtons();
}

bool WordListEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == list_ && key->matches(QKeySequence::Delete)) {
        removeSelected();
        return true;
    }
    // Return in the field adds the word; the dialog stays open for the next.
    if (watched == word_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        addWord();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

std::vector<std::u16string> WordListEditor::words() const
{
    std::vector<std::u16string> words;
    for (int i = 0; i < list_->count(); ++i) words.emplace_back(viewOf(list_->item(i)->text()));
    return words;
}

void WordListEditor::addWord()
{
    // Return in the field gets here without the button, so its state is tested to keep out
    // unlistable and duplicate words.
    if (!add_->isEnabled()) return;
    auto* item = new QListWidgetItem(word_->text());
    list_->addItem(item);
    list_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);   // the new word alone
    // Sorting may have put the item anywhere in the list, even out of view.
    list_->scrollToItem(item);
    // Emits textChanged, so updateButtons runs again with the new word in the list.
    word_->clear();
}

void WordListEditor::removeSelected()
{
    qDeleteAll(list_->selectedItems());
    // A word just removed may still stand in the field; it can be added again now, though no text
    // change says so.
    updateButtons();
}

void WordListEditor::updateButtons()
{
    const QString word = word_->text();
    // Case counts: with "Paris" listed, "paris" is no duplicate, but a second "Paris" is.
    add_->setEnabled(SpellChecker::isListableWord(viewOf(word)) &&
                     list_->findItems(word, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty());
    remove_->setEnabled(!list_->selectedItems().isEmpty());
}
