/*
 * Catches left clicks and Return or Enter before QMenu handles them. makeClickable marks an item
 * with a property, and triggerClickable acts on marked, enabled items that have a submenu;
 * anything else goes on to QMenu unchanged.
 */
#include "mainwindow/dropdownmenu.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr char ClickableProperty[] = "dropDownClickable";
}

void DropDownMenu::makeClickable(QAction* submenuItem)
{
    if (submenuItem) submenuItem->setProperty(ClickableProperty, true);
}

bool DropDownMenu::triggerClickable(QAction* item)
{
    // The item is null when the click hits none or no item is active.
    if (!item || !item->menu() || !item->isEnabled() || !item->property(ClickableProperty).toBool()) return false;
    // The whole chain of open menus closes first, as after any other item.
    for (QWidget* menu = this; qobject_cast<QMenu*>(menu); menu = menu->parentWidget()) menu->hide();
    // Triggered last, so whatever the action opens doesn't appear under an open menu.
    item->trigger();
    return true;
}

void DropDownMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && triggerClickable(actionAt(event->position().toPoint()))) return;
    QMenu::mouseReleaseEvent(event);
}

void DropDownMenu::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && triggerClickable(activeAction())) return;
    QMenu::keyPressEvent(event);
}
