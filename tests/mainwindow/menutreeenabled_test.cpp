// Every submenu a user can open stands enabled: the menu bar, the toolbar
// buttons' drop-downs and the popups, opened in the started window with a
// document and a selection, as a user has them.
#include "mainwindowfixture.h"

#include "mainwindow/menutable.h"
#include "mainwindow/menutree.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <set>

namespace {

class MenuTreeEnabled : public MainWindowFixture {
protected:
    MenuTreeEnabled()
    {
        makeWindowWithBlankDocument();
        window->LMDEdit1->setText(QStringLiteral("<p>Some text</p>\n"));
        window->LMDEdit1->setSelection(0, 0, 0, 3);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->LMDEdit1->setFocus();
    }
    MenuTree& tree() { return *window->menuTree; }

    // Opens the menu as a click opens it, checks every submenu item it shows
    // and walks on into each submenu once.
    void walk(QMenu* menu, const QString& path)
    {
        // An empty menu (a recent list with no entries) opens nothing.
        if (!menu || menu->actions().isEmpty() || !opened.insert(menu).second) return;
        menu->popup(window->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << path.toStdString();
        QList<std::pair<QMenu*, QString>> inner;
        for (QAction* item : menu->actions()) {
            if (!item->menu() || !item->isVisible()) continue;
            const QString where = path + QStringLiteral(" > ") + item->text();
            const MenuRow* row = tree().row(item->objectName().toLatin1().constData());
            const bool disabledForGood = row && (row->flags & MenuFlag::Disabled);
            ++checked;
            if (!conditional.contains(item->objectName()))
                EXPECT_EQ(item->isEnabled(), !disabledForGood) << where.toStdString();
            inner.append({item->menu(), where});
        }
        menu->hide();
        for (const auto& [submenu, where] : inner) walk(submenu, where);
    }

    // Submenus that stand enabled only for a chosen message, or a selection
    // in the view the popup belongs to.
    const QStringList conditional{"ResultsPopupMessageOptions", "ResultsPopupCopyToClipboard", "EditorPopupSelection"};
    std::set<QMenu*> opened;
    int checked = 0;
};

TEST_F(MenuTreeEnabled, EverySubmenuOfTheMenusButtonsAndPopupsOpens)
{
    for (QAction* top : window->menuBar()->actions())
        if (top->menu() && top->isVisible()) walk(top->menu(), top->text());
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->menu() && button->isVisible()) walk(button->menu(), button->objectName());
    for (std::span<const MenuRow> part : mainMenuTable())
        for (const MenuRow& row : part)
            if (row.kind == MenuRowKind::Popup) walk(tree().menu(row.name), QString::fromLatin1(row.name));
    // The walk met the submenus the user reported greyed.
    EXPECT_GT(checked, 60);
    for (const char* name : {"FileRecentFiles", "FileOpenFromRecentFolder", "FilePrintOptionsSubmenu",
                             "DockPopupEditor", "Menus", "DockPopupWindows", "DockPopupToolbars",
                             "TBXSubmenuItem2", "TBXSubmenuItem6", "ViewResultsPagesLinksColumns",
                             "SpTBXSubmenuItem3", "ResultsPopupTabs"})
        EXPECT_TRUE(tree().action(name)->isEnabled()) << name;
}

TEST_F(MenuTreeEnabled, TheDockPopupOpensFromItsDockWithItsMenus)
{
    // A right click on the dock area opens the dock popup.
    QWidget* dock = window->EditorDockHost;
    ASSERT_NE(dock, nullptr);
    QMenu* popup = tree().menu("DockPopup");
    emit dock->customContextMenuRequested(QPoint(2, 2));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QStringList enabled;
    for (QAction* item : popup->actions())
        if (item->isEnabled() && item->menu() && !item->menu()->actions().isEmpty()) enabled << item->objectName();
    popup->hide();
    EXPECT_EQ(enabled, (QStringList{"DockPopupEditor", "Menus", "DockPopupWindows", "DockPopupToolbars"}));
}

} // namespace
