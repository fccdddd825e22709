/*
 * Shows a configuration's message settings in a dialog and writes them back when the user presses
 * OK. The constructor builds the widgets and then calls load(), which fills the table of message
 * IDs and the list of switched-off texts from the values object. Until OK, edits stay in the
 * widgets and in the list of texts to report again, so Cancel leaves the configuration as it was.
 * accept() compares nothing itself: it combines the IDs noted by load() with the rows now in the
 * table and hands the result to the values object.
 */
#include "engine/dialogs/configurationeditor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>
#include <map>
#include <utility>

namespace {

constexpr int32_t messageType = 13000;       // 1 error, 2 warning, 3 comment, 4 message, 5 as the engine reports it
constexpr int32_t messageReported = 13001;   // 0 = not reported
constexpr int32_t messageIdWithSetting = 13002;   // the n-th ID with a setting; -1 after the last
constexpr int32_t textSwitchedOff = 11005;        // the n-th text whose messages are not reported
constexpr int32_t textReported = 21004;           // 1 = messages with this text are reported
constexpr int32_t defaultType = 5;

// The order matches the header labels and the three columns the constructor creates.
enum Column { IdColumn, TypeColumn, ReportedColumn };

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

// The buttons in a row, pushed to its start.
QWidget* buttonRow(std::initializer_list<QPushButton*> buttons, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : buttons) layout->addWidget(b);
    layout->addStretch();
    return row;
}

} // namespace

ConfigurationEditor::ConfigurationEditor(const ConfigurationValues& values, QWidget* parent)
    : QDialog(parent), values_(values), table_(new QTableWidget(0, 3, this)), texts_(new QListWidget(this))
{
    setObjectName(QStringLiteral("ConfigurationEditor"));
    setWindowTitle(tr("Zorp Vantor Configuration Editor"));
    table_->setObjectName(QStringLiteral("messageIds"));
    table_->setHorizontalHeaderLabels({tr("Message ID"), tr("Type"), tr("Reported")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    texts_->setObjectName(QStringLiteral("disabledTexts"));
    texts_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* form = new QFormLayout;
    const QString file = values_.text(7000);
    form->addRow(tr("Configuration file:"), new QLabel(file.isEmpty() ? tr("(not saved yet)") : file, this));
    form->addRow(tr("Configuration version:"), new QLabel(values_.text(7001), this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Message IDs whose type or reporting differs from the engine's own:"), this));
    layout->addWidget(table_);
    layout->addWidget(messageIdButtons());
    layout->addWidget(new QLabel(tr("Messages not reported because of their exact text (in any letter case):"), this));
    layout->addWidget(texts_);
    layout->addWidget(textButtons());
    layout->addWidget(buttons);
    // Comes after the table and list are set up, and before the columns are sized, so that their
    // widths fit the rows loaded.
    load();
    table_->resizeColumnsToContents();
}

QWidget* ConfigurationEditor::messageIdButtons()
{
    QPushButton* add = button(tr("&Add Message ID"), "addMessageId", this);
    QPushButton* remove = button(tr("&Remove"), "removeMessageId", this);
    connect(add, &QPushButton::clicked, this, [this] {
        // A new row starts as ID 1 with the engine's own settings. Left untouched it still counts
        // in accept(), where it overrides an earlier row for ID 1.
        addRow(1, defaultType, true);
        table_->setCurrentCell(table_->rowCount() - 1, IdColumn);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // The current row is -1 when none is chosen. Removing a row does not touch the IDs noted
        // by load(), which is how accept() knows to reset that ID.
        if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
    });
    return buttonRow({add, remove}, this);
}

QWidget* ConfigurationEditor::textButtons()
{
    QPushButton* again = button(tr("Report A&gain"), "reportTextAgain", this);
    connect(again, &QPushButton::clicked, this, [this] {
        // selectedItems() returns a list of its own, so deleting items, which also takes them out
        // of the widget, does not disturb the loop. The text is copied before its item goes.
        for (QListWidgetItem* item : texts_->selectedItems()) {
            reportedAgain_ << item->text();
            delete item;
        }
    });
    return buttonRow({again}, this);
}

void ConfigurationEditor::load()
{
    for (int32_t n = 0;; ++n) {
        const int32_t id = values_.indexedInteger(messageIdWithSetting, n);
        // Stops at -1, the mark after the last ID, and at anything else below 1, which the spin
        // box could not hold.
        if (id < 1) break;
        listed_.insert(id);
        addRow(id, values_.indexedInteger(messageType, id), values_.indexedInteger(messageReported, id) != 0);
    }
    for (int32_t n = 0;; ++n) {
        const QString text = values_.indexedText(textSwitchedOff, n);
        // Only a null string ends the list; an empty one that is not null would be added as an
        // entry.
        if (text.isNull()) break;
        texts_->addItem(text);
    }
}

void ConfigurationEditor::addRow(int32_t id, int32_t type, bool reported)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    auto* idBox = new QSpinBox(table_);
    idBox->setRange(1, std::numeric_limits<int32_t>::max());
    idBox->setValue(id);
    auto* typeBox = new QComboBox(table_);
    typeBox->addItem(tr("As reported"), defaultType);
    typeBox->addItem(tr("Error"), 1);
    typeBox->addItem(tr("Warning"), 2);
    typeBox->addItem(tr("Comment"), 3);
    typeBox->addItem(tr("Message"), 4);
    // findData answers -1 for a type that is not in the box, and the row then shows the first
    // entry, "As reported". Type 2 gives index 2, "Warning".
    typeBox->setCurrentIndex(std::max(0, typeBox->findData(type)));
    auto* reportedItem = new QTableWidgetItem;
    // Leaving out the editable flag lets the user tick the box but not type text into the cell.
    reportedItem->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    reportedItem->setCheckState(reported ? Qt::Checked : Qt::Unchecked);
    table_->setCellWidget(row, IdColumn, idBox);
    table_->setCellWidget(row, TypeColumn, typeBox);
    table_->setItem(row, ReportedColumn, reportedItem);
}

// Each ID gets what its last row says; an ID listed at the start and no
// longer gets the engine's own type and is reported. Only what differs is
// written, so the engine's message-ID file is written for the changes alone.
void ConfigurationEditor::accept()
{
    std::map<int32_t, std::pair<int32_t, bool>> wanted;   // type, reported
    // Every ID from the start begins with the defaults, and the rows then overwrite them. If 42
    // was listed and its row removed, {5, true} stays and is written as type 5, reported 1.
    for (int32_t id : listed_) wanted[id] = {defaultType, true};
    for (int row = 0; row < table_->rowCount(); ++row) {
        // The casts rely on addRow() having put a spin box and a combo box into these columns of
        // every row.
        const int32_t id = static_cast<QSpinBox*>(table_->cellWidget(row, IdColumn))->value();
        const int32_t type = static_cast<QComboBox*>(table_->cellWidget(row, TypeColumn))->currentData().toInt();
        // Rows are read from top to bottom, so of two rows for ID 7 the lower one wins.
        wanted[id] = {type, table_->item(row, ReportedColumn)->checkState() == Qt::Checked};
    }
    for (const auto& [id, setting] : wanted) {
        values_.setIndexedInteger(messageType, id, setting.first);
        values_.setIndexedInteger(messageReported, id, setting.second ? 1 : 0);
    }
    // Texts taken off the list are switched on again only now, each by its own text as the key.
    for (const QString& text : reportedAgain_) values_.setKeyedInteger(textReported, text, 1);
    QDialog::accept();
}
