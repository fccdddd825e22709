#pragma once
// MenuTree: the main window's menus, toolbars, popup menus and key-only
// commands, built from the menu table (menutable.h) and owned by the window.
// It answers an item, menu or toolbar by its component name, knows which
// commands are connected (a row without a command stays disabled whatever
// else enables it), and which keys are the window's.

#include <QKeySequence>
#include <QList>
#include <QString>

#include <map>
#include <set>

class QAction;
class QMenu;
class QObject;
class QsciScintilla;
class QToolBar;
class QToolButton;
class TZorpQEForm;
struct MenuRow;

class MenuTree {
public:
    // Builds the whole table into the window: the menu bar, the toolbars (not
    // yet placed), the popups and the window's own commands, and sets the
    // window's fields that the table names.
    explicit MenuTree(TZorpQEForm& window);
    ~MenuTree();
    MenuTree(const MenuTree&) = delete;
    MenuTree& operator=(const MenuTree&) = delete;

    // The action a row shows (a twin's: the shared one; a menu's: the item
    // that opens it where the table places it), or null.
    QAction* action(const char* name) const;
    QMenu* menu(const char* name) const;
    QToolBar* toolBar(const char* name) const;
    // A drop-down button of a toolbar.
    QToolButton* toolButton(const char* name) const;
    // The row of that name, or null.
    const MenuRow* row(const char* name) const;

    // Enables or disables an item; an item whose command has not come yet,
    // or one disabled for good, stays disabled.
    void setEnabled(QAction* item, bool enabled) const;
    void setEnabled(const char* name, bool enabled) const;
    // Gives the item a key (none: empty); the window carries it.
    void setKey(QAction* item, const QKeySequence& key) const;
    // Whether the action runs a command (a table row's or a run-time item's).
    bool isConnected(const QAction* item) const;
    // A run-time item that runs a command (the Validate drop-down's, the templates').
    void markConnected(QAction* item);
    void forget(QAction* item);

    // The keys that the window's commands own now. The editor views give
    // these up; until its command is connected, a key whose editor binding
    // does the same job (undo, the clipboard, select all) stays the editor's.
    QList<QKeySequence> windowKeys() const;
    // Unbinds the window's keys from the view's own key bindings.
    void releaseWindowKeys(QsciScintilla* view) const;

private:
    void createRow(const MenuRow& row);
    void placeRow(const MenuRow& row);
    QMenu* containerMenu(const char* name);
    void bindFields();

    TZorpQEForm& window;
    std::map<QString, const MenuRow*> rows;
    std::map<QString, QAction*> actions;
    std::map<QString, QMenu*> menus;
    std::map<QString, QToolBar*> toolBars;
    std::map<QString, QToolButton*> buttons;
    std::set<const QAction*> connected;
    std::set<const QAction*> disabledForGood;
};
