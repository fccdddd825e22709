/*
 * Lets the user edit the spell checker's main dictionaries in a list widget. load() fills the list
 * from the two services; adding and removing change only the widget and set `changed_`. apply()
 * then replaces the spell checker's whole list, or does nothing when `changed_` is false. The
 * set-up button is different: it calls the service at once and reloads the list, which drops edits
 * not yet applied.
 */
#include "engine/dialogs/dictionarylist.h"

#include "foundation_qt/qtext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace SpellRequest {
constexpr int32_t setUp = 2;
constexpr int32_t clearMain = 512;
constexpr int32_t mainCount = 1024;
constexpr int32_t addMain = 2048;
}

DictionaryList::DictionaryList(const EngineCalls& engine, QWidget* parent)
    : QWidget(parent), spell_(engine.spellService), names_(engine.dictionaryNames), list_(new QListWidget(this)),
      name_(new QLineEdit(this))
{
    list_->setObjectName(QStringLiteral("dictionaries"));
    name_->setObjectName(QStringLiteral("dictionaryName"));
    name_->setPlaceholderText(tr("Dictionary name, e.g. en_US"));
    auto* add = new QPushButton(tr("&Add"), this);
    add->setObjectName(QStringLiteral("addDictionary"));
    auto* remove = new QPushButton(tr("&Remove"), this);
    remove->setObjectName(QStringLiteral("removeDictionary"));
    auto* setUp = new QPushButton(tr("Spell Checker &Set-up..."), this);
    setUp->setObjectName(QStringLiteral("spellSetUp"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Main dictionaries, in the order they are consulted:"), this));
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    row->addWidget(name_, 1);
    row->addWidget(add);
    row->addWidget(remove);
    layout->addLayout(row);
    layout->addWidget(setUp, 0, Qt::AlignLeft);

    // Both services are needed. Returning here leaves the buttons unconnected and `changed_`
    // false, so a later apply() ends before it would call a null service.
    if (!spell_ || !names_) {
        layout->addWidget(new QLabel(tr("No spell checker is available to the validator engine."), this));
        for (QWidget* w : {static_cast<QWidget*>(list_), static_cast<QWidget*>(name_),
                           static_cast<QWidget*>(add), static_cast<QWidget*>(remove),
                           static_cast<QWidget*>(setUp)})
            w->setEnabled(false);
        return;
    }
    connect(add, &QPushButton::clicked, this, [this] { addDictionary(); });
    connect(name_, &QLineEdit::returnPressed, this, [this] { addDictionary(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeDictionary(); });
    connect(setUp, &QPushButton::clicked, this, [this] {
        spell_(nullptr, SpellRequest::setUp);
        load();
    });
    load();
}

void DictionaryList::load()
{
    list_->clear();
    // A count of zero or less leaves the list empty.
    const auto count = static_cast<int32_t>(spell_(nullptr, SpellRequest::mainCount));
    for (int32_t i = 0; i < count; ++i) {
        const char16_t* name = names_(1, i);
        // An index without a name is skipped, so list rows need not match the service's indexes.
        if (name && *name) list_->addItem(toQString(std::u16string_view(name)));
    }
    changed_ = false;
}

void DictionaryList::addDictionary()
{
    const QString name = name_->text().trimmed();
    // MatchFixedString ignores case: with "en_US" listed, "en_us" is refused as a duplicate. The
    // typed text then stays in the field.
    if (name.isEmpty() || !list_->findItems(name, Qt::MatchFixedString).isEmpty()) return;
    list_->addItem(name);
    name_->clear();
    changed_ = true;
}

void DictionaryList::removeDictionary()
{
    if (QListWidgetItem* item = list_->currentItem()) {
        // Deleting the item also takes it out of the list widget.
        delete item;
        changed_ = true;
    }
}

void DictionaryList::apply() const
{
    if (!changed_) return;
    // Clearing comes first because the names are then added one by one, in list order, which is
    // the order of consultation. An emptied list sends the clear request alone.
    spell_(nullptr, SpellRequest::clearMain);
    for (int i = 0; i < list_->count(); ++i)
        spell_(std::u16string(viewOf(list_->item(i)->text())).c_str(), SpellRequest::addMain);
}
