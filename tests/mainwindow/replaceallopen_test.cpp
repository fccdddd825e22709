// Replace in All Open Documents: the dialog on the first document, the same
// arguments on the rest, the WB Source document left out, the continue
// questions and the summary, and View Last Replace All Open Results.
#include "searchfixture.h"

#include "app/jktdinfo.h"
#include "documents/fileinfoclass.h"
#include "mainwindow/menutree.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

// A run takes its find and replace texts from one dialog, applies them tab by tab, may ask between
// documents, and leaves a summary in editorSearch->lastReplaceAllResults. The tests set the option
// bits, make documents, queue the dialog and box answers, start the run, and then compare the
// texts and the summary. The summary's count without replacements is taken from the open
// documents, not the visited ones, so tabs left out or never reached are in it.
constexpr uint32_t ContinueMessages = 0x8000;   // "Flags3"
constexpr uint32_t ExcludeWBSource = 0x100;     // "Flags4"

class ReplaceAllOpen : public SearchFixture {
protected:
    ReplaceAllOpen()
    {
        // The documents of the run are the test's own.
        for (fileinfoclass* d : openDocuments()) window->CloseFileTab(nullptr, d, TZorpQEForm::CloseDiscard);
    }
    // Returns a list of its own, so the constructor can close tabs while walking it. Slots without
    // a document are skipped.
    std::vector<fileinfoclass*> openDocuments()
    {
        std::vector<fileinfoclass*> documents;
        for (unsigned i = 0; i < state().documents->getUsedRange(); ++i)
            if (fileinfoclass* d = state().documents->getPointer(i)) documents.push_back(d);
        return documents;
    }
    // Documents holding the texts, in tab order; the first one current.
    std::vector<fileinfoclass*> documents(std::initializer_list<std::u16string> texts)
    {
        std::vector<fileinfoclass*> made;
        for (const std::u16string& text : texts) made.push_back(newDocument(text));
        // The first document is the one the run's dialog opens on. At least one text must be
        // given, since front() needs an element.
        makeCurrent(made.front());
        return made;
    }
    static std::u16string text(const fileinfoclass* d) { return d->editDocument->text(); }
    void answerReplaceAll(const std::u16string& find, const std::u16string& replace)
    {
        // Must be queued before the run starts, because the dialog takes its answer during the
        // call.
        dialogs.answers.push_back({find, replace, 0, TSearchDialog::ReplaceAllChosen});
    }
    // Returns a copy, so a summary kept by a test does not change with a later run.
    std::u16string summary() const { return std::u16string(window->editorSearch->lastReplaceAllResults.view()); }
};

TEST_F(ReplaceAllOpen, TheWBSourceDocumentIsLeftOutAndCounted)
{
    // Without the continue messages the run asks nothing between documents, and only the summary
    // box appears.
    settings().flags3 &= ~ContinueMessages;
    settings().flags4 |= ExcludeWBSource;
    const auto d = documents({u"x source x", u"x one", u"two x x"});
    // The excluded document is also the current one, so the dialog has to come up although its
    // text stays as it is.
    d[0]->setWebBrowserSource(true);
    answerReplaceAll(u"x", u"y");
    window->SearchReplaceAllOpenClick();
    ASSERT_EQ(dialogs.captions.size(), 1u);
    EXPECT_EQ(text(d[0]), u"x source x");
    EXPECT_EQ(text(d[1]), u"y one");
    EXPECT_EQ(text(d[2]), u"two y y");
    // Three open less two with replacements leaves one without, which is the excluded document.
    // The total of 3 is one hit in the second text and two in the third.
    EXPECT_EQ(summary(), u"3 open documents\n2 visited documents\n2 documents with replacements\n"
                         u"1 document with no replacements\n3 total replacements");
    EXPECT_EQ(boxes.last().title, u"Zorp: Replace Results");
    EXPECT_EQ(boxes.last().instruction, u"The replace results are...");
    EXPECT_EQ(window->getCurrentFileInfo(), d[0]) << "the document current before";
}

TEST_F(ReplaceAllOpen, AReadOnlyDocumentIsLeftAsItIs)
{
    settings().flags3 &= ~ContinueMessages;
    const auto d = documents({u"x one", u"x two"});
    d[1]->setModified(true);   // saved
    // Set after the text is in place. The run then visits this document but cannot change it.
    d[1]->editDocument->setReadOnly(true);
    answerReplaceAll(u"x", u"y");
    // Started through the menu action, which checks the action's connection as well.
    window->menuTree->action("SearchReplaceAllOpen")->trigger();
    ASSERT_EQ(dialogs.captions.size(), 1u);
    EXPECT_EQ(text(d[0]), u"y one");
    EXPECT_EQ(text(d[1]), u"x two");
    EXPECT_FALSE(d[1]->editDocument->isModified());
    // The read-only document counts as visited and as one without replacements.
    EXPECT_EQ(summary(), u"2 open documents\n2 visited documents\n1 document with replacements\n"
                         u"1 document with no replacements\n1 total replacement");
}

TEST_F(ReplaceAllOpen, NoEndsTheRunWithASummary)
{
    settings().flags3 |= ContinueMessages;
    const auto d = documents({u"a", u"b a", u"a a"});
    answerReplaceAll(u"a", u"c");
    // The true keeps the verification box ticked, so the question comes again after the second
    // document.
    boxes.answers.push_back({TaskButton::Yes, true, {}});
    boxes.answers.push_back({TaskButton::No, true, {}});
    window->SearchReplaceAllOpenClick();
    // Two questions and the summary: No ends the run but not the report.
    ASSERT_EQ(boxesShown(), 3);
    const TaskDialogRequest& question = boxes.shown[0];
    EXPECT_EQ(question.title, u"Zorp: Continue to Next Document?");
    EXPECT_EQ(question.instruction, u"Continue to next document?");
    EXPECT_EQ(question.verificationText, u"Show these continue/result messages");
    StrStoreW name;
    // Gets the name in the form the question uses, so the expected text follows the document's own
    // naming.
    d[0]->getName(name, 0x110);
    EXPECT_EQ(question.content, u"1 replacement made in \"" + std::u16string(name.view()) +
                                    u"\".\n\nContinue to next document?");
    EXPECT_EQ(text(d[2]), u"a a") << "not reached";
    EXPECT_EQ(summary(), u"3 open documents\n2 visited documents\n2 documents with replacements\n"
                         u"1 document with no replacements\n2 total replacements");
    EXPECT_TRUE(settings().flags3 & ContinueMessages);
}

TEST_F(ReplaceAllOpen, AClearedVerificationBoxEndsTheMessages)
{
    settings().flags3 |= ContinueMessages;
    const auto d = documents({u"a", u"a", u"a"});
    answerReplaceAll(u"a", u"b");
    // Yes with the box cleared goes on and turns the option off at once, so the second and third
    // documents pass without a question.
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    window->SearchReplaceAllOpenClick();
    EXPECT_FALSE(settings().flags3 & ContinueMessages);
    EXPECT_EQ(boxesShown(), 2) << "one question, then the summary";
    EXPECT_EQ(text(d[2]), u"b");
    EXPECT_EQ(summary(), u"3 open documents\n3 visited documents\n3 documents with replacements\n"
                         u"0 documents with no replacements\n3 total replacements");
}

TEST_F(ReplaceAllOpen, TheFirstDialogsArgumentsGoToEveryDocument)
{
    settings().flags3 &= ~ContinueMessages;
    const auto d = documents({u"a-b", u"c-d", u"e-f-g"});
    // An older replacement waits in the history behind the empty one given now.
    window->editorSearch->dialogOptions.replaces = {u"OLD"};
    answerReplaceAll(u"-", u"");
    window->SearchReplaceAllOpenClick();
    EXPECT_EQ(text(d[0]), u"ab");
    EXPECT_EQ(text(d[1]), u"cd");
    // Both hyphens go, so the arguments apply to each match in the later documents too.
    EXPECT_EQ(text(d[2]), u"efg");
}

TEST_F(ReplaceAllOpen, CancelKeepsTheEarlierSummary)
{
    settings().flags3 &= ~ContinueMessages;
    // Must come before any run in this test, while there is no summary to show.
    window->ViewLastReplaceAllOpenResultsClick();
    EXPECT_EQ(boxes.last().title, u"Zorp: Not Available");
    EXPECT_EQ(boxes.last().content, u"No results available.");
    EXPECT_EQ(statusText(), u"No results available.");

    const auto d = documents({u"a", u"b"});
    answerReplaceAll(u"a", u"z");
    window->SearchReplaceAllOpenClick();
    const std::u16string earlier = summary();
    ASSERT_FALSE(earlier.empty());

    // The rejected dialog still carries texts, and its "b" would match the second document, so an
    // unchanged text proves that they were not used.
    dialogs.answers.push_back({u"b", u"y", 0, QDialog::Rejected});
    window->SearchReplaceAllOpenClick();
    EXPECT_EQ(statusText(), u"Replace in all open documents cancelled.");
    EXPECT_EQ(text(d[1]), u"b");
    // A cancelled run leaves the stored summary alone, so the view command below still shows the
    // earlier one.
    EXPECT_EQ(summary(), earlier);

    window->ViewLastReplaceAllOpenResultsClick();
    EXPECT_EQ(boxes.last().title, u"Zorp: Replace Results");
    EXPECT_EQ(boxes.last().instruction, u"Replace results.");
    EXPECT_EQ(boxes.last().content, earlier);
}

TEST_F(ReplaceAllOpen, TheOptionItemsFlipTheirBits)
{
    // The two bits start out opposite, so the clicks test one switching off and one switching on.
    settings().flags3 |= ContinueMessages;
    settings().flags4 &= ~ExcludeWBSource;
    window->SearchDisplayContinueMessageClick();
    window->SearchExcludeWBSourceClick();
    EXPECT_FALSE(settings().flags3 & ContinueMessages);
    EXPECT_TRUE(settings().flags4 & ExcludeWBSource);
    // Sets the check marks from the flags, so it has to run before they are read.
    window->SearchReplaceIInAllOptionsPopup();
    EXPECT_FALSE(window->menuTree->action("SearchDisplayContinueMessage")->isChecked());
    EXPECT_TRUE(window->menuTree->action("SearchExcludeWBSource")->isChecked());
}

} // namespace
