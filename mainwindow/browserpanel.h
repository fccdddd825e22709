#pragma once
// BrowserPanel: the main window's integrated web browser. The panel
// (WebBrowserPanelSPX) holds the browser's toolbar, address bar, status bar
// and main panel; the browser itself is made on first need inside the main
// panel and lives until the window goes. In preview mode the browser shows the
// current document's preview copy; in browse mode it is an ordinary browser.
// Every page it finishes becomes the text of the "WB Source" document, which
// is validated automatically in browse mode. Where the panel lives and how the
// main pages switch the mode is BrowserPlacement's (browserplacement.h).
// Owned by the window; everything runs on the user-interface thread.

#include "foundation/strstorew.h"
#include "mainwindow/integratedbrowser.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TZorpQEForm;
class fileinfoclass;

// Flags of PreviewInBrowser.
namespace PreviewFlag {
inline constexpr int KeepOff = 0x1;           // the browser is not switched on
inline constexpr int ToAddressBox = 0x2;      // the address goes into the address box
inline constexpr int RestartTimer = 0x4;      // the refresh timer starts a full period
inline constexpr int CurrentDocument = 0x8;   // the current document's preview copy
inline constexpr int AddressBox = 0x10;       // the address box's text
inline constexpr int ByMode = 0x40;           // as the mode asks (the other flags are ignored)
inline constexpr int NoWait = 0x80;           // no stop and wait for a busy browser first
inline constexpr int UnlessShown = 0x100;     // with CurrentDocument: nothing when the copy shows already
} // namespace PreviewFlag

// Results of PreviewInBrowser.
namespace PreviewResult {
inline constexpr int Done = 0;
inline constexpr int NoText = 1;
inline constexpr int BrowserGone = 2;
inline constexpr int AlreadyShown = 3;
inline constexpr int NoAddress = -1;
} // namespace PreviewResult

// Flags of JkWBDocumentComplete.
namespace SourceFlag {
inline constexpr int FromEvent = 0x1;
inline constexpr int Forced = 0x2;
} // namespace SourceFlag

// Flags of CanPreview.
namespace CanPreviewFlag {
inline constexpr int Extension = 0x1;   // the document's extension is previewable, or it has no file
inline constexpr int Address = 0x2;     // an address instead of a document
inline constexpr int HasText = 0x4;     // with Extension: and it has text
} // namespace CanPreviewFlag

class BrowserPanel : public QObject {
public:
    explicit BrowserPanel(TZorpQEForm& window);
    ~BrowserPanel() override;

    // The browser the panel makes; tests put a scripted one in its place.
    static inline std::function<std::unique_ptr<IntegratedBrowser>(QWidget* parent)> browserFactory;
    // Runs waiting events for that many milliseconds during the browser waits.
    std::function<void(int milliseconds)> pause;
    // Milliseconds of a steady clock, for the spacing of automatic refreshes.
    std::function<int64_t()> tickCount;
    // Whether the program is the active application.
    std::function<bool()> applicationActive;

    // The browser, or null until made.
    IntegratedBrowser* browser() const { return webBrowser.get(); }
    // 0 made or there already; 1 making it failed (reported).
    int CreateWebBrowser();
    // Flags and results: PreviewFlag, PreviewResult.
    int PreviewInBrowser(const char16_t* address, int flags);
    // Takes the page shown into the WB Source document. Flags: SourceFlag.
    // 0 done or going on when the source arrives; 1 not complete; 2 busy;
    // 3 the browser is off; 4 closing; 5 no source to be had; -2 no WB Source
    // document; -3 no address; -4 no document.
    int JkWBDocumentComplete(QObject* sender, int flags);
    // Stops a busy browser, reloads an idle one and takes its source again;
    // flag 0x1 keeps the focus where it is.
    int RefreshBrowserSource(QObject* sender, int flags);
    // Flag 0x1 makes it when missing; 0x2 only finds it.
    fileinfoclass* FindBrowserSourceDocument(int* index, int flags);
    // Flag 0x1: 1 when it is current already; 0x2 find only (2 when there is
    // none), hiding its tab when the option says so; 0x40 the main page stays.
    int SelectBrowserSourceDocument(QObject* sender, int flags);
    bool CanPreview(fileinfoclass* document, int flags) const;
    bool CanPreview(const char16_t* address) const;
    // The browser is on and can be seen (a main page holding it is active).
    bool IsBrowserShowing() const;
    // Flag 0x1 forces it. Whether it refreshed.
    bool AutoRefreshPreview(QObject* sender, int flags);
    // Flag 0x1 flips the browser option; 0x2 shows the panel without its own
    // preview. 2 when closing, else 0.
    int ToggleBrowserPanel(QObject* sender, int flags);
    void UpdatePreviewNavigationButtons();
    // The window's UpdateBrowserPanel (flag 0x8: no preview of its own).
    void updateBrowserPanel(int flags);
    // RebuildMenus' browser part: the status bar, and the Browser page left
    // when the panel no longer lives there.
    void rebuild();
    void BrowserRefreshTimer();
    // 0 back, 1 forward (the mouse's extra buttons).
    void WMUser(int parameter);
    // The idle pass: the Stop button follows the busy state.
    void updateStopButton();
    // The program ends: the browser goes.
    void deleteBrowser();
    // A document was saved: the preview of it is refreshed when the option asks.
    void documentSaved(fileinfoclass* document);
    // While a document is saved the automatic refresh waits: its timer is
    // stopped (a tick already due does nothing) and runs again afterwards
    // when it ran before.
    class SavePause {
    public:
        explicit SavePause(BrowserPanel& panel);
        ~SavePause();
        SavePause(const SavePause&) = delete;
        SavePause& operator=(const SavePause&) = delete;

    private:
        BrowserPanel& panel;
        // The timer as it was (one made meanwhile is left as it is).
        QPointer<QTimer> timer;
        bool timerWasActive;
    };
    // A document goes: the panel forgets it.
    void documentClosing(const fileinfoclass* document);
    // The address box gets the address, then Go.
    void browseAddress(const QString& address);

    // Handlers.
    void WBBackBtnClick();
    void WBForwardBtnClick();
    void WBStopButtonClick();
    void WBRefreshBtnClick();
    void ViewWBSourceBtnClick();
    void WBOptionsPopup();
    void WBOptionsAutoRefreshClick();
    void WBOptionsAutoValidateClick();
    void WBOptionsPathMappingSubmenuPopup();
    void WBOptionsPathMappingEnableClick();
    void WBOptionsPathMappingInternalLinksClick();
    void WBOptionsPathMappingNavUrlClick();
    void WBOptionsPathMappingOptionsClick();
    void WBOptionsHideWhenInactiveClick();
    void WBOptionsSilentModeClick();
    void WBOptionsStatusBarClick();
    void WBOptionsFindClick();
    void WBOptionsPrintClick();
    void WBOptionsClearHistoryClick();
    void WBHelpBtnClick();
    void WBOptionsQuickHelpClick();
    void WBGoButtonClick();

    // The panel's parts. The content moves between the panel and the pages.
    QWidget* content = nullptr;
    QToolBar* WBToolbar = nullptr;
    QAction* WBBackBtn = nullptr;
    QAction* WBForwardBtn = nullptr;
    QAction* WBStopBtn = nullptr;
    QAction* WBRefreshBtn = nullptr;
    QAction* TBItem9 = nullptr;
    QToolButton* WBOptions = nullptr;
    QMenu* WBOptionsMenu = nullptr;
    QAction* WBOptionsBrowse = nullptr;
    QAction* WBOptionsPreview = nullptr;
    QAction* WBOptionsAutoRefresh = nullptr;
    QAction* WBOptionsAutoValidate = nullptr;
    QMenu* WBOptionsPathMappingSubmenu = nullptr;
    QAction* WBOptionsPathMappingEnable = nullptr;
    QAction* WBOptionsPathMappingInternalLinks = nullptr;
    QAction* WBOptionsPathMappingNavUrl = nullptr;
    QAction* WBOptionsPathMappingOptions = nullptr;
    QAction* WBOptionsHideWhenInactive = nullptr;
    QAction* WBOptionsSilentMode = nullptr;
    QAction* WBOptionsStatusBar = nullptr;
    QAction* WBOptionsFind = nullptr;
    QAction* WBOptionsPrint = nullptr;
    QAction* WBOptionsClearHistory = nullptr;
    QAction* WBOptionsHelp = nullptr;
    QAction* WBOptionsQuickHelp = nullptr;
    QMenu* WBOptionsQuickDockSubmenu = nullptr;
    QWidget* WBAddressBarPanel = nullptr;
    QComboBox* WBOpenCombo = nullptr;
    QToolButton* WBGoButton = nullptr;
    QWidget* WBMainPanel = nullptr;
    QWidget* WBFindBar = nullptr;
    QLineEdit* WBFindEdit = nullptr;
    QStatusBar* WBStatusBar = nullptr;
    QTimer* autoRefreshTimer = nullptr;

    bool browserNavigated = false;
    // Saves running (SavePause).
    int savesRunning = 0;
    bool autoRefreshDone = false;
    int64_t lastAutoRefreshTick = 0;
    StrStoreW lastNavigatedAddress;
    // The document whose preview copy the browser was last sent to, or null.
    fileinfoclass* previewedDocument = nullptr;
    // The address whose page source the WB Source document holds.
    StrStoreW lastBrowserSourceAddress;

private:
    void buildToolbar();
    void buildOptionsMenu();
    void buildAddressBar();
    void connectEvents();
    bool closing() const;
    bool startupFinished() const;
    // The address box's list from the history.
    void fillAddressList();
    void saveHistory();
    void takeSource(const QString& address, int flags, bool ok, const QByteArray& source);
    void waitWhileBusy(bool stopFirst);
    void refreshFromPreviewMode();
    bool previewMode() const;

    TZorpQEForm& w;
    std::unique_ptr<IntegratedBrowser> webBrowser;
    // The browser as the waits see it: null once it went away.
    BrowserControl* webBrowserControl = nullptr;
    bool startTipsQueued = false;
};
