// The Shell 1 and Shell 2 panels: their controls made only when shown, the
// filter boxes, opening from a list, entering a folder, New Folder, the
// dialogs' start folder, the tree heights and the X button.
#include "documentcommandsfixture.h"

#include "mainwindow/menutree.h"
#include "mainwindow/shellpanels.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTest>
#include <QTreeView>

#include <filesystem>

namespace {

// The fixture has the same name as the class it tests, so the program's class has to be written
// ::ShellPanels throughout.
class ShellPanels : public DocumentCommandsFixture {
protected:
    ShellPanels()
    {
        // Four files and the folder sub make five entries, the number the tests wait for when no
        // filter hides any.
        for (const char* name : {"a.html", "b.html", "c.html", "notes.txt"}) writeBytes(file(name), "<p>x</p>");
        std::filesystem::create_directories(file("sub"));
        // Both panels start in the test folder. This is set before a panel is shown, because the
        // controls are made only then.
        settings().selectedFolder = StrStoreW(std::u16string_view(fromUtf8(folder)));
        settings().selectedFolder2 = StrStoreW(std::u16string_view(fromUtf8(folder)));
    }
    ::ShellPanels& shells() { return *window->shellPanels; }
    ::ShellPanels::Panel& panel(int which) { return shells().panel(which); }
    void show(const char* toggle)
    {
        window->menuTree->action(toggle)->trigger();
    }
    // Waits until the list shows its folder's entries.
    void waitForList(::ShellPanels::Panel& p, int rows)
    {
        // QFileSystemModel reads folders in the background, so the rows arrive later; qWaitFor
        // keeps events running until the count fits or ten seconds pass.
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.listModel->rowCount(p.list->rootIndex()) == rows; }, 10000))
            << p.listModel->rowCount(p.list->rootIndex());
    }
    // Replaces the current selection. The rows must already be loaded, so tests call waitForList
    // first.
    void select(::ShellPanels::Panel& p, const QStringList& names)
    {
        p.list->selectionModel()->clear();
        for (const QString& name : names) {
            const QModelIndex row = p.listModel->index(QString::fromStdString(file(name.toStdString())));
            ASSERT_TRUE(row.isValid()) << name.toStdString();
            p.list->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // setFocus takes effect only in the active window, so the window is made active first instead
    // of waiting for the desktop to do it.
    void focus(QWidget* widget)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        widget->setFocus();
    }
};

TEST_F(ShellPanels, FilterTextsGiveTheirMasks)
{
    struct Case {
        const char* text;
        std::optional<QStringList> masks;
    };
    // The masks must stand in parentheses at the end of the text, with only blanks after them.
    // Pieces are trimmed and empty ones dropped, so "*.a;;*.b" gives two masks. "*.*" becomes "*",
    // which also matches names without a dot. Text without a usable list gives nullopt.
    const Case cases[] = {
        {"Text Files (*.txt)", QStringList{"*.txt"}},
        {"Web ( *.css; *.htm )  ", QStringList{"*.css", "*.htm"}},
        {"All Files (*.*)", QStringList{"*"}},
        {"Some (*.htm;*.*)", QStringList{"*.htm", "*"}},
        {"(*.a;;*.b)", QStringList{"*.a", "*.b"}},
        {"No masks", std::nullopt},
        {"Open (*.txt", std::nullopt},
        {"After (*.txt) more", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(::ShellPanels::filterMasks(QString::fromLatin1(c.text)), c.masks) << c.text;
}

TEST_F(ShellPanels, OnlyTheShownPanelGetsItsControls)
{
    EXPECT_EQ(panel(0).tree, nullptr);
    EXPECT_EQ(panel(1).tree, nullptr);
    // Neither panel has controls yet, so refreshing has to cope with null pointers.
    window->menuTree->action("ViewRefreshShellWindows")->trigger();   // nothing to refresh
    show("ViewShell2");
    EXPECT_FALSE(window->Shell2DockablePanelSPX->isHidden());
    EXPECT_TRUE(settings().flags4 & 0x10);
    EXPECT_EQ(panel(0).tree, nullptr);
    ASSERT_NE(panel(1).tree, nullptr);
    EXPECT_EQ(window->getShellTree(0x1), nullptr);
    // Both boxes hold the filters already.
    for (int which : {0, 1}) EXPECT_EQ(panel(which).filterBox->count(), static_cast<int>(settings().fileFilters.getCount()));
    // A panel closed in its own way clears its bit; shown again it keeps its controls.
    QTreeView* tree = panel(1).tree;
    // Closes the dock directly and not through the menu, so the settings bit has to follow the
    // panel itself.
    window->Shell2DockablePanelSPX->close();
    EXPECT_FALSE(settings().flags4 & 0x10);
    show("ViewShell2");
    // The same pointer shows that the tree was kept and not made anew.
    EXPECT_EQ(panel(1).tree, tree);
}

TEST_F(ShellPanels, ATypedFilterAppliesAndStoresMinusOne)
{
    show("ViewShell2");
    ::ShellPanels::Panel& p = panel(1);
    p.filterBox->setCurrentIndex(2);
    EXPECT_EQ(settings().shellListFileFilter2, 2);
    p.filterBox->setEditText(QStringLiteral("Pages (*.html)"));
    // Typed text matches no entry of the box, so there is no index to store.
    EXPECT_EQ(settings().shellListFileFilter2, -1);
    EXPECT_EQ(p.listModel->nameFilters(), QStringList{"*.html"});
    waitForList(p, 4);   // three pages and the folder; notes.txt hidden
    // The closing parenthesis is missing, so the text yields no masks and the last good filter
    // stays in force.
    p.filterBox->setEditText(QStringLiteral("Broken (*.txt"));
    EXPECT_EQ(p.listModel->nameFilters(), QStringList{"*.html"});
}

TEST_F(ShellPanels, ADoubleClickOpensTheSelectedFilesAndEntersAFolder)
{
    show("ViewShell1");
    ::ShellPanels::Panel& p = panel(0);
    p.filterBox->setEditText(QStringLiteral("All (*)"));
    waitForList(p, 5);
    newDocument(u"<p>kept</p>");   // the blank placeholder gives way to it, not to the files
    // Counted after the new document has replaced the placeholder, so the difference is exactly
    // the number of files opened.
    const unsigned before = state().documents->getCount();
    select(p, {"c.html", "a.html", "b.html"});
    shells().ShellListDblClickOpen(p);
    // One double click opens all three selected files, not just one of them.
    EXPECT_EQ(state().documents->getCount(), before + 3);
    EXPECT_NE(window->FindOpenDocument(file16("b.html").c_str()), nullptr);
    // A folder is entered, not opened.
    select(p, {"sub"});
    shells().ShellListDblClickOpen(p);
    EXPECT_EQ(state().documents->getCount(), before + 3);
    EXPECT_EQ(::ShellPanels::selectedFolder(p.tree), QString::fromStdString(file("sub")));
    // The first X button goes back up.
    focus(p.tree);
    EXPECT_TRUE(window->routeMouseButton(Qt::BackButton, false));
    EXPECT_EQ(::ShellPanels::selectedFolder(p.tree), QString::fromStdString(folder));
}

TEST_F(ShellPanels, NewFolderNeedsTheFocusInAList)
{
    show("ViewShell1");
    ::ShellPanels::Panel& p = panel(0);
    focus(p.tree);
    // Without this check, a focus that never arrived would let the next expectation pass for the
    // wrong reason.
    ASSERT_EQ(QApplication::focusWidget(), p.tree);
    window->menuTree->action("ShellListNewFolder")->trigger();
    EXPECT_FALSE(std::filesystem::exists(file("New Folder")));
    focus(p.list);
    ASSERT_TRUE(window->menuTree->action("ShellListNewFolder")->isEnabled());
    ASSERT_EQ(QApplication::focusWidget(), p.list);
    window->menuTree->action("ShellListNewFolder")->trigger();
    EXPECT_TRUE(std::filesystem::is_directory(file("New Folder")));
    // The name is taken now, so the second folder gets a number.
    window->menuTree->action("ShellListNewFolder")->trigger();
    EXPECT_TRUE(std::filesystem::is_directory(file("New Folder (2)")));
}

TEST_F(ShellPanels, OpenStartsInShellOnesFolder)
{
    // Emptied so that no remembered folder can supply the dialog's start folder.
    settings().lastOpenFileFolder.clear();
    show("ViewShell1");
    window->menuTree->action("FileOpen")->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].folder, fromUtf8(folder));
}

TEST_F(ShellPanels, TreeHeightsAndFoldersAreKept)
{
    show("ViewShell1");
    ::ShellPanels::Panel& p = panel(0);
    const int total = p.splitter->sizes().value(0) + p.splitter->sizes().value(1);
    // Leaves enough room for both heights set below, 9 and 40, with space to spare for the list.
    ASSERT_GT(total, 60);
    p.splitter->setSizes({9, total - 9});
    ASSERT_EQ(p.splitter->sizes().value(0), 9);
    // setSizes does not emit splitterMoved; only a drag does. The signal is therefore sent by
    // hand.
    emit p.splitter->splitterMoved(9, 1);
    // A height of 9 is stored as 10, the lower limit, while 40 below is stored unchanged.
    EXPECT_EQ(settings().horzSplit2Position, 10);
    p.splitter->setSizes({40, total - 40});
    emit p.splitter->splitterMoved(40, 1);
    EXPECT_EQ(settings().horzSplit2Position, 40);
    // A saved folder that is gone: the home folder shows.
    settings().selectedFolder2 = StrStoreW(u"/no/such/folder");
    show("ViewShell2");
    EXPECT_EQ(::ShellPanels::selectedFolder(panel(1).tree), QDir::homePath());
    // Stores the folders the panels show now, so the missing folder is replaced by the home folder
    // and Shell 1 keeps its own.
    shells().storeSettings();
    EXPECT_EQ(settings().selectedFolder2.view(), fromUtf8(QDir::homePath().toStdString()));
    EXPECT_EQ(settings().selectedFolder.view(), fromUtf8(folder));
}

TEST_F(ShellPanels, AllFilesListsFilesWithoutADotToo)
{
    // Written before the panel is shown. A literal "*.*" mask would hide this name because it has
    // no dot.
    writeBytes(file("Makefile"), "all:\n");
    show("ViewShell1");
    ::ShellPanels::Panel& p = panel(0);
    const int all = p.filterBox->findText(QStringLiteral("All Files (*.*)"));
    // findText returns -1 when the entry is missing, and selecting -1 would leave the box with no
    // filter chosen.
    ASSERT_GE(all, 0);
    p.filterBox->setCurrentIndex(all);
    waitForList(p, 6);   // four files, the Makefile and the folder
    EXPECT_TRUE(p.listModel->index(QString::fromStdString(file("Makefile"))).isValid());
}

} // namespace
