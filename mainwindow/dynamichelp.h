#pragma once
// Dynamic help: an item on the menu bar whose caption follows the tag name or
// CSS property near the caret of the current edit view, looked up once a
// second while the caret moves, and opened in the online help with F1. Owned
// by the window.

#include "foundation/strstorew.h"
#include "mainwindow/helpwordsearch.h"

#include <QPointer>

#include <cstdint>

class QAction;
class QTimer;
class TZorpQEForm;

class DynamicHelp {
public:
    explicit DynamicHelp(TZorpQEForm& window) : w(window) {}

    // The item, appended once to the menu bar after a separator.
    void createItem();
    // Visible exactly while the option is on.
    void UpdateDynamicHelpItem();
    // The word with " (F1)", or "Dynamic Help" while there is none.
    void SetDynamicHelpCaption();
    // The timer runs while the option is on; turning it off forgets the word.
    void UpdateDynamicHelpTimer();
    void DynamicHelpTimer();
    void DynamicHelpItemClick();
    // A document was attached to a view: the next tick looks again.
    void forgetCaret();
    // At exit: the timer stops and goes.
    void deleteTimer();

    QAction* item = nullptr;
    QTimer* timer = nullptr;
    StrStoreW helpWord;
    int32_t helpWordKind = HelpWordKind::None;
    StrStoreW helpLineText;
    int32_t helpCaretColumn = -1;
    int32_t helpCaretLine = -1;

private:
    TZorpQEForm& w;
};

// The dynamic-help timer stops while the exit query or the closing of every
// document runs, and runs again afterwards when it ran before.
class DynamicHelpPause {
public:
    explicit DynamicHelpPause(const DynamicHelp* help);
    ~DynamicHelpPause();
    DynamicHelpPause(const DynamicHelpPause&) = delete;
    DynamicHelpPause& operator=(const DynamicHelpPause&) = delete;
    // The program closes: the timer stays stopped.
    void keepStopped() { wasRunning = false; }

private:
    QPointer<QTimer> timer;
    bool wasRunning = false;
};
