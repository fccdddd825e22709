/*
 * Drives the window's document tabs from opening to closing: the questions asked on the way,
 * selection, dragging, dropping, reopening at start-up and the look of the tab rows. A test
 * usually writes files with file(), starts the window with ready() and passes names to open(),
 * which goes through AddNewFileTab and returns its result code. Boxes are answered from
 * `boxes.answers`, in order, so answers must be queued before the call that asks. The document
 * list and both tab rows have to hold the same documents in the same order, whichever of them a
 * change starts from.
 */
#include "mainwindowfixture.h"

#include "app/prgconfigclass.h"
#include "documents/documentlist.h"
#include "documents/documenttabbar.h"
#include "documents/fileinfoclass.h"
#include "documents/tabinfoclass.h"
#include "foundation/jkregistryexw.h"
#include "foundation/stringarraystorew.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewoptions.h"
#include "statusclock.h"
#include "support/pumpuntil.h"
#include "platform/editdoc/editdocument.h"
#include "tests/support/localhttpserver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <Qsci/qsciscintilla.h>

#include <filesystem>
#include <fstream>

namespace {

using Parm = AddNewFileTabParmClass;
// The path below the current user's root where the list of open files is read at start-up and
// written by SaveLastOpenFiles().
constexpr const char16_t* LastOpenFilesKey = u"Software\\Morvane\\Zorp v4\\Editor\\LastOpenFiles";

std::u16string u16(const std::string& text)
{
    // Widens byte by byte without decoding, so names and addresses passed here have to be plain
    // ASCII.
    return std::u16string(text.begin(), text.end());
}

// The window after its first idle pass (one blank placeholder), files in a
// folder of the test's own, and the status line's hold off.
class TabPanes : public MainWindowFixture {
protected:
    // The folder exists before the window does, so a test can prepare files that start-up is meant
    // to find.
    TabPanes()
    {
        folder = configHome.folder() + "/docs";
        std::filesystem::create_directories(folder);
    }
    // Takes the window down while `clock` still stands in for the program's clock; the member
    // would be destroyed before the base class's window.
    ~TabPanes() override { window.reset(); }
    // Whatever start-up should see, such as stored settings or files to reopen, has to be in place
    // before this call.
    TZorpQEForm& ready()
    {
        makeWindow();
        idle();
        return *window;
    }
    std::u16string file(const std::string& name, const std::string& text = "<p>text</p>\n")
    {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete on disk before its name is returned.
        std::ofstream(folder + "/" + name) << text;
        return u16(folder + "/" + name);
    }
    // Returns 0 when the file was opened, was already open or its download was started. In these
    // tests 1 is a No to the editor question, 3 a file handed to the batch wizard, 4 a No for a
    // temporary file and -6 a Cancel after a failed open.
    int open(const std::u16string& name, uint32_t flags = 0, int encoding = -1)
    {
        Parm parm;
        parm.name = name.c_str();
        parm.flags = flags;
        parm.encoding = encoding;
        return window->AddNewFileTab(&parm);
    }
    DocumentList& documents() { return *state().documents; }
    unsigned count() { return documents().getCount(); }
    fileinfoclass* current() { return window->getCurrentFileInfo(); }
    QString status() { return window->StatusTextStatusBarLabel->text(); }
    // Every document's place in the list is its tab's place in both rows.
    void expectRowsFollowTheList()
    {
        for (QTabBar* row : {window->LMDTabBar1, window->LMDTabBar2}) {
            // The counts are compared first because the loop uses the list's indexes on the row; a
            // mismatch leaves this helper, though not the test that called it.
            ASSERT_EQ(static_cast<unsigned>(row->count()), count());
            for (unsigned i = 0; i < count(); ++i)
                EXPECT_EQ(getTabDocument(row, static_cast<int>(i)), documents().getPointer(i)) << i;
        }
    }

    std::string folder;
    StatusClock clock{10'000};   // every notice comes after the hold of the one before
};

} // namespace

TEST_F(TabPanes, BlankPlaceholderInEveryRow)
{
    TZorpQEForm& w = ready();
    ASSERT_EQ(count(), 1u);
    fileinfoclass* blank = documents().getPointer(0);
    EXPECT_TRUE(blank->flags & fileinfoclass::Provisional);
    EXPECT_EQ(w.LMDTabBar1->count(), 1);
    EXPECT_EQ(w.LMDTabBar2->count(), 1);
    EXPECT_EQ(w.LMDTabBar1->shape(), QTabBar::RoundedSouth);
    EXPECT_EQ(current(), blank);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zorp Vantor v14.05 - [Untitled]"));
    // Run again on rows that already have a tab, to show that repeating the update adds nothing.
    EXPECT_EQ(w.UpdateTabControls(), 0);
    EXPECT_EQ(count(), 1u) << "a pane with a tab gets no second placeholder";
}

TEST_F(TabPanes, AlreadyOpenSelectsWithoutASecondRecord)
{
    TZorpQEForm& w = ready();
    // With the fixture's step of 10 s the hold would be over at the next reading, and "Opened"
    // would be overwritten before it could be checked.
    clock.step = 1;   // each notice holds against the new tab's summary line
    // "a.html" and "A.html" are two files only where the file system tells case apart, which this
    // test relies on.
    const std::u16string a = file("a.html"), b = file("b.html"), upper = file("A.html");
    ASSERT_EQ(open(a), 0);
    EXPECT_EQ(status(), QStringLiteral("Opened \"a.html\"."));
    ASSERT_EQ(open(b), 0);
    EXPECT_EQ(current()->path.view(), b);
    // Two documents by now, since the blank placeholder went when the first file opened.
    const unsigned before = count();
    ASSERT_EQ(open(a), 0);
    EXPECT_EQ(count(), before);
    EXPECT_EQ(current()->path.view(), a);
    EXPECT_EQ(status(), QStringLiteral("Already opened: \"a.html\"."));
    // Another case is another file here.
    ASSERT_EQ(open(upper), 0);
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(current()->path.view(), upper);
    EXPECT_EQ(w.FindOpenDocument(a.c_str(), nullptr)->path.view(), a);
    expectRowsFollowTheList();
}

TEST_F(TabPanes, TemporaryFileQuestion)
{
    ready();
    const std::u16string temporary = file("~zorp_wb_page.html");
    // The question comes up inside open(), so the answer has to be waiting already.
    boxes.answers.push_back({TaskButton::No, false, {}});
    EXPECT_EQ(open(temporary), 4);
    EXPECT_EQ(boxes.last().title, u"Zorp: Open this Document?");
    EXPECT_EQ(boxes.last().instruction, u"Open this file anyway?");
    EXPECT_EQ(boxes.last().content, u"This appears to be a Zorp temporary file.\n\nThe file is \"" + temporary + u"\".");
    // The one document is still the blank placeholder: a refusal does not use it up.
    EXPECT_EQ(count(), 1u);
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    EXPECT_EQ(open(temporary), 0);
    EXPECT_EQ(count(), 1u) << "the blank placeholder gave way";
}

TEST_F(TabPanes, FileTypeQuestions)
{
    ready();
    const std::u16string list = file("targets.lst", "http://127.0.0.1/\n");
    // Yes hands the list to the batch wizard.
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    EXPECT_EQ(open(list), 3);
    EXPECT_EQ(boxes.last().title, u"Zorp: Open in Batch Wizard?");
    const unsigned queued = state().commandQueue.getCount();
    // Stops the test on an empty queue, where `queued - 1` would wrap round to a huge index.
    ASSERT_GE(queued, 1u);
    // The file is not opened here but passed on as a command, with its path in quotes so that
    // spaces would not split it.
    EXPECT_EQ(state().commandQueue.getPointer(queued - 1)->view(), u"-b0x \"" + list + u"\"");
    // No asks to open it in the editor, without the unknown-type sentence and footer.
    boxes.answers.push_back({TaskButton::No, false, {}});
    // The second answer is No with the check box ticked. The tick takes effect even so: the
    // command for the options page is queued although the file stays closed.
    boxes.answers.push_back({TaskButton::No, true, {}});
    EXPECT_EQ(open(list), 1);
    EXPECT_EQ(boxes.last().title, u"Zorp: Open in Editor?");
    EXPECT_EQ(boxes.last().instruction, u"Open in editor?");
    EXPECT_EQ(boxes.last().content, u"Would you like to open this file in the editor anyway?");
    EXPECT_TRUE(boxes.last().footer.empty());
    EXPECT_EQ(boxes.last().verificationText, u"Open 'File Types' options page");
    EXPECT_EQ(state().commandQueue.getPointer(state().commandQueue.getCount() - 1)->view(),
              u"-EditorOptionsOpenFileTypesPage");

    // An unknown extension: the sentence names the file; Yes opens it.
    const std::u16string odd = file("notes.xyz");
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    EXPECT_EQ(open(odd), 0);
    EXPECT_EQ(boxes.last().content, u"The file \"notes.xyz\" does not have a recognizable file type.\n\n"
                                    u"Would you like to open this file in the editor anyway?");
    EXPECT_FALSE(boxes.last().footer.empty());

    // No extension: asked only without a default extension.
    const std::u16string bare = file("README");
    const std::size_t shown = boxes.shown.size();
    prg->editorOptions->defaultExtension.setString(u"html");
    EXPECT_EQ(open(bare), 0);
    EXPECT_EQ(boxes.shown.size(), shown);
    window->FindOpenDocument(bare.c_str(), nullptr);
    // A fresh file, because README is open by now and would be selected without reaching the
    // question.
    const std::u16string bare2 = file("LICENSE");
    prg->editorOptions->defaultExtension.setString(u"");
    boxes.answers.push_back({TaskButton::No, false, {}});
    EXPECT_EQ(open(bare2), 1);
    EXPECT_EQ(boxes.shown.size(), shown + 1);
    // No question with its flag.
    EXPECT_EQ(open(bare2, Parm::NoFileTypeQuestion), 0);
    EXPECT_EQ(boxes.shown.size(), shown + 1);
}

TEST_F(TabPanes, WebAddressDownloadsFirstOnlyWithItsFlag)
{
    LocalHttpServer server;
    // The page is registered before the server starts and answers on this machine, so no outside
    // network is needed.
    server.server().Get("/page.html", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<p>from the web</p>", "text/html");
    });
    server.start();
    ready();
    const std::u16string address = u16(server.url("/page.html"));
    // 0 says only that the download has begun. Its result arrives through the event loop, which
    // this test does not run before counting.
    EXPECT_EQ(open(address, Parm::FetchWebAddress), 0);
    EXPECT_EQ(count(), 1u) << "the document comes when the download completes";
    // Without the flag the address is a file name that cannot be opened.
    boxes.answers.push_back({TaskButton::Cancel, false, {}});
    EXPECT_EQ(open(address), -6);
    EXPECT_EQ(boxes.last().title, u"Zorp: Error Opening File");
    EXPECT_NE(boxes.last().content.find(u"\"" + address + u"\""), std::u16string::npos);
    EXPECT_EQ(count(), 1u);
}

TEST_F(TabPanes, TryAgainThenCancelOpeningAll)
{
    ready();
    const std::u16string missing = u16(folder + "/gone.html");
    // Trying again fails the same way, as the file is never created, so a second box appears and
    // takes the second answer.
    boxes.answers.push_back({TaskButton::FirstCustom, false, {}});       // "&Try Again"
    boxes.answers.push_back({TaskButton::FirstCustom + 1, false, {}});   // "Cancel Opening &All"
    // Starts as a non-null value that is never dereferenced, so the null found afterwards proves
    // that the call wrote to it.
    fileinfoclass* out = reinterpret_cast<fileinfoclass*>(1);
    Parm parm;
    parm.name = missing.c_str();
    parm.flags = Parm::OneOfSeveral;
    parm.documentOut = &out;
    // 5 tells the caller to stop with the remaining files too, unlike the -6 of a plain Cancel.
    EXPECT_EQ(window->AddNewFileTab(&parm), 5);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.last().instruction, u"Can't open document.");
    EXPECT_EQ(boxes.last().customButtons, (std::vector<std::u16string>{u"&Try Again", u"Cancel Opening &All"}));
    EXPECT_EQ(boxes.last().icon, TaskIcon::Question);
    EXPECT_EQ(status(), QStringLiteral("Cancelled opening all documents."));
    EXPECT_EQ(out, nullptr) << "no record is left behind";
    EXPECT_EQ(count(), 1u);
}

TEST_F(TabPanes, NestedSelectionWaitsUnlessForced)
{
    TZorpQEForm& w = ready();
    open(file("a.html"));
    open(file("b.html"));
    fileinfoclass* a = documents().getPointer(1);
    std::vector<int> nested;
    int flags = 0;
    bool armed = true;
    // The slot runs inside the outer selection, directly from the row's signal, so its selectTab
    // call is a truly nested one. `armed` lets it act once; a forced nested selection changes the
    // tab again and would otherwise call itself without end.
    const QMetaObject::Connection hook = QObject::connect(w.LMDTabBar1, &QTabBar::currentChanged, &w, [&](int) {
        if (!armed) return;
        armed = false;
        nested.push_back(w.selectTab(nullptr, a, flags, nullptr));
    });
    w.selectTabWithIndex(nullptr, 0, 0, nullptr);
    EXPECT_EQ(current(), documents().getPointer(0));
    // The slot captured `flags` by reference, so this changes what its next call passes.
    flags = TZorpQEForm::SelectEvenWhenRunning;
    armed = true;
    w.selectTabWithIndex(nullptr, 2, 0, nullptr);
    QObject::disconnect(hook);
    // 5 is the nested call turned away while a selection was running, 0 the forced one that went
    // through.
    EXPECT_EQ(nested, (std::vector<int>{5, 0}));
}

TEST_F(TabPanes, NextPreviousFirstAndLast)
{
    TZorpQEForm& w = ready();
    // Each opened file becomes the current one, so the walk below starts at index 2. Next wraps
    // from there to 0, and Previous from 0 back to 2.
    for (const char* name : {"a.html", "b.html", "c.html"}) open(file(name));
    QTabBar* row = w.LMDTabBar1;
    ASSERT_EQ(row->count(), 3) << "the blank placeholder gave way";
    ASSERT_EQ(row->currentIndex(), 2);
    w.ViewNextDocument->trigger();
    EXPECT_EQ(row->currentIndex(), 0);
    EXPECT_EQ(current(), documents().getPointer(0));
    w.ViewPreviousDocument->trigger();
    EXPECT_EQ(row->currentIndex(), 2);
    w.ViewPreviousDocument->trigger();
    EXPECT_EQ(row->currentIndex(), 1);
    EXPECT_EQ(current(), documents().getPointer(1));

    // Hidden tabs are skipped by first and last.
    row->setTabVisible(0, false);
    // Hiding a tab directly on the row bypasses the window, so the buttons have to be brought up
    // to date by hand.
    w.UpdateFirstLastTabButtons(nullptr);
    EXPECT_FALSE(w.FirstTabBtn->isEnabled()) << "every tab before the current one is hidden";
    EXPECT_TRUE(w.LastTabBtn->isEnabled());
    w.LastTabBtn->trigger();
    EXPECT_EQ(row->currentIndex(), 2);
    EXPECT_FALSE(w.LastTabBtn->isEnabled());
    EXPECT_TRUE(w.FirstTabBtn->isEnabled());
    w.FirstTabBtn->trigger();
    // First stops at index 1 because tab 0 is hidden; once that is shown again, First goes to 0.
    EXPECT_EQ(row->currentIndex(), 1);
    row->setTabVisible(0, true);
    w.ViewFirstDocument->trigger();
    EXPECT_EQ(row->currentIndex(), 0);
    EXPECT_FALSE(w.FirstTabBtn->isEnabled());
}

TEST_F(TabPanes, DraggedTabKeepsListAndRowsInStep)
{
    TZorpQEForm& w = ready();
    for (const char* name : {"a.html", "b.html", "c.html"}) open(file(name));
    fileinfoclass* a = documents().getPointer(0);
    // Turns a, b, c into b, c, a. The move on the second row below reverses it, so both directions
    // are covered: either row can lead, and the list and the other row follow.
    w.LMDTabBar1->moveTab(0, 2);   // as a drag does
    EXPECT_EQ(documents().getPointer(2), a);
    expectRowsFollowTheList();
    w.LMDTabBar2->moveTab(2, 0);
    EXPECT_EQ(documents().getPointer(0), a);
    expectRowsFollowTheList();
}

TEST_F(TabPanes, DroppedFilesOpenAndOnlyTheLastIsSelected)
{
    TZorpQEForm& w = ready();
    // The unknown extension makes each of these files raise a question, which gives onShow a
    // moment to record the progress text in the middle of the drop.
    const std::u16string first = file("one.xyz"), third = file("three.xyz"), fourth = file("four.xyz");
    std::filesystem::create_directories(folder + "/sub");
    std::vector<QString> statusAtBox;
    boxes.onShow = [&](const TaskDialogRequest&) { statusAtBox.push_back(status()); };
    for (int i = 0; i < 3; ++i) boxes.answers.push_back({TaskButton::Yes, false, {}});
    // The drag events do not take ownership of the data, so it must live until both are handled
    // and is then deleted here.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& name : {"one.xyz", "sub", "three.xyz", "four.xyz"})
        urls << QUrl::fromLocalFile(QString::fromStdString(folder + "/" + name));
    data->setUrls(urls);
    w.LMDTabBar1->setCurrentIndex(0);
    const QString before = status();
    // Straight to the window's handlers, as the drag of another program delivers them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // QWidget's event() is protected while QObject's is public; the cast reaches the window's own
    // override through the virtual call.
    static_cast<QObject&>(w).event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(w).event(&drop);
    delete data;
    // The numbers count dropped items, not opened files: the folder "sub" is item 2 and shows no
    // box, so "three.xyz" reads 3 of 4.
    EXPECT_EQ(statusAtBox, (std::vector<QString>{QStringLiteral("[1<>4] one.xyz"), QStringLiteral("[3<>4] three.xyz"),
                                                 QStringLiteral("[4<>4] four.xyz")}));
    EXPECT_EQ(count(), 3u) << "the blank placeholder gave way";
    EXPECT_EQ(current()->path.view(), fourth);
    EXPECT_EQ(status(), before) << "the status line is restored after the drop";

    // A folder dropped last: the last file is still selected.
    const std::u16string five = file("five.html");
    w.WMDropFiles({QString::fromStdU16String(five), QString::fromStdString(folder + "/sub")});
    EXPECT_EQ(current()->path.view(), five);
}

TEST_F(TabPanes, LastOpenFilesReopenedWithTheirEncodings)
{
    prg->editorOptions->optionFlags |= 0x400000;
    const std::u16string a = file("a.html"), b = file("b.css", "p { color: red }\n");
    {
        StringArrayStoreW last;
        // The missing file sits in the middle on purpose, so that places in the stored list and
        // places in the tab row differ afterwards.
        for (const std::u16string& name : {a, u16(folder + "/gone.html"), b}) last.addStringEx2(name.c_str(), StringArrayStoreW::WideText, nullptr, StringArrayStoreW::Append);
        // Each name carries its code page at its own index: 65001 is UTF-8 and 1252 is Windows
        // Western. The missing file gets none.
        last.setIntAt(0, 0, 65001);
        last.setIntAt(2, 0, 1252);
        ASSERT_TRUE(last.saveToRegistry(prg->folders.registry.get(), registry::Root::CurrentUser, LastOpenFilesKey, -2, 0));
    }
    // A save of b.css that never ended left its temporary file: the start takes it away.
    const std::string leftover = folder + "/~zorp_save_x1Y2z3";
    // Placed in the folder of the listed files.
    std::ofstream(leftover) << "half";
    boxes.answers.push_back({TaskButton::Cancel, false, {}});   // the missing file: given up, the others still open
    TZorpQEForm& w = ready();
    EXPECT_FALSE(std::filesystem::exists(leftover));
    ASSERT_EQ(count(), 2u) << "no placeholder next to reopened documents";
    EXPECT_EQ(documents().getPointer(0)->path.view(), a);
    EXPECT_EQ(documents().getPointer(0)->codePageToUse, 65001);
    EXPECT_EQ(documents().getPointer(1)->path.view(), b);
    // b.css was entry 2 of the stored list and is document 1 now; its encoding has to follow the
    // name, not the position.
    EXPECT_EQ(documents().getPointer(1)->codePageToUse, 1252);
    EXPECT_EQ(w.LMDTabBar1->currentIndex(), 0);
    EXPECT_EQ(current(), documents().getPointer(0));
    EXPECT_EQ(status(), QStringLiteral("Done reopening documents."));
    EXPECT_EQ(boxes.last().customButtons, (std::vector<std::u16string>{u"&Try Again", u"Cancel Opening &All"}));

    // Written back in tab order with their encodings, and only when changed.
    w.LMDTabBar1->moveTab(0, 1);
    ASSERT_EQ(w.SaveLastOpenFiles(0), 0);
    StringArrayStoreW stored;
    ASSERT_TRUE(stored.loadFromRegistry(prg->folders.registry.get(), registry::Root::CurrentUser, LastOpenFilesKey, -2, 0));
    ASSERT_EQ(stored.getCount(), 2u);
    EXPECT_EQ(stored.getPointer(0)->view(), b);
    EXPECT_EQ(stored.getIntAt(0, 0), 1252);
    EXPECT_EQ(stored.getPointer(1)->view(), a);
    // With the key gone, a second save that wrote anything would bring it back. The load below may
    // therefore fail or find an empty list, and either proves that nothing was written.
    ASSERT_TRUE(deleteRegistryKey(registry::Root::CurrentUser, LastOpenFilesKey));
    ASSERT_EQ(w.SaveLastOpenFiles(0), 0);
    EXPECT_FALSE(stored.loadFromRegistry(prg->folders.registry.get(), registry::Root::CurrentUser, LastOpenFilesKey, -2, 0)
                 && stored.getCount() > 0)
        << "an unchanged list is not written again";
}

TEST_F(TabPanes, QueuedFileNamesOpen)
{
    ready();
    const std::u16string a = file("queued.html");
    // Posting only queues the quoted name; the file opens in the idle passes that follow.
    state().postCommand((u"\"" + a + u"\"").c_str(), 0);
    idle(2);
    ASSERT_EQ(count(), 1u) << "the blank placeholder gave way";
    EXPECT_EQ(current()->path.view(), a);
}

TEST_F(TabPanes, OpenDocumentsRowsFollow)
{
    TZorpQEForm& w = ready();
    open(file("a.html"));
    open(file("b.html"));
    QTreeWidget* list = w.OpenedListView;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // A click on a row selects its document.
    QTreeWidgetItem* first = nullptr;
    // Looked up by name, so the test does not depend on the order in which the panel lists the
    // documents.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == QStringLiteral("a.html")) first = list->topLevelItem(i);
    ASSERT_NE(first, nullptr);
    list->setCurrentItem(first);
    // Making a row current does not stand for a click, so the click handler is called directly.
    w.OpenedListViewClick();
    EXPECT_EQ(current(), documents().getPointer(0));
    // The popup's enabling follows the selected row.
    w.OpenDocsPopupPopup();
    EXPECT_TRUE(w.OpenedClose->isEnabled());
    EXPECT_TRUE(w.OpenedSave->isEnabled());
    // The selection and the current item are separate in a tree widget, and both are cleared so
    // that no row is left for the popup to act on.
    list->clearSelection();
    list->setCurrentItem(nullptr);
    w.OpenDocsPopupPopup();
    EXPECT_FALSE(w.OpenedClose->isEnabled());
    EXPECT_FALSE(w.OpenedCopyPath->isEnabled());
    // Refresh rebuilds every row.
    list->clear();
    w.OpenedRefresh->trigger();
    EXPECT_EQ(list->topLevelItemCount(), 2);
}

// Many tabs, or a few beside a side panel: with Multi-line Document Tabs the
// tabs wrap into rows, without it they stay on one line that scrolls; either
// way each shows a readable start and end of its name.
struct TabRowCase {
    // The wanted state of the option, whatever the settings start with.
    bool multiLine;
    int tabs;
    bool sidePanel;
};

class ReadableTabs : public TabPanes, public testing::WithParamInterface<TabRowCase> {};

TEST_P(ReadableTabs, EveryTabKeepsAReadableName)
{
    const TabRowCase c = GetParam();
    TZorpQEForm& w = ready();
    w.resize(900, 600);
    w.show();
    // Triggering the action flips the option, so it is done only when the present state differs
    // from the wanted one.
    if (ViewOption::MultiLineTabs.isOn(settings()) != c.multiLine) w.menuTree->action("ViewMultiLineTabs")->trigger();
    if (c.sidePanel != ViewOption::OpenDocumentsPanel.isOn(settings())) w.menuTree->action("ViewOpenDocuments")->trigger();
    // In a window 900 wide the panel is asked to take 500, which leaves so little for the tab row
    // that four tabs are already too many.
    if (c.sidePanel) w.EditorDockHost->resizeDocks({w.OpenDockablePanelSPX}, {500}, Qt::Horizontal);
    std::vector<QString> names;
    for (int i = 0; i < c.tabs; ++i) {
        // Numbers are padded to two digits, as in "background_part_07.html", so the names have
        // equal length and differ only near the end.
        names.push_back(QStringLiteral("background_part_%1.html").arg(i, 2, 10, QLatin1Char('0')));
        open(file(names.back().toStdString()));
    }
    // Lets the pending layout finish before sizes and places are measured.
    QApplication::processEvents();
    DocumentTabBar* row = w.LMDTabBar1;
    ASSERT_EQ(row->count(), c.tabs);
    EXPECT_EQ(row->wrapping(), c.multiLine);
    const int lineHeight = row->tabPlace(0).height();
    for (int i = 0; i < c.tabs; ++i) {
        const QString shown = row->shownText(i);
        const QString& name = names[static_cast<std::size_t>(i)];
        // For number 07 the text has to start with "backgrou" and end with "07.html". The end
        // matters most, since it alone tells these tabs apart.
        EXPECT_TRUE(shown.startsWith(name.left(8)) && shown.endsWith(name.right(7))) << shown.toStdString();
        // Asked only of wrapped rows; on a single line that scrolls, tabs may lie outside the
        // visible part.
        if (c.multiLine) EXPECT_TRUE(row->rect().contains(row->tabPlace(i))) << i;
    }
    if (c.multiLine) {
        EXPECT_GT(row->height(), lineHeight) << "the tabs take more than one row";
        EXPECT_GT(w.LMDEdit1->height(), 3 * lineHeight) << "the editor keeps its room";
    } else {
        EXPECT_EQ(row->height(), lineHeight);
        const QList<QToolButton*> scroll = row->findChildren<QToolButton*>();
        EXPECT_TRUE(std::any_of(scroll.begin(), scroll.end(), [](QToolButton* b) { return b->isVisible(); }))
            << "the row scrolls";
    }
    // A click on the tab before the current one (in a lower row when they
    // wrap) selects its document.
    const int target = c.tabs - 2;
    QTest::mouseClick(row, Qt::LeftButton, {}, row->tabPlace(target).center());
    EXPECT_EQ(current(), getTabDocument(row, target));
}

// Both modes run with thirty tabs across the full window and with four beside the panel, so the
// lack of room comes once from the number of tabs and once from the width.
INSTANTIATE_TEST_SUITE_P(TabRows, ReadableTabs,
                         testing::Values(TabRowCase{true, 30, false}, TabRowCase{false, 30, false},
                                         TabRowCase{true, 4, true}, TabRowCase{false, 4, true}));

// A local file and its copy from the web have the same name: their tabs tell
// them apart by the folder and the host, until one of them closes.
TEST_F(TabPanes, TabsOfTheSameNameAreToldApart)
{
    LocalHttpServer server;
    server.server().Get("/site/index.html", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<p>from the web</p>", "text/html");
    });
    server.start();
    TZorpQEForm& w = ready();
    open(file("index.html"));
    open(file("other.html"));
    // Taken from the server's own address, and without the port, which the tab text does not show
    // either.
    const QString host = QUrl(QString::fromStdString(server.url("/"))).host();
    ASSERT_EQ(open(u16(server.url("/site/index.html")), Parm::FetchWebAddress), 0);
    // open() returned before the page arrived, so events are processed until the third tab exists.
    ASSERT_TRUE(pumpUntil([&] { return w.LMDTabBar1->count() == 3; }));
    for (QTabBar* row : {static_cast<QTabBar*>(w.LMDTabBar1), static_cast<QTabBar*>(w.LMDTabBar2)}) {
        EXPECT_EQ(row->tabText(0), QStringLiteral("index.html (docs)"));
        // A name that occurs once gets no addition.
        EXPECT_EQ(row->tabText(1), QStringLiteral("other.html"));
        EXPECT_EQ(row->tabText(2), QStringLiteral("index.html (%1)").arg(host));
    }
    // Closing the web copy leaves a single "index.html", so the addition has to go from a tab that
    // was not itself touched, in both rows.
    w.CloseTabAtIndex(w.LMDTabBar1, 2, 0);
    EXPECT_EQ(w.LMDTabBar1->tabText(0), QStringLiteral("index.html"));
    EXPECT_EQ(w.LMDTabBar2->tabText(0), QStringLiteral("index.html"));
}
