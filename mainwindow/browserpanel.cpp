// BrowserPanel: the panel's parts, the browser's making and events, the
// options menu and the show and hide logic.
#include "mainwindow/browserpanel.h"

#include "app/commandqueue.h"
#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/registrykeys.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "foundation_qt/named.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/browserplacement.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/viewstate.h"
#include "mainwindow/webenginebrowser.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace {

// Builds the panel that shows a web browser inside the main window and keeps it in step with the
// user's settings. The constructor lays out the toolbar, address bar, find bar and status bar, but
// the browser itself is made by CreateWebBrowser the first time updateBrowserPanel finds the
// browser option on. The on/off state, the preview or browse mode and the menu choices live in the
// shared settings, so handlers change a setting first and then refresh the panel from it. Browser
// events come back through callbacks that connectEvents installs and deleteBrowser removes before
// the browser goes. A repeating timer drives the preview refresh, and SavePause holds it off while
// a save runs.
constexpr uint32_t AutoRefreshBit = 0x80000;     // "Flags2V45"
constexpr uint32_t AutoValidateBit = 0x100000;   // "Flags2V45"
constexpr uint32_t SilentModeBit = 0x1;          // "Flags5"
constexpr uint32_t PathMappingBit = 0x400;       // "Flags5"
// One bit stands for two menu items: set means only the navigated URL is mapped, clear means
// internal links are mapped too. It has an effect on reloading only while PathMappingBit is set.
constexpr uint32_t MapNavigatedOnlyBit = 0x800;  // "Flags5"
constexpr int PathMappingPage = 128;
constexpr int32_t HelpTopic = 35002;
// In milliseconds, so the timer ticks every 10 seconds.
constexpr int RefreshPeriod = 10000;
constexpr unsigned InformationBox = 0x40;
constexpr const char16_t* OpenInWebBrowserRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\OpenInWebBrowser";
#ifndef ZORP_MAKER_SITE
#error "ZORP_MAKER_SITE (the maker's web site) is a setting of the build"
#endif
// The address an empty history starts with.
constexpr char16_t StartAddress[] = u"" ZORP_MAKER_SITE "/";

// Dereferences prg and its settings with no test, so code that can run during shutdown has to ask
// closing() first.
interfaceclass& settings()
{
    return *prg->interfaceSettings;
}

// A checkable action flips its own mark on a click before triggered is emitted. The handlers
// therefore change the stored setting, and the popup handlers set the marks again from the
// settings each time a menu opens.
QAction* checkItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* item = named(menu->addAction(QString::fromLatin1(caption)), name);
    item->setCheckable(true);
    return item;
}

} // namespace

// The order matters: content must exist before buildToolbar and buildAddressBar, which use it as
// parent, and those must have made their widgets before the layout at the end takes them in from
// top to bottom. No browser is made here.
BrowserPanel::BrowserPanel(TZorpQEForm& window) : w(window)
{
    // The wait, the clock and the test for an active application are held as replaceable
    // functions; these are their defaults.
    pause = processEventsFor;
    tickCount = [] {
        // The steady clock never jumps when the system time is changed, so differences between two
        // readings stay valid. The value itself is not a time of day.
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    applicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    content = named(new QWidget(w.WebBrowserPanelSPX), "WebBrowserPanelContent");
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    buildAddressBar();
    WBMainPanel = named(new QWidget(content), "WBMainPanel");
    auto* mainLayout = new QVBoxLayout(WBMainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    WBFindBar = named(new QWidget(content), "WBFindBar");
    auto* findLayout = new QHBoxLayout(WBFindBar);
    findLayout->setContentsMargins(2, 2, 2, 2);
    findLayout->addWidget(new QLabel(QStringLiteral("Find:"), WBFindBar));
    WBFindEdit = named(new QLineEdit(WBFindBar), "WBFindEdit");
    findLayout->addWidget(WBFindEdit, 1);
    auto* closeFind = new QToolButton(WBFindBar);
    closeFind->setIcon(w.style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeFind->setAutoRaise(true);
    findLayout->addWidget(closeFind);
    WBFindBar->hide();
    // Searches again on each change of the text. The browser may not exist yet or may be gone, so
    // every handler of the find bar tests it.
    connect(WBFindEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (webBrowser) webBrowser->findText(text, false);
    });
    // Enter repeats the search for the same text, and holding Shift turns the second argument to
    // true.
    connect(WBFindEdit, &QLineEdit::returnPressed, this, [this] {
        if (webBrowser) webBrowser->findText(WBFindEdit->text(), QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(closeFind, &QToolButton::clicked, this, [this] {
        if (webBrowser) webBrowser->findText(QString(), false);
        WBFindBar->hide();
    });
    WBStatusBar = named(new QStatusBar(content), "WBStatusBar");
    WBStatusBar->setSizeGripEnabled(false);
    auto* statusItem = named(new QLabel(WBStatusBar), "WBStatusBarItem");
    statusItem->setTextFormat(Qt::PlainText);
    WBStatusBar->addWidget(statusItem, 1);
    WBStatusBar->hide();
    layout->addWidget(WBToolbar);
    layout->addWidget(WBAddressBarPanel);
    // Only the browser area has a stretch factor, so it takes the height that the bars leave free.
    layout->addWidget(WBMainPanel, 1);
    layout->addWidget(WBFindBar);
    layout->addWidget(WBStatusBar);
    // The dock's former widget is fetched before setWidget replaces it, because afterwards
    // widget() would return content. Deleting a null pointer does nothing, so a dock without a
    // widget is fine.
    QWidget* empty = w.WebBrowserPanelSPX->widget();
    w.WebBrowserPanelSPX->setWidget(content);
    delete empty;
    w.WebBrowserPanelSPX->setWindowTitle(QStringLiteral("Web Browser Window"));
}

// Takes the browser and its callbacks down while the members those callbacks use are still alive.
BrowserPanel::~BrowserPanel()
{
    deleteBrowser();
}

void BrowserPanel::buildToolbar()
{
    WBToolbar = named(new QToolBar(QStringLiteral("Web Browser"), content), "WBToolbar");
    WBToolbar->setIconSize(QSize(16, 16));
    QStyle* style = w.style();
    // Makes one named toolbar action and ties its trigger to a member function. It captures locals
    // by reference, so it must not outlive this method.
    auto button = [&](const char* name, const char* caption, QStyle::StandardPixmap icon, void (BrowserPanel::*handler)()) {
        QAction* item = named(WBToolbar->addAction(style->standardIcon(icon), QString::fromLatin1(caption)), name);
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    WBBackBtn = button("WBBackBtn", "Back", QStyle::SP_ArrowBack, &BrowserPanel::WBBackBtnClick);
    WBForwardBtn = button("WBForwardBtn", "Forward", QStyle::SP_ArrowForward, &BrowserPanel::WBForwardBtnClick);
    WBStopBtn = button("WBStopBtn", "Stop", QStyle::SP_BrowserStop, &BrowserPanel::WBStopButtonClick);
    WBRefreshBtn = button("WBRefreshBtn", "Refresh", QStyle::SP_BrowserReload, &BrowserPanel::WBRefreshBtnClick);
    TBItem9 = button("TBItem9", "Goto Web Browser Source Tab in Editor", QStyle::SP_FileDialogContentsView,
                     &BrowserPanel::ViewWBSourceBtnClick);
    // Must come before setMenu below, since this call creates WBOptionsMenu.
    buildOptionsMenu();
    WBOptions = named(new QToolButton(WBToolbar), "WBOptions");
    WBOptions->setText(QStringLiteral("Options"));
    WBOptions->setMenu(WBOptionsMenu);
    WBOptions->setPopupMode(QToolButton::InstantPopup);
    WBOptions->setToolButtonStyle(Qt::ToolButtonTextOnly);
    WBToolbar->addWidget(WBOptions);
}

// Creates the menu once; the check marks are not set here but in WBOptionsPopup and
// WBOptionsPathMappingSubmenuPopup, just before each menu is shown. A new checkable item therefore
// needs a line in the matching popup method as well.
void BrowserPanel::buildOptionsMenu()
{
    WBOptionsMenu = named(new QMenu(QStringLiteral("Options"), content), "WBOptionsMenu");
    connect(WBOptionsMenu, &QMenu::aboutToShow, this, &BrowserPanel::WBOptionsPopup);
    auto on = [this](QAction* item, void (BrowserPanel::*handler)()) {
        connect(item, &QAction::triggered, this, handler);
    };
    WBOptionsBrowse = checkItem(WBOptionsMenu, "WBOptionsBrowse", "&Browse Mode");
    WBOptionsPreview = checkItem(WBOptionsMenu, "WBOptionsPreview", "&Preview Mode");
    WBOptionsMenu->addSeparator();
    WBOptionsAutoRefresh = checkItem(WBOptionsMenu, "WBOptionsAutoRefresh", "Auto &Refresh in Preview Mode");
    on(WBOptionsAutoRefresh, &BrowserPanel::WBOptionsAutoRefreshClick);
    WBOptionsAutoValidate = checkItem(WBOptionsMenu, "WBOptionsAutoValidate", "Auto &Validate in Browse Mode");
    on(WBOptionsAutoValidate, &BrowserPanel::WBOptionsAutoValidateClick);
    WBOptionsPathMappingSubmenu = named(WBOptionsMenu->addMenu(QStringLiteral("Path &Mapping")),
                                        "WBOptionsPathMappingSubmenu");
    connect(WBOptionsPathMappingSubmenu, &QMenu::aboutToShow, this, &BrowserPanel::WBOptionsPathMappingSubmenuPopup);
    WBOptionsPathMappingEnable =
        checkItem(WBOptionsPathMappingSubmenu, "WBOptionsPathMappingEnable", "Enable Path &Mapping");
    on(WBOptionsPathMappingEnable, &BrowserPanel::WBOptionsPathMappingEnableClick);
    WBOptionsPathMappingSubmenu->addSeparator();
    WBOptionsPathMappingInternalLinks =
        checkItem(WBOptionsPathMappingSubmenu, "WBOptionsPathMappingInternalLinks", "Map Internal Links");
    on(WBOptionsPathMappingInternalLinks, &BrowserPanel::WBOptionsPathMappingInternalLinksClick);
    WBOptionsPathMappingNavUrl =
        checkItem(WBOptionsPathMappingSubmenu, "WBOptionsPathMappingNavUrl", "Map Navigated URL Only");
    on(WBOptionsPathMappingNavUrl, &BrowserPanel::WBOptionsPathMappingNavUrlClick);
    WBOptionsPathMappingSubmenu->addSeparator();
    WBOptionsPathMappingOptions = named(WBOptionsPathMappingSubmenu->addAction(QStringLiteral("Path Mapping &Options...")),
                                        "WBOptionsPathMappingOptions");
    on(WBOptionsPathMappingOptions, &BrowserPanel::WBOptionsPathMappingOptionsClick);
    WBOptionsQuickDockSubmenu = named(WBOptionsMenu->addMenu(QStringLiteral("&Quick Dock")), "WBOptionsQuickDockSubmenu");
    WBOptionsMenu->addSeparator();
    WBOptionsHideWhenInactive = checkItem(WBOptionsMenu, "WBOptionsHideWhenInactive", "Hide When Inactive");
    on(WBOptionsHideWhenInactive, &BrowserPanel::WBOptionsHideWhenInactiveClick);
    WBOptionsSilentMode = checkItem(WBOptionsMenu, "WBOptionsSilentMode", "Silent Mode");
    on(WBOptionsSilentMode, &BrowserPanel::WBOptionsSilentModeClick);
    WBOptionsStatusBar = checkItem(WBOptionsMenu, "WBOptionsStatusBar", "View S&tatus Bar");
    on(WBOptionsStatusBar, &BrowserPanel::WBOptionsStatusBarClick);
    WBOptionsMenu->addSeparator();
    WBOptionsFind = named(WBOptionsMenu->addAction(QStringLiteral("&Find (on This Page)...")), "WBOptionsFind");
    on(WBOptionsFind, &BrowserPanel::WBOptionsFindClick);
    WBOptionsPrint = named(WBOptionsMenu->addAction(QStringLiteral("Pri&nt")), "WBOptionsPrint");
    on(WBOptionsPrint, &BrowserPanel::WBOptionsPrintClick);
    WBOptionsClearHistory = named(WBOptionsMenu->addAction(QStringLiteral("Clear Browser History")),
                                  "WBOptionsClearHistory");
    on(WBOptionsClearHistory, &BrowserPanel::WBOptionsClearHistoryClick);
    WBOptionsMenu->addSeparator();
    WBOptionsHelp = named(WBOptionsMenu->addAction(QStringLiteral("&Help with Integrated Web Browser")), "WBOptionsHelp");
    on(WBOptionsHelp, &BrowserPanel::WBHelpBtnClick);
    WBOptionsQuickHelp = named(WBOptionsMenu->addAction(QStringLiteral("Q&uick Help")), "WBOptionsQuickHelp");
    on(WBOptionsQuickHelp, &BrowserPanel::WBOptionsQuickHelpClick);
}

void BrowserPanel::buildAddressBar()
{
    WBAddressBarPanel = named(new QWidget(content), "WBAddressBarPanel");
    auto* layout = new QHBoxLayout(WBAddressBarPanel);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    WBOpenCombo = named(new QComboBox(WBAddressBarPanel), "WBOpenCombo");
    WBOpenCombo->setEditable(true);
    // Typing completes nothing: the address typed is the address sent.
    WBOpenCombo->setCompleter(nullptr);
    // The list mirrors the stored history and is rebuilt by fillAddressList. If the box inserted
    // typed text by itself, it would drift away from that history.
    WBOpenCombo->setInsertPolicy(QComboBox::NoInsert);
    WBOpenCombo->setMinimumWidth(50);
    WBOpenCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    WBGoButton = named(new QToolButton(WBAddressBarPanel), "WBGoButton");
    WBGoButton->setText(QStringLiteral("Go"));
    layout->addWidget(WBOpenCombo, 1);
    layout->addWidget(WBGoButton);
    connect(WBGoButton, &QToolButton::clicked, this, &BrowserPanel::WBGoButtonClick);
    // Enter in the box runs Go and goes no further.
    connect(WBOpenCombo->lineEdit(), &QLineEdit::returnPressed, this, &BrowserPanel::WBGoButtonClick);
}

// Also true when the program object or its run state does not exist, so false guarantees that both
// can be used. Event handlers and the timer ask this before they touch the settings.
bool BrowserPanel::closing() const
{
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

// Commands that need the finished main window, such as the source tab, the find bar and the
// mapping options, do nothing until this is true.
bool BrowserPanel::startupFinished() const
{
    return prg && prg->runState && prg->runState->startupFinished;
}

bool BrowserPanel::previewMode() const
{
    return ViewOption::BrowserPreviewMode.isOn(settings());
}

// Installs the callbacks on the current browser object. A newly made browser has its own set of
// events, so CreateWebBrowser calls this each time it makes one.
void BrowserPanel::connectEvents()
{
    IntegratedBrowser::Events& events = webBrowser->events;
    events.commandStateChange = [this](int code, bool enabled) {
        // The code for all commands carries no state for a single button, so the Stop button is
        // read from the browser's busy state instead.
        if (code == IntegratedBrowser::CommandsAll) {
            if (webBrowser) WBStopBtn->setEnabled(webBrowser->isBusy());
        } else if (!previewMode()) {
            // Reached in browse mode only. In preview mode these two buttons step through
            // documents, and the page history must not disable them.
            if (code == IntegratedBrowser::CommandForward) WBForwardBtn->setEnabled(enabled);
            if (code == IntegratedBrowser::CommandBack) WBBackBtn->setEnabled(enabled);
        }
    };
    // The order of the test matters: closing() is asked first, so settings() is not reached when
    // the program object is already gone.
    auto quiet = [this] { return closing() || !ViewOption::Browser.isOn(settings()); };
    events.statusTextChange = [this, quiet](const QString& text) {
        if (quiet()) return;
        // A docked panel, or one shown as a page, reports in the main window's status bar. Only a
        // floating panel uses its own, which matches the rule rebuild() applies when it shows
        // WBStatusBar.
        if (!w.WebBrowserPanelSPX->isFloating() || w.browserPlacement->isDockedAsPage())
            w.ShowStatusText(viewOf(text).empty() ? u"" : std::u16string(viewOf(text)).c_str(), 0);
        else if (auto* item = WBStatusBar->findChild<QLabel*>(QStringLiteral("WBStatusBarItem")))
            item->setText(text);
    };
    events.titleChange = [this, quiet](const QString& title) {
        if (quiet()) return;
        w.WebBrowserPanelSPX->setWindowTitle(title.isEmpty() ? QStringLiteral("Web Browser Window")
                                                              : title + QStringLiteral(" - Zorp Vantor"));
    };
    events.documentComplete = [this] {
        // Handling a finished page may move the focus away from where the user is typing, so the
        // focused widget is remembered and given back. QPointer turns null if that widget is
        // destroyed in between, and then nothing is restored.
        QPointer<QWidget> focus = QApplication::focusWidget();
        JkWBDocumentComplete(nullptr, SourceFlag::FromEvent);
        if (focus) SafeSetFocus(focus);
    };
    // A page's wish to close the browser is answered with a message only; the browser and the
    // panel stay as they are.
    events.closeRequested = [this] {
        if (closing()) return;
        w.ShowMessageDialog(u"The integrated web browser is attempting to close but this is not allowed.",
                            u"Zorp: Trying To Close Browser", MainWindowServices::MessageInformation,
                            u"Browser is not allowed to close.", nullptr);
    };
}

// Returns 0 when a browser exists on return and 1 when none could be made. With a browser already
// there it only updates the navigation buttons, so it can be called on every update of the panel.
int BrowserPanel::CreateWebBrowser()
{
    if (!webBrowser) {
        // An exception from the factory counts as an ordinary failure: the pointer is reset and
        // the test below shows the message.
        try {
            webBrowser = browserFactory ? browserFactory(WBMainPanel) : makeWebEngineBrowser(WBMainPanel);
        } catch (...) {
            webBrowser.reset();
        }
        // A browser object without a widget is of no use to the panel, so it is dropped and
        // reported like a missing one.
        if (!webBrowser || !webBrowser->widget()) {
            webBrowser.reset();
            w.ShowMessageDialog(u"Could not create the browser object. This feature requires the web engine "
                                u"libraries of the desktop.",
                                u"Zorp: Can't Create Web Browser Object", MainWindowServices::MessageError,
                                u"Can't create browser object.", nullptr);
            UpdatePreviewNavigationButtons();
            return 1;
        }
        webBrowserControl = webBrowser.get();
        // A new browser has shown nothing yet, so the next showing of the panel must navigate even
        // in browse mode.
        browserNavigated = false;
        WBMainPanel->layout()->addWidget(webBrowser->widget());
        connectEvents();
        webBrowser->widget()->setEnabled(true);
        webBrowser->widget()->show();
        // There is no page history yet and nothing is loading. In preview mode the call to
        // UpdatePreviewNavigationButtons at the end enables Back and Forward again.
        WBBackBtn->setEnabled(false);
        WBForwardBtn->setEnabled(false);
        WBStopBtn->setEnabled(false);
        // The address history; an empty one starts with the maker's site.
        interfaceclass& s = settings();
        if (JkRegistryExW* registry = prg->folders.registry.get())
            s.openInWebBrowser.loadFromRegistry(registry, registry::Root::CurrentUser, OpenInWebBrowserRegistryKey,
                                                s.openInWebBrowser.maxCount, 0);
        if (s.openInWebBrowser.getCount() == 0)
            s.openInWebBrowser.addStringEx2(StartAddress, StringArrayStoreW::WideText, nullptr, 0);
        // Comes before setEditText, because fillAddressList puts back the text that was in the
        // box. The newest setting of the edit line must be the last one, here the first history
        // entry.
        fillAddressList();
        if (s.openInWebBrowser.getCount() > 0) WBOpenCombo->setEditText(toQString(*s.openInWebBrowser.getPointer(0)));
        // Applies the stored choice, which may have been changed in the menu while no browser
        // existed.
        const bool silent = (s.flags5 & SilentModeBit) != 0;
        webBrowser->setSilent(silent);
        WBOptionsSilentMode->setChecked(silent);
        // Deleting first keeps a single timer alive when a browser is made again; two would double
        // the refresh rate.
        delete autoRefreshTimer;
        autoRefreshTimer = named(new QTimer(this), "autoRefreshTimer");
        autoRefreshTimer->setInterval(RefreshPeriod);
        connect(autoRefreshTimer, &QTimer::timeout, this, &BrowserPanel::BrowserRefreshTimer);
        autoRefreshTimer->start();
    }
    UpdatePreviewNavigationButtons();
    return 0;
}

// Clears the raw pointer first, so nothing can reach the browser through it while it is torn down.
// The events are emptied before the reset, since a browser that reports something during its
// destruction would otherwise call back into this panel. Calling it with no browser is harmless.
void BrowserPanel::deleteBrowser()
{
    webBrowserControl = nullptr;
    delete autoRefreshTimer;
    autoRefreshTimer = nullptr;
    if (webBrowser) webBrowser->events = {};
    webBrowser.reset();
}

// The pointer is dropped when its document closes, so no dangling pointer is left to be previewed
// later. Closing another document changes nothing.
void BrowserPanel::documentClosing(const fileinfoclass* document)
{
    if (previewedDocument == document) previewedDocument = nullptr;
}

// Rebuilds the drop-down list from the history without disturbing the address being typed.
// Clearing the box and adding the first item both change the edit text, so it is saved at the
// start and restored at the end. Null entries are skipped.
void BrowserPanel::fillAddressList()
{
    const StringArrayStoreW& history = settings().openInWebBrowser;
    const QString text = WBOpenCombo->currentText();
    WBOpenCombo->clear();
    for (unsigned i = 0; i < history.getCount(); ++i)
        if (const StringArrayStoreObject* entry = history.getPointer(i)) WBOpenCombo->addItem(toQString(*entry));
    WBOpenCombo->setEditText(text);
}

// Call this after changing the history: it writes the list to the registry when there is one, and
// refreshes the drop-down list in any case.
void BrowserPanel::saveHistory()
{
    StringArrayStoreW& history = settings().openInWebBrowser;
    if (JkRegistryExW* registry = prg->folders.registry.get())
        history.saveToRegistry(registry, registry::Root::CurrentUser, OpenInWebBrowserRegistryKey, history.maxCount, 0);
    fillAddressList();
}

// Bit 0x1 flips the browser option and bit 0x2 suppresses the preview. So flags 3 switches the
// panel without loading a document, and flags 0 just applies the current option again. Returns 2
// while the program closes, and 0 otherwise, even when the window is not yet constructed and
// nothing was done.
int BrowserPanel::ToggleBrowserPanel(QObject*, int flags)
{
    if (closing()) return 2;
    if (!w.isConstructed()) return 0;
    interfaceclass& s = settings();
    if (flags & 0x1) ViewOption::Browser.set(s, !ViewOption::Browser.isOn(s));
    w.UpdateBrowserPanel((flags & 0x2) ? ViewUpdate::NoBrowserPreview : 0);
    return 0;
}

// Brings the panel into line with the browser option: makes and shows the browser when it is on,
// hides the panel when it is off. Hiding keeps the browser object, so its page is still there when
// the panel is shown again. The run state must exist, because it is read without a test.
void BrowserPanel::updateBrowserPanel(int flags)
{
    interfaceclass& s = settings();
    BrowserPlacement& place = *w.browserPlacement;
    // 1. The browser does not come back on in a page at start.
    if ((prg->runState->stateFlags & volatileclass::MainWindowBuilding) && place.inPageAtExit)
        ViewOption::Browser.set(s, false);
    if (ViewOption::Browser.isOn(s)) {
        const int made = CreateWebBrowser();
        // Without a browser the option is turned off again, otherwise the buttons would show it as
        // on and each later update would try and report the failure again.
        if (made == 1 || made < 0) {
            ViewOption::Browser.set(s, false);
            w.UpdateViewButtons();
        } else {
            // Queued once in the life of the panel, not at each showing. The two pauses have the
            // same text, so they are posted without QueueWithoutDuplicate.
            if (!startTipsQueued) {
                startTipsQueued = true;
                volatileclass& state = *prg->runState;
                state.postCommand(u"-PAUSE", 0);
                state.postCommand(u"-PAUSE", 0);
                state.postCommand(u"-IFACETIPFLAGINTEGRATEDBROWSER", volatileclass::QueueWithoutDuplicate);
            }
            if (!place.isPanelShown()) {
                place.showPanel();
                w.RebuildMenus(Rebuild::BrowserPanel);
                // Preview mode loads the document at each showing, browse mode only the first
                // time, so the page a user left is kept. When the preview is suppressed
                // browserNavigated stays false, and a later showing still does the first
                // navigation.
                if (!(flags & ViewUpdate::NoBrowserPreview) && (previewMode() || !browserNavigated)) {
                    browserNavigated = true;
                    PreviewInBrowser(nullptr, PreviewFlag::ByMode);
                }
            }
        }
    } else if (place.isPanelShown()) {
        // The wait comes before the hiding and uses the replaceable pause, which by default
        // processes events. Handlers may therefore run in the middle of this method.
        waitForBrowserWith(webBrowserControl, 0x1, pause);
        place.hidePanel();
        // The focus may have been inside the hidden panel, so it goes to the current editor.
        SafeSetFocus(w.currentEditView);
    }
    if (ViewOption::HideBrowserSourceTab.isOn(s)) SelectBrowserSourceDocument(nullptr, 0x43);
}

// Adjusts what depends on where the panel sits: the panel's own status bar and the selected page.
// It changes no settings.
void BrowserPanel::rebuild()
{
    const interfaceclass& s = settings();
    QDockWidget* panel = w.WebBrowserPanelSPX;
    BrowserPlacement& place = *w.browserPlacement;
    WBStatusBar->setVisible(place.isPanelShown() && !place.isDockedAsPage() && panel->isFloating()
                            && ViewOption::BrowserStatusBar.isOn(s));
    // The browser page is still selected although the browser is off or has moved out of the
    // pages, so an editor page has to take its place.
    if (w.MainPageControl->currentWidget() == place.BrowserSheet
        && (!ViewOption::Browser.isOn(s) || !place.isDockedAsPage()))
        place.showRememberedEditorPage();
}

// In preview mode Back and Forward go through the documents and are enabled at all times. In
// browse mode only the tooltips are set here; the enabled state comes from the browser's command
// events.
void BrowserPanel::UpdatePreviewNavigationButtons()
{
    if (previewMode()) {
        WBBackBtn->setToolTip(QStringLiteral("Preview Previous Document"));
        WBForwardBtn->setToolTip(QStringLiteral("Preview Next Document"));
        WBBackBtn->setEnabled(true);
        WBForwardBtn->setEnabled(true);
    } else {
        WBBackBtn->setToolTip(QStringLiteral("Back"));
        WBForwardBtn->setToolTip(QStringLiteral("Forward"));
    }
}

void BrowserPanel::updateStopButton()
{
    if (webBrowser) WBStopBtn->setEnabled(webBrowser->isBusy());
}

// Holds the refresh off for the lifetime of the object. Pauses may be nested: the outer one finds
// the timer active, the inner one finds it stopped. The inner destructor leaves it stopped, and
// the outer one starts it again when savesRunning goes from 1 to 0. The timer is null when no
// browser has been made.
BrowserPanel::SavePause::SavePause(BrowserPanel& panel)
    : panel(panel), timer(panel.autoRefreshTimer), timerWasActive(timer && timer->isActive())
{
    ++panel.savesRunning;
    if (timer) timer->stop();
}

BrowserPanel::SavePause::~SavePause()
{
    --panel.savesRunning;
    if (!timer) return;
    // Starting again begins a full period, so the next refresh comes 10 seconds after the save and
    // not at once.
    if (timerWasActive) timer->start();
    else timer->stop();
}

// A tick is skipped, not postponed, while the program closes, a modal dialog is open or a save
// runs. The count of saves is tested although SavePause stops the timer, because CreateWebBrowser
// could start a new timer in the middle of a save.
void BrowserPanel::BrowserRefreshTimer()
{
    if (closing() || w.modalDialogCount > 0 || savesRunning > 0) return;
    AutoRefreshPreview(nullptr, 0);
}

// 0 means back and 1 means forward; other values are ignored.
void BrowserPanel::WMUser(int parameter)
{
    if (parameter == 0) WBBackBtnClick();
    else if (parameter == 1) WBForwardBtnClick();
}

// In preview mode the button runs the window's own action for the previous document, so it works
// without a browser object. WBForwardBtnClick mirrors this.
void BrowserPanel::WBBackBtnClick()
{
    if (previewMode()) w.triggerAction(u"ViewPreviousDocument");
    else if (webBrowser) webBrowser->goBack();
}

void BrowserPanel::WBForwardBtnClick()
{
    if (previewMode()) w.triggerAction(u"ViewNextDocument");
    else if (webBrowser) webBrowser->goForward();
}

void BrowserPanel::WBStopButtonClick()
{
    if (webBrowser) webBrowser->stop();
}

void BrowserPanel::ViewWBSourceBtnClick()
{
    if (startupFinished()) SelectBrowserSourceDocument(nullptr, 0);
}

// Reads the marks from the settings, which may have changed elsewhere since the menu was last
// open.
void BrowserPanel::WBOptionsPopup()
{
    const interfaceclass& s = settings();
    WBOptionsPreview->setChecked(previewMode());
    WBOptionsBrowse->setChecked(!previewMode());
    WBOptionsAutoRefresh->setChecked(s.flags2V45 & AutoRefreshBit);
    WBOptionsAutoValidate->setChecked(s.flags2V45 & AutoValidateBit);
    WBOptionsHideWhenInactive->setChecked(ViewOption::BrowserHidesWhenInactive.isOn(s));
    WBOptionsStatusBar->setChecked(ViewOption::BrowserStatusBar.isOn(s));
    WBOptionsSilentMode->setChecked(s.flags5 & SilentModeBit);
}

// Exclusive or flips this one bit and leaves the others: 0x100000 becomes 0x180000, and a second
// click gives 0x100000 again.
void BrowserPanel::WBOptionsAutoRefreshClick()
{
    settings().flags2V45 ^= AutoRefreshBit;
}

void BrowserPanel::WBOptionsAutoValidateClick()
{
    settings().flags2V45 ^= AutoValidateBit;
}

void BrowserPanel::WBOptionsPathMappingSubmenuPopup()
{
    const uint32_t flags5 = settings().flags5;
    WBOptionsPathMappingEnable->setChecked(flags5 & PathMappingBit);
    // Both marks come from the same bit with opposite sense, so exactly one of the two items is
    // checked.
    WBOptionsPathMappingInternalLinks->setChecked(!(flags5 & MapNavigatedOnlyBit));
    WBOptionsPathMappingNavUrl->setChecked(flags5 & MapNavigatedOnlyBit);
}

// Reloads in both directions, since a page loaded with mapping differs from one loaded without it.
// The bit must be changed before the reload.
void BrowserPanel::WBOptionsPathMappingEnableClick()
{
    settings().flags5 ^= PathMappingBit;
    WBRefreshBtnClick();
}

// Clears the bit instead of flipping it, so choosing the selected item again keeps the choice.
// With flags5 at 0xC00 the result is 0x400: mapping is still on, so the page reloads. From 0x800
// it becomes 0, and no reload is needed.
void BrowserPanel::WBOptionsPathMappingInternalLinksClick()
{
    settings().flags5 &= ~MapNavigatedOnlyBit;
    if (settings().flags5 & PathMappingBit) WBRefreshBtnClick();
}

void BrowserPanel::WBOptionsPathMappingNavUrlClick()
{
    settings().flags5 |= MapNavigatedOnlyBit;
    if (settings().flags5 & PathMappingBit) WBRefreshBtnClick();
}

void BrowserPanel::WBOptionsPathMappingOptionsClick()
{
    if (startupFinished()) ShowValidatorEngineOptions(&w, PathMappingPage);
}

void BrowserPanel::WBOptionsHideWhenInactiveClick()
{
    ViewOption::BrowserHidesWhenInactive.set(settings(), !ViewOption::BrowserHidesWhenInactive.isOn(settings()));
    // The menus and the panel follow the setting only after this rebuild, so it has to come after
    // the change.
    w.RebuildMenus(Rebuild::BrowserPanel);
}

// With no browser the setting alone changes, and CreateWebBrowser passes it on when it makes one.
void BrowserPanel::WBOptionsSilentModeClick()
{
    settings().flags5 ^= SilentModeBit;
    const bool silent = (settings().flags5 & SilentModeBit) != 0;
    if (webBrowser) {
        webBrowser->setSilent(silent);
        WBOptionsSilentMode->setChecked(silent);
    }
}

void BrowserPanel::WBOptionsStatusBarClick()
{
    ViewOption::BrowserStatusBar.set(settings(), !ViewOption::BrowserStatusBar.isOn(settings()));
    w.RebuildMenus(Rebuild::BrowserPanel);
}

// Searching needs a completely loaded page, so the request is ignored without a message until
// then. The find bar keeps its last text, and selecting it lets the user type over it.
void BrowserPanel::WBOptionsFindClick()
{
    if (!startupFinished() || !webBrowser || !webBrowser->hasDocument()
        || webBrowser->readyState() != BrowserControl::ReadyStateComplete)
        return;
    WBFindBar->show();
    WBFindEdit->setFocus();
    WBFindEdit->selectAll();
}

void BrowserPanel::WBOptionsPrintClick()
{
    // Used for a refusal before printing and for a failure reported later by the browser.
    // Cancelling the dialog is neither, and shows nothing.
    auto failed = [this] {
        w.ShowStatusText(u"Print failed. Is printing supported and enabled? Is the page fully loaded?",
                         MainWindowServices::StatusRed | MainWindowServices::StatusBeep);
    };
    if (!webBrowser || !webBrowser->hasDocument() || webBrowser->isBusy()) return failed();
    auto printer = std::make_shared<QPrinter>();
    QPrintDialog dialog(printer.get(), &w);
    if (dialog.exec() != QDialog::Accepted) return;
    // Printing may finish after this method has returned. The callback holds a share of the
    // printer, which keeps it alive until the result arrives.
    webBrowser->print(printer.get(), [printer, failed](bool ok) {
        if (!ok) failed();
    });
}

// The array must be emptied before saveHistory, which writes it out and rebuilds the list from it.
// The text in the address box stays, as fillAddressList restores it.
void BrowserPanel::WBOptionsClearHistoryClick()
{
    settings().openInWebBrowser.clearArray();
    saveHistory();
    w.ShowStatusText(u"Cleared integrated web browser history.", MainWindowServices::StatusGreen);
}

void BrowserPanel::WBHelpBtnClick()
{
    // The help function is an optional entry of the engine library; without it the command does
    // nothing.
    if (zorpDll.ZorpDisplayHelpW) zorpDll.ZorpDisplayHelpW(engineOwner(&w), HelpTopic, u"integrated_web_browser.htm", 0);
}

void BrowserPanel::WBOptionsQuickHelpClick()
{
    TaskMessageBox(w.WebBrowserPanelSPX,
                    u"Browse Mode: When in browse mode, you can use the integrated web browser as a normal browser, and "
                    u"the HTML source is shown in a \"WB Source\" tab in the editor. This lets you easily validate HTML "
                    u"as you browse the web and is great for checking the HTML output of dynamic pages made with "
                    u"languages like ASP and PHP.\n\nPreview Mode: When in preview mode, the browser will change to show "
                    u"the currently selected document being edited. This allows you see how your documents look in a "
                    u"browser while you work on them.\n\nAuto Refresh in Preview Mode: Check this option to "
                    u"automatically refresh the browser view every few seconds when in preview mode. This allows you to "
                    u"see the effect of your changes as you edit the source document in the editor. The web browser "
                    u"must be in preview mode for this option to have an effect.\n\nAuto Validate in Browse Mode: Check "
                    u"this option to automatically validate the page source as you browse the web in the integrated web "
                    u"browser. The web browser must be in browse mode for this option to have an effect.",
                    u"Zorp: Web Browser Quick Help", InformationBox, u"Web Browser Quick Help");
}
