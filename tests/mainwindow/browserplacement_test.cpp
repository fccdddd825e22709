// Where the browser panel lives: the main pages and the modes they mean, F8,
// Undock and the Quick Dock items.
#include "browserfixture.h"

#include "app/volatileclass.h"
#include "mainwindow/dockbeside.h"
#include "mainwindow/mainwindowservices.h"
#include "mainwindow/menutree.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class BrowserPlacementTest : public BrowserFixture {
protected:
    BrowserPlacementTest() { setText(document, u"<p>hello</p>"); }
    void showPage(QWidget* page) { window->MainPageControl->setCurrentWidget(page); }
    QWidget* currentPage() { return window->MainPageControl->currentWidget(); }
    QString statusText() { return window->StatusTextStatusBarLabel->text(); }
    bool previewMode() { return settings().flags2V45 & PreviewModeBit; }
};

TEST_F(BrowserPlacementTest, PagesSwitchTheBrowserAndItsMode)
{
    const QString previewNotice = u"The browser is in preview mode; change to browse mode to browse the Internet while "
                                  u"checking the source."_qs;
    // The Browser page switches a browser that is off on, in browse mode.
    setPreviewMode(true);
    showPage(placement().BrowserSheet);
    EXPECT_TRUE(browserOn());
    EXPECT_FALSE(previewMode());
    EXPECT_EQ(placement().pageDock(), placement().BrowserDock);
    EXPECT_TRUE(placement().isPanelShown());
    EXPECT_EQ(window->activeMainPage(), MainPage::Other);
    // Back to the editor; the Preview page turns the mode into preview mode.
    showPage(window->LMDEditorsSheet);
    showPage(placement().PreviewSheet);
    EXPECT_TRUE(previewMode());
    EXPECT_EQ(placement().pageDock(), placement().PreviewDock);
    // The Preview page switches a browser that is off on in preview mode, without the notice.
    showPage(window->LMDEditorsSheet);
    browserPanel().ToggleBrowserPanel(nullptr, 0x1);
    ASSERT_FALSE(browserOn());
    setPreviewMode(false);
    showPage(placement().PreviewSheet);
    EXPECT_TRUE(browserOn());
    EXPECT_TRUE(previewMode());
    EXPECT_NE(statusText(), previewNotice);
    // A split page docks the browser below the editor panes, with the notice;
    // going back to the Editor page switches it off.
    showPage(window->LMDEditorsSheet);
    browserPanel().ToggleBrowserPanel(nullptr, 0x1);
    ASSERT_FALSE(browserOn());
    showPage(placement().HorzPreviewSheet);
    EXPECT_TRUE(browserOn());
    EXPECT_TRUE(placement().isDockedAt(QuickDock::Bottom));
    EXPECT_EQ(statusText(), previewNotice);
    EXPECT_EQ(window->LMDEditsSplitter->parentWidget(), placement().HorzPreviewSheet);
    EXPECT_EQ(window->activeMainPage(), MainPage::HorizontalSplit);
    showPage(window->LMDEditorsSheet);
    EXPECT_FALSE(browserOn());
    EXPECT_EQ(window->LMDEditsSplitter->parentWidget(), window->LMDEditorsSheet);
    EXPECT_EQ(window->activeMainPage(), MainPage::Editor);
    // The vertical split docks it at the right.
    showPage(placement().VertPreviewSheet);
    EXPECT_TRUE(placement().isDockedAt(QuickDock::Right));
    EXPECT_EQ(window->activeMainPage(), MainPage::VerticalSplit);
    EXPECT_EQ(placement().lastPreviewSheet, placement().VertPreviewSheet);
}

TEST_F(BrowserPlacementTest, F8ShowsThePreviewPageWithOneRefresh)
{
    StubBrowser& browser = switchOn(true);
    showPage(placement().PreviewSheet);
    showPage(window->LMDEditorsSheet);
    ASSERT_EQ(placement().pageDock(), placement().PreviewDock);
    browser.navigations.clear();
    // Each refresh would be far from the last one.
    browserPanel().tickCount = [this] { return now += 5000; };
    window->ViewWebBrowserClick();
    EXPECT_EQ(currentPage(), placement().PreviewSheet);
    ASSERT_EQ(browser.navigations.size(), 1u);
    EXPECT_TRUE(browser.navigatedInSight.back()) << "the page shows before the browser loads";
    EXPECT_TRUE(window->menuTree->action("ViewWebBrowser")->isChecked());
    // F8 again goes back to the editor page used last.
    window->ViewWebBrowserClick();
    EXPECT_EQ(currentPage(), window->LMDEditorsSheet);
    EXPECT_FALSE(window->menuTree->action("ViewWebBrowser")->isChecked());
    EXPECT_TRUE(browserOn());
}

TEST_F(BrowserPlacementTest, UndockFromTheBrowserPageReturnsToTheEditor)
{
    switchOn(false);
    showPage(placement().BrowserSheet);
    ASSERT_EQ(placement().pageDock(), placement().BrowserDock);
    placement().WBOptionsQuickDockUndockClick();
    EXPECT_TRUE(placement().isFloating());
    EXPECT_FALSE(window->WebBrowserPanelSPX->isHidden());
    EXPECT_EQ(currentPage(), window->LMDEditorsSheet);
    EXPECT_TRUE(browserOn());
}

TEST_F(BrowserPlacementTest, QuickDockSizesAndCheckMarks)
{
    switchOn(true);
    BrowserPlacement& place = placement();
    auto marks = [&] {
        place.WBOptionsQuickDockSubmenuPopup();
        std::string out;
        for (QAction* item : {place.WBOptionsQuickDockBottom, place.WBOptionsQuickDockLeft,
                              place.WBOptionsQuickDockRight, place.WBOptionsQuickDockTab,
                              place.WBOptionsQuickDockUndock})
            out += item->isChecked() ? '1' : '0';
        return out;
    };
    place.WBOptionsQuickDockClick(QuickDock::Left);
    EXPECT_EQ(marks(), "01000");
    place.WBOptionsQuickDockClick(QuickDock::Bottom);
    EXPECT_EQ(marks(), "10000");
    place.WBOptionsQuickDockTabClick();
    EXPECT_EQ(currentPage(), place.PreviewSheet);
    EXPECT_EQ(marks(), "00010");
    place.WBOptionsQuickDockUndockClick();
    EXPECT_EQ(marks(), "00001");
    place.WBOptionsQuickDockClick(QuickDock::Right);
    EXPECT_EQ(marks(), "00100");
    EXPECT_EQ(place.quickDockSize(QuickDock::Right), static_cast<int>(window->width() * 0.45));
    EXPECT_EQ(place.quickDockSize(QuickDock::Left), static_cast<int>(window->width() * 0.45));
    EXPECT_EQ(place.quickDockSize(QuickDock::Bottom),
              static_cast<int>((window->height() - window->ResultsPanel->height()) * 0.5));
}

TEST_F(BrowserPlacementTest, HidingThePanelTurnsTheBrowserOff)
{
    switchOn(false);
    ASSERT_FALSE(window->WebBrowserPanelSPX->isHidden());
    window->WebBrowserPanelSPX->close();
    EXPECT_FALSE(browserOn());
}

TEST_F(BrowserPlacementTest, ABrowserLeftInThePageAtExitStaysOffAtTheNextStart)
{
    switchOn(false);
    showPage(placement().BrowserSheet);
    ASSERT_EQ(placement().pageDock(), placement().BrowserDock);
    ASSERT_TRUE(browserOn());
    ASSERT_EQ(window->SaveInterfaceLayout(TZorpQEForm::LayoutKeepUnlocked), 0);
    window.reset();
    makeWindow();
    idle(4);
    EXPECT_FALSE(browserOn());
    EXPECT_TRUE(window->WebBrowserPanelSPX->isHidden());
    EXPECT_EQ(currentPage(), window->LMDEditorsSheet);
    // Left docked beside the editor, it comes back on there.
    showPage(placement().BrowserSheet);
    placement().WBOptionsQuickDockUndockClick();
    ASSERT_EQ(placement().pageDock(), nullptr);
    ASSERT_TRUE(browserOn());
    ASSERT_EQ(window->SaveInterfaceLayout(TZorpQEForm::LayoutKeepUnlocked), 0);
    window.reset();
    makeWindow();
    idle(4);
    EXPECT_TRUE(browserOn());
}

// The split pages beside an open side panel, chosen with a click on their tab:
// the browser keeps the editor area's whole height (or width) beside the
// editor, and its room comes from the side panel first.
TEST_F(BrowserPlacementTest, SplitPagesBesideASidePanelKeepBothPanesUsable)
{
    window->resize(1000, 700);
    window->show();
    window->menuTree->action("ViewOpenDocuments")->trigger();
    QDockWidget* side = window->OpenDockablePanelSPX;
    ASSERT_TRUE(side->isVisible());
    window->EditorDockHost->resizeDocks({side}, {300}, Qt::Horizontal);
    QApplication::processEvents();
    const int editorWidth = window->LMDTabControl1->width();
    const int editorHeight = window->LMDTabControl1->height();
    for (QWidget* page : {placement().VertPreviewSheet, placement().HorzPreviewSheet}) {
        const bool vertical = page == placement().VertPreviewSheet;
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        QTabBar* tabs = window->MainPageControl->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(window->MainPageControl->indexOf(page)).center());
        ASSERT_EQ(currentPage(), page);
        QApplication::processEvents();
        QDockWidget* browser = window->WebBrowserPanelSPX;
        ASSERT_TRUE(browser->isVisible());
        const QuickDock where = vertical ? QuickDock::Right : QuickDock::Bottom;
        EXPECT_TRUE(placement().isDockedAt(where));
        const int wanted = placement().quickDockSize(where);
        if (vertical) {
            EXPECT_NEAR(browser->width(), wanted, 20);
            EXPECT_GE(browser->height(), window->LMDTabControl1->height()) << "the browser's page is in sight";
            // The side panel gave what it could, the editor the rest.
            EXPECT_LE(side->width(), LeastPanelSize + 10);
            EXPECT_GE(window->LMDTabControl1->width(), editorWidth - (wanted - (300 - LeastPanelSize)) - 20);
        } else {
            // No panel shares the axis: the editor gives the room.
            EXPECT_GE(browser->height(), wanted - 20);
            EXPECT_GE(window->LMDTabControl1->height(), editorHeight - wanted - 20);
            EXPECT_GE(window->LMDTabControl1->width(), editorWidth);
        }
        EXPECT_GE(side->width(), LeastPanelSize);
        showPage(window->LMDEditorsSheet);
        EXPECT_FALSE(browser->isVisible());
        QApplication::processEvents();
        EXPECT_NEAR(side->width(), 300, 10) << "the side panel has its room back";
    }
}
