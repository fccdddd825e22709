// The main road as a new user meets it: a quit request loses no change
// unasked, and a save through a symbolic link keeps the link.
#include "mainwindowfixture.h"
#include "statusclock.h"
#include "tests/support/filebytes.h"

#include "documents/fileinfoclass.h"
#include "foundation/char16.h"
#include "foundation/jkregistryexw.h"
#include "foundation/stringarraystorew.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "platform/editdoc/editdocument.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QLabel>

#include <filesystem>

namespace {

// The second test writes an older list under this key and reads the key again after the quit, so
// both have to name the same place.
constexpr const char16_t* LastOpenFilesKey = u"Software\\Morvane\\Zorp v4\\Editor\\LastOpenFiles";

// A test puts its answers in boxes.answers before it acts, then reads boxes.shown, which grows
// through the whole test, and state().closing to see how the request ended.
class NewUserRoadQuitAndSave : public MainWindowFixture {
protected:
    NewUserRoadQuitAndSave()
    {
        folder = configHome.folder() + "/docs";
        std::filesystem::create_directories(folder);
        makeWindow();
        idle(3);
    }
    // The window goes here, in the body, because the clock and the folder are destroyed right
    // after it and the window must not outlive them.
    ~NewUserRoadQuitAndSave() override { window.reset(); }

    // A "-Quit" as another start or the command line hands it over, up to the close it asks for.
    void quitRequest()
    {
        // Posting only queues the command; the idle passes after it run it, so a test can check
        // the outcome as soon as this returns.
        state().postCommand(u"-Quit", 0);
        idle(2);
    }
    QString status() { return window->StatusTextStatusBarLabel->text(); }

    std::string folder;
    // Members are built before the constructor's body runs, so the clock is in place when
    // makeWindow() creates the window.
    StatusClock clock{10'000};
};

} // namespace

TEST_F(NewUserRoadQuitAndSave, AQuitRequestAsksAboutAModifiedDocumentAndCancelKeepsIt)
{
    writeBytes(folder + "/page.html", "old");
    fileinfoclass* document = openFromFile(folder + "/page.html");
    ASSERT_NE(document, nullptr);
    document->editDocument->setText(u"changed");

    // The answer has to wait here first, since the box is shown and answered inside quitRequest().
    boxes.answers.push_back({TaskButton::Cancel, false, {}});
    quitRequest();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Save Changes?");
    EXPECT_EQ(state().closing, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->FindOpenDocument(fromUtf8(folder + "/page.html").c_str()), document);
    EXPECT_TRUE(document->editDocument->isModified());
    EXPECT_EQ(status(), QStringLiteral("Quit signal cancelled--Zorp keeps running."));
    // The request is over: later passes neither ask again nor close.
    idle(3);
    // Called directly, so a close left pending for the timer would show now.
    window->Timer1Timer();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(window->isVisible());

    // Asked again, "&Save" saves and the program closes.
    boxes.answers.push_back({TaskButton::FirstCustom, false, {}});
    quitRequest();
    // The count includes the cancelled box, so 2 means the second request asked exactly once.
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(readBytes(folder + "/page.html"), "changed");
    EXPECT_EQ(state().closing, 1);
}

TEST_F(NewUserRoadQuitAndSave, AQuitRequestWithoutChangesClosesUnaskedAndKeepsTheOpenDocuments)
{
    // An earlier run's list is replaced by the documents open now.
    StringArrayStoreW earlier;
    StrStoreW earlierName(fromUtf8(folder + "/earlier.html"));
    // If the quit added to this entry instead of replacing it, the list read back would hold three
    // names, not two.
    earlier.addStringEx2(&earlierName, StringArrayStoreW::StoreText, nullptr, StringArrayStoreW::Append);
    ASSERT_TRUE(earlier.saveToRegistry(prg->folders.registry.get(), registry::Root::CurrentUser, LastOpenFilesKey,
                                       -2, 0));
    writeBytes(folder + "/page.html", "old");
    writeBytes(folder + "/other.html", "old");
    ASSERT_NE(openFromFile(folder + "/page.html"), nullptr);
    ASSERT_NE(openFromFile(folder + "/other.html"), nullptr);
    quitRequest();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(state().closing, 1);

    StringArrayStoreW reopened;
    ASSERT_TRUE(reopened.loadFromRegistry(prg->folders.registry.get(), registry::Root::CurrentUser, LastOpenFilesKey,
                                          -2, 0));
    // An assertion, because the entries at 0 and 1 are read next; they must stand in the order the
    // documents were opened.
    ASSERT_EQ(reopened.getCount(), 2u);
    EXPECT_EQ(toUtf8(reopened.getPointer(0)->view()), folder + "/page.html");
    EXPECT_EQ(toUtf8(reopened.getPointer(1)->view()), folder + "/other.html");
}

TEST_F(NewUserRoadQuitAndSave, ASaveThroughALinkWhoseTargetIsGoneKeepsTheLink)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* target;   // relative to the folder; the link points at it
        bool saved;           // false: refused, its folder is gone
    };
    const Case cases[] = {{"moved.html", true}, {"gone/page.html", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string target = folder + "/" + c.target;
        // The position in the array names the link, link-0.html and link-1.html; this works only
        // because c is a reference into cases.
        const std::string link = folder + "/link-" + std::to_string(&c - cases) + ".html";
        fs::create_directories(fs::path(target).parent_path());
        writeBytes(target, "old");
        fs::create_symlink(c.target, link);
        fileinfoclass* document = openFromFile(link);
        ASSERT_NE(document, nullptr);
        // The target had to exist for the opening; removed now, it leaves the link dangling when
        // the save runs.
        fs::remove(target);
        // fs::remove takes only an empty folder, so the file goes first. For "moved.html" the
        // parent is the test's own folder, which must stay.
        if (!c.saved) fs::remove(fs::path(target).parent_path());
        document->editDocument->setText(u"new");

        window->FileSaveClick();
        // is_symlink looks at the link itself, so a save that put a plain file in its place fails
        // here even though the target has the new text.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), c.target);
        if (c.saved) {
            EXPECT_EQ(readBytes(target), "new");
            EXPECT_FALSE(document->editDocument->isModified());
            // Holds only while the saved case runs first, as the refused one leaves a box in the
            // list.
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            EXPECT_FALSE(fs::exists(target));
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.last().instruction, u"Can't save document.");
            EXPECT_NE(boxes.last().content.find(u"No such file or directory"), std::u16string::npos)
                << toUtf8(boxes.last().content);
            EXPECT_TRUE(document->editDocument->isModified());
        }
    }
}
