// On a fresh profile each dockable panel first shows at its default docked
// size: the browser half the editor area, a shell panel a quarter of it, the
// message window a quarter of the results window; a layout the user saved
// keeps its own sizes.
#include "browserfixture.h"
#include "support/pumpuntil.h"

#include "mainwindow/docklayout.h"

#include <QApplication>
#include <QDockWidget>
#include <QTest>

namespace {

class PanelFirstShow : public BrowserFixture {
protected:
    PanelFirstShow()
    {
        window->resize(1200, 900);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->LMDEdit1->setFocus();
    }
    // Waits until the panel stands at the size, give or take its frame.
    static bool reaches(const std::function<int()>& extent, int expected)
    {
        return pumpUntil([&] { return std::abs(extent() - expected) <= 4; }, 5000);
    }
    int editorWidth() { return window->EditorDockHost->contentsRect().width(); }
    int editorHeight() { return window->EditorDockHost->contentsRect().height(); }
};

TEST_F(PanelFirstShow, TheFirstF8ShowsTheBrowserAtHalfTheEditorArea)
{
    const int expected = editorHeight() / 2;
    ASSERT_GT(expected, 100);
    QTest::keyClick(window->LMDEdit1, Qt::Key_F8);
    ASSERT_TRUE(browserOn());
    QDockWidget* panel = window->WebBrowserPanelSPX;
    EXPECT_TRUE(reaches([&] { return panel->height(); }, expected)) << panel->height() << " for " << expected;
    // The page itself has room under the browser's bars.
    QWidget* page = stubs.made->widget();
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->height(), 100);
}

TEST_F(PanelFirstShow, AShellPanelShowsAtAQuarterOfTheEditorArea)
{
    const int expected = editorWidth() / 4;
    QTest::keyClick(window->LMDEdit1, Qt::Key_F9, Qt::AltModifier);
    QDockWidget* panel = window->Shell1DockablePanelSPX;
    ASSERT_TRUE(pumpUntil([&] { return panel->isVisible(); }, 5000));
    EXPECT_TRUE(reaches([&] { return panel->width(); }, expected)) << panel->width() << " for " << expected;
}

TEST_F(PanelFirstShow, TheMessageWindowShowsAtAQuarterOfTheResultsWindow)
{
    QDockWidget* panel = window->MessagePanelSPX;
    ASSERT_TRUE(panel->isVisible());
    const int expected = window->ResultsPanel->contentsRect().width() / 4;
    EXPECT_TRUE(reaches([&] { return panel->width(); }, expected)) << panel->width() << " for " << expected;
}

TEST_F(PanelFirstShow, ASavedLayoutKeepsTheSizesTheUserGave)
{
    QDockWidget* shell = window->Shell1DockablePanelSPX;
    QTest::keyClick(window->LMDEdit1, Qt::Key_F9, Qt::AltModifier);
    ASSERT_TRUE(reaches([&] { return shell->width(); }, editorWidth() / 4));
    // The user widens the panel, and the window ends.
    window->EditorDockHost->resizeDocks({shell}, {editorWidth() / 3}, Qt::Horizontal);
    ASSERT_TRUE(reaches([&] { return shell->width(); }, editorWidth() / 3));
    const int given = shell->width();
    ASSERT_EQ(window->SaveInterfaceLayout(TZorpQEForm::LayoutKeepUnlocked), 0);
    window.reset();
    makeWindow();
    idle(4);
    window->resize(1200, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    shell = window->Shell1DockablePanelSPX;
    ASSERT_TRUE(pumpUntil([&] { return shell->isVisible(); }, 5000));
    // Nothing else gets to move it.
    QApplication::processEvents();
    EXPECT_NEAR(shell->width(), given, 4);
}

} // namespace
