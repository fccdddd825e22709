// Starting, stopping and following the engine's link checker from the main
// window, with the real engine and a site on 127.0.0.1.
#include "linksfixture.h"

#include "app/commandqueue.h"
#include "foundation/char16.h"
#include "mainwindow/viewstate.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Adds a way to send a command as the engine does, from a thread that is not the window's.
class LinkCheckCommands : public LinksFixture {
protected:
    void post(const char16_t* command)
    {
        // The thread is joined first so that the command is surely posted. Processing events then
        // delivers it to the window's side, and the idle pass runs it.
        std::thread engineThread([command] { PostMessageWindowText(command); });
        engineThread.join();
        QCoreApplication::processEvents();
        idle();
    }
};

TEST_F(LinkCheckCommands, ResultsOfCheckLinks)
{
    fileinfoclass* none = validatedPage("none.html", "<p>no links</p>");
    // A closing program refuses with -1. The flag must be taken back at once, or the later calls
    // would be refused too.
    state().closing = 1;
    EXPECT_EQ(window->CheckLinks(nullptr, 0x1), -1);
    state().closing = 0;
    clearCurrent();
    EXPECT_EQ(window->CheckLinks(nullptr, 0x1), 0);

    makeCurrent(none);
    // The first call finds no links and returns 3, but it still counts as this validation's
    // automatic check. The same call again returns 2.
    EXPECT_EQ(window->CheckLinks(nullptr, 0x6), 3) << "nothing to check";
    EXPECT_EQ(window->CheckLinks(nullptr, 0x6), 2) << "one automatic check per validation";

    // Going online passes the stopped flag: the links are handed over and checked.
    fileinfoclass* page = validatedPage("page.html", "<a href=\"" + url("/ok") + "\">ok</a>");
    page->setLinkCheckStopped(1, 1);
    // The stopped flag holds back a call with 0x6 and nothing reaches the checker. Adding 0x10
    // gets past it, and the one link is handed over.
    EXPECT_EQ(window->CheckLinks(nullptr, 0x6), 2);
    EXPECT_EQ(checkerListSize(), 0);
    EXPECT_EQ(window->CheckLinks(nullptr, 0x16), 0);
    EXPECT_EQ(checkerListSize(), 1);
    EXPECT_EQ(statusText(), u"Checking links...");
    // Waiting lets the engine finish with this page before the test ends.
    ASSERT_TRUE(waitForCheck());
}

TEST_F(LinkCheckCommands, HandOverAgainWhenTheEngineAsksAndResetTheCache)
{
    validatedPage("page.html", "<a href=\"" + url("/ok") + "\">ok</a>");
    window->LinksPlayBtnClick();
    ASSERT_TRUE(waitForCheck());
    EXPECT_EQ(checkerListSize(), 1);

    // The reset empties the checker's list, so the count of 1 further down can only come from a
    // new hand-over.
    window->ResultsPopupResetLinkCacheClick();
    EXPECT_EQ(checkerListSize(), 0);
    // Setting this bit stands in for the engine's request. The next start must act on it and clear
    // it.
    zorpDll.ZorpSetFlag2(26000, 0x200, 1);
    window->LinksPlayBtnClick();
    EXPECT_EQ(zorpDll.ZorpGetFlag2(26000, 0x200), 0) << "the bit is cleared";
    EXPECT_EQ(checkerListSize(), 1) << "the link was handed over again";
    ASSERT_TRUE(waitForCheck());
}

TEST_F(LinkCheckCommands, StopHoldsTheAutomaticCheckBackUntilTheNextValidation)
{
    window->LinksStopBtnClick();   // a list never filled
    EXPECT_EQ(statusText(), u"Stopping link check... please wait...");

    fileinfoclass* page = validatedPage("page.html", "<a href=\"" + url("/held") + "\">held</a>");
    // The stop is recorded on the document whose links the list shows, so the list has to belong
    // to this page.
    ASSERT_EQ(window->LinksListView->tag, page);
    window->LinksPlayBtnClick();
    window->LinksStopBtnClick();
    // The engine keeps the stop until its threads have left (the held
    // request's cancel may already have let them go).
    EXPECT_TRUE(zorpDll.ZorpGetFlag2(26000, 0x1) == 1 || zorpDll.ZorpGetInteger3EZ(16002) == 0);
    EXPECT_TRUE(page->linkCheckStopped);
    // The held request is let go only after the stop has been checked, so the checker could not
    // finish by itself before that.
    releaseHeld();
    ASSERT_TRUE(waitForCheck());

    settings().flags2V45 |= 0x800000u;
    // The status line serves as a probe. Starting a check writes "Checking links..." over it, so
    // the text survives only if no check began.
    window->ShowStatusText(u"stopped", MainWindowServices::StatusRed);
    idle(3);
    EXPECT_EQ(statusText(), u"stopped") << "no automatic check after Stop";

    page->editDocument->setText(u"<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body><a href=\"" +
                                fromUtf8(url("/ok")) + u"\">ok</a></body></html>\n");
    // A new validation lifts the stop, and the next idle pass starts the check without a click.
    // The probe after it shows that further passes do not start another.
    revalidate(page);
    idle();
    EXPECT_EQ(statusText(), u"Checking links...");
    ASSERT_TRUE(waitForCheck());
    window->ShowStatusText(u"checked", MainWindowServices::StatusRed);
    idle(3);
    EXPECT_EQ(statusText(), u"checked") << "one automatic check per validation";
}

TEST_F(LinkCheckCommands, ButtonsFollowTheCheckerAndABusyCheckerTakesNewLinks)
{
    fileinfoclass* first = validatedPage("first.html", "<p>none</p>");
    idle();
    EXPECT_FALSE(window->LinksPlayBtn->isEnabled()) << "no links";
    EXPECT_FALSE(window->LinksStopBtn->isEnabled());

    // The link to /held keeps the checker busy until releaseHeld(), which gives the test time to
    // look at the buttons in their running state.
    first->editDocument->setText(u"<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body><a href=\"" +
                                 fromUtf8(url("/held")) + u"\">held</a></body></html>\n");
    revalidate(first);
    idle();
    EXPECT_TRUE(window->LinksPlayBtn->isEnabled());
    EXPECT_TRUE(window->ResultsPopupCheckLinks->isEnabled());
    window->LinksPlayBtnClick();
    idle();
    EXPECT_FALSE(window->LinksPlayBtn->isEnabled()) << "the checker runs";
    EXPECT_TRUE(window->LinksStopBtn->isEnabled());
    EXPECT_TRUE(window->ResultsPopupStopCheckingLinks->isEnabled());

    validatedPage("second.html", "<a href=\"" + url("/ok") + "\">ok</a>");
    window->ShowStatusText(u"before", MainWindowServices::StatusRed);
    // The checker is already running with one link, so this call only adds the second. The
    // unchanged status text shows that it was not started again.
    EXPECT_EQ(window->CheckLinks(nullptr, 0x9), 0);
    EXPECT_EQ(checkerListSize(), 2) << "the running checker takes the link";
    EXPECT_EQ(statusText(), u"before") << "no second start";

    releaseHeld();
    ASSERT_TRUE(waitForCheck());
    idle();
    EXPECT_TRUE(window->LinksPlayBtn->isEnabled());
    EXPECT_FALSE(window->LinksStopBtn->isEnabled());
}

TEST_F(LinkCheckCommands, ProgressFromTheEnginesThreads)
{
    validatedPage("page.html", "<a href=\"" + url("/ok") + "\">ok</a>");
    QTabWidget& pages = *window->ResultsPageControl;
    // Tells whether the tab got an icon since the last call, then removes it so that the next call
    // starts afresh.
    auto refreshed = [&] {
        const bool any = !pages.tabIcon(ResultsPage::Links).isNull();
        pages.setTabIcon(ResultsPage::Links, QIcon());
        return any;
    };
    // Called for its effect only: an icon left from the validation must not count as progress.
    refreshed();
    post(u"-LinkCheckMessage 10");
    EXPECT_EQ(statusText(), u"Checking links... 10%");
    EXPECT_FALSE(refreshed());
    post(u"-LinkCheckMessage 37");
    EXPECT_EQ(statusText(), u"Checking links... 37%");
    EXPECT_TRUE(refreshed()) << "moved by 25 or more";
    // 50 is only 13 past the refresh at 37, short of the step of 25, so the page is left alone.
    post(u"-LinkCheckMessage 50");
    EXPECT_FALSE(refreshed());

    // The list is emptied and the button disabled by hand, so the completion message has to
    // restore both for the checks to pass.
    window->LinksListView->empty();
    window->LinksPlayBtn->setEnabled(false);
    // A value above 100 reports the end: the text says "completed." instead of a percentage.
    post(u"-LinkCheckMessage 101");
    EXPECT_EQ(statusText(), u"Checking links... completed.");
    EXPECT_TRUE(refreshed());
    EXPECT_EQ(window->LinksListView->rows()->count(), 1) << "the list is filled again";
    EXPECT_TRUE(window->LinksPlayBtn->isEnabled());
}

TEST_F(LinkCheckCommands, LinkCheckOnlyValidatesAndStartsTheChecker)
{
    fileinfoclass* page = openDocument("page.html", "<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body>"
                                                    "<a href=\"" + url("/ok") + "\">ok</a></body></html>\n");
    makeCurrent(page);
    // Starting on another page makes the later change to the links page visible.
    window->ResultsPageControl->setCurrentIndex(ResultsPage::Message);
    window->RebuildMenus(Rebuild::ValidateMenu);
    QAction* linkCheckOnly = nullptr;
    // The entry is found by its caption, and the ampersand that marks the access key is part of
    // that text.
    for (QAction* action : window->ValidateMenu->actions())
        if (action->text() == QStringLiteral("&Link check only")) linkCheckOnly = action;
    ASSERT_NE(linkCheckOnly, nullptr);
    linkCheckOnly->trigger();
    // The page was opened but not validated, so a valid handle shows that the command validated it
    // first.
    EXPECT_GE(page->resultHandle, 0);
    EXPECT_EQ(window->activeResultsPage(), ResultsPage::Links);
    EXPECT_EQ(checkerListSize(), 1);
    ASSERT_TRUE(waitForCheck());
    ASSERT_EQ(window->LinksListView->rows()->count(), 1);
    EXPECT_EQ(linkOfRow(0).status, EditorLinkStore_Main::Good);
}

TEST_F(LinkCheckCommands, TheRealCheckerFillsTheLinksPage)
{
    validatedPage("page.html", "<a href=\"" + url("/ok") + "\">ok</a> <a href=\"" + url("/missing") + "\">gone</a>");
    window->ResultsPageControl->setCurrentIndex(ResultsPage::Message);
    window->LinksPlayBtnClick();
    EXPECT_EQ(window->activeResultsPage(), ResultsPage::Links);
    ASSERT_TRUE(waitForCheck());

    const ResultListModel& rows = *window->LinksListView->rows();
    ASSERT_EQ(rows.count(), 2);
    // The order of the rows is not assumed. The address in the row decides which result is
    // expected: good for /ok, bad for the missing page.
    for (int row = 0; row < 2; ++row) {
        const bool ok = rows.text(row, 2) == QString::fromStdString(url("/ok"));
        EXPECT_EQ(linkOfRow(row).status, ok ? EditorLinkStore_Main::Good : EditorLinkStore_Main::Bad);
    }
}

} // namespace
