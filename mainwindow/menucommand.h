#pragma once
// A command of one of the window's menus, and what its handler may ask about
// the way it was run.

#include <QAction>
#include <QKeySequence>

#include <functional>

// A window command. While its own key runs it, that key is known to the
// handler (MenuCommand::runningKey), so a modifier that belongs to the key is
// not taken for one held on top of it. No two window commands share a key,
// and none takes a letter of the menu bar (Alt and the letter open its menu).
class MenuCommand : public QAction {
public:
    MenuCommand(const QString& caption, QObject* parent);

    // The key of the command its key is running now; empty when the command
    // running came from a click (or nothing runs).
    static QKeySequence runningKey();

protected:
    bool event(QEvent* event) override;
};

// The keyboard modifiers held now. Tests set a source of their own.
extern std::function<Qt::KeyboardModifiers()> keyboardModifiersNow;

// Shift is held for the command running now, beyond its own key: a Shift that
// is part of the key that ran it does not count.
bool shiftHeldBeyondCommandKey();
