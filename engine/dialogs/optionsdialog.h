#pragma once
// The validator engine's options dialog: one page per group of the engine's
// settings, opened on the page the caller names. OK writes every page back.

#include "engine/dialogs/configurationvalues.h"

#include <QDialog>

class DictionaryList;
class QTabWidget;

class OptionsDialog : public QDialog {
public:
    // `page`: 0, 1 or 4 general; 2 proxy; 8 tools; 32 link checking; 64
    // message IDs; 128 path mapping; 256 checks; 512 checks (style sheets);
    // 1024 spelling.
    OptionsDialog(const ConfigurationValues& values, int32_t page, QWidget* parent);

    void accept() override;

private:
    QWidget* generalPage();
    QWidget* proxyPage();
    QWidget* toolsPage();
    QWidget* linkPage();
    QWidget* messageIdPage();
    QWidget* pathMappingPage();
    QWidget* checksPage();
    QWidget* spellingPage();
    void showPage(int32_t page);

    const ConfigurationValues& values_;
    ValueBindings bindings_;
    QTabWidget* tabs_;
    DictionaryList* dictionaries_ = nullptr;
};
