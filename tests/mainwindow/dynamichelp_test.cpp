// Dynamic help on the real engine's word lists: the word found outward from
// the caret (a CSS property before its colon, a tag name after its "<"), the
// item's caption and visibility, the look-up only after the caret moved or
// another document came into the view, F1, and the pauses of the timer.
#include "documentcommandsfixture.h"
#include "tests/support/urlrecorder.h"

#include "app/editviewcaret.h"
#include "mainwindow/dynamichelp.h"
#include "mainwindow/menutree.h"
#include "mainwindow/startupshutdown.h"
#include "mainwindow/viewoptions.h"

#include <QAction>
#include <QTimer>

namespace {

class DynamicHelp : public DocumentCommandsFixture {
protected:
    ::DynamicHelp& help() const { return *window->dynamicHelp; }
    QString caption() const { return help().item->text(); }
    // The document holding the line, current, with the caret at the column; one tick of the timer.
    void lookAt(const std::u16string& line, int column)
    {
        makeCurrent(newDocument(line));
        GotoLineColumn(window->currentEditView, 0, column, GotoNoFocus);
        help().DynamicHelpTimer();
    }
    void setWord(const char16_t* word, int32_t kind)
    {
        help().helpWord.setString(word);
        help().helpWordKind = kind;
        help().SetDynamicHelpCaption();
    }
};

TEST_F(DynamicHelp, FindsTheWordOutwardFromTheCaret)
{
    const struct {
        const char16_t* line;
        int column;
        const char16_t* word;   // null: nothing found, the caption stays
        int32_t kind;
    } cases[] = {
        {u"p { color: red; }", 6, u"color", HelpWordKind::CssProperty},
        {u"p { color: red; }", 12, u"color", HelpWordKind::CssProperty},
        {u"p { color : red }", 4, u"color", HelpWordKind::CssProperty},
        {u"  font-size: 2em", 4, u"font-size", HelpWordKind::CssProperty},
        {u"a: b; x", 6, nullptr, 0},            // the colon lies before a semicolon
        {u"<div class=\"a\">", 2, u"div", HelpWordKind::Element},
        {u"</table>", 4, u"table", HelpWordKind::Element},
        {u"<!-- note -->", 6, u"!--", HelpWordKind::Element},
        {u"<!DOCTYPE html>", 5, u"!DOCTYPE", HelpWordKind::Element},
        {u"a><b>", 1, nullptr, 0},              // the "<" lies past a ">"
        {u"<notanelement>", 3, nullptr, 0},
        {u":color", 0, nullptr, 0},             // a colon at the line's start has no property before it
        {u":", 0, nullptr, 0},
        {u"", 0, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.line));
        setWord(u"before", HelpWordKind::Element);
        lookAt(c.line, c.column);
        if (c.word) {
            EXPECT_EQ(help().helpWord.view(), c.word);
            EXPECT_EQ(help().helpWordKind, c.kind);
            EXPECT_EQ(caption(), QString::fromUtf16(c.word) + QStringLiteral(" (F1)"));
        } else {
            EXPECT_EQ(help().helpWord.view(), u"before");
            EXPECT_EQ(caption(), QStringLiteral("before (F1)"));
        }
        EXPECT_EQ(help().helpLineText.view(), c.line);
    }
}

TEST_F(DynamicHelp, LooksAgainOnlyAfterTheCaretMovedOrTheViewChangedDocument)
{
    fileinfoclass* first = newDocument(u"<div>");
    fileinfoclass* second = newDocument(u"<span>");
    makeCurrent(first);
    GotoLineColumn(window->currentEditView, 0, 2, GotoNoFocus);
    help().DynamicHelpTimer();
    EXPECT_EQ(help().helpWord.view(), u"div");
    setWord(u"kept", HelpWordKind::Element);
    help().DynamicHelpTimer();
    EXPECT_EQ(help().helpWord.view(), u"kept") << "the caret has not moved";
    GotoLineColumn(window->currentEditView, 0, 3, GotoNoFocus);
    help().DynamicHelpTimer();
    EXPECT_EQ(help().helpWord.view(), u"div");

    // Another document at the same caret position is looked at afresh.
    makeCurrent(second);
    GotoLineColumn(window->currentEditView, 0, 3, GotoNoFocus);
    makeCurrent(first);
    setWord(u"kept", HelpWordKind::Element);
    makeCurrent(second);
    help().DynamicHelpTimer();
    EXPECT_EQ(help().helpWord.view(), u"span");
}

TEST_F(DynamicHelp, TheOptionShowsTheItemAndRunsTheTimer)
{
    ASSERT_NE(help().item, nullptr);
    ASSERT_NE(help().timer, nullptr) << "on by default";
    EXPECT_TRUE(help().item->isVisible());
    EXPECT_TRUE(help().timer->isActive());
    EXPECT_EQ(help().timer->interval(), 1000);
    EXPECT_EQ(help().item->shortcut(), QKeySequence(Qt::Key_F1));
    setWord(u"div", HelpWordKind::Element);

    window->menuTree->action("ViewMenusDynamicHelp")->trigger();
    EXPECT_FALSE(ViewOption::DynamicHelp.isOn(settings()));
    EXPECT_FALSE(help().item->isVisible());
    EXPECT_FALSE(help().timer->isActive());
    EXPECT_TRUE(help().helpWord.isEmpty());
    EXPECT_EQ(help().helpWordKind, HelpWordKind::None);

    window->menuTree->action("ViewMenusDynamicHelp")->trigger();
    EXPECT_TRUE(help().item->isVisible());
    EXPECT_TRUE(help().timer->isActive());
}

TEST_F(DynamicHelp, F1OpensTheWordsOnlineHelpOrSaysWhy)
{
    UrlRecorder browser;
    setWord(u"", HelpWordKind::None);
    help().item->trigger();
    EXPECT_EQ(statusText(), u"Move cursor near a recognized tag or CSS property before using dynamic help.");
    ViewOption::DynamicHelp.set(settings(), false);
    help().item->trigger();
    EXPECT_EQ(statusText(), u"Dyanmic Help is not on. Choose 'View->Menus->Dynamic Help' to turn it on.");
    EXPECT_TRUE(browser.opened.empty());

    ViewOption::DynamicHelp.set(settings(), true);
    setWord(u"font-size", HelpWordKind::CssProperty);
    help().item->trigger();
    // The page is handed to the desktop's browser: the line does not keep waiting.
    EXPECT_NE(statusText(), u"Opening dynamic help web page, please wait...");
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(browser.opened[0].query().contains(QStringLiteral("font-size")));
}

TEST_F(DynamicHelp, TheTimerPausesWhileTheExitAsks)
{
    fileinfoclass* document = newDocument(u"<p>");
    document->editDocument->setModified(true);
    std::vector<bool> runningWhileAsked;
    boxes.onShow = [this, &runningWhileAsked](const TaskDialogRequest&) {
        runningWhileAsked.push_back(help().timer->isActive());
    };
    answerBoxes({TaskButton::Cancel});
    ASSERT_FALSE(QueryExit());
    ASSERT_FALSE(runningWhileAsked.empty());
    EXPECT_FALSE(runningWhileAsked[0]);
    EXPECT_TRUE(help().timer->isActive()) << "running again after the refusal";

    // Closing every document pauses it too.
    runningWhileAsked.clear();
    answerBoxes({TaskButton::Cancel});
    EXPECT_EQ(window->CloseALLFiles(0), 1);
    ASSERT_FALSE(runningWhileAsked.empty());
    EXPECT_FALSE(runningWhileAsked[0]);
    EXPECT_TRUE(help().timer->isActive());
}

} // namespace
