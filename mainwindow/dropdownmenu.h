#pragma once
// A menu whose submenu items can be clicked themselves: a click (or Enter) on
// such an item triggers the item's own action and closes the menus, while
// resting on it opens its submenu as usual.

#include <QMenu>

class DropDownMenu : public QMenu {
public:
    using QMenu::QMenu;
    // The submenu's item triggers on a click.
    static void makeClickable(QAction* submenuItem);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True when the item was a clickable submenu item and was triggered.
    bool triggerClickable(QAction* item);
};
