#pragma once
// One configuration's values as the dialogs read and change them: through the
// engine's own calls, so that every change takes the engine's locks.

#include "engine/dialogcalls.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class ConfigurationValues {
public:
    ConfigurationValues(const EngineCalls& engine, ZorpH configuration) : engine_(engine), handle_(configuration) {}

    bool flag(int32_t id, uint32_t mask) const { return engine_.getFlag(handle_, id, mask) == 1; }
    void setFlag(int32_t id, uint32_t mask, bool on) const { engine_.setFlag(handle_, id, mask, on ? 1 : 0); }
    int32_t integer(int32_t id) const { return engine_.getInteger(handle_, id); }
    void setInteger(int32_t id, int32_t value) const { engine_.setInteger(handle_, id, value); }
    QString text(int32_t id) const;
    void setText(int32_t id, const QString& value) const;
    // A null QString past the end of the list.
    QString indexedText(int32_t id, int32_t index) const;
    int32_t indexedInteger(int32_t id, int32_t index) const { return engine_.getIndexedInteger(handle_, id, index); }
    void setIndexedInteger(int32_t id, int32_t index, int32_t value) const
    {
        engine_.setIndexedInteger(handle_, id, index, value);
    }
    void setKeyedInteger(int32_t id, const QString& key, int32_t value) const;
    const EngineCalls& engine() const { return engine_; }

private:
    const EngineCalls& engine_;
    ZorpH handle_;
};

// Widgets tied to configuration values: load() fills them, store() writes
// them back (on OK).
class ValueBindings {
public:
    explicit ValueBindings(const ConfigurationValues& values) : values_(values) {}

    void flag(QCheckBox* box, int32_t id, uint32_t mask);
    void text(QLineEdit* edit, int32_t id);
    void integer(QSpinBox* box, int32_t id);
    // The items' data are the values.
    void choice(QComboBox* box, int32_t id);
    // A check box for one bit of an integer: checked means the bit is set,
    // or clear when `checkedWhenSet` is false.
    void bit(QCheckBox* box, int32_t id, int32_t bit, bool checkedWhenSet);

    void load() const;
    void store() const;

private:
    const ConfigurationValues& values_;
    std::vector<std::function<void()>> loads_;
    std::vector<std::function<void()>> stores_;
};
