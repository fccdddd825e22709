/*
 * Lets the user pick one of the HTML Tidy profiles held in the configuration values. The
 * constructor fills the list from the indexed names and hints, then ties selection changes to the
 * hint label and both OK and a double click to accept(). The choice is written in accept(), so
 * Cancel leaves the current profile as it was.
 */
#include "engine/dialogs/tidydialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int32_t currentProfile = 7092;
constexpr int32_t profileNames = 11002;
constexpr int32_t profileHints = 11003;
}

TidyDialog::TidyDialog(const ConfigurationValues& values, QWidget* parent)
    : QDialog(parent), values_(values), profiles_(new QListWidget(this)), hint_(new QLabel(this))
{
    setObjectName(QStringLiteral("TidyDialog"));
    setWindowTitle(tr("HTML Tidy - Pretty Print/Fix"));
    profiles_->setObjectName(QStringLiteral("tidyProfiles"));
    hint_->setWordWrap(true);
    const QString current = values_.text(currentProfile);
    // No count is asked for: the first null string ends the list, while an empty but non-null name
    // would still get a row.
    for (int32_t i = 0;; ++i) {
        const QString name = values_.indexedText(profileNames, i);
        if (name.isNull()) break;
        auto* item = new QListWidgetItem(name, profiles_);
        item->setToolTip(values_.indexedText(profileHints, i));
        if (name == current) profiles_->setCurrentItem(item);
    }
    // When no name equals the stored one, the first row is taken so that OK has a profile to
    // write.
    if (!profiles_->currentItem() && profiles_->count() > 0) profiles_->setCurrentRow(0);
    auto showHint = [this] {
        const QListWidgetItem* item = profiles_->currentItem();
        hint_->setText(item ? item->toolTip() : QString());
    };
    connect(profiles_, &QListWidget::currentItemChanged, this, showHint);
    connect(profiles_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    showHint();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Tidy"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Pretty print and fix the document with the HTML Tidy profile:"), this));
    layout->addWidget(profiles_);
    layout->addWidget(hint_);
    layout->addWidget(buttons);
}

void TidyDialog::accept()
{
    // With an empty list nothing is written, yet the dialog still closes as accepted.
    if (const QListWidgetItem* item = profiles_->currentItem()) values_.setText(currentProfile, item->text());
    QDialog::accept();
}
