// The New from Template submenu: the user's templates, then the program's,
// each file a document kind and a name ending in "-" a separator, built once
// until Refresh.
#include "mainwindowfixture.h"

#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "platform/editdoc/editdocument.h"
#include "mainwindow/menutree.h"
#include "mainwindow/templatesmenu.h"
#include "mainwindow/viewstate.h"

#include <QAction>
#include <QMenu>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

class TemplatesMenu : public MainWindowFixture {
protected:
    TemplatesMenu()
    {
        userFolder = configHome.folder() + "/user";
        programFolder = configHome.folder() + "/program";
        std::filesystem::create_directories(userFolder);
        std::filesystem::create_directories(programFolder);
        state().userTemplatesFolder = fromUtf8(userFolder).c_str();
        state().programTemplatesFolder = fromUtf8(programFolder).c_str();
        makeWindow();
        idle(4);   // start-up finished
    }
    static void add(const std::string& path) { std::ofstream(path) << "<p>template</p>\n"; }
    // The captions of the submenu as it opens, "-" for a separator.
    QStringList captions()
    {
        QMenu* menu = window->menuTree->menu("FileNewFromTemplate");
        emit menu->aboutToShow();
        QStringList list;
        for (QAction* item : menu->actions()) list << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return list;
    }
    QAction* item(const QString& caption)
    {
        for (QAction* item : window->menuTree->menu("FileNewFromTemplate")->actions())
            if (item->text() == caption) return item;
        return nullptr;
    }
    std::string userFolder, programFolder;
};

TEST_F(TemplatesMenu, EmptyFoldersGiveBlankDocumentAndTheCommands)
{
    EXPECT_EQ(captions(), (QStringList{"Blank Document", "-", "Refresh", "Quick Help"}));
}

TEST_F(TemplatesMenu, TheUsersTemplatesComeFirstInTheirOrder)
{
    add(userFolder + "/b page.txt");
    add(userFolder + "/A&B.txt");
    add(userFolder + "/Readme.TXT");
    add(userFolder + "/-.txt");
    add(userFolder + "/.txt");   // no name: no item
    add(userFolder + "/notes.html");
    std::filesystem::create_directories(userFolder + "/x.txt");
    add(programFolder + "/Strict.txt");
    EXPECT_EQ(captions(), (QStringList{"Blank Document", "-", "-", "A&&B", "b page", "Readme", "-", "Strict", "-",
                                       "Refresh", "Quick Help"}));
    // The folder and file name ride in the item, never in its caption.
    QAction* ab = item(QStringLiteral("A&&B"));
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(::TemplatesMenu::folderOf(ab), QString::fromStdString(userFolder));
    EXPECT_EQ(::TemplatesMenu::fileNameOf(ab), QStringLiteral("A&B.txt"));
    EXPECT_EQ(ab->property(::TemplatesMenu::TagProperty).toInt(), 1);
    EXPECT_EQ(ab->statusTip(), QStringLiteral("New document using \"A&B.txt\" as a template."));
    EXPECT_EQ(item(QStringLiteral("Strict"))->property(::TemplatesMenu::TagProperty).toInt(), 0);
    EXPECT_EQ(::TemplatesMenu::fileNameOf(item(QStringLiteral("Readme"))), QStringLiteral("Readme.txt"));
}

TEST_F(TemplatesMenu, BuiltOnceUntilRefresh)
{
    add(userFolder + "/One.txt");
    const QStringList first = captions();
    add(userFolder + "/Two.txt");
    EXPECT_EQ(captions(), first);
    window->RebuildMenus(Rebuild::Templates);
    EXPECT_EQ(captions(), first);
    item(QStringLiteral("Refresh"))->trigger();
    EXPECT_TRUE(captions().contains(QStringLiteral("Two")));
    // "Blank Document" makes a new document (beside one in use).
    window->getCurrentFileInfo()->editDocument->insertText(0, u"x");
    const unsigned before = state().documents->getCount();
    item(QStringLiteral("Blank Document"))->trigger();
    EXPECT_EQ(state().documents->getCount(), before + 1);
}

// The user's folder, named by the help, is made for the user alone when the
// submenu first opens, and again by Refresh when it went away.
TEST_F(TemplatesMenu, TheUsersFolderIsMadeAtFirstUse)
{
    const std::string missing = configHome.folder() + "/data/New/NewTemplates";
    state().userTemplatesFolder = fromUtf8(missing).c_str();
    auto mode = [&] {
        struct stat info {};
        return stat(missing.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? int(info.st_mode & 07777) : -1;
    };
    EXPECT_EQ(mode(), -1);
    captions();
    EXPECT_EQ(mode(), 0700);
    std::filesystem::remove(missing);
    item(QStringLiteral("Refresh"))->trigger();
    EXPECT_EQ(mode(), 0700);
    add(missing + "/Mine.txt");
    item(QStringLiteral("Refresh"))->trigger();
    EXPECT_TRUE(captions().contains(QStringLiteral("Mine")));
}

} // namespace
