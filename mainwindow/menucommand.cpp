#include "mainwindow/menucommand.h"

#include <QGuiApplication>
#include <QShortcutEvent>

std::function<Qt::KeyboardModifiers()> keyboardModifiersNow = [] { return QGuiApplication::queryKeyboardModifiers(); };

namespace {

// The key whose command runs now; nested commands (from a dialog's own loop)
// put theirs in front and give the outer one back.
QKeySequence currentKey;

} // namespace

MenuCommand::MenuCommand(const QString& caption, QObject* parent) : QAction(caption, parent) {}

QKeySequence MenuCommand::runningKey()
{
    return currentKey;
}

bool MenuCommand::event(QEvent* event)
{
    if (event->type() != QEvent::Shortcut) return QAction::event(event);
    const QKeySequence outer = currentKey;
    auto* shortcut = static_cast<QShortcutEvent*>(event);
    currentKey = shortcut->key();
    const bool handled = QAction::event(event);
    currentKey = outer;
    return handled;
}

bool shiftHeldBeyondCommandKey()
{
    if (!(keyboardModifiersNow() & Qt::ShiftModifier)) return false;
    const QKeySequence key = MenuCommand::runningKey();
    for (int i = 0; i < key.count(); ++i)
        if (key[i].keyboardModifiers() & Qt::ShiftModifier) return false;
    return true;
}
