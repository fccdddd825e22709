// The drag-and-drop window on the real engine: its show and hide, its popup
// commands, and the work on dropped files with scripted answers.
#include "toolsfixture.h"
#include "tests/support/registryvalues.h"

#include "mainwindow/menutree.h"

#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "app/registrykeys.h"
#include "app/toolsclass.h"
#include "editortools/dragdropform.h"
#include "editortools/dragdroptoolform.h"
#include "platform/registry/registryvalue.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <functional>

namespace {

// Lives at namespace scope so that the plain function below can reach it. It outlasts a test, so
// the fixture's destructor empties it.
std::vector<std::pair<ZorpWindow, int32_t>> editorsOpened;
// Put in place of the engine's editor entry: it notes who asked and in which mode, then returns 0
// without opening a window, so the test does not wait for one.
int32_t recordEditor(ZorpWindow owner, ZorpH, int32_t mode)
{
    editorsOpened.emplace_back(owner, mode);
    return 0;
}
// Engine flag word 1003 as the tests set it; every other word is the engine's.
uint32_t flags1003 = 0;
// Must hold the engine's entry before getFlag is installed, because getFlag forwards the other
// words through it.
decltype(zorpDll.ZorpGetFlag) engineGetFlag = nullptr;
// Like the engine, it answers with the masked bits: with flags1003 at 0x1, a mask of 0x1 gives 1
// and a mask of 0x2 gives 0.
int32_t getFlag(ZorpH handle, int32_t id, uint32_t mask)
{
    return id == 1003 ? static_cast<int32_t>(flags1003 & mask) : engineGetFlag(handle, id, mask);
}

// The status line's text as each engine job starts.
const QLabel* statusLine = nullptr;
// Holds copies of the text, since the label itself changes again while the drop goes on.
std::vector<QString> statusAtJob;
// The entry found in place when the test swaps in its own; calling it keeps the jobs running as
// before.
decltype(zorpDll.ZorpRunJob) recordedRunJob = nullptr;
// Reads the label before passing the job on, so the text is the one the drop had put up and not
// one that came after the job. Both statusLine and recordedRunJob must be set before this is
// installed.
ZorpH runJobNotingStatus(ZorpWindow owner, ZorpH configuration, ZorpH job, int32_t mode)
{
    statusAtJob.push_back(statusLine->text());
    return recordedRunJob(owner, configuration, job, mode);
}

// The two pages differ in the case of their tag names alone. Tool 1 turns Page into LowerPage and
// tool 2 turns LowerPage into Page, so one serves as input and the other as the expected result.
const std::string Page = "<HTML><BODY><P>x</P></BODY></HTML>\n";
const std::string LowerPage = "<html><body><p>x</p></body></html>\n";

// Each test starts with the drop window shown, neither tool nor validator chosen, no tool dialog
// on a drop, tool 1 as the default and the engine's flags read through getFlag.
class DropWindow : public ToolsFixture {
protected:
    DropWindow()
    {
        // The bit for a shown window has to be set before the update, which shows the window
        // according to it.
        settings().flags40 |= 0x1000;
        window->UpdateDragDropWindow();
        options().optionFlags &= ~(DropUsesTool | DropUsesValidator);
        program->toolSettings->toolFlags &= ~ShowToolDialogOnDrop;
        // Stored tool numbers start at 1, one above the dialog's button ids: choosing button 1
        // later stores 2.
        program->toolSettings->defaultDragAndDropTool = 1;
        // Saved before the swap; the other way round, getFlag would be saved as the engine's entry
        // and call itself without end.
        engineGetFlag = zorpDll.ZorpGetFlag;
        zorpDll.ZorpGetFlag = getFlag;
    }
    // The engine's table of entries is shared by the tests of the process, so the replaced ones go
    // back here, even when an ASSERT has left the test early.
    ~DropWindow() override
    {
        zorpDll.ZorpGetFlag = engineGetFlag;
        zorpDll.ZorpOpenConfigurationEditor = savedEditor;
        editorsOpened.clear();
    }
    TDragDropForm& form() { return *window->DragDropForm; }
    // Replaces both drop bits and leaves the other options alone: DropUsesTool after
    // DropUsesValidator leaves just the tool. Passing false for toolDialog does not clear a dialog
    // bit set earlier.
    void use(uint32_t drop, bool toolDialog = false)
    {
        options().optionFlags = (options().optionFlags & ~(DropUsesTool | DropUsesValidator)) | drop;
        if (toolDialog) program->toolSettings->toolFlags |= ShowToolDialogOnDrop;
    }
    // Writes the files anew on every call, because a tool may have rewritten them in an earlier
    // drop. The paths come back in the order of the names.
    QStringList files(std::initializer_list<const char*> names, const std::string& bytes = Page)
    {
        QStringList paths;
        for (const char* name : names) {
            writeBytes(file(name), bytes);
            paths << QString::fromStdString(file(name));
        }
        return paths;
    }
    // Lists the targets in the order the jobs ran, so comparing the whole list checks count and
    // order together.
    std::vector<std::u16string> targets() const
    {
        std::vector<std::u16string> list;
        for (const RecordedJob& job : jobs()) list.push_back(job.target);
        return list;
    }
    // The dropped files' tabs closed: a validated file opens in a tab of its
    // own, and one dropped again while open has its tab validated instead.
    void closeTabs(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            QTabBar* row = nullptr;
            // The search also fills in the row that the closing needs. A name that is not open is
            // passed over, as on the first round of a loop of cases.
            if (fileinfoclass* open = window->FindOpenDocument(file16(name).c_str(), &row))
                ASSERT_EQ(window->CloseFileTab(row, open, TZorpQEForm::CloseDiscard), 0);
        }
    }
    // The pause before the next file is running: it ends now.
    void endPause()
    {
        ASSERT_TRUE(form().filePauseTimer->isActive());
        EXPECT_EQ(form().filePauseTimer->interval(), 1500);
        // Stopped before the signal is raised by hand: the handler may start the timer again for
        // the next file, and a stop afterwards would end that new pause.
        form().filePauseTimer->stop();
        QMetaObject::invokeMethod(form().filePauseTimer, "timeout");
    }
    // Must be called before the command that opens the dialog. The zero timer fires once the
    // dialog's own event loop runs, and act has to close the dialog or the test would hang there.
    void answerToolDialog(const std::function<void(TDragDropToolForm&)>& act)
    {
        // Captures act by copy, since the caller's function object may be gone when the timer
        // fires.
        QTimer::singleShot(0, [act] {
            ASSERT_NE(DragDropToolForm, nullptr);
            act(*DragDropToolForm);
        });
    }

    // Read as the fixture is built, before the test body runs, so a test may replace the entry
    // without saving it.
    decltype(zorpDll.ZorpOpenConfigurationEditor) savedEditor = zorpDll.ZorpOpenConfigurationEditor;
};

TEST_F(DropWindow, ShowsAndHidesByItsOptionAndKeepsItsPlace)
{
    ASSERT_TRUE(window->DragDropForm);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().size(), QSize(88, 31));
    EXPECT_TRUE(form().windowFlags() & Qt::Tool);
    EXPECT_TRUE(form().windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dragDropWindow, &form());

    // Moved first, so that the place stored by hiding is known: 70 and 90 must turn up in the
    // settings and again when the window comes back.
    form().move(70, 90);
    form().HideDragDropWindowPopup->trigger();
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(settings().flags40 & 0x1000);
    EXPECT_EQ(settings().dragDropWindowLeft, 70);
    EXPECT_EQ(settings().dragDropWindowTop, 90);

    window->menuTree->action("DragDropViewDragDropWindow")->trigger();
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(settings().flags40 & 0x1000);
    EXPECT_EQ(form().pos(), QPoint(70, 90));
    // The check mark is brought up to date as the menu opens; raising the signal does that without
    // showing the menu.
    emit window->menuTree->menu("DragAndDropMenu")->aboutToShow();
    EXPECT_TRUE(window->menuTree->action("DragDropViewDragDropWindow")->isChecked());
    window->menuTree->action("DragDropViewDragDropWindow")->trigger();
    EXPECT_FALSE(form().isVisible());
}

TEST_F(DropWindow, TheExitKeepsThePlaceOfTheShownWindow)
{
    form().move(33, 44);
    // The window is closed while the drop window is still shown, so the place has to be stored by
    // the exit itself and not by an earlier hide.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(registry::dwordOf(storedValue(InterfaceRegistryKey, u"DragDropWindowLeft")), 33u);
    EXPECT_EQ(registry::dwordOf(storedValue(InterfaceRegistryKey, u"DragDropWindowTop")), 44u);
}

TEST_F(DropWindow, PopupCommandsAndTheirChecks)
{
    // The Use items flip the options, from either menu.
    form().DragDropUseToolPopup->trigger();
    EXPECT_EQ(options().optionFlags & (DropUsesTool | DropUsesValidator), DropUsesTool);
    window->menuTree->action("DragDropUseValidator")->trigger();
    EXPECT_EQ(options().optionFlags & (DropUsesTool | DropUsesValidator), DropUsesTool | DropUsesValidator);
    // The second flip of the tool option, the first having come from the popup: the tool is off
    // again and the validator stays on, which the checks below expect.
    window->menuTree->action("DragDropUseTool")->trigger();
    program->toolSettings->lastValidateToolFile.clear();
    // Checks and enabled states are refreshed by this signal, so it is raised again after each
    // change of the settings.
    emit form().DragDropPopupMenu->aboutToShow();
    EXPECT_FALSE(form().DragDropUseToolPopup->isChecked());
    EXPECT_TRUE(form().DragDropUseValidatorPopup->isChecked());
    EXPECT_FALSE(form().RevalidateLastDocumentPopup->isEnabled());
    // This path is not created here: the item goes by the stored name.
    program->toolSettings->lastValidateToolFile.setString(u"/some/page.html");
    emit form().DragDropPopupMenu->aboutToShow();
    EXPECT_TRUE(form().RevalidateLastDocumentPopup->isEnabled());
    EXPECT_EQ(form().DragDropUseToolPopup->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
    EXPECT_EQ(form().DragDropBatchWizard->shortcut(), QKeySequence(Qt::Key_F2));

    // The configuration editor and the tool dialog belong to the drop window.
    zorpDll.ZorpOpenConfigurationEditor = recordEditor;
    form().DragDropHTMLConfigurationEditor->trigger();
    ASSERT_EQ(editorsOpened.size(), 1u);
    EXPECT_EQ(editorsOpened[0], std::make_pair(engineOwner(&form()), int32_t(4)));
    // Opened from the popup, the dialog has the drop window as its parent; opened from the main
    // menu further down, it has the main window. A new answer is queued before each of the two.
    answerToolDialog([this](TDragDropToolForm& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &form());
        dialog.CancelBtn->click();
    });
    form().DragDropOptionsPopup->trigger();
    answerToolDialog([this](TDragDropToolForm& dialog) {
        EXPECT_EQ(dialog.parentWidget(), window.get());
        dialog.CancelBtn->click();
    });
    window->menuTree->action("DragDropOptions")->trigger();
    // The global pointer is null again once the dialog has closed.
    EXPECT_EQ(DragDropToolForm, nullptr);
}

TEST_F(DropWindow, NothingHappensBeforeAnActionIsChosen)
{
    // The fixture has cleared both drop options, so the drop ends with the notice and no job
    // reaches the engine.
    form().WMDropFiles(files({"a.html"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Drag And Drop Action Not Specified");
    EXPECT_EQ(boxes.last().instruction, u"Need to specify drag and drop action.");
    EXPECT_EQ(boxes.last().content, u"You must first choose whether you want to use the dragged and dropped file(s) "
                                    u"with the validator, the default tool, or both. You can choose this from the "
                                    u"Drag and Drop Menu.");
    EXPECT_EQ(boxes.last().commonButtons, std::vector<int>{TaskButton::Ok});
    EXPECT_TRUE(jobs().empty());
}

TEST_F(DropWindow, TheToolDialogOnDropCancelsOrChoosesTheToolOfThisDrop)
{
    use(DropUsesTool, true);
    // Cancel gives up the whole drop, so a.html keeps its bytes and no job is recorded.
    answerToolDialog([](TDragDropToolForm& dialog) { dialog.CancelBtn->click(); });
    form().WMDropFiles(files({"a.html"}));
    EXPECT_TRUE(jobs().empty());

    answerToolDialog([](TDragDropToolForm& dialog) {
        dialog.toolButtons->button(1)->click();   // Quick Uppercase
        dialog.OKBtn->click();
    });
    // Dropped in lower case so that the chosen tool has something to change. One answer is queued
    // for two files: the dialog asks once per drop.
    form().WMDropFiles(files({"a.html", "b.html"}, LowerPage));
    ASSERT_EQ(jobs().size(), 2u);
    for (const RecordedJob& job : jobs()) {
        EXPECT_EQ(job.kind, 2);
        EXPECT_TRUE(onFile(job));
    }
    EXPECT_EQ(targets(), (std::vector<std::u16string>{file16("a.html"), file16("b.html")}));
    EXPECT_EQ(readBytes(file("b.html")), Page);
    // Button 1 is stored as tool 2, and the choice stays as the new default after the drop.
    EXPECT_EQ(program->toolSettings->defaultDragAndDropTool, 2);
    EXPECT_FALSE(form().isProcessingDrop());
}

TEST_F(DropWindow, AFailureAsksToGoOnExceptAtTheLastFile)
{
    struct Case {
        const char* what;
        uint32_t drop;
        // Kind 1 is the job of default tool 1 and kind 6 the validation; the job of this kind on
        // the failing file is refused.
        int32_t refusedKind;
        const char* failing;
        int answer;   // to the question; 0: none asked
        // Refused jobs count too. With tool and validator, a.html refused and Yes: tool and
        // validator on a.html, then both on b.html, 4 in all, so going on still validates the
        // failed file. With b.html refused: two jobs on a.html and the refused one on b.html, 3,
        // as a failure at the last file ends the drop.
        size_t jobCount;
        const char16_t* caption;
        const char16_t* instruction;
        const char16_t* text;
    };
    const Case cases[] = {
        {"tool, first of two, No", DropUsesTool | DropUsesValidator, 1, "a.html", TaskButton::No, 1,
         u"Zorp: Error Using Tool On Dropped File", u"Continue processing?",
         u"An error occurred attempting to use the tool on the document"},
        {"tool, first of two, Yes", DropUsesTool | DropUsesValidator, 1, "a.html", TaskButton::Yes, 4,
         u"Zorp: Error Using Tool On Dropped File", u"Continue processing?",
         u"An error occurred attempting to use the tool on the document"},
        {"tool, last", DropUsesTool | DropUsesValidator, 1, "b.html", 0, 3, u"Zorp: Error Using Tool On Dropped File",
         u"Error using tool.", u"An error occurred attempting to use the tool on the document"},
        {"validator, first of two, No", DropUsesValidator, 6, "a.html", TaskButton::No, 1,
         u"Zorp: Error Using Validator On Dropped File", u"Continue processing?",
         u"An error occurred attempting to validate the document"},
        {"validator, last", DropUsesValidator, 6, "b.html", 0, 2, u"Zorp: Error Using Validator On Dropped File",
         u"Error validating document.", u"An error occurred attempting to validate the document"},
    };
    flags1003 = 0x1;   // no pause
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jobs().clear();
        boxes.shown.clear();
        use(c.drop);
        // Closed before the files are written again, so that a validated file opens in a new tab
        // in every case.
        closeTabs({"a.html", "b.html"});
        const QStringList dropped = files({"a.html", "b.html"});
        // Assigned and not added to, so the refusal of the case before is gone.
        refusedJobs() = {{c.refusedKind, file16(c.failing)}};
        if (c.answer) answerBoxes({c.answer});
        form().WMDropFiles(dropped);
        EXPECT_EQ(jobs().size(), c.jobCount);
        ASSERT_EQ(boxes.shown.size(), 1u);
        const TaskDialogRequest& box = boxes.last();
        EXPECT_EQ(box.title, c.caption);
        EXPECT_EQ(box.instruction, c.instruction);
        EXPECT_EQ(box.icon, TaskIcon::Error);
        // The full path stands in quotes after the case's text. The question follows when files
        // remain, and then the box has Yes and No in place of OK.
        std::u16string text = std::u16string(c.text) + u" \"" + file16(c.failing) + u"\".";
        if (c.answer) text += u"\n\nDo you want to continue processing the rest of the dropped files?";
        EXPECT_EQ(box.content, text);
        EXPECT_EQ(box.commonButtons, c.answer ? (std::vector<int>{TaskButton::Yes, TaskButton::No})
                                              : std::vector<int>{TaskButton::Ok});
    }
}

TEST_F(DropWindow, ValidationPausesBetweenFilesOnlyWhenTheEngineAsks)
{
    use(DropUsesValidator);
    const QStringList dropped = files({"a.html", "b.html", "c.html"});
    // Put straight into the label, so that its return after the last file can be told from a
    // cleared line.
    window->StatusTextStatusBarLabel->setText(QStringLiteral("before the drop"));
    flags1003 = 0;
    // Returns after the first file with the pause running; the other files are worked on from the
    // timer, and until then the drop counts as being processed.
    form().WMDropFiles(dropped);
    EXPECT_EQ(jobs().size(), 1u);
    EXPECT_TRUE(form().isProcessingDrop());
    endPause();
    EXPECT_EQ(jobs().size(), 2u);
    endPause();
    EXPECT_EQ(jobs().size(), 3u);
    EXPECT_FALSE(form().filePauseTimer->isActive());   // none after the last file
    EXPECT_FALSE(form().isProcessingDrop());
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(), "before the drop");
    // Each validation replaces the remembered name, so the last of the three files is left.
    EXPECT_EQ(program->toolSettings->lastValidateToolFile.view(), file16("c.html"));

    jobs().clear();
    closeTabs({"a.html", "b.html", "c.html"});
    flags1003 = 0x1;
    // With bit 0x1 set, all three files are validated within this one call.
    form().WMDropFiles(dropped);
    EXPECT_EQ(jobs().size(), 3u);
    EXPECT_FALSE(form().filePauseTimer->isActive());

    // The tool alone never pauses.
    jobs().clear();
    closeTabs({"a.html", "b.html", "c.html"});
    flags1003 = 0;
    // The flag word is 0 again, which made the validator pause above; with the tool alone the
    // three jobs still run in one call.
    use(DropUsesTool);
    form().WMDropFiles(dropped);
    EXPECT_EQ(jobs().size(), 3u);
    EXPECT_FALSE(form().isProcessingDrop());
}

// "[i<>n] name" shows while each file is worked on (here the tool's own
// notices are held back by an earlier error's); the earlier text comes back.
TEST_F(DropWindow, TheStatusLineCountsTheFiles)
{
    use(DropUsesTool);
    const QStringList dropped = files({"a.html", "b.html", "c.html"});
    // The status line's clock stands still from here, so the hold of the red notice does not run
    // out during the drop.
    statusPace = 0;
    window->ShowStatusText(u"an earlier error", MainWindowServices::StatusRed);
    statusLine = window->StatusTextStatusBarLabel;
    recordedRunJob = zorpDll.ZorpRunJob;
    zorpDll.ZorpRunJob = runJobNotingStatus;
    form().WMDropFiles(dropped);
    // Put back here because the fixture's destructor restores just the flag and editor entries.
    zorpDll.ZorpRunJob = recordedRunJob;
    // The count starts at 1, and the name is shown without its folder.
    EXPECT_EQ(statusAtJob, (std::vector<QString>{"[1<>3] a.html", "[2<>3] b.html", "[3<>3] c.html"}));
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(), "an earlier error");
    statusAtJob.clear();
}

TEST_F(DropWindow, ADroppedListGivesItsLocalFilesWithTheirFullPaths)
{
    use(DropUsesTool);
    // A path longer than 255 characters arrives whole.
    std::string deep = folder;
    while (deep.size() < 300) deep += "/a-rather-long-folder-name";
    std::filesystem::create_directories(deep);
    const std::string longPath = deep + "/page.html";
    writeBytes(longPath, Page);
    // The loop stops at 300 characters or more and "/page.html" adds 10, so the path has at least
    // 310.
    ASSERT_GT(longPath.size(), 300u);
    QMimeData data;
    // The web address comes first and has no local path: it must drop out without taking the two
    // files after it along.
    data.setUrls({QUrl(QStringLiteral("https://example.org/page.html")), QUrl::fromLocalFile(QString::fromStdString(longPath)),
                  QUrl::fromLocalFile(QString::fromStdString(file("x.html")))});
    writeBytes(file("x.html"), Page);
    // Straight to the window's handlers, as the drag of another program delivers them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // QWidget declares event as protected while QObject has it public; the call through the base
    // still reaches the window's own handlers.
    static_cast<QObject&>(form()).event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(form()).event(&drop);
    // Two jobs from three addresses, in the order of the list.
    EXPECT_EQ(targets(), (std::vector<std::u16string>{fromUtf8(longPath), file16("x.html")}));
    EXPECT_EQ(readBytes(longPath), LowerPage);

    // A list without local files is not taken.
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/page.html"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(form()).event(&refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(DropWindow, AToolThatRewroteAnOpenDocumentsFileOffersTheReload)
{
    use(DropUsesTool);
    // The fixture gives the file a time about 30 days back, so the tool's rewrite from Page to
    // LowerPage changes both its bytes and its time while the tab is open.
    fileinfoclass* open = openDocument("open.html", Page);
    makeCurrent(open);
    form().WMDropFiles({QString::fromStdString(file("open.html"))});
    ASSERT_EQ(jobs().size(), 1u);
    // Checked first, since last() needs a box to have been shown.
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.last().title, u"Zorp: Reload Document?");
}

}  // namespace
