#pragma once
// The docking rules of the main window: which dock takes which bar, and the
// size a dockable panel gets when it is docked there. The docks are the
// areas of the window's dock hosts (DockLayout, docklayout.h); the bars are
// named by their component names.

#include <string_view>

enum class Dock {
    EditorMenuBarDock,      // the window's top area
    EditorToolbarDock,      // the editor host's left toolbar area
    EditorTopDock,          // the editor host's four areas
    EditorBottomDock,
    EditorLeftDock,
    EditorRightDock,
    ResultWindowLeftDock,   // the results host's two areas
    ResultWindowRightDock,
    PreviewDock,            // the browser's pages
    BrowserDock,
    SpTBXDock1,             // the Links page's toolbar
};

// The client sizes the default docked sizes are shares of.
struct DockAreaSizes {
    int windowHeight = 0;       // the window's client height
    int editorAreaWidth = 0;    // EditorsAndWBPanel
    int editorAreaHeight = 0;
    int resultsWidth = 0;       // ResultsPanel
};

struct DockAnswer {
    bool accepts = false;
    int dockedSize = -1;   // the size a dockable panel gets; -1 none (toolbars, fixed docks)
};

// A bar asks a dock to take it; dockablePanel tells a dockable panel from a toolbar.
DockAnswer requestDock(Dock dock, std::string_view bar, bool dockablePanel, const DockAreaSizes& sizes);
