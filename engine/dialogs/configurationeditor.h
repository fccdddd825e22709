#pragma once
// The configuration editor: the configuration file and version, and the
// settings of single message IDs (their type and whether they are reported).

#include "engine/dialogs/configurationvalues.h"

#include <QDialog>

#include <set>

class QTableWidget;

class ConfigurationEditor : public QDialog {
public:
    ConfigurationEditor(const ConfigurationValues& values, QWidget* parent);

    void accept() override;

private:
    void load();
    void addRow(int32_t id, int32_t type, bool reported);

    const ConfigurationValues& values_;
    QTableWidget* table_;
    std::set<int32_t> listed_;   // the ids with settings when the editor opened
};
