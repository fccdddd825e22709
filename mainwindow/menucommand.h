#pragma once
// A command of one of the window's menus.

#include <QKeySequence>

class QAction;
class QMenu;

// Appends an item with its object name and, unless empty, its key (for the whole window).
QAction* addMenuCommand(QMenu* menu, const char* name, const char* caption, const QKeySequence& key);
