/*
 * Moves strings between Qt widgets and the engine's UTF-16 calls, and ties widgets to
 * configuration values through closures. Each binding call appends one closure that fills the
 * widget and one that writes it back; load() and store() run them in the order they were bound.
 * The closures hold raw widget pointers and the address of the bindings object, so the widgets
 * must be alive at each run and the object must stay where it is once something is bound.
 */
#include "engine/dialogs/configurationvalues.h"

#include "foundation_qt/qtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <string>

QString ConfigurationValues::text(int32_t id) const
{
    const char16_t* value = engine_.getText(handle_, id);
    return value ? toQString(std::u16string_view(value)) : QString();
}

void ConfigurationValues::setText(int32_t id, const QString& value) const
{
    // The copy supplies a terminated string, and it lives until the call has returned.
    engine_.setText(handle_, id, std::u16string(viewOf(value)).c_str());
}

QString ConfigurationValues::indexedText(int32_t id, int32_t index) const
{
    const char16_t* value = engine_.getIndexedText(handle_, id, index);
    return value ? toQString(std::u16string_view(value)) : QString();
}

void ConfigurationValues::setKeyedInteger(int32_t id, const QString& key, int32_t value) const
{
    engine_.setKeyedInteger(handle_, id, std::u16string(viewOf(key)).c_str(), value);
}

void ValueBindings::flag(QCheckBox* box, int32_t id, uint32_t mask)
{
    loads_.push_back([this, box, id, mask] { box->setChecked(values_.flag(id, mask)); });
    stores_.push_back([this, box, id, mask] { values_.setFlag(id, mask, box->isChecked()); });
}

void ValueBindings::text(QLineEdit* edit, int32_t id)
{
    loads_.push_back([this, edit, id] { edit->setText(values_.text(id)); });
    stores_.push_back([this, edit, id] { values_.setText(id, edit->text().trimmed()); });
}

void ValueBindings::integer(QSpinBox* box, int32_t id)
{
    loads_.push_back([this, box, id] { box->setValue(values_.integer(id)); });
    stores_.push_back([this, box, id] { values_.setInteger(id, box->value()); });
}

void ValueBindings::choice(QComboBox* box, int32_t id)
{
    // findData() answers -1 for a value that no item carries; the first item is then selected, and
    // store() writes that item's value.
    loads_.push_back([this, box, id] { box->setCurrentIndex(std::max(0, box->findData(values_.integer(id)))); });
    stores_.push_back([this, box, id] { values_.setInteger(id, box->currentData().toInt()); });
}

void ValueBindings::bit(QCheckBox* box, int32_t id, int32_t bit, bool checkedWhenSet)
{
    loads_.push_back([this, box, id, bit, checkedWhenSet] {
        box->setChecked(((values_.integer(id) & bit) != 0) == checkedWhenSet);
    });
    stores_.push_back([this, box, id, bit, checkedWhenSet] {
        // The word is read again at store time, so check boxes sharing one integer keep each
        // other's bits. With bit 2 and `checkedWhenSet` false, a checked box turns 7 into 5, and
        // an unchecked one turns 5 into 7.
        int32_t word = values_.integer(id);
        values_.setInteger(id, box->isChecked() == checkedWhenSet ? word | bit : word & ~bit);
    });
}

void ValueBindings::load() const
{
    for (const auto& load : loads_) load();
}

void ValueBindings::store() const
{
    for (const auto& store : stores_) store();
}
