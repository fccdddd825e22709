#pragma once
// The HTML Tidy dialog: the profile to pretty print and fix the document with.

#include "engine/dialogs/configurationvalues.h"

#include <QDialog>

class QLabel;
class QListWidget;

class TidyDialog : public QDialog {
public:
    TidyDialog(const ConfigurationValues& values, QWidget* parent);

    // OK makes the profile chosen the current one (7092).
    void accept() override;

private:
    const ConfigurationValues& values_;
    QListWidget* profiles_;
    QLabel* hint_;
};
