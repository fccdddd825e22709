#pragma once
// BrowserPlacement: where the browser panel lives and what the main pages
// mean for it. The panel floats, docks at the editor's bottom, left or right,
// or fills the "Preview" or "Browser" page: then its content sits in that
// page's dock (PreviewDock, BrowserDock) and the panel itself stays hidden.
// The "Vertical Split" and "Horizontal Split" pages show the editor panes
// beside or above the browser docked at the right or bottom. Choosing a page
// switches the browser on and its mode: Browser means browse mode, Preview
// and the split pages preview mode. Owned by the window.

#include <QObject>

class QAction;
class QDockWidget;
class QWidget;
class TZorpQEForm;

// Where a quick dock puts the panel.
enum class QuickDock { Bottom, Left, Right };

class BrowserPlacement : public QObject {
public:
    explicit BrowserPlacement(TZorpQEForm& window);

    // The pages of the main page control besides the Editor page.
    QWidget* PreviewSheet = nullptr;
    QWidget* BrowserSheet = nullptr;
    QWidget* VertPreviewSheet = nullptr;
    QWidget* HorzPreviewSheet = nullptr;
    QWidget* PreviewDock = nullptr;
    QWidget* BrowserDock = nullptr;
    // The page last used to show the editor panes, or null (the Editor page).
    QWidget* lastPreviewSheet = nullptr;
    int previousMainTabIndex = 0;
    // The saved layout had the panel docked in the Browser or Preview page.
    bool inPageAtExit = false;

    // The page dock holding the panel's content, or null.
    QWidget* pageDock() const { return contentPage; }
    bool isDockedAsPage() const { return contentPage != nullptr; }
    // Docked in that editor dock (not floating, not in a page).
    bool isDockedAt(QuickDock where) const;
    bool isFloating() const;
    // The panel shows (in its dock, floating or in its page).
    bool isPanelShown() const;
    void showPanel();
    void hidePanel();
    // MainPage: the page showing the editor panes, else Other.
    int activeMainPage() const;
    // The page last used for the editor panes (the Editor page when none).
    QWidget* rememberedEditorPage() const;
    void showRememberedEditorPage();
    // The panel's docked size for a quick dock: 0.45 of the window's client
    // width at the left or right; at the bottom half of the client height
    // less the results window's.
    int quickDockSize(QuickDock where) const;

    // When off: flag 0x1 sets preview mode first; switched on; flag 0x2 the
    // mode notice. True when switched (or closing).
    bool SwitchBrowserOn(int flags);
    bool SwitchBrowserOff();
    // F8.
    void ViewWebBrowserClick();
    void WBOptionsBrowseClick();
    void WBOptionsPreviewClick();
    void WBOptionsQuickDockSubmenuPopup();
    void WBOptionsQuickDockClick(QuickDock where);
    void WBOptionsQuickDockTabClick();
    void WBOptionsQuickDockUndockClick();
    // The ViewWebBrowser check mark.
    void UpdateBrowserButtons();

    QAction* WBOptionsQuickDockBottom = nullptr;
    QAction* WBOptionsQuickDockLeft = nullptr;
    QAction* WBOptionsQuickDockRight = nullptr;
    QAction* WBOptionsQuickDockTab = nullptr;
    QAction* WBOptionsQuickDockUndock = nullptr;

private:
    void buildPages();
    void buildQuickDockMenu();
    void MainPageControlChange(int index);
    void dockIntoPage(QWidget* dock);
    // The content back into the panel, in that editor dock or floating.
    void undockFromPage();
    void moveEditorPanes(QWidget* page);
    void WebBrowserPanelSPXVisibleChanged();
    void applicationStateChanged(Qt::ApplicationState state);
    bool startupFinished() const;
    bool closing() const;

    TZorpQEForm& w;
    QWidget* contentPage = nullptr;
    bool contentShown = false;
    bool hiddenWhileInactive = false;
    int movingPanel = 0;   // the panel is hidden or shown by the placement itself
};
