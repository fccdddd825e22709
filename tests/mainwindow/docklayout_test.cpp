// The docking rules, the saved layout of the bars and panels, and the dividers.
#include "mainwindowfixture.h"

#include "app/registrykeys.h"
#include "mainwindow/docklayout.h"
#include "mainwindow/dockingrules.h"
#include "mainwindow/menutree.h"
#include "mainwindow/splittershares.h"
#include "documents/resultlistview.h"
#include "platform/registry/registrykey.h"
#include "platform/registry/registryvalue.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDockWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Tests docking first as a plain calculation from dock, bar and area sizes, then in real windows.
// The window tests change a layout or a divider, let Qt process its events so that the geometry is
// up to date, and compare widgets with the stored settings. The tests of saved layouts write the
// layout, destroy the window and build another, so the stored values are the only link between the
// two.
TEST(DockingRules, TheTableOfDocksAndBars)
{
    // Four different sizes show which one a result came from: a quarter of 800, 1000, 400 and 600
    // is 200, 250, 100 and 150. WebBrowserPanelSPX takes half instead, 200 of 400 or 500 of 1000.
    // Fractions are cut off, so a quarter of 199 gives 49.
    const DockAreaSizes sizes{800, 1000, 400, 600};
    struct Case {
        Dock dock;
        const char* bar;
        bool panel;
        bool accepts;
        // -1 means that no size is given. It does not imply a refusal: accepted toolbars have it
        // too, and so does the browser panel in PreviewDock.
        int size;
    } cases[] = {
        {Dock::EditorMenuBarDock, "OpenDockablePanelSPX", true, true, 200},
        {Dock::EditorMenuBarDock, "WebBrowserPanelSPX", true, false, -1},
        {Dock::EditorMenuBarDock, "MainToolbarSPX", false, true, -1},
        {Dock::EditorToolbarDock, "EditorToolbarSPX", false, true, -1},
        {Dock::EditorToolbarDock, "MainToolbarSPX", false, false, -1},
        {Dock::EditorTopDock, "OpenDockablePanelSPX", true, true, 100},
        {Dock::EditorBottomDock, "WebBrowserPanelSPX", true, true, 200},
        {Dock::EditorBottomDock, "MessagePanelSPX", true, true, 100},   // 15% is 60: raised to 100
        {Dock::EditorTopDock, "Shell1DockablePanelSPX", true, false, -1},
        {Dock::EditorBottomDock, "Shell2DockablePanelSPX", true, false, -1},
        {Dock::EditorLeftDock, "Shell1DockablePanelSPX", true, true, 250},
        {Dock::EditorRightDock, "WebBrowserPanelSPX", true, true, 500},
        {Dock::ResultWindowLeftDock, "MessagePanelSPX", true, true, 150},
        {Dock::ResultWindowRightDock, "OpenDockablePanelSPX", true, false, -1},
        {Dock::PreviewDock, "WebBrowserPanelSPX", true, true, -1},
        {Dock::BrowserDock, "OpenDockablePanelSPX", true, false, -1},
        {Dock::SpTBXDock1, "ResultsLinksToolbar", false, true, -1},
    };
    for (const Case& c : cases) {
        const DockAnswer answer = requestDock(c.dock, c.bar, c.panel, sizes);
        EXPECT_EQ(answer.accepts, c.accepts) << c.bar << " in dock " << int(c.dock);
        EXPECT_EQ(answer.dockedSize, c.size) << c.bar << " in dock " << int(c.dock);
    }
    // A small editor area: no raise to 100 below 200 pixels.
    EXPECT_EQ(requestDock(Dock::EditorTopDock, "OpenDockablePanelSPX", true, {800, 1000, 199, 600}).dockedSize, 49);
}

class DockLayoutTest : public MainWindowFixture {
protected:
    DockLayoutTest()
    {
        makeWindow();
        idle(4);
    }
    // The old window is destroyed before the new one is made, so references and pointers into it
    // are dead after this call. Tests must take them again from window.
    void renewWindow()
    {
        window.reset();
        makeWindow();
        idle(4);
    }
};

TEST_F(DockLayoutTest, PanelsStandInTheirHostsWithTheAreasTheRulesAllow)
{
    TZorpQEForm& w = *window;
    EXPECT_EQ(w.MainPageControl->parentWidget(), w.EditorDockHost);
    EXPECT_EQ(w.EditorResultsSplitter->parentWidget(), w.EditorAndResultsPanel);
    // hostOf is the layout's own answer; the ancestor checks further down compare it with the real
    // widget tree.
    EXPECT_EQ(w.dockLayout->hostOf(w.OpenDockablePanelSPX), w.EditorDockHost);
    EXPECT_EQ(w.dockLayout->hostOf(w.MessagePanelSPX), w.ResultsDockHost);
    EXPECT_NE(w.ResultsDockHost->objectName(), QStringLiteral("ResultWindowRightDock"));
    // Open Documents stands beside the editor pages, not beside the results.
    EXPECT_TRUE(w.MainPanel->isAncestorOf(w.OpenDockablePanelSPX));
    EXPECT_FALSE(w.ResultsDockHost->isAncestorOf(w.OpenDockablePanelSPX));
    // The same rule as in the table, where the top and bottom docks refuse the two Shell panels,
    // here turned into the areas Qt lets the user drop on.
    EXPECT_EQ(w.Shell1DockablePanelSPX->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(w.MessagePanelSPX->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(w.menuTree->toolBar("MainToolbarSPX")->allowedAreas(), Qt::TopToolBarArea);
    EXPECT_EQ(w.menuTree->toolBar("EditorToolbarSPX")->allowedAreas(), Qt::LeftToolBarArea);
    // Allow and Disallow Drag act on the top dock's bars.
    w.DisallowDragClick();
    EXPECT_FALSE(w.menuTree->toolBar("FileToolbarSPX")->isMovable());
    w.AllowDragClick();
    EXPECT_TRUE(w.menuTree->toolBar("FileToolbarSPX")->isMovable());
}

TEST_F(DockLayoutTest, ADockedPanelGetsItsDefaultSize)
{
    TZorpQEForm& w = *window;
    w.resize(1000, 900);
    w.show();
    w.OpenDockablePanelSPX->show();
    QApplication::processEvents();
    // The panel is docked through Qt directly and not through dockLayout, so the default size has
    // to come from the window's reaction to the move.
    w.EditorDockHost->addDockWidget(Qt::TopDockWidgetArea, w.OpenDockablePanelSPX);
    QApplication::processEvents();
    // The table's rule for a top dock: a quarter of the height, but at least 100. A host 600 high
    // gives 150, one 300 high gives 100 instead of 75.
    const int expected = std::max(100, int(0.25 * w.EditorDockHost->contentsRect().height()));
    EXPECT_NEAR(w.OpenDockablePanelSPX->height(), expected, 2);
}

TEST_F(DockLayoutTest, TheLayoutComesBackInTheNextWindow)
{
    TZorpQEForm& w = *window;
    // Shown, so that hiding a bar is the user's: its option follows.
    w.show();
    QApplication::processEvents();
    // The form starts this panel at the left, so finding it at the right later proves that the
    // stored layout was applied.
    w.dockLayout->place(w.Shell1DockablePanelSPX, w.EditorDockHost, Qt::RightDockWidgetArea);
    w.Shell1DockablePanelSPX->show();
    w.MessagePanelSPX->setFloating(true);
    w.menuTree->toolBar("MainToolbarSPX")->hide();
    // A panel this version does not know is left out.
    w.dockLayout->place(w.OpenDockablePanelSPX, w.EditorDockHost, Qt::TopDockWidgetArea);
    // The layout is saved while the panel has a name that no panel of the next window bears. Its
    // stored place at the top then finds no owner.
    w.OpenDockablePanelSPX->setObjectName(QStringLiteral("RetiredPanelSPX"));
    ASSERT_EQ(w.SaveInterfaceLayout(TZorpQEForm::LayoutKeepUnlocked), 0);
    w.OpenDockablePanelSPX->setObjectName(QStringLiteral("OpenDockablePanelSPX"));
    renewWindow();
    // A fresh reference is needed, because w refers to the destroyed window.
    TZorpQEForm& again = *window;
    EXPECT_EQ(again.EditorDockHost->dockWidgetArea(again.Shell1DockablePanelSPX), Qt::RightDockWidgetArea);
    EXPECT_TRUE(again.MessagePanelSPX->isFloating());
    EXPECT_TRUE(again.menuTree->toolBar("MainToolbarSPX")->isHidden());
    // Floating does not cut a panel from its host, so it is still known where it belongs.
    EXPECT_EQ(again.dockLayout->hostOf(again.MessagePanelSPX), again.ResultsDockHost);
    // Right and not top: the entry under the unknown name was skipped, and the panel kept the
    // form's place.
    EXPECT_EQ(again.EditorDockHost->dockWidgetArea(again.OpenDockablePanelSPX), Qt::RightDockWidgetArea);
}

TEST_F(DockLayoutTest, AMissingValueOrAnOlderVersionLeavesTheFormsLayout)
{
    registry::Key key;
    using namespace registry;
    ASSERT_EQ(Key::open(Root::CurrentUser, InterfaceRegistryKey, true, Access::ReadWrite, key), Status::Ok);
    // Nothing stored yet.
    EXPECT_EQ(window->LoadInterfaceLayout(0), 1);
    // The saved place differs from the form's left side, so a wrongly accepted map would show up
    // as the right side after the restart.
    window->dockLayout->place(window->Shell1DockablePanelSPX, window->EditorDockHost, Qt::RightDockWidgetArea);
    ASSERT_EQ(window->SaveInterfaceLayout(1), 0);
    // A map of an older version.
    registry::Value map;
    ASSERT_EQ(key.getValue(u"InterfaceLayoutPanels", map), registry::Status::Ok);
    map.data[7] = 0;   // the version's low byte (big-endian, after the four bytes of the mark)
    // The map goes back under the same name with only its version altered, so the version alone
    // decides whether it is used.
    key.setValue(u"InterfaceLayoutPanels", map);
    renewWindow();
    EXPECT_EQ(window->EditorDockHost->dockWidgetArea(window->Shell1DockablePanelSPX), Qt::LeftDockWidgetArea);
    // A missing host state.
    ASSERT_EQ(window->SaveInterfaceLayout(1), 0);
    // The panel map is still stored and valid here. One missing host state is enough for the load
    // to return 1.
    key.deleteValue(u"InterfaceLayoutEditorsAndWBPanel");
    EXPECT_EQ(window->LoadInterfaceLayout(0), 1);
}

TEST_F(DockLayoutTest, SplittersKeepTheirHeightsAndShares)
{
    TZorpQEForm& w = *window;
    w.resize(900, 260);
    w.show();
    QApplication::processEvents();
    // A moved results divider goes through the clamp: 100 gives 150 even above 85%.
    w.ResultsPanel->setMinimumHeight(0);
    // setSizes does not emit the splitter's moved signal, so the handler is called by hand on the
    // next line.
    w.EditorResultsSplitter->setSizes({w.EditorResultsSplitter->height() - 100, 100});
    w.splitterShares->EditorResultsSplitterMoved();
    EXPECT_EQ(settings().horzSplit1Position, 150);
    // The handler also corrects the divider itself: the panel was set to 100 and stands at 150,
    // equal to the stored value.
    EXPECT_EQ(w.ResultsPanel->height(), 150);

    // The editor share by the panes' orientation.
    w.resize(900, 900);
    // A splitter gives a hidden pane no room, so the second pane has to be shown before a share
    // can be measured.
    w.LMDTabControl2->show();
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        w.LMDEditsSplitter->setOrientation(orientation);
        // The new orientation must be laid out before the whole length is read.
        QApplication::processEvents();
        const int whole = orientation == Qt::Horizontal ? w.LMDEditsSplitter->width() : w.LMDEditsSplitter->height();
        w.LMDEditsSplitter->setSizes({whole / 4, whole - whole / 4});
        w.splitterShares->LMDEditsSplitterMoved();
        // The pane is measured again because Qt may adjust the requested sizes for the handle and
        // minimum sizes. The share is taken of the whole splitter: 220 of 880 gives 0.25.
        const int first = orientation == Qt::Horizontal ? w.LMDTabControl1->width() : w.LMDTabControl1->height();
        EXPECT_FLOAT_EQ(settings().editorSplitPosition, float(first) / float(whole));
    }

    // A moved Structure divider is kept through a resize.
    w.ResultsPageControl->setCurrentWidget(w.StructureSheet);
    w.StructureSplitter->show();
    QApplication::processEvents();
    w.StructureSplitter->setSizes({300, w.StructureSheet->width() - 300});
    w.splitterShares->StructureSplitterMoved();
    // The share is read after the handler has stored it and before the resize, so it reflects the
    // user's move.
    const float share = settings().structureSplitPosition;
    w.resize(600, 900);
    QApplication::processEvents();
    // The share is kept, not the 300 pixels, and fractions are cut off: a share of 0.35 on a sheet
    // 590 wide gives 206.
    EXPECT_EQ(w.StructureSplitter->sizes().value(0), int(float(w.StructureSheet->width()) * share));
    // Scratch pad 2 keeps at least 50 pixels.
    EXPECT_GE(w.LMDScratchPad2Edit->minimumWidth(), 50);
}

} // namespace
