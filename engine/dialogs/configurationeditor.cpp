#include "engine/dialogs/configurationeditor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t messageType = 13000;       // 1 error, 2 warning, 3 comment, 4 message, 5 as the engine reports it
constexpr int32_t messageReported = 13001;   // 0 = not reported
constexpr int32_t defaultType = 5;
constexpr int32_t highestMessageId = 9999;

enum Column { IdColumn, TypeColumn, ReportedColumn };

} // namespace

ConfigurationEditor::ConfigurationEditor(const ConfigurationValues& values, QWidget* parent)
    : QDialog(parent), values_(values), table_(new QTableWidget(0, 3, this))
{
    setObjectName(QStringLiteral("ConfigurationEditor"));
    setWindowTitle(tr("Zorp Vantor Configuration Editor"));
    table_->setObjectName(QStringLiteral("messageIds"));
    table_->setHorizontalHeaderLabels({tr("Message ID"), tr("Type"), tr("Reported")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();

    auto* form = new QFormLayout;
    const QString file = values_.text(7000);
    form->addRow(tr("Configuration file:"), new QLabel(file.isEmpty() ? tr("(not saved yet)") : file, this));
    form->addRow(tr("Configuration version:"), new QLabel(values_.text(7001), this));

    auto* add = new QPushButton(tr("&Add Message ID"), this);
    add->setObjectName(QStringLiteral("addMessageId"));
    auto* remove = new QPushButton(tr("&Remove"), this);
    remove->setObjectName(QStringLiteral("removeMessageId"));
    connect(add, &QPushButton::clicked, this, [this] {
        addRow(1, defaultType, true);
        table_->setCurrentCell(table_->rowCount() - 1, IdColumn);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Message IDs whose type or reporting differs from the engine's own:"), this));
    layout->addWidget(table_);
    layout->addLayout(row);
    layout->addWidget(buttons);
    load();
}

void ConfigurationEditor::load()
{
    for (int32_t id = 1; id <= highestMessageId; ++id) {
        const int32_t type = values_.indexedInteger(messageType, id);
        const bool reported = values_.indexedInteger(messageReported, id) != 0;
        if (type == defaultType && reported) continue;
        listed_.insert(id);
        addRow(id, type, reported);
    }
}

void ConfigurationEditor::addRow(int32_t id, int32_t type, bool reported)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    auto* idBox = new QSpinBox(table_);
    idBox->setRange(1, highestMessageId);
    idBox->setValue(id);
    auto* typeBox = new QComboBox(table_);
    typeBox->addItem(tr("As reported"), defaultType);
    typeBox->addItem(tr("Error"), 1);
    typeBox->addItem(tr("Warning"), 2);
    typeBox->addItem(tr("Comment"), 3);
    typeBox->addItem(tr("Message"), 4);
    typeBox->setCurrentIndex(std::max(0, typeBox->findData(type)));
    auto* reportedItem = new QTableWidgetItem;
    reportedItem->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    reportedItem->setCheckState(reported ? Qt::Checked : Qt::Unchecked);
    table_->setCellWidget(row, IdColumn, idBox);
    table_->setCellWidget(row, TypeColumn, typeBox);
    table_->setItem(row, ReportedColumn, reportedItem);
}

void ConfigurationEditor::accept()
{
    for (int32_t id : listed_) {
        values_.setIndexedInteger(messageType, id, defaultType);
        values_.setIndexedInteger(messageReported, id, 1);
    }
    for (int row = 0; row < table_->rowCount(); ++row) {
        const int32_t id = static_cast<QSpinBox*>(table_->cellWidget(row, IdColumn))->value();
        const int32_t type = static_cast<QComboBox*>(table_->cellWidget(row, TypeColumn))->currentData().toInt();
        values_.setIndexedInteger(messageType, id, type);
        values_.setIndexedInteger(messageReported, id, table_->item(row, ReportedColumn)->checkState() == Qt::Checked);
    }
    QDialog::accept();
}
