/*
 * Moves one browser content widget between the dock panel and two page docks, and keeps the
 * browser option, its mode and the editor panes in step with the chosen main page. contentPage is
 * the pivot: while it is set the content lies in a page and the dock panel stays hidden, otherwise
 * the panel holds it. Menu choices that need another page just change the current tab, and
 * MainPageControlChange then does the docking and sets the mode. movingPanel is raised while a
 * move or an application change shows or hides the panel, so that this is not taken for the user
 * closing it.
 */
#include "mainwindow/browserplacement.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "foundation_qt/named.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/dockbeside.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/viewstate.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QGuiApplication>
#include <QDockWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

interfaceclass& settings()
{
    return *prg->interfaceSettings;
}

// The layout belongs to the widget from its construction, so later code can reach it through
// layout() and add widgets to the page.
QVBoxLayout* bareLayout(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

Qt::DockWidgetArea areaOf(QuickDock where)
{
    switch (where) {
    case QuickDock::Left: return Qt::LeftDockWidgetArea;
    case QuickDock::Right: return Qt::RightDockWidgetArea;
    case QuickDock::Bottom: break;
    }
    return Qt::BottomDockWidgetArea;
}

} // namespace

BrowserPlacement::BrowserPlacement(TZorpQEForm& window) : w(window)
{
    // The pages and the menu are built before the signals are connected, so adding tabs does not
    // run MainPageControlChange. The window's browserPanel and its menus must exist by now,
    // because buildQuickDockMenu adds to them.
    buildPages();
    buildQuickDockMenu();
    QDockWidget* panel = w.WebBrowserPanelSPX;
    connect(panel, &QDockWidget::visibilityChanged, this, [this] { WebBrowserPanelSPXVisibleChanged(); });
    // A dock change: the browser's status bar and pages follow.
    connect(panel, &QDockWidget::dockLocationChanged, this, [this] { w.RebuildMenus(Rebuild::BrowserPanel); });
    connect(panel, &QDockWidget::topLevelChanged, this, [this] { w.RebuildMenus(Rebuild::BrowserPanel); });
    connect(w.MainPageControl, &QTabWidget::currentChanged, this, &BrowserPlacement::MainPageControlChange);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &BrowserPlacement::applicationStateChanged);
}

void BrowserPlacement::applicationStateChanged(Qt::ApplicationState state)
{
    QDockWidget* panel = w.WebBrowserPanelSPX;
    // Without this count the hide below would reach WebBrowserPanelSPXVisibleChanged as a close by
    // the user and switch the browser option off.
    ++movingPanel;
    if (state == Qt::ApplicationActive) {
        // Only a panel hidden here comes back; one that was closed before the program lost the
        // focus stays closed. A second inactive state in a row finds the panel hidden already and
        // leaves the flag set.
        if (hiddenWhileInactive) panel->show();
        hiddenWhileInactive = false;
    } else if (isFloating() && !panel->isHidden() && ViewOption::BrowserHidesWhenInactive.isOn(settings())) {
        // A floating panel hides with the program while the option says so.
        hiddenWhileInactive = true;
        panel->hide();
    }
    --movingPanel;
}

void BrowserPlacement::buildPages()
{
    QTabWidget* pages = w.MainPageControl;
    auto page = [pages](const char* name, const char* caption) {
        auto* sheet = named(new QWidget(pages), name);
        bareLayout(sheet);
        pages->addTab(sheet, QString::fromLatin1(caption));
        return sheet;
    };
    PreviewSheet = page("PreviewSheet", "Preview");
    PreviewDock = named(new QWidget(PreviewSheet), "PreviewDock");
    bareLayout(PreviewDock);
    PreviewSheet->layout()->addWidget(PreviewDock);
    BrowserSheet = page("BrowserSheet", "Browser");
    BrowserDock = named(new QWidget(BrowserSheet), "BrowserDock");
    bareLayout(BrowserDock);
    BrowserSheet->layout()->addWidget(BrowserDock);
    VertPreviewSheet = page("VertPreviewSheet", "Vertical Split");
    HorzPreviewSheet = page("HorzPreviewSheet", "Horizontal Split");
    previousMainTabIndex = pages->currentIndex();
}

void BrowserPlacement::buildQuickDockMenu()
{
    QMenu* menu = w.browserPanel->WBOptionsQuickDockSubmenu;
    connect(menu, &QMenu::aboutToShow, this, &BrowserPlacement::WBOptionsQuickDockSubmenuPopup);
    auto item = [this, menu](const char* name, const char* caption) {
        QAction* action = named(menu->addAction(QString::fromLatin1(caption)), name);
        action->setCheckable(true);
        return action;
    };
    WBOptionsQuickDockBottom = item("WBOptionsQuickDockBottom", "&Bottom");
    WBOptionsQuickDockLeft = item("WBOptionsQuickDockLeft", "&Left");
    WBOptionsQuickDockRight = item("WBOptionsQuickDockRight", "&Right");
    WBOptionsQuickDockTab = item("WBOptionsQuickDockTab", "&Tab");
    menu->addSeparator();
    WBOptionsQuickDockUndock = item("WBOptionsQuickDockUndock", "&Undock");
    connect(WBOptionsQuickDockBottom, &QAction::triggered, this, [this] { WBOptionsQuickDockClick(QuickDock::Bottom); });
    connect(WBOptionsQuickDockLeft, &QAction::triggered, this, [this] { WBOptionsQuickDockClick(QuickDock::Left); });
    connect(WBOptionsQuickDockRight, &QAction::triggered, this, [this] { WBOptionsQuickDockClick(QuickDock::Right); });
    connect(WBOptionsQuickDockTab, &QAction::triggered, this, &BrowserPlacement::WBOptionsQuickDockTabClick);
    connect(WBOptionsQuickDockUndock, &QAction::triggered, this, &BrowserPlacement::WBOptionsQuickDockUndockClick);
    BrowserPanel& browser = *w.browserPanel;
    connect(browser.WBOptionsBrowse, &QAction::triggered, this, &BrowserPlacement::WBOptionsBrowseClick);
    connect(browser.WBOptionsPreview, &QAction::triggered, this, &BrowserPlacement::WBOptionsPreviewClick);
}

bool BrowserPlacement::startupFinished() const
{
    return prg && prg->runState && prg->runState->startupFinished;
}

// A missing prg or runState counts as closing, so callers that test this first can go on to use
// both.
bool BrowserPlacement::closing() const
{
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

bool BrowserPlacement::isDockedAt(QuickDock where) const
{
    QDockWidget* panel = w.WebBrowserPanelSPX;
    return !contentPage && !panel->isFloating() && w.EditorDockHost->dockWidgetArea(panel) == areaOf(where);
}

bool BrowserPlacement::isFloating() const
{
    return !contentPage && w.WebBrowserPanelSPX->isFloating();
}

// In a page the wish to show is kept in contentShown, because a page that is not current hides its
// children whatever was asked for. For the panel isHidden is asked, not isVisible: it tells an
// explicit hide from a window that is merely not on screen.
bool BrowserPlacement::isPanelShown() const
{
    return contentPage ? contentShown : !w.WebBrowserPanelSPX->isHidden();
}

void BrowserPlacement::showPanel()
{
    if (contentPage) {
        contentShown = true;
        w.browserPanel->content->show();
        return;
    }
    w.WebBrowserPanelSPX->show();
}

void BrowserPlacement::hidePanel()
{
    if (contentPage) {
        contentShown = false;
        w.browserPanel->content->hide();
        return;
    }
    w.WebBrowserPanelSPX->hide();
}

int BrowserPlacement::activeMainPage() const
{
    QWidget* page = w.MainPageControl->currentWidget();
    if (page == w.LMDEditorsSheet) return MainPage::Editor;
    if (page == VertPreviewSheet) return MainPage::VerticalSplit;
    if (page == HorzPreviewSheet) return MainPage::HorizontalSplit;
    return MainPage::Other;
}

QWidget* BrowserPlacement::rememberedEditorPage() const
{
    return lastPreviewSheet ? lastPreviewSheet : w.LMDEditorsSheet;
}

void BrowserPlacement::showRememberedEditorPage()
{
    w.MainPageControl->setCurrentWidget(rememberedEditorPage());
}

int BrowserPlacement::quickDockSize(QuickDock where) const
{
    // A window 1000 wide gives 450 at either side. At the bottom, a height of 900 with a visible
    // results panel of 100 gives (900 - 100) * 0.5 = 400; a hidden results panel takes nothing
    // off.
    if (where != QuickDock::Bottom) return static_cast<int>(w.width() * 0.45);
    const int results = w.ResultsPanel->isVisible() ? w.ResultsPanel->height() : 0;
    return static_cast<int>((w.height() - results) * 0.5);
}

void BrowserPlacement::dockIntoPage(QWidget* dock)
{
    if (contentPage == dock) return;
    BrowserPanel& browser = *w.browserPanel;
    // Read before contentPage changes, since isPanelShown answers for the place the content is
    // leaving. This carries the shown state from the panel to a page, or from one page to the
    // other.
    const bool shown = isPanelShown();
    ++movingPanel;
    w.WebBrowserPanelSPX->hide();
    // Adding the content to the dock's layout gives it a new parent, which takes it out of the
    // panel or the other page.
    dock->layout()->addWidget(browser.content);
    --movingPanel;
    contentPage = dock;
    contentShown = shown;
    browser.content->setVisible(shown);
}

void BrowserPlacement::undockFromPage()
{
    if (!contentPage) return;
    BrowserPanel& browser = *w.browserPanel;
    const bool shown = contentShown;
    contentPage = nullptr;
    w.WebBrowserPanelSPX->setWidget(browser.content);
    // hidePanel may have hidden the content itself while it was in the page. From here the panel
    // alone carries the shown state, so the content must be visible inside it, or the panel would
    // open empty.
    browser.content->show();
    ++movingPanel;
    w.WebBrowserPanelSPX->setVisible(shown);
    --movingPanel;
}

void BrowserPlacement::moveEditorPanes(QWidget* page)
{
    // There is one set of editor panes for the Editor page and both split pages; adding the
    // splitter to a page's layout takes it away from the former page.
    if (w.LMDEditsSplitter->parentWidget() != page) page->layout()->addWidget(w.LMDEditsSplitter);
}

void BrowserPlacement::WebBrowserPanelSPXVisibleChanged()
{
    // Ignores changes the placement makes itself and the panel being hidden because its content is
    // in a page. What remains is the user closing the panel, which has to switch the browser
    // option off as well.
    if (movingPanel || contentPage || closing()) return;
    // The signal also comes when a tabbed dock is merely covered by another; isHidden is false
    // then and the option stays on.
    if (w.WebBrowserPanelSPX->isHidden() && ViewOption::Browser.isOn(settings()))
        w.browserPanel->ToggleBrowserPanel(nullptr, 0x1);
}

void BrowserPlacement::MainPageControlChange(int index)
{
    if (!startupFinished()) {
        // Before startup ends only the index is followed, so that the first real change knows
        // which page it leaves.
        previousMainTabIndex = index;
        return;
    }
    QTabWidget* pages = w.MainPageControl;
    QWidget* page = pages->widget(index);
    QWidget* left = pages->widget(previousMainTabIndex);
    previousMainTabIndex = index;
    // The docking a change asks for comes first.
    if (page == PreviewSheet) dockIntoPage(PreviewDock);
    else if (page == BrowserSheet) dockIntoPage(BrowserDock);
    BrowserPanel& browser = *w.browserPanel;
    interfaceclass& s = settings();
    if (page == w.LMDEditorsSheet) {
        // Going back to the Editor page undoes a split: the browser goes off only if it still sits
        // where that split page docked it. Left from the horizontal split with the browser at the
        // bottom it is switched off; moved to the left side meanwhile, it stays.
        if (browser.IsBrowserShowing()
            && ((left == HorzPreviewSheet && isDockedAt(QuickDock::Bottom))
                || (left == VertPreviewSheet && isDockedAt(QuickDock::Right))))
            SwitchBrowserOff();
        moveEditorPanes(w.LMDEditorsSheet);
        SafeSetFocus(w.currentEditView);
        lastPreviewSheet = w.LMDEditorsSheet;
    } else if (page == BrowserSheet) {
        if (ViewOption::Browser.isOn(s)) {
            // The docking above must be done by now. With contentPage still at PreviewDock,
            // WBOptionsBrowseClick would only select the page that is current already and leave
            // the mode unchanged.
            if (ViewOption::BrowserPreviewMode.isOn(s)) WBOptionsBrowseClick();
        } else {
            ViewOption::BrowserPreviewMode.set(s, false);
            browser.ToggleBrowserPanel(nullptr, 0x1);
        }
    } else if (page == VertPreviewSheet || page == HorzPreviewSheet) {
        lastPreviewSheet = page;
        moveEditorPanes(page);
        // Also takes the content out of a page dock, so the browser can stand beside the panes
        // that were just moved here.
        WBOptionsQuickDockClick(page == VertPreviewSheet ? QuickDock::Right : QuickDock::Bottom);
        // Read before SwitchBrowserOn changes it: a browser that was on already gets a forced
        // refresh in preview mode, while one switched on now needs no second one. A browser that
        // was on in browse mode keeps its mode and page.
        const bool wasOn = ViewOption::Browser.isOn(s);
        SwitchBrowserOn(0x3);
        if (wasOn && ViewOption::BrowserPreviewMode.isOn(s)) browser.AutoRefreshPreview(nullptr, 0x1);
        SafeSetFocus(w.currentEditView);
    } else if (page == PreviewSheet) {
        // False means the browser was on already or could not be switched yet. Then browse mode is
        // changed to preview, which loads the document, or an existing preview is refreshed.
        if (!SwitchBrowserOn(0x1)) {
            if (!ViewOption::BrowserPreviewMode.isOn(s)) WBOptionsPreviewClick();
            else browser.AutoRefreshPreview(nullptr, 0x1);
        }
    }
    UpdateBrowserButtons();
}

// Gives true while closing, so that callers treat the matter as settled and start no refresh.
// False means nothing was switched.
bool BrowserPlacement::SwitchBrowserOn(int flags)
{
    if (closing()) return true;
    interfaceclass& s = settings();
    if (!w.isConstructed() || ViewOption::Browser.isOn(s)) return false;
    // The mode is set before the switch, so that the browser comes on in preview mode already.
    if (flags & 0x1) ViewOption::BrowserPreviewMode.set(s, true);
    w.browserPanel->ToggleBrowserPanel(nullptr, 0x1);
    if (flags & 0x2)
        w.ShowStatusText(ViewOption::BrowserPreviewMode.isOn(s)
                             ? u"The browser is in preview mode; change to browse mode to browse the Internet while "
                               u"checking the source."
                             : u"The browser is in browse mode; change to preview mode to preview the current document.",
                         MainWindowServices::StatusNavy);
    return true;
}

bool BrowserPlacement::SwitchBrowserOff()
{
    if (closing()) return true;
    if (!w.isConstructed() || !ViewOption::Browser.isOn(settings())) return false;
    w.browserPanel->ToggleBrowserPanel(nullptr, 0x1);
    return true;
}

// A browser that is off, or not in a page, is simply toggled. In a page the click changes pages
// instead: from the browser's page back to the editor panes with the browser left on, and from
// elsewhere to the page that fits the mode.
void BrowserPlacement::ViewWebBrowserClick()
{
    if (!startupFinished()) return;
    interfaceclass& s = settings();
    if (!ViewOption::Browser.isOn(s) || !contentPage) {
        w.browserPanel->ToggleBrowserPanel(nullptr, 0x1);
        return;
    }
    QWidget* page = w.MainPageControl->currentWidget();
    if (page == BrowserSheet || page == PreviewSheet) {
        showRememberedEditorPage();
        return;
    }
    // The page first, then one refresh: the page change must not refresh
    // as well, and a browser that starts loading out of sight takes far
    // longer over a big page.
    prg->runState->stateFlags |= volatileclass::BrowserRefresh;
    w.MainPageControl->setCurrentWidget(ViewOption::BrowserPreviewMode.isOn(s) ? PreviewSheet : BrowserSheet);
    w.browserPanel->AutoRefreshPreview(nullptr, 0x1);
}

// From the Preview page this works in two rounds. It selects the Browser page, whose change
// handler moves the content to BrowserDock and calls this again; contentPage is no longer
// PreviewDock then, so the mode is set.
void BrowserPlacement::WBOptionsBrowseClick()
{
    if (!startupFinished()) return;
    if (contentPage == PreviewDock) {
        w.MainPageControl->setCurrentWidget(BrowserSheet);
        return;
    }
    ViewOption::BrowserPreviewMode.set(settings(), false);
    w.browserPanel->UpdatePreviewNavigationButtons();
}

void BrowserPlacement::WBOptionsPreviewClick()
{
    if (!startupFinished()) return;
    if (contentPage == BrowserDock) {
        w.MainPageControl->setCurrentWidget(PreviewSheet);
        return;
    }
    ViewOption::BrowserPreviewMode.set(settings(), true);
    w.browserPanel->UpdatePreviewNavigationButtons();
    // 0x0F joins KeepOff, ToAddressBox, RestartTimer and CurrentDocument (1 + 2 + 4 + 8): the
    // current document's copy is loaded, its address shown and a full timer period started,
    // without switching on a browser that is off.
    w.browserPanel->PreviewInBrowser(nullptr, 0x0F);
}

// The marks are worked out afresh at each opening, because dragging the panel or changing pages
// moves it without these actions, and a click flips the mark of a checkable action by itself.
void BrowserPlacement::WBOptionsQuickDockSubmenuPopup()
{
    WBOptionsQuickDockBottom->setChecked(isDockedAt(QuickDock::Bottom));
    WBOptionsQuickDockLeft->setChecked(isDockedAt(QuickDock::Left));
    WBOptionsQuickDockRight->setChecked(isDockedAt(QuickDock::Right));
    WBOptionsQuickDockTab->setChecked(contentPage != nullptr);
    WBOptionsQuickDockUndock->setChecked(isFloating());
}

void BrowserPlacement::WBOptionsQuickDockClick(QuickDock where)
{
    const int size = quickDockSize(where);
    undockFromPage();
    // Docking can hide and show the panel for a moment; the count keeps that from switching the
    // browser off.
    ++movingPanel;
    DockBesideEditor(w.EditorDockHost, w.WebBrowserPanelSPX, areaOf(where), size);
    --movingPanel;
    w.RebuildMenus(Rebuild::BrowserPanel);
}

void BrowserPlacement::WBOptionsQuickDockTabClick()
{
    w.MainPageControl->setCurrentWidget(ViewOption::BrowserPreviewMode.isOn(settings()) ? PreviewSheet : BrowserSheet);
}

void BrowserPlacement::WBOptionsQuickDockUndockClick()
{
    // Noted first, because undockFromPage clears contentPage. A page that has just lost its
    // browser would be left empty, so the editor panes come forward instead.
    const bool fromPage = contentPage != nullptr;
    undockFromPage();
    ++movingPanel;
    w.WebBrowserPanelSPX->setFloating(true);
    --movingPanel;
    if (fromPage && ViewOption::Browser.isOn(settings()) && activeMainPage() == MainPage::Other)
        showRememberedEditorPage();
    w.RebuildMenus(Rebuild::BrowserPanel);
}

void BrowserPlacement::UpdateBrowserButtons()
{
    bool on = ViewOption::Browser.isOn(settings());
    // With the content in a page, being switched on is not enough: the mark shows only while the
    // Browser or Preview page is in front, which matches what ViewWebBrowserClick does next.
    if (on && contentPage) {
        QWidget* page = w.MainPageControl->currentWidget();
        on = page == BrowserSheet || page == PreviewSheet;
    }
    w.menuTree->action("ViewWebBrowser")->setChecked(on);
}
