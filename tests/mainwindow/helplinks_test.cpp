// The Help menu's pages and web addresses, the question and feedback items
// of the menu bar, and the help pages on disk.
#include "mainwindowfixture.h"
#include "statusclock.h"

#include "app/enginebinding.h"
#include "foundation/char16.h"
#include "mainwindow/helplinks.h"
#include "mainwindow/menutree.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>

#include <filesystem>

namespace {

// One recorded call of the help function. The defaulted comparison covers all three fields, which
// lets whole lists of calls be compared at once.
struct HelpCall {
    ZorpWindow owner;
    int32_t id;
    std::u16string text;
    bool operator==(const HelpCall&) const = default;
};
// Global, because the engine's table takes a plain function pointer and such a function has no
// object to store its calls in.
std::vector<HelpCall> helpCalls;
int32_t recordHelp(ZorpWindow owner, int32_t id, const char16_t* text, int32_t)
{
    // The text is copied into a string of its own, so the record does not depend on how long the
    // caller keeps the pointer valid.
    helpCalls.push_back({owner, id, text});
    return 1;
}

class HelpLinks : public MainWindowFixture {
protected:
    // The original pointer is saved before the body replaces it. The window is made and settled
    // first, and the list is cleared last, so each test starts with no calls recorded.
    HelpLinks() : saved(zorpDll.ZorpDisplayHelpW)
    {
        makeWindow();
        idle();
        zorpDll.ZorpDisplayHelpW = &recordHelp;
        helpCalls.clear();
    }
    // The function table outlives the test, so without this the recorder would stay in place for
    // the tests that follow.
    ~HelpLinks() override { zorpDll.ZorpDisplayHelpW = saved; }

    // The calls of the engine's help the item's click made.
    std::vector<HelpCall> click(const char* item)
    {
        helpCalls.clear();
        QAction* action = window->menuTree->action(item);
        EXPECT_NE(action, nullptr) << item;
        // EXPECT does not stop the function, so the check keeps an unknown item from crashing the
        // test after it was reported.
        if (action) action->trigger();
        return helpCalls;
    }

    decltype(zorpDll.ZorpDisplayHelpW) saved;
};

TEST(HelpPages, EveryPageTheHelpItemsNameIsInTheDocumentationFolder)
{
    // An empty list would let the loop below pass without checking a single page.
    ASSERT_FALSE(helpPageNames().empty());
    for (const std::u16string& page : helpPageNames())
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ZORP_PROGRAM_DIR) / "Documentation"
                                                     / toUtf8(page)))
            << toUtf8(page);
}

TEST_F(HelpLinks, TopicsGoToTheHelpDisplayOwnedByTheWindowAndAddressesToTheBrowser)
{
    // Help topics are passed with the window as owner; web addresses are passed with 0.
    const ZorpWindow owner = engineOwner(window.get());
    const std::u16string maker = u"" ZORP_MAKER_SITE;
    struct Case {
        const char* item;
        HelpCall call;
    } cases[] = {
        {"HelpContents", {owner, 35002, u"getting_started.htm"}},
        {"TBItem2", {owner, 35002, u"getting_started.htm"}},
        {"HelpGettingStarted", {owner, 35002, u"getting_started.htm"}},
        {"ToolsHelp", {owner, 35002, u"tools.htm"}},
        {"HelpOnline", {0, 35001, maker + u"/v140/docs/"}},
        {"HelpTavriskItem", {0, 35001, maker + u"/tavrisk/"}},
        {"LinksReference", {0, 35001, maker + u"/htmlandcssreference/?source=ZorpVantor&v=ZorpVANTOR140500"}},
        {"LinksSection508Accessibility", {0, 35001, u"https://www.section508.gov/?source=ZorpVantor"}},
        {"LinksWCAG10", {0, 35001, u"https://www.w3.org/TR/WAI-WEBCONTENT/"}},
        {"LinksSpecsCSS1", {0, 35001, u"https://www.w3.org/TR/REC-CSS1"}},
        {"LinksSpecsXHTML11", {0, 35001, u"https://www.w3.org/TR/xhtml11/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Comparing with a list of one also catches an item that opens its target twice.
        EXPECT_EQ(click(c.item), std::vector<HelpCall>{c.call});
    }
    // Every item of the table opens its own target, once.
    for (const HelpLink& link : helpLinks()) {
        // The cases above fix exact texts for a sample. This loop covers the whole table, but can
        // only compare it with itself: topics must go out as 35002, addresses as 35001.
        SCOPED_TRACE(link.item);
        const std::vector<HelpCall> calls = click(link.item);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].id, link.topic ? 35002 : 35001);
        EXPECT_EQ(calls[0].text, link.target);
    }
    EXPECT_EQ(window->menuTree->action("HelpTavriskItem")->text(), QString::fromStdU16String(maker + u"/tavrisk/"));
}

TEST_F(HelpLinks, TheMenuBarItemsOpenTheQuestionAndFeedbackPagesWithANotice)
{
    StatusClock clock(5000);
    ASSERT_NE(window->GiveFeedbackItem, nullptr);
    ASSERT_NE(window->AskQuestionItem, nullptr);
    EXPECT_TRUE(window->menuBar()->actions().contains(window->GiveFeedbackItem));
    // A lower index means further to the front, so the feedback item comes before the question
    // item.
    EXPECT_TRUE(window->menuBar()->actions().indexOf(window->GiveFeedbackItem)
                < window->menuBar()->actions().indexOf(window->AskQuestionItem));
    // Letting the window go idle once more must not add the items again, which the count below
    // checks.
    idle();
    EXPECT_EQ(window->menuBar()->actions().count(window->AskQuestionItem), 1) << "made once";

    struct Case {
        QAction* item;
        const char* status;
        const char16_t* query;
    } cases[] = {
        {window->AskQuestionItem, "Opening web page to ask a question, please wait...", u"?s=Ask+a+Question"},
        {window->GiveFeedbackItem, "Opening web page to send feedback, please wait...", u"?s=Give+Feedback"},
    };
    for (const Case& c : cases) {
        // Cleared for each item, so the count of 1 belongs to this click alone.
        helpCalls.clear();
        c.item->trigger();
        EXPECT_EQ(window->StatusTextStatusBarLabel->text().toStdString(), c.status);
        ASSERT_EQ(helpCalls.size(), 1u);
        EXPECT_EQ(helpCalls[0].id, 35001);
        // The query starts with "?", so the version follows with "&". The first item's address
        // therefore ends in "/zorp/contact.php?s=Ask+a+Question&v=14.0500+Vantor", where each "+"
        // stands for a space.
        EXPECT_EQ(helpCalls[0].text, u"" ZORP_MAKER_SITE "/zorp/contact.php" + std::u16string(c.query)
                                         + u"&v=14.0500+Vantor");
    }
}

} // namespace
