#pragma once
// The configuration editor: the configuration file and version, the settings
// of single message IDs (their type and whether they are reported), and the
// messages turned off by their exact text, which can be reported again.

#include "engine/dialogs/configurationvalues.h"

#include <QDialog>

#include <set>

class QListWidget;
class QTableWidget;

class ConfigurationEditor : public QDialog {
public:
    ConfigurationEditor(const ConfigurationValues& values, QWidget* parent);

    void accept() override;

private:
    void load();
    void addRow(int32_t id, int32_t type, bool reported);
    QWidget* messageIdButtons();
    QWidget* textButtons();

    const ConfigurationValues& values_;
    QTableWidget* table_;
    QListWidget* texts_;
    std::set<int32_t> listed_;       // the ids with settings when the editor opened
    QStringList reportedAgain_;      // texts taken off the list
};
