// File > Save onto a full disk and over files the user may not write: the
// old file stays whole and the box names the cause; a file that is replaced
// keeps its owner, group and mode.
#include "documentcommandsfixture.h"
#include "tests/support/fulldisk.h"

#include "mainwindow/menutree.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <sys/stat.h>

namespace {

class FullDiskWrites : public DocumentCommandsFixture {
protected:
    // File > Save as the menu bar offers it, on the current document.
    void saveByMenu(fileinfoclass* document)
    {
        makeCurrent(document);
        QAction* save = window->menuTree->action("FileSave");
        ASSERT_NE(save, nullptr);
        bool inFileMenu = false;
        for (QAction* top : window->menuBar()->actions())
            if (top->menu() && top->text() == QStringLiteral("&File")) inFileMenu = top->menu()->actions().contains(save);
        ASSERT_TRUE(inFileMenu);
        save->trigger();
    }
    bool modified(const fileinfoclass* document) const { return document->editDocument->isModified(); }
    // The one box shown: the save failed, and why.
    void expectSaveFailedBecause(const std::u16string& cause)
    {
        ASSERT_EQ(boxes.shown.size(), 1u);
        const TaskDialogRequest& box = boxes.last();
        EXPECT_EQ(box.title, u"Zorp: Error");
        EXPECT_EQ(box.instruction, u"Can't save document.");
        EXPECT_NE(box.content.find(cause), std::u16string::npos) << toUtf8(box.content);
    }
    static struct stat statOf(const std::string& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }
};

class UnwritableFiles : public FullDiskWrites {};

} // namespace

// The folder takes no new file, so the document goes into its file in place;
// the disk has no room for the longer text: nothing of the file changes.
TEST_F(FullDiskWrites, ADocumentSavedInPlaceStaysWholeWhenItDoesNotFit)
{
    FullDisk disk;
    folder = disk.file("site");
    std::filesystem::create_directories(folder);
    const std::string old = "<p>old</p>\n";
    fileinfoclass* document = openDocument("page.html", old);
    ::chmod(file("page.html").c_str(), 0666);
    document->editDocument->setText(std::u16string(64 * 1024, u'n'));
    ::chmod(folder.c_str(), 0555);
    disk.fill();
    {
        Unprivileged user;
        saveByMenu(document);
    }
    expectSaveFailedBecause(disk.cause());
    EXPECT_EQ(readBytes(file("page.html")), old);
    EXPECT_TRUE(modified(document));
}

// A file of the superuser's in the user's own folder, which the user may
// read but not write, is read-only: the same box as for a file without write
// bits, and the file is neither written nor replaced.
TEST_F(UnwritableFiles, AFileTheUserMayNotWriteIsReadOnly)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give the user's folder a file of another owner";
    FullDisk place;   // a folder the user can reach
    folder = place.file("mine");
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), Unprivileged::Nobody, Unprivileged::Nobody), 0);
    fileinfoclass* document = openDocument("root.html", "<p>root's</p>");
    ::chmod(file("root.html").c_str(), 0644);
    document->editDocument->setText(u"<p>mine</p>");
    {
        Unprivileged user;
        saveByMenu(document);
    }
    expectSaveFailedBecause(u"Read-only file");
    EXPECT_EQ(readBytes(file("root.html")), "<p>root's</p>");
    EXPECT_EQ(statOf(file("root.html")).st_uid, 0u);
    EXPECT_TRUE(modified(document));
}

TEST_F(UnwritableFiles, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can save over a file of another owner";
    fileinfoclass* document = openDocument("theirs.html", "<p>old</p>");
    ASSERT_EQ(::chown(file("theirs.html").c_str(), Unprivileged::Nobody, Unprivileged::Nobody + 1), 0);
    ::chmod(file("theirs.html").c_str(), 0640);
    document->editDocument->setText(u"<p>new</p>");
    saveByMenu(document);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(readBytes(file("theirs.html")), "<p>new</p>");
    const struct stat info = statOf(file("theirs.html"));
    EXPECT_EQ(info.st_uid, Unprivileged::Nobody);
    EXPECT_EQ(info.st_gid, Unprivileged::Nobody + 1);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_FALSE(modified(document));
}
