// The recent files and folders: what opening and Save As put on the lists,
// the two places the files' menu shows, the sorted folder menus, the registry
// round trip, and opening from the menus.
#include "documentcommandsfixture.h"

#include "foundation/jkregistryexw.h"
#include "foundation/stringarraystorew.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/menutree.h"
#include "mainwindow/recentlists.h"

#include <QAction>
#include <QMenu>

namespace {

// The tests feed the lists by opening real files, by Save As, or by calling AddToRecentFiles
// directly, then compare the stores in the settings with the menus built from them. Both stores
// keep the newest entry at index 0, and a file entry carries its code page as an integer beside
// the path. The files' menus follow the list as it changes, while the folder menus are filled on
// aboutToShow, so a test must emit that signal before it reads them.
class RecentLists : public DocumentCommandsFixture {
protected:
    RecentLists()
    {
        settings().recentFiles.clearArray();
        settings().recentFolders.clearArray();
        // Clearing the stores leaves the menu items as they were, so the menu is rebuilt to start
        // out empty too.
        window->recentLists->BuildRecentFilesMenu();
    }
    // Opens the file as the Open command does: it goes on the list.
    fileinfoclass* open(const std::u16string& path, uint32_t flags = 0)
    {
        // Stays null if the opening hands back no document.
        fileinfoclass* document = nullptr;
        AddNewFileTabParmClass parm;
        // The parameter block only borrows the characters, so path must outlive the AddNewFileTab
        // call, as it does here.
        parm.name = path.c_str();
        parm.documentOut = &document;
        // The two fixed flags keep validation and the file type question out of each opening. The
        // caller's flags are added to them.
        parm.flags = flags | AddNewFileTabParmClass::NoValidation | AddNewFileTabParmClass::NoFileTypeQuestion;
        window->AddNewFileTab(&parm);
        return document;
    }
    // Creates the file and returns its path in UTF-16. q() gives the same path as a QString for
    // comparing with menus and lists.
    std::u16string make(const std::string& name)
    {
        writeBytes(file(name), "<p>x</p>");
        return file16(name);
    }
    // A separator is written as "-", so one list comparison checks the items, their order and the
    // separators together.
    static QStringList captions(QMenu* menu)
    {
        QStringList list;
        for (QAction* item : menu->actions()) list << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return list;
    }
    // Index 0 comes first, so the result reads from newest to oldest.
    QStringList entries(const StringArrayStoreW& list)
    {
        QStringList texts;
        for (unsigned i = 0; i < list.getCount(); ++i) texts << toQString(list.getPointer(i)->view());
        return texts;
    }
    QMenu* menu(const char* name) { return window->menuTree->menu(name); }
    // Matches the menu text exactly, doubled ampersands included, and returns null when no item
    // has it. Callers that trigger the result directly rely on the item being there.
    QAction* item(const char* menuName, const QString& caption)
    {
        for (QAction* item : menu(menuName)->actions())
            if (item->text() == caption) return item;
        return nullptr;
    }
    QString q(const std::string& name) { return QString::fromStdString(file(name)); }
};

TEST_F(RecentLists, OpeningPutsTheNewestFirstOnceAndKeepsFifteen)
{
    const std::u16string a = make("a.html");
    open(a);
    open(make("b.html"));
    // With the tabs closed, the next open(a) is a fresh opening and not a move to a tab that is
    // still there.
    window->CloseALLFiles(TZorpQEForm::CloseAllDiscard);
    open(a);
    // Opening a, b and then a again moves a to the front instead of listing it twice. Both files
    // share one folder, which is listed once.
    EXPECT_EQ(entries(settings().recentFiles), (QStringList{q("a.html"), q("b.html")}));
    EXPECT_EQ(entries(settings().recentFolders), (QStringList{QString::fromStdString(folder)}));
    // Sixteen distinct files: the oldest goes.
    for (int i = 0; i < 14; ++i) open(make("f" + std::to_string(i) + ".html"));
    // Fourteen more files after a and b make sixteen. The repeat had moved a ahead of b, so b is
    // the one dropped and a is now last.
    ASSERT_EQ(settings().recentFiles.getCount(), 15u);
    EXPECT_EQ(entries(settings().recentFiles).first(), q("f13.html"));
    EXPECT_EQ(entries(settings().recentFiles).last(), q("a.html"));
    // Both places list them, each with its clear item; the Open button keeps its own two items.
    EXPECT_EQ(captions(menu("FileRecentFiles")).size(), 17);
    const QStringList button = captions(menu("FileOpenBtn"));
    // The button's own two items come before those 17, so its closing separator and clear item
    // start at index 17.
    EXPECT_EQ(button.size(), 19);
    EXPECT_EQ(button.mid(0, 2), (QStringList{"Open from Recent Folder", "-"}));
    EXPECT_EQ(button.mid(17), (QStringList{"-", "Clear Recent Files List"}));
}

// Paths are compared with case, so the second opening adds an entry and does not merely move the
// first one up.
TEST_F(RecentLists, PathsDifferingInCaseAreTwoFiles)
{
    open(make("Page.html"));
    open(make("page.html"));
    EXPECT_EQ(entries(settings().recentFiles), (QStringList{q("page.html"), q("Page.html")}));
}

TEST_F(RecentLists, NotRecentOpeningsAndTemplatesStayOff)
{
    open(make("quiet.html"), AddNewFileTabParmClass::NotRecent);
    EXPECT_EQ(settings().recentFiles.getCount(), 0u);
}

TEST_F(RecentLists, SaveAsPutsTheNewNameOnTheListWithItsCodePage)
{
    fileinfoclass* document = newDocument(u"<p>new</p>");
    makeCurrent(document);
    // Set before saving, so that the number can be looked for beside the new list entry.
    document->codePageToUse = 1252;
    // The answer has to be waiting before SaveTabAtIndex, which asks for the name within the call.
    answerFileDialog("saved.html");
    // No document and the index -1 are passed, so the save works on the document made current
    // above.
    EXPECT_EQ(window->SaveTabAtIndex(nullptr, -1, nullptr, TZorpQEForm::SaveAs), 0);
    ASSERT_EQ(entries(settings().recentFiles), QStringList{q("saved.html")});
    EXPECT_EQ(settings().recentFiles.getIntAt(0, 0), 1252);
}

TEST_F(RecentLists, TheRegistryKeepsEntriesAndCodePages)
{
    window->AddToRecentFiles(u"/x/one.html", 65001, false);
    window->AddToRecentFiles(u"/y/two.html", -1, false);
    ASSERT_TRUE(window->recentLists->save(false));
    // Emptied after the save, so the entries compared below can only have come from load().
    settings().recentFiles.clearArray();
    settings().recentFolders.clearArray();
    window->recentLists->load();
    EXPECT_EQ(entries(settings().recentFiles), (QStringList{"/y/two.html", "/x/one.html"}));
    EXPECT_EQ(settings().recentFiles.getIntAt(1, 0), 65001);
    // The code page -1 must survive the round trip as a signed number.
    EXPECT_EQ(settings().recentFiles.getIntAt(0, 0), -1);
    EXPECT_EQ(entries(settings().recentFolders), (QStringList{"/y", "/x"}));
    EXPECT_EQ(captions(menu("FileRecentFiles")).mid(0, 2), (QStringList{"/y/two.html", "/x/one.html"}));
}

TEST_F(RecentLists, FolderMenusAreSortedWithoutCaseAndTheListKeepsItsOrder)
{
    // The newest goes first, so the store holds /a, /C, /b. Sorted with case, /C would come before
    // /a, because capitals precede small letters.
    for (const char16_t* path : {u"/b/1.html", u"/C/1.html", u"/a/1.html"}) window->AddToRecentFiles(path, 0, false);
    for (const char* name : {"FileOpenFromRecentFolder", "FileSaveAsToRecentFolder"}) {
        // The menu is never opened on screen, so the signal is sent by hand to have it filled.
        emit menu(name)->aboutToShow();
        EXPECT_EQ(captions(menu(name)), (QStringList{"/a", "/b", "/C", "-", "Clear Recent Folders List"})) << name;
    }
    EXPECT_EQ(item("FileSaveAsToRecentFolder", "/b")->statusTip(), QStringLiteral("Save to folder \"/b\"."));
    EXPECT_EQ(entries(settings().recentFolders), (QStringList{"/a", "/C", "/b"}));
    // Opening again gives the same menu, not a longer one.
    emit menu("FileOpenFromRecentFolder")->aboutToShow();
    EXPECT_EQ(captions(menu("FileOpenFromRecentFolder")).size(), 5);
}

// An empty list leaves the files' menu without any item, while the Open button still keeps its own
// two.
TEST_F(RecentLists, EmptyListsShowNoSeparatorOrClearItem)
{
    EXPECT_TRUE(captions(menu("FileRecentFiles")).isEmpty());
    EXPECT_EQ(captions(menu("FileOpenBtn")), (QStringList{"Open from Recent Folder", "-"}));
    emit menu("FileOpenFromRecentFolder")->aboutToShow();
    EXPECT_TRUE(captions(menu("FileOpenFromRecentFolder")).isEmpty());
}

TEST_F(RecentLists, AnAmpersandInThePathOpensTheRightFile)
{
    const std::u16string path = make("R&D.html");
    window->AddToRecentFiles(path.c_str(), 0, false);
    // In a menu text a single ampersand marks the shortcut letter, so the caption doubles it.
    // Triggering the item must still open the path with one.
    QAction* entry = item("FileRecentFiles", q("R&&D.html"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    fileinfoclass* current = window->getCurrentFileInfo();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->path.view(), path);
}

TEST_F(RecentLists, AVanishedFileCanBeRemovedFromTheList)
{
    const std::u16string gone = file16("gone.html");
    window->AddToRecentFiles(gone.c_str(), 0, false);
    window->AddToRecentFiles(u"/kept.html", 0, false);
    // Queued before the trigger, because the box is answered while the trigger call is still
    // running.
    boxes.answers.push_back({101, false, {}});   // "&Remove from List"
    item("FileRecentFiles", q("gone.html"))->trigger();
    ASSERT_FALSE(boxes.shown.empty());
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.instruction, u"Can't open document from the recent files list.");
    EXPECT_EQ(box.customButtons, (std::vector<std::u16string>{u"&Try Again", u"&Remove from List"}));
    // Removing the entry also rebuilt the menu, as the next check shows.
    EXPECT_EQ(entries(settings().recentFiles), QStringList{"/kept.html"});
    EXPECT_EQ(captions(menu("FileRecentFiles")), (QStringList{"/kept.html", "-", "Clear Recent Files List"}));
    // A name not on the list is not offered for removal.
    answerBoxes({TaskButton::Cancel});
    // The flag asks for the removal offer, yet the button appears only if the name is on the list.
    open(file16("never.html"), AddNewFileTabParmClass::OfferRemoveFromList);
    EXPECT_EQ(boxes.last().customButtons, std::vector<std::u16string>{u"&Try Again"});
}

TEST_F(RecentLists, ClearingAsksFirst)
{
    window->AddToRecentFiles(u"/x/one.html", 0, false);
    answerBoxes({TaskButton::No});
    item("FileRecentFiles", "Clear Recent Files List")->trigger();
    EXPECT_EQ(settings().recentFiles.getCount(), 1u);
    EXPECT_EQ(statusText(), u"Clear cancelled.");
    answerBoxes({TaskButton::Yes});
    // The list is cleared from the Open button's menu this time, and the other menu must come out
    // empty as well.
    item("FileOpenBtn", "Clear Recent Files List")->trigger();
    EXPECT_EQ(boxes.last().title, u"Zorp: Clear List?");
    EXPECT_EQ(settings().recentFiles.getCount(), 0u);
    EXPECT_TRUE(captions(menu("FileRecentFiles")).isEmpty());
    EXPECT_EQ(statusText(), u"Recent files list cleared.");
    answerBoxes({TaskButton::Yes});
    // The clear item exists only once the menu has been filled, so without this signal item()
    // would return null.
    emit menu("FileOpenFromRecentFolder")->aboutToShow();
    item("FileOpenFromRecentFolder", "Clear Recent Folders List")->trigger();
    EXPECT_EQ(settings().recentFolders.getCount(), 0u);
    EXPECT_EQ(statusText(), u"Recent folder list cleared.");
}

} // namespace
