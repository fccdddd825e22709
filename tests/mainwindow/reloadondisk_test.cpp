// Reloading documents and the check for documents changed on disk.
#include "documentcommandsfixture.h"

#include "app/interfaceclass.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QCoreApplication>
#include <QEvent>

#include <filesystem>

namespace {

// Each test opens documents from files in the test folder, alters or removes those files, and then
// runs a check, a reload or a tab selection. Answers to the message boxes are queued beforehand,
// and the boxes shown pile up in boxes.shown, so most counts are running totals. A document
// remembers the disk time it last dealt with. Whatever the user answered, the same change is not
// raised twice, and only a later file time brings the question back.
class ReloadOnDisk : public DocumentCommandsFixture {
protected:
    // The text in the editor, which differs from the file until a reload.
    std::u16string textOf(const fileinfoclass* document) const { return document->editDocument->text(); }
    // In these tests the result is 0 when nothing was reloaded, 1 when a test-only check found a
    // change, and 2 when a document was reloaded.
    int check(int flags, int* word = nullptr) { return window->CheckForFileTimeChange(flags, word); }
};

// Custom buttons are numbered from FirstCustom in the order the box lists them. The reload
// question and the lose-changes question therefore share values, and the box being answered gives
// the number its meaning.
constexpr int Yes = TaskButton::FirstCustom;
constexpr int No = TaskButton::FirstCustom + 1;
constexpr int ReloadButton = TaskButton::FirstCustom;
constexpr int DontReloadButton = TaskButton::FirstCustom + 1;

}  // namespace

TEST_F(ReloadOnDisk, NoRecordsTheDiskTimeAndALaterChangeAsksAgain)
{
    fileinfoclass* document = openDocument("a.html", "one");
    makeCurrent(document);
    EXPECT_EQ(check(0), 0);
    EXPECT_TRUE(boxes.shown.empty());

    changeOnDisk("a.html", "two", 10);
    // A test-only check reports the change without recording it, which is why the ordinary check
    // below still asks.
    EXPECT_EQ(check(TZorpQEForm::FileCheckTestOnly), 1);
    EXPECT_TRUE(boxes.shown.empty());
    answerBoxes({No});
    int word = 0;
    // Answering No gives 0 and leaves word at 0, but the new disk time is recorded.
    EXPECT_EQ(check(0, &word), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"Zorp: Reload Document?");
    EXPECT_EQ(box.instruction, u"Reload document?");
    EXPECT_EQ(box.content, u"Document \"a.html\" has changed on disk. Reload?");
    EXPECT_EQ(box.customButtons, (std::vector<std::u16string>{u"&Yes", u"&No"}));
    EXPECT_TRUE(box.commonButtons.empty());
    EXPECT_EQ(word, 0);
    EXPECT_EQ(textOf(document), u"one");
    // The file still differs from the text in the editor, yet its time is now known, so no second
    // box appears.
    EXPECT_EQ(check(0), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);

    // The last argument moves the file time on from 10 to 20, which makes this a new change.
    changeOnDisk("a.html", "three", 20);
    answerBoxes({Yes});
    EXPECT_EQ(check(0, &word), 2);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(word, TZorpQEForm::FileChoiceReloaded);
    EXPECT_EQ(textOf(document), u"three");
    // A search held to position 0 tests only how the status text begins.
    EXPECT_EQ(statusText().rfind(u"Reloaded \"a.html\"", 0), 0u);
}

// The program becoming active asks about a change on disk once, whatever the
// answer (a log open in a tab while validations append to it): "&No", Cancel,
// and "Do&n't Reload" for a document with edits; the notice counts only what
// was reloaded.
TEST_F(ReloadOnDisk, BecomingActiveAsksOncePerChangeWhateverTheAnswer)
{
    fileinfoclass* log = openDocument("validation.log", "one\n");
    makeCurrent(log);
    // Activation is delivered as an event, and idle(3) then gives the work it queues time to run
    // before the boxes are counted.
    auto becomeActive = [this] {
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers at once and does not take ownership, so an event on the stack is
        // fine.
        QCoreApplication::sendEvent(window.get(), &activate);
        idle(3);
    };
    struct Case {
        const char* what;
        bool edited;
        // One answer for each box expected. A document with edits gets a second box after Yes, so
        // its case has two.
        std::vector<int> answers;
        std::u16string notice;
    };
    const Case cases[] = {
        {"No", false, {No}, u"0 documents reloaded."},
        {"Cancel", false, {TaskButton::Cancel}, u"0 documents reloaded."},
        {"Yes, then Don't Reload", true, {Yes, DontReloadButton}, u"0 documents reloaded."},
    };
    // Carried across the cases, giving 10, 20 and 30, because they share one log and a repeated
    // time would not count as a change.
    int seconds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.edited) log->editDocument->setText(u"edits");
        // Read after the edit, so the check below compares with the edited text where there is
        // one.
        const std::u16string text = textOf(log);
        seconds += 10;
        changeOnDisk("validation.log", "line " + std::to_string(seconds) + "\n", seconds);
        const std::size_t before = boxes.shown.size();
        for (const int answer : c.answers) boxes.answers.push_back({answer, false, {}});
        becomeActive();
        // Must hold before the next line, which indexes the first box of this case.
        ASSERT_EQ(boxes.shown.size(), before + c.answers.size());
        EXPECT_EQ(boxes.shown[before].content, u"Document \"validation.log\" has changed on disk. Reload?");
        EXPECT_EQ(textOf(log), text);
        EXPECT_EQ(statusText(), c.notice);
        // A second activation with the file untouched must bring no box, whatever the first answer
        // was.
        becomeActive();
        EXPECT_EQ(boxes.shown.size(), before + c.answers.size()) << "asked again";
    }
}

TEST_F(ReloadOnDisk, AMissingFileIsWarnedOnce)
{
    fileinfoclass* document = openDocument("gone.html", "g");
    makeCurrent(document);
    std::filesystem::remove(file("gone.html"));
    EXPECT_EQ(check(0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Warning");
    EXPECT_EQ(boxes.last().instruction, u"Warning! Document gone.");
    EXPECT_EQ(boxes.last().content,
              u"Warning! Document \"gone.html\" appears to no longer exist.\n\nIt may have been deleted, renamed, "
              u"moved.\n\nIf this is a document on a networked drive then the network connection may have failed.");
    // The warning is remembered for the document, so neither a plain check nor one over all
    // documents repeats it.
    EXPECT_EQ(check(0), 0);
    EXPECT_EQ(check(TZorpQEForm::FileCheckAll), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(ReloadOnDisk, DocChangeActionDecides)
{
    struct Case {
        int action;
        int result;
        std::u16string text;
        // How many boxes the case should open. An answer is queued only when this is not zero, so
        // none is left over for a later case.
        std::size_t boxes;
    };
    const Case cases[] = {
        {1, 0, u"old", 1},   // asked; the default answer keeps
        {2, 2, u"new", 0},   // reloaded unasked
        {3, 0, u"old", 0},   // neither
        {7, 0, u"old", 0},   // as 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Emptied for each case, so the count below is the case's own and not a running total.
        boxes.shown.clear();
        fileinfoclass* document = openDocument("act.html", "old");
        makeCurrent(document);
        options().docChangeAction = c.action;
        changeOnDisk("act.html", "new", 50);
        if (c.boxes) answerBoxes({No});
        EXPECT_EQ(check(0), c.result);
        EXPECT_EQ(textOf(document), c.text);
        EXPECT_EQ(boxes.shown.size(), c.boxes);
        // The change was taken in either way: it is not reported again.
        options().docChangeAction = 1;
        EXPECT_EQ(check(TZorpQEForm::FileCheckTestOnly), 0);
        // The next case opens act.html again and must start with a new document holding "old".
        GetDocumentList(state())->deletePointer(document);
    }
}

TEST_F(ReloadOnDisk, CheckAllHandlesTheFirstChangedOrMissingDocumentOnly)
{
    openDocument("first.html", "1");
    fileinfoclass* second = openDocument("second.html", "2");
    fileinfoclass* third = openDocument("third.html", "3");
    makeCurrent(second);
    std::filesystem::remove(file("second.html"));
    changeOnDisk("third.html", "33", 30);
    // The pass meets second.html before third.html, warns that it is gone and stops there. The
    // change in third.html waits for the next call.
    EXPECT_EQ(check(TZorpQEForm::FileCheckAll), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().instruction, u"Warning! Document gone.");

    // The next activation: the changed one, asked with Cancel and without "Reload &All".
    answerBoxes({Yes});
    statusPace = 1;   // the notice holds against the selections that follow it
    // The missing document has had its warning, so this pass goes on to third.html.
    EXPECT_EQ(check(TZorpQEForm::FileCheckAll | TZorpQEForm::FileCheckStartsReloadAll), 2);
    ASSERT_EQ(boxes.shown.size(), 2u);
    // Reload All is not offered here, although the flag makes a pass over the other changed
    // documents follow a Yes.
    EXPECT_EQ(boxes.last().customButtons, (std::vector<std::u16string>{u"&Yes", u"&No"}));
    EXPECT_EQ(boxes.last().commonButtons, (std::vector<int>{TaskButton::Cancel}));
    EXPECT_EQ(textOf(third), u"33");
    // A reload-all over the remaining changed documents follows, counting this one.
    EXPECT_EQ(statusText(), u"1 document reloaded.");

    // With the option off only the current document is examined.
    settings().flags5 &= ~0x8000u;
    // Changed once more while the option is off. As it is not the current document, it gives
    // neither a box nor a reload.
    changeOnDisk("third.html", "333", 40);
    EXPECT_EQ(check(TZorpQEForm::FileCheckAll), 0);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

// Walks through the results of ReloadDocument: 0 for reloaded, 1 for no document, 2 for one that
// cannot be reloaded, 3 for Don't Reload and 4 for Cancel.
TEST_F(ReloadOnDisk, ReloadOfAModifiedDocumentAsks)
{
    fileinfoclass* document = openDocument("mod.html", "disk");
    document->editDocument->setText(u"edits");
    answerBoxes({DontReloadButton});
    // The flag adds the Cancel button. The call with 0 further down shows the same box without it.
    EXPECT_EQ(window->ReloadDocument(document, TZorpQEForm::ReloadOffersCancel), 3);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"Lose changes and reload \"mod.html\"?");
    EXPECT_EQ(boxes.last().customButtons, (std::vector<std::u16string>{u"&Reload", u"Do&n't Reload"}));
    EXPECT_EQ(boxes.last().commonButtons, (std::vector<int>{TaskButton::Cancel}));
    EXPECT_EQ(boxes.last().footer, u"The changes will be lost if the document is reloaded.");
    answerBoxes({TaskButton::Cancel});
    // Cancel has its own result, so a caller working through many documents can tell "skip this
    // one" from "stop".
    EXPECT_EQ(window->ReloadDocument(document, TZorpQEForm::ReloadOffersCancel), 4);
    EXPECT_EQ(textOf(document), u"edits");
    answerBoxes({ReloadButton});
    EXPECT_EQ(window->ReloadDocument(document, 0), 0);
    EXPECT_TRUE(boxes.last().commonButtons.empty());
    EXPECT_EQ(textOf(document), u"disk");
    EXPECT_EQ(window->ReloadDocument(nullptr, 0), 1);

    // Made from text and not from a file, so there is nothing on disk to read again.
    fileinfoclass* blank = newDocument(u"b");
    EXPECT_EQ(window->ReloadDocument(blank, 0), 2);
    EXPECT_EQ(boxes.last().title, u"Zorp: Can't Reload");
    EXPECT_EQ(boxes.last().content, u"This document cannot be reloaded.");
}

TEST_F(ReloadOnDisk, ReloadAllCountsWhatWasReloaded)
{
    // Covers the plural wording for zero. One document takes the singular.
    window->ReloadAllDocuments(0);
    EXPECT_EQ(statusText(), u"0 documents reloaded.");

    fileinfoclass* one = openDocument("one.html", "1");
    changeOnDisk("one.html", "11", 5);
    window->ReloadAllDocuments(0);
    EXPECT_EQ(statusText(), u"1 document reloaded.");
    EXPECT_EQ(textOf(one), u"11");

    // A failed reload is reported and not counted.
    fileinfoclass* two = openDocument("two.html", "2");
    std::filesystem::remove(file("two.html"));
    // With flags 0 unchanged files are reloaded too: one.html has not changed since the last pass,
    // yet it supplies the 1, while the missing two.html adds nothing.
    window->ReloadAllDocuments(0);
    EXPECT_EQ(statusText(), u"1 document reloaded.");
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.last().title, u"Zorp: Error");
    EXPECT_EQ(boxes.last().content,
              u"Error reloading \"two.html\". The document may have been renamed, deleted, or moved.");
    // The running mark must be back at 0 even after a pass in which a reload failed.
    EXPECT_EQ(window->reloadAllRunning, 0);
    // Taken out so that the last pass does not meet the missing file again.
    GetDocumentList(state())->deletePointer(two);

    // Cancel at a modified document stops the pass.
    one->editDocument->setText(u"edited");
    answerBoxes({TaskButton::Cancel});
    window->ReloadAllDocuments(0);
    EXPECT_EQ(statusText(), u"0 documents reloaded. Operation cancelled by user.");
    EXPECT_EQ(textOf(one), u"edited");
}

TEST_F(ReloadOnDisk, AskingReloadAllSwitchesToDirectModeOnNoPrompts)
{
    fileinfoclass* a = openDocument("a.html", "a");
    fileinfoclass* b = openDocument("b.html", "b");
    fileinfoclass* c = openDocument("c.html", "c");
    // Left unchanged on disk, so the only-changed pass must neither ask about it nor count it.
    openDocument("same.html", "s");
    changeOnDisk("a.html", "aa", 1);
    changeOnDisk("b.html", "bb", 2);
    changeOnDisk("c.html", "cc", 3);
    // "&Yes", "&No", "Reload &All", "Reload All (No &Prompts)", Cancel.
    answerBoxes({No, TaskButton::FirstCustom + 3});
    window->ReloadAllDocuments(TZorpQEForm::ReloadAllOnlyChanged | TZorpQEForm::ReloadAllAsking);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.last().customButtons,
              (std::vector<std::u16string>{u"&Yes", u"&No", u"Reload &All", u"Reload All (No &Prompts)"}));
    EXPECT_EQ(boxes.last().commonButtons, (std::vector<int>{TaskButton::Cancel}));
    EXPECT_EQ(textOf(a), u"a");
    EXPECT_EQ(textOf(b), u"bb");
    EXPECT_EQ(textOf(c), u"cc");
    EXPECT_EQ(statusText(), u"2 documents reloaded.");

    // Cancel stops an asking pass.
    changeOnDisk("a.html", "aaa", 4);
    changeOnDisk("b.html", "bbb", 5);
    answerBoxes({TaskButton::Cancel});
    window->ReloadAllDocuments(TZorpQEForm::ReloadAllOnlyChanged | TZorpQEForm::ReloadAllAsking);
    // One more box than before: Cancel at a.html ends the pass before b.html is asked about.
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(textOf(b), u"bb");
    EXPECT_EQ(statusText(), u"0 documents reloaded. Operation cancelled by user.");
}

TEST_F(ReloadOnDisk, SelectingATabChecksItsFile)
{
    fileinfoclass* first = openDocument("first.html", "1");
    fileinfoclass* second = openDocument("second.html", "2");
    makeCurrent(first);
    changeOnDisk("second.html", "22", 10);
    // Test-only selections tell and ask nothing.
    uint32_t word = 0;
    // The selection reports the change through its result of 1 and leaves the question for later.
    EXPECT_EQ(window->selectTab(nullptr, second, TZorpQEForm::SelectTestDisk, &word), 1);
    EXPECT_TRUE(boxes.shown.empty());
    // Moves away again, so that selecting the second document below is a real change of tab.
    EXPECT_EQ(window->selectTab(nullptr, first, 0, nullptr), 0);
    // An ordinary selection asks.
    answerBoxes({Yes});
    // The result is 0 even though a reload took place. The reload is told only through the bit in
    // word.
    EXPECT_EQ(window->selectTab(nullptr, second, 0, &word), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Reload Document?");
    EXPECT_EQ(textOf(second), u"22");
    EXPECT_TRUE(word & TZorpQEForm::FileChoiceReloaded);
}
