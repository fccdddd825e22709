#pragma once
// The validator engine's options dialog: one page per group of the engine's
// settings, opened on the page the caller names. OK writes every page back.
// It opens wide enough to show every page's tab, or at the size the user
// last gave it.

#include "engine/dialogs/configurationvalues.h"

#include <QDialog>

class DictionaryList;
class QTabWidget;

class OptionsDialog : public QDialog {
public:
    // `page`: 0, 1 or 4 general; 2 proxy; 8 tools; 32 link checking; 64
    // message IDs; 128 path mapping; 256 flags; 512 flags (style sheets);
    // 1024 spelling.
    OptionsDialog(const ConfigurationValues& values, int32_t page, QWidget* parent);

    void accept() override;
    // Keeps the size for the next opening.
    void done(int result) override;

private:
    QWidget* generalPage();
    QWidget* proxyPage();
    QWidget* toolsPage();
    QWidget* linkPage();
    QWidget* messageIdPage();
    QWidget* pathMappingPage();
    QWidget* flagsPage();
    QWidget* spellingPage();
    void showPage(int32_t page);
    void openAtKeptSize();

    const ConfigurationValues& values_;
    ValueBindings bindings_;
    QTabWidget* tabs_;
    DictionaryList* dictionaries_ = nullptr;
};
