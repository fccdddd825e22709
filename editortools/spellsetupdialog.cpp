#include "editortools/spellsetupdialog.h"

#include "platform/spell/spellchecker.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

struct OptionRow {
    uint32_t option;
    const char* caption;
};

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
    auto* layout = new QVBoxLayout(this);
    const uint32_t options = checker.options();
    for (const OptionRow& row : optionRows) {
        auto* box = new QCheckBox(tr(row.caption), this);
        box->setChecked(options & row.option);
        layout->addWidget(box);
        boxes_.emplace_back(row.option, box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SpellSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SpellSetupDialog::reject);
    layout->addWidget(buttons);
}

QCheckBox* SpellSetupDialog::box(uint32_t option) const
{
    for (const auto& [bit, box] : boxes_)
        if (bit == option) return box;
    return nullptr;
}

void SpellSetupDialog::accept()
{
    uint32_t options = checker_.options();
    for (const auto& [bit, box] : boxes_) options = box->isChecked() ? options | bit : options & ~bit;
    checker_.setOptions(options);
    QDialog::accept();
}
