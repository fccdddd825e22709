// The validate commands and the validation road on the real engine: what the
// jobs are given, what the results window and the status line show, Validate
// All's summary, the tips and the hand-over to the batch wizard.
#include "documentcommandsfixture.h"

#include "mainwindow/validatedropdown.h"
#include "mainwindow/viewstate.h"
#include "tests/app/recordingbatchwizard.h"

#include "app/editviewcaret.h"
#include "app/enginebinding.h"
#include "documents/enginejobs.h"
#include "documents/msginfoclass.h"
#include "foundation/exception.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// What the engine was given when a job ran.
struct Job {
    // Integers 5001 and 5004 of the job give kind and mode. The two flag words are kept whole, so
    // that a test can mask out the bit it needs.
    int32_t kind = 0, mode = 0;
    uint32_t flags2000 = 0, flags2002 = 0;
    std::u16string target;
};

// Every job is recorded before the engine runs it; a job for the refused
// target is refused as a failing engine refuses it.
decltype(zorpDll.ZorpRunJob) engineRunJob = nullptr;
// At file scope because the hook is a plain function and has no fixture to reach. It outlives a
// test, so the fixture's destructor must empty it.
std::vector<Job> jobs;
// Compared with the whole target string, so a test sets the full path from file16(). The value "*"
// refuses every job.
std::u16string refusedTarget;

// Stands in for the engine's entry in zorpDll and so keeps its exact signature. It reads the job's
// settings through the engine's own getters, then passes the same arguments on and returns the
// engine's result unchanged.
ZorpH recordingRunJob(ZorpWindow owner, ZorpH configuration, ZorpH job, int32_t mode)
{
    Job seen;
    seen.kind = zorpDll.ZorpGetIntegerEZ(job, 5001);
    seen.mode = zorpDll.ZorpGetIntegerEZ(job, 5004);
    seen.flags2000 = static_cast<uint32_t>(zorpDll.ZorpGetFlag(job, 2000, 0));
    seen.flags2002 = static_cast<uint32_t>(zorpDll.ZorpGetFlag(job, 2002, 0));
    // A null string has to become an empty one here, since a std::u16string can't be built from a
    // null pointer.
    const char16_t* target = zorpDll.ZorpGetStringW(job, 8000);
    seen.target = target ? target : u"";
    // Recorded before the refusal check, so jobs.size() counts refused jobs as well as those that
    // ran.
    jobs.push_back(seen);
    // Returning early means the engine never sees the job and makes no results for it. The
    // negative value is what the caller sees as the failure.
    if (refusedTarget == u"*" || seen.target == refusedTarget) return -20;
    return engineRunJob(owner, configuration, job, mode);
}

std::vector<std::pair<int32_t, std::u16string>> helpShown;
// Takes the place of the engine's help call, so no help window opens during a test. The id and the
// page name are kept for comparison, and 1 is returned.
int32_t recordHelp(ZorpWindow, int32_t id, const char16_t* text, int32_t)
{
    helpShown.emplace_back(id, text);
    return 1;
}

// An unclosed element, a missing alt and a duplicate id.
const std::string FaultyPage = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n"
                               "<body><p id=\"a\">one<b>two</p>\n<img src=\"a.png\">\n<p id=\"a\">x</p>\n</body></html>\n";
// Gives 0 errors, 0 warnings, 0 messages and 0 comments, so a test can compare the status line
// with a fixed text.
const std::string CleanPage = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n"
                              "<body><p>fine</p></body></html>\n";

// A missing alt (an error) and an unnecessary script type (a warning).
const std::string OneErrorOneWarningPage = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n"
                                           "<body><img src=\"a.png\">\n"
                                           "<script type=\"text/javascript\"></script></body></html>\n";

// Swaps two entries of the shared zorpDll function table for the life of one test. The tests call
// the window's commands as usual and then look at the recorded jobs, the boxes, the status line
// and the document's result handle.
class ValidateCommands : public DocumentCommandsFixture {
protected:
    ValidateCommands()
    {
        // The real function must be saved before the hook goes in. The other way round,
        // recordingRunJob would call itself without end.
        engineRunJob = zorpDll.ZorpRunJob;
        zorpDll.ZorpRunJob = recordingRunJob;
        savedHelp = zorpDll.ZorpDisplayHelpW;
        zorpDll.ZorpDisplayHelpW = recordHelp;
        // Both options start switched off, so that a run neither moves the caret nor opens a tip.
        // Tests about them set the bit again themselves.
        settings().flags2V45 &= ~JumpOption;
        settings().flags3 &= ~BeginnerMode;
    }
    ~ValidateCommands() override
    {
        // The table and the recording variables are global, so they must be put back and emptied
        // here. Otherwise the next test would start with this one's jobs or its refused target.
        zorpDll.ZorpRunJob = engineRunJob;
        zorpDll.ZorpDisplayHelpW = savedHelp;
        jobs.clear();
        helpShown.clear();
        refusedTarget.clear();
    }

    // A page opened from its file and made the current document.
    fileinfoclass* current(const std::string& name, const std::string& bytes)
    {
        fileinfoclass* document = openDocument(name, bytes);
        makeCurrent(document);
        return document;
    }
    int openCount()
    {
        int count = 0;
        // The used range can contain null slots, so it is only an upper limit. Only slots that
        // hold a document are counted.
        for (unsigned i = 0; i < state().documents->getUsedRange(); ++i) count += state().documents->getPointer(i) != nullptr;
        return count;
    }
    // Reads a number from the document's results, so the document must have been validated first:
    // without results its handle is negative. The tests use id 6000 for errors and 6001 for
    // warnings.
    int32_t count(const fileinfoclass* document, int32_t id) const
    {
        return zorpDll.ZorpGetIntegerEZ(document->resultHandle, id);
    }
    std::u16string panelText() const
    {
        const QString text = window->resultViewSet.messagesPanel->text();
        return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    }
    // Refreshes the menu before searching, so the check marks are up to date. Fetch the item again
    // after each command instead of keeping the pointer. The caption must match exactly, including
    // the ampersand, because the callers use the result without testing for null.
    QAction* modeItem(const QString& caption)
    {
        window->RebuildMenus(Rebuild::ValidateMenu);
        for (QAction* item : window->ValidateMenu->actions())
            if (item->text() == caption) return item;
        return nullptr;
    }

    // A bit of settings().flags2V45, while BeginnerMode below is a bit of settings().flags3. They
    // must not be applied to each other's word.
    static constexpr uint32_t JumpOption = 0x2000000;
    static constexpr uint32_t BeginnerMode = 0x800;
    // This can be a member, unlike engineRunJob, because recordHelp never calls the real function.
    // Only the destructor needs it.
    decltype(zorpDll.ZorpDisplayHelpW) savedHelp = nullptr;
};

constexpr int ValidateCurrent = TZorpQEForm::ValidateItCurrent;

}  // namespace

TEST_F(ValidateCommands, ABlankDocumentNeverReachesTheEngine)
{
    // Spaces, line breaks and a tab alone count as empty. Which box appears then depends on
    // whether another document is open.
    fileinfoclass* blank = newDocument(u"  \n\t\n");
    makeCurrent(blank);
    // The only open document: the question, and Yes opens the Open dialog.
    ASSERT_EQ(openCount(), 1);
    answerBoxes({TaskButton::Yes});
    // The return value 1 means nothing was validated. Runs that reach the engine return 0 in these
    // tests.
    EXPECT_EQ(window->ValidateIt(nullptr, ValidateCurrent, ValidateOwnMode), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Open Document Now?");
    EXPECT_EQ(boxes.last().instruction, u"Open a document now?");
    EXPECT_EQ(boxes.last().content, u"The current document is empty and cannot be validated. Would you like to open "
                                    u"a document to validate now?");
    EXPECT_EQ(fileRequests.size(), 1u);

    // With another document open it only informs.
    newDocument(u"<p>x</p>");
    // Makes the blank document current again, whichever one is current after newDocument.
    makeCurrent(blank);
    window->ToolsValidateClick();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Empty Document");
    EXPECT_EQ(boxes.last().instruction, u"The current document is empty and cannot be validated.");
    EXPECT_EQ(boxes.last().content,
              u"Please select a different document, open a document, or create a new document and try again.");
    EXPECT_TRUE(jobs.empty());
    // A negative handle shows that neither attempt left any results on the document.
    EXPECT_LT(blank->resultHandle, 0);

    // ValidateItGiven needs a document. With null it throws and does not fall back to the current
    // one.
    EXPECT_THROW(window->ValidateIt(nullptr, TZorpQEForm::ValidateItGiven, ValidateOwnMode), Exception);
}

TEST_F(ValidateCommands, JobFlagsByCallerAndReloadAll)
{
    fileinfoclass* page = current("page.html", CleanPage);
    fileinfoclass* other = openDocument("other.html", CleanPage);
    struct Case {
        const char* what;
        fileinfoclass* document;
        int flags;
        int reloadAllDocuments;   // open documents while Reload All runs; 0 not running
        // Expected outcomes: bit 0x40000 of flag word 2000 is off, bit 0x40000000 of it is on, and
        // the status line shows the summary.
        bool cleared40000, bulk, summary;
    };
    // The 20 and 21 rows pin the limit: the bulk bit comes only above 20 open documents. Documents
    // are added and never closed, so the counts must rise from row to row. The rows after them
    // still have 21 open but no Reload All running, which shows that the number alone does not set
    // the bit.
    const Case cases[] = {
        {"current", nullptr, ValidateCurrent, 0, false, false, true},
        {"caller 0x4", nullptr, ValidateCurrent | TZorpQEForm::ValidateItClear40000, 0, true, false, true},
        {"reload all of 20", nullptr, ValidateCurrent, 20, false, false, true},
        {"reload all of 21", nullptr, ValidateCurrent, 21, false, true, true},
        {"another document", other, TZorpQEForm::ValidateItGiven, 0, false, false, false},
        {"the current one given", page, TZorpQEForm::ValidateItGiven, 0, false, false, true},
        {"the current one direct", page, TZorpQEForm::ValidateItGiven | TZorpQEForm::ValidateItDirect, 0, false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (c.reloadAllDocuments && openCount() < c.reloadAllDocuments) newDocument(u"<p>x</p>");
        window->reloadAllRunning = c.reloadAllDocuments ? 1 : 0;
        jobs.clear();
        // A marker text. Without it, the summary left by the previous row would pass for a new
        // one.
        window->ShowStatusText(u"before", 0);
        EXPECT_EQ(window->ValidateIt(c.document, c.flags, ValidateOwnMode), 0);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].flags2002 & 0x20, 0x20u);
        // This check is inverted: the bit is normally set, and only the ValidateItClear40000
        // caller removes it.
        EXPECT_EQ((jobs[0].flags2000 & 0x40000) == 0, c.cleared40000);
        EXPECT_EQ((jobs[0].flags2000 & 0x40000000) != 0, c.bulk);
        EXPECT_EQ(statusText() == u"0 errors, 0 warnings, 0 messages, 0 comments.", c.summary) << toUtf8(statusText());
    }
    window->reloadAllRunning = 0;
    // The other document got its results even though its run left the status line alone.
    EXPECT_GE(other->resultHandle, 0);
}

TEST_F(ValidateCommands, ARefusedJobKeepsThePreviousResults)
{
    fileinfoclass* page = current("page.html", FaultyPage);
    ASSERT_EQ(window->ValidateIt(nullptr, ValidateCurrent, ValidateOwnMode), 0);
    const int32_t handle = page->resultHandle;
    ASSERT_GE(handle, 0);
    const int messages = page->getInteger(8);
    // There must be messages to lose, or the comparison at the end would prove nothing.
    ASSERT_GT(messages, 0);

    refusedTarget = u"*";
    // A refused job still returns 0. The refusal shows only in the status line and the panel text.
    EXPECT_EQ(window->ValidateIt(nullptr, ValidateCurrent, ValidateOwnMode), 0);
    EXPECT_EQ(statusText(), u"Validation failed.");
    EXPECT_EQ(panelText(), u"A problem occurred.");
    // The same handle means the first results are still attached, neither freed nor replaced by an
    // empty set.
    EXPECT_EQ(page->resultHandle, handle);
    EXPECT_EQ(page->getInteger(8), messages);
}

TEST_F(ValidateCommands, TheModeMenuAndTheRememberedMode)
{
    fileinfoclass* page = current("page.html", CleanPage);
    window->RebuildMenus(Rebuild::ValidateMenu);
    QStringList captions;
    for (QAction* item : window->ValidateMenu->actions()) {
        // The mode items come first, and the first separator ends them.
        if (item->isSeparator()) break;
        captions << item->text();
    }
    EXPECT_EQ(captions, (QStringList{"Full", "Errors and warnings only", "Errors only", "&Link check only"}));
    EXPECT_TRUE(modeItem("Full")->isChecked());

    modeItem("Errors only")->trigger();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].mode, 2);
    // Choosing a mode both runs it and stores it on the document as info 4, from which the check
    // mark and the next plain Validate take it.
    EXPECT_EQ(page->getInfo(4), 2);
    EXPECT_TRUE(modeItem("Errors only")->isChecked());
    EXPECT_FALSE(modeItem("Full")->isChecked());
    window->ToolsValidateClick();   // the document's own mode
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].mode, 2);

    modeItem("&Link check only")->trigger();
    // One click adds two jobs, taking the count from 2 to 4: the link-check-only job first, then
    // one of kind 7.
    ASSERT_EQ(jobs.size(), 4u);
    EXPECT_EQ(jobs[2].kind, JobKind::LinkCheckOnly);
    EXPECT_EQ(jobs[3].kind, 7) << "then the link checker starts";
    // Link check only is not remembered. The document keeps mode 2, so the item stays unchecked
    // and the next plain Validate would again use mode 2.
    EXPECT_EQ(page->getInfo(4), 2);
    EXPECT_FALSE(modeItem("&Link check only")->isChecked());
}

TEST_F(ValidateCommands, TheStatusSummaryFollowsTheEngineCounts)
{
    struct Case {
        std::string bytes;
        std::u16string summary;
    };
    const Case cases[] = {
        {CleanPage, u"0 errors, 0 warnings, 0 messages, 0 comments."},
        {OneErrorOneWarningPage, u"1 error, 1 warning, 0 messages, 0 comments."},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case its own file, page1.html and page2.html, so no case meets
        // the results of another.
        current("page" + std::to_string(++n) + ".html", c.bytes);
        window->ValidateIt(nullptr, ValidateCurrent, ValidateOwnMode);
        EXPECT_EQ(statusText(), c.summary);
        window->ShowStatusText(u"before", 0);
        // The marker is overwritten from the stored results, without a new validation. The second
        // case also covers the singular forms "1 error" and "1 warning".
        EXPECT_EQ(window->ShowResultsSummary(0), 0);
        EXPECT_EQ(statusText(), c.summary);
    }
    // The Links page shows the link summary instead (the last page has one image).
    window->ResultsPageControl->setCurrentWidget(window->LinksSheet);
    EXPECT_EQ(window->ShowResultsSummary(0), 0);
    // The image counts as a link, and it stays "not checked" because only a validation ran, no
    // link check.
    EXPECT_EQ(statusText(), u"0 bad links, 0 warning links, 0 good links, 1 link not checked, 1 total link.");
    window->ResultsPageControl->setCurrentWidget(window->MessagesSheet);
    // A document without results clears the line.
    makeCurrent(newDocument(u"<p>new</p>"));
    window->ShowStatusText(u"before", 0);
    EXPECT_EQ(window->ShowResultsSummary(0), 0);
    EXPECT_EQ(statusText(), u"");
    clearCurrent();
    // With no current document there is nothing to sum up, and the call returns 2 instead of 0.
    EXPECT_EQ(window->ShowResultsSummary(0), 2);
}

TEST_F(ValidateCommands, ValidateAllSumsUpAndKeepsTheCurrentTab)
{
    fileinfoclass* faulty = openDocument("faulty.html", FaultyPage);
    fileinfoclass* clean = current("clean.html", CleanPage);
    openDocument("notes.txt", "plain text");
    // The answer is queued before the command because the box is answered while the command runs.
    // The true keeps the check box ticked, so the box will appear again next time.
    boxes.answers.push_back({TaskButton::Ok, true, {}});
    window->ToolsValidateAllClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"Zorp: Validate All Results");
    EXPECT_EQ(box.instruction, u"The 'validate all' results are...");
    EXPECT_EQ(box.icon, TaskIcon::Information);
    EXPECT_EQ(box.verificationText, u"Show these results");
    EXPECT_TRUE(box.verificationChecked);
    // The clean page adds nothing, so the faulty page's own counts are the expected totals.
    const int errors = count(faulty, 6000), warnings = count(faulty, 6001);
    ASSERT_GT(errors, 1);
    EXPECT_EQ(box.content, u"2 documents validated\n1 document can't be validated\n1 document with errors\n" +
                               std::u16string(warnings > 0 ? u"1 document" : u"0 documents") + u" with warnings\n" +
                               fromUtf8(std::to_string(errors)) + u" total errors\n" +
                               fromUtf8(std::to_string(warnings)) + u" total warnings");
    // The run goes through the other documents too, yet the current tab and its summary are the
    // clean page's afterwards.
    EXPECT_EQ(window->getCurrentFileInfo(), clean);
    EXPECT_GE(clean->resultHandle, 0);
    EXPECT_EQ(statusText(), u"0 errors, 0 warnings, 0 messages, 0 comments.");
    // Three documents are open but only two jobs were run: the text file is counted as not
    // validatable without reaching the engine.
    EXPECT_EQ(jobs.size(), 2u);

    // A failed job counts apart and adds nothing to the totals.
    refusedTarget = file16("faulty.html");
    boxes.answers.push_back({TaskButton::Ok, false, {}});   // unticked
    window->ValidateAllDocuments(0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    // The two similar lines count different things. "Can't be validated" is notes.txt, whose type
    // is not checked; "could not be validated" is faulty.html, whose job was refused. The errors
    // faulty.html had from the first run are left out of the totals.
    EXPECT_EQ(boxes.last().content, u"1 document validated\n1 document can't be validated\n0 documents with errors\n"
                                    u"0 documents with warnings\n0 total errors\n0 total warnings\n"
                                    u"1 document could not be validated");
    // Unticking the box cleared this bit, which is why the next run shows no box.
    EXPECT_EQ(settings().flags4 & 0x800000, 0u);

    // Unticked: no box any more, the summary line still.
    window->ShowStatusText(u"before", 0);
    window->ValidateAllDocuments(0);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(statusText(), u"0 errors, 0 warnings, 0 messages, 0 comments.");
    EXPECT_EQ(window->getCurrentFileInfo(), clean);
}

TEST_F(ValidateCommands, ValidateAllAsksOnceAboutDocumentsChangedOnDisk)
{
    fileinfoclass* first = current("first.html", CleanPage);
    fileinfoclass* second = openDocument("second.html", CleanPage);
    changeOnDisk("first.html", FaultyPage, 10);
    changeOnDisk("second.html", FaultyPage, 10);
    // Custom buttons are numbered from FirstCustom, so adding 2 picks the third one.
    boxes.answers.push_back({TaskButton::FirstCustom + 2, false, {}});   // "Reload &All"
    window->ValidateAllDocuments(TZorpQEForm::ValidateAllNoSummary);
    // ValidateAllNoSummary suppresses the results box, so the one box shown is the reload
    // question. The answer given for the first document also covered the second.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Reload Document?");
    EXPECT_EQ(boxes.last().customButtons, (std::vector<std::u16string>{u"&Yes", u"&No", u"Reload &All"}));
    EXPECT_EQ(jobs.size(), 2u);
    // Both pages were clean when opened, so errors here prove that the new bytes were loaded
    // before the jobs ran.
    EXPECT_GT(count(first, 6000), 0);
    EXPECT_GT(count(second, 6000), 0);
    EXPECT_EQ(window->getCurrentFileInfo(), first);
}

TEST_F(ValidateCommands, TheBeginnerNotesShowOncePerRun)
{
    current("page.html", CleanPage);
    settings().flags3 |= BeginnerMode;
    window->ToolsValidateClick();
    window->ToolsValidateAllClick();
    // Two commands have run and no tip has appeared yet. The next click brings it.
    EXPECT_EQ(tipForm, nullptr);
    window->ToolsValidateClick();
    ASSERT_NE(tipForm, nullptr);
    EXPECT_TRUE(tipForm->TipTextBox->toPlainText().contains("\"beginner mode\" is enabled"));
    EXPECT_EQ(tipForm->flagBit, 0x10u);
    // Deleting the form must leave tipForm null, so the check after the next click can tell that
    // no second tip was made.
    delete tipForm;
    window->ToolsValidateClick();
    EXPECT_EQ(tipForm, nullptr);

    QAction* full = modeItem("Full");
    full->trigger();
    ASSERT_NE(tipForm, nullptr);
    EXPECT_TRUE(tipForm->TipTextBox->toPlainText().contains("\"Full\" has been selected"));
    // Each tip has its own bit: 0x200000 for choosing a mode, 0x10 for the plain command. Having
    // seen one does not suppress the other.
    EXPECT_EQ(tipForm->flagBit, 0x200000u);
    delete tipForm;
    modeItem("Full")->trigger();
    EXPECT_EQ(tipForm, nullptr);
    // Four toolbar and Validate All commands plus two mode choices, one job each with a single
    // document open. The tips never held a validation back.
    EXPECT_EQ(jobs.size(), 6u);
}

TEST_F(ValidateCommands, TheHandOverToTheBatchWizard)
{
    fileinfoclass* page = openDocument("page.html", CleanPage);
    openDocument("notes.txt", "text");
    openDocument("empty.html", "");
    fileinfoclass* style = current("style.css", "p { color: red }");
    // No wizard window, and none to make: nothing happens.
    window->validateDropDown->validateWithWizardItem->trigger();
    EXPECT_TRUE(boxes.shown.empty());

    // From here on a wizard exists, and hand-overs are recorded instead of being dropped as in the
    // step above.
    RecordingBatchWizard wizard;
    window->validateDropDown->validateWithWizardItem->trigger();
    window->validateDropDown->validateAllWithWizardItem->trigger();
    ASSERT_EQ(wizard.handedOver.size(), 2u);
    EXPECT_EQ(wizard.handedOver[0].first, (std::vector<fileinfoclass*>{style}));
    // All open documents are offered in opening order, but the text file and the empty page are
    // left out.
    EXPECT_EQ(wizard.handedOver[1].first, (std::vector<fileinfoclass*>{page, style}));
    EXPECT_EQ(wizard.handedOver[1].second, 1);
    EXPECT_EQ(state().batchWizardDocuments, (std::vector<fileinfoclass*>{page, style}));
    EXPECT_TRUE(boxes.shown.empty());

    // Nothing checkable: the box, its help button and its check box.
    makeCurrent(newDocument(u" "));
    // Answers with the first custom button, the help button, and ticks the check box. The two
    // effects are checked separately below.
    boxes.answers.push_back({TaskButton::FirstCustom, true, {}});
    window->ValidateWithBatchWizard(nullptr, TZorpQEForm::WizardCurrentDocument);
    EXPECT_EQ(wizard.handedOver.size(), 2u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: No Checkable Document Types");
    EXPECT_EQ(boxes.last().instruction, u"No checkable documents");
    EXPECT_EQ(boxes.last().customButtons, (std::vector<std::u16string>{u"Batch Wizard &Help"}));
    EXPECT_EQ(boxes.last().verificationText, u"Open 'File Types' options page");
    // The box itself starts unticked. The tick came from the queued answer.
    EXPECT_FALSE(boxes.last().verificationChecked);
    EXPECT_EQ(helpShown, (std::vector<std::pair<int32_t, std::u16string>>{{35002, u"wizard_main.htm"}}));
    const StringArrayStoreW& queue = state().commandQueue;
    // Guards the index below: with an empty queue, getCount() - 1 would not name an entry.
    ASSERT_GT(queue.getCount(), 0u);
    // The tick does not open the options page at once. It appends a command to the queue, so the
    // test looks at the last entry.
    EXPECT_EQ(queue.getPointer(queue.getCount() - 1)->view(), u"-EditorOptionsOpenFileTypesPage");
    EXPECT_TRUE(jobs.empty());
}

TEST_F(ValidateCommands, ResultsPagesAndTheAutomaticJump)
{
    fileinfoclass* page = current("page.html", FaultyPage);
    // Styles has nothing for this page: the Message page takes over.
    window->ResultsPageControl->setCurrentWidget(window->StylesSheet);
    window->ValidateIt(nullptr, ValidateCurrent, ValidateOwnMode);
    EXPECT_EQ(window->ResultsPageControl->currentWidget(), window->MessagesSheet);
    EXPECT_TRUE(page->flags & fileinfoclass::NewResults);   // no jump asked for

    // With the option the first error is selected on its page, the caret goes
    // to its line, and the new-results mark goes. Grouped messages are listed in
    // the Message tab by default; without that they are found on the Grouped page.
    settings().flags2V45 |= JumpOption;
    // The page already has results, so this run shows that the jump also happens on a repeated
    // validation.
    window->ValidateIt(nullptr, ValidateCurrent | TZorpQEForm::ValidateItKeepFocus, ValidateOwnMode);
    EXPECT_FALSE(page->flags & fileinfoclass::NewResults);
    EXPECT_EQ(window->ResultsPageControl->currentWidget(), window->MessagesSheet);
    // This bit of flags2V45 lists grouped messages in the Message tab. Clearing it sends the jump
    // to the Grouped page.
    settings().flags2V45 &= ~0x10u;
    window->ValidateIt(nullptr, ValidateCurrent | TZorpQEForm::ValidateItKeepFocus, ValidateOwnMode);
    EXPECT_EQ(window->ResultsPageControl->currentWidget(), window->GroupedSheet);
    ASSERT_NE(page->selectedMessage, nullptr);
    EXPECT_EQ(page->selectedMessage->type, msginfoclass::TypeError);
    EXPECT_EQ(GetCaretLine(window->LMDEdit1), page->selectedMessage->line - 1);

    // A hidden results window is shown first.
    window->ResultsPanel->hide();
    // The panel and its settings bit are changed together, so that both say hidden. The validation
    // below must restore both.
    settings().flags40 &= ~0x400u;
    EXPECT_EQ(window->ShowDocumentResults(page, 0, 0), 1);
    window->ValidateIt(nullptr, ValidateCurrent, ValidateOwnMode);
    // isVisibleTo asks whether the panel would show if the main window did, so the check does not
    // need the window on screen.
    EXPECT_TRUE(window->ResultsPanel->isVisibleTo(window.get()));
    EXPECT_TRUE(settings().flags40 & 0x400u);
}

TEST_F(ValidateCommands, OpeningReloadingAndSelectingTakeTheRoad)
{
    // Validation on open.
    settings().flags2V45 |= 0x2;
    writeBytes(file("opened.html"), FaultyPage);
    fileinfoclass* opened = nullptr;
    AddNewFileTabParmClass parm;
    // parm keeps only a pointer to the characters, so the string needs a name of its own and must
    // live until AddNewFileTab returns.
    const std::u16string name = file16("opened.html");
    parm.name = name.c_str();
    parm.documentOut = &opened;
    parm.flags = AddNewFileTabParmClass::NotRecent;
    ASSERT_EQ(window->AddNewFileTab(&parm), 0);
    // The one job came from opening the file. The test has not called a validate command yet.
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_NE(opened, nullptr);
    EXPECT_GE(opened->resultHandle, 0);
    EXPECT_EQ(window->getCurrentFileInfo(), opened);
    const std::u16string openedSummary = statusText();
    EXPECT_NE(openedSummary.find(u" errors, "), std::u16string::npos);

    // Selecting another tab shows that document's summary, and back.
    fileinfoclass* clean = current("clean.html", CleanPage);
    window->ValidateIt(nullptr, ValidateCurrent, ValidateOwnMode);
    // Only the tab changes here. The summary comes back from the results stored with the document.
    makeCurrent(opened);
    EXPECT_EQ(statusText(), openedSummary);
    makeCurrent(clean);
    EXPECT_EQ(statusText(), u"0 errors, 0 warnings, 0 messages, 0 comments.");

    // A validated document is validated again when reloaded.
    jobs.clear();
    changeOnDisk("clean.html", FaultyPage, 10);
    EXPECT_EQ(window->ReloadDocument(clean, 0), 0);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].target, file16("clean.html"));
    // The page was clean before the change on disk, so errors now show that the new content was
    // validated and not the old.
    EXPECT_GT(count(clean, 6000), 0);

    // The placeholder panel's click validates.
    jobs.clear();
    // The release is what triggers the validation. Its button state is NoButton because the left
    // button is already up by then. sendEvent delivers it directly, so the job is recorded before
    // the next line.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window->MessagesPanel, &click);
    EXPECT_EQ(jobs.size(), 1u);
}
