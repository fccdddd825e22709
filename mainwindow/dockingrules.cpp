/*
 * Decides from its arguments alone whether a dock takes a bar and how large a panel becomes there.
 * The dock picks the case, the bar's name settles acceptance where it matters, and the size is a
 * share of the matching client extent. A refused bar or a toolbar leaves with -1, so callers test
 * the size before they use it.
 */
#include "mainwindow/dockingrules.h"

namespace {

constexpr std::string_view BrowserPanel = "WebBrowserPanelSPX";
constexpr std::string_view MessagePanel = "MessagePanelSPX";

// A share of a client size, truncated.
int share(double part, int whole)
{
    // The cast drops the fraction: 0.25 of 750 is 187.5 and gives 187.
    return static_cast<int>(part * whole);
}

DockAnswer accept(bool accepts, int size = -1)
{
    // A refusal carries no size, whatever share the caller worked out.
    return DockAnswer{accepts, accepts ? size : -1};
}

} // namespace

DockAnswer requestDock(Dock dock, std::string_view bar, bool dockablePanel, const DockAreaSizes& sizes)
{
    const bool browser = bar == BrowserPanel;
    DockAnswer answer;
    switch (dock) {
    case Dock::EditorMenuBarDock:
        answer = accept(!browser, share(0.25, sizes.windowHeight));
        break;
    case Dock::EditorToolbarDock:
        answer = accept(bar == "EditorToolbarSPX");
        break;
    case Dock::EditorTopDock:
    case Dock::EditorBottomDock: {
        const int height = sizes.editorAreaHeight;
        int size = share(browser ? 0.5 : bar == MessagePanel ? 0.15 : 0.25, height);
        // The floor of 100 needs an area at least 200 high. In 600 the message panel's share is
        // about 90 and becomes 100; in 160 another panel keeps its 40, as 100 would take over
        // half.
        if (size < 100 && height >= 200) size = 100;
        answer = accept(bar != "Shell1DockablePanelSPX" && bar != "Shell2DockablePanelSPX", size);
        break;
    }
    case Dock::EditorLeftDock:
    case Dock::EditorRightDock:
        answer = accept(true, share(browser ? 0.5 : 0.25, sizes.editorAreaWidth));
        break;
    case Dock::ResultWindowLeftDock:
    case Dock::ResultWindowRightDock:
        answer = accept(bar == MessagePanel, share(0.25, sizes.resultsWidth));
        break;
    case Dock::PreviewDock:
    case Dock::BrowserDock:
        answer = accept(browser);
        break;
    case Dock::SpTBXDock1:
        answer = accept(bar == "ResultsLinksToolbar");
        break;
    }
    // Acceptance is the same for panels and toolbars; dockablePanel affects the size alone.
    if (!dockablePanel) answer.dockedSize = -1;
    return answer;
}
