#pragma once
// ViewState: the main window brought into line with its view options. It
// applies the options to the bars, panels, full screen, split view, results
// window and edit views (UpdateViewState), refreshes the option-dependent
// parts that a bit set names (RebuildMenus), and keeps the window's normal
// bounds. Owned by the window; every call runs on the user-interface thread.

#include "mainwindow/editviewsettings.h"

#include <QObject>

#include <cstdint>

class QDockWidget;
class interfaceclass;
class TZorpQEForm;

// Flags of UpdateViewState.
namespace ViewUpdate {
inline constexpr int NoPlacement = 0x1;       // the window's placement is not recorded
inline constexpr int RebuildAll = 0x2;        // ends with RebuildMenus(Rebuild::All)
inline constexpr int EditViewsOnly = 0x4;     // the edit views' settings and the view buttons only
inline constexpr int NoBrowserPreview = 0x8;  // a newly shown browser panel shows no preview of its own
inline constexpr int KeepFileType = 0x10;     // the current document's file type is not detected again
} // namespace ViewUpdate

// Bits of RebuildMenus: the parts refreshed.
namespace Rebuild {
inline constexpr unsigned All = 0x1;                  // adds AllParts
inline constexpr unsigned RightMargin = 0x2;          // the edit views' margin column
inline constexpr unsigned ParseLength = 0x4;          // every document's longest line to parse
inline constexpr unsigned Fonts = 0x8;                // editor font and colours of the edit views
inline constexpr unsigned OpenDocumentsCaption = 0x10;
inline constexpr unsigned ValidateMenu = 0x20;        // the Validate drop-down
inline constexpr unsigned LineHighlighting = 0x80;
inline constexpr unsigned BrowserPanel = 0x100;
inline constexpr unsigned Placement = 0x800;          // StoreWindowPlacement
inline constexpr unsigned Templates = 0x2000;         // New from Template, unless built
inline constexpr unsigned FontKind3 = 0x4000;         // with Fonts: kind 3
inline constexpr unsigned ResultsPages = 0x10000;     // the results pages' tabs
inline constexpr unsigned BoldItalicKeys = 0x40000;   // Ctrl+B and Ctrl+I
inline constexpr unsigned MenuVisibility = 0x80000;   // the Drag and Drop and Tags menus
inline constexpr unsigned TabRows = 0x100000;         // the document tab rows styled again
inline constexpr unsigned ResultsFont = 0x200000;
inline constexpr unsigned DockLock = 0x400000;        // the toolbars movable unless locked
inline constexpr unsigned LinksColumns = 0x800000;
inline constexpr unsigned LiveSpelling = 0x1000000;
inline constexpr unsigned Repaint = 0x4000000;        // the editor panes repainted
inline constexpr unsigned UnlockDocks = 0x8000000;    // with DockLock: movable whatever the option
// What All adds: every part but the caption, the Validate drop-down, the
// templates, the kind, the repaint and the unlock.
inline constexpr unsigned AllParts = 0x3FF9FCE;
} // namespace Rebuild

class ViewState : public QObject {
public:
    explicit ViewState(TZorpQEForm& window);

    // 2 when the program is closing; 0 when not ready or done; 1 when the
    // window is minimized (only the edit views' settings were applied).
    int update(int flags);
    // 2 when the program is closing, else 0.
    int rebuildMenus(unsigned bits);
    // show: 1 show, 0 hide, -1 keep; flag 0x1 acts even without a change. 0.
    int showResultsPanel(int show, int flags);
    void updateStructurePanel();
    void updateOpenDocumentsPanel();
    void updateBrowserPanel(int flags);
    void updateLineHighlighting();
    void updateViewButtons();
    void storeWindowPlacement();
    // The window was resized: the results window's height is clamped again.
    void windowResized();
    // Whether message lines are highlighted at present.
    bool lineHighlightingActive() const { return lineHighlighting; }

    static constexpr int ResultsAlways = 0x1;   // flag of showResultsPanel

private:
    void applyEditViews();
    void applyBars();
    void applyFullScreen();
    void applySplitView();
    void applyTopTabs();
    void applyBoldItalicKeys();
    void applyResultsFont();
    void applyDockLock(bool unlock);
    void applyFonts(unsigned bits);
    void updateOpenDocumentsCaption();
    // A bar or panel shown or hidden by the user: its option follows.
    void watchBars();
    void barVisibilityChanged(uint32_t interfaceclass::*word, uint32_t bit, bool visible);
    bool showPanel(QDockWidget* panel, bool shown);
    bool closing() const;

    TZorpQEForm& w;
    EditViewSettings editViews;
    bool lineHighlighting = false;
};
