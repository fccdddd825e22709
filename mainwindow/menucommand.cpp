#include "mainwindow/menucommand.h"

#include <QAction>
#include <QMenu>

QAction* addMenuCommand(QMenu* menu, const char* name, const char* caption, const QKeySequence& key)
{
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    return action;
}
