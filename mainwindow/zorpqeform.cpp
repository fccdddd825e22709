/*
 * Builds the main window in one long constructor and takes it apart by hand in the destructor. The
 * constructor publishes the window through globals, makes the menus and status bar, nests the
 * editor area, results window and dock panels, and then creates the helper objects that work on
 * these widgets. Widgets belong to their Qt parents, while helpers and edit documents are owned by
 * members, so the two groups end at different times. Each build step uses members filled by
 * earlier ones, which fixes their order. The results views are also gathered in resultViewSet,
 * through which other code reaches them.
 */
#include "mainwindow/zorpqeform.h"

#include "app/commandqueue.h"
#include "app/controlhelpers.h"
#include "app/editviewsetup.h"
#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/parserclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/registrykeys.h"
#include "app/spellservices.h"
#include "app/splashform.h"
#include "app/statustext.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/documenttabbar.h"
#include "documents/resultlistview.h"
#include "documents/resulttreeview.h"
#include "documents/fileinfoextraclass.h"
#include "documents/fileresults.h"
#include "documents/resultviews.h"
#include "documents/tabinfoclass.h"
#include "documents/viewrecords.h"
#include "editortools/dragdropform.h"
#include "editortools/editorsearch.h"
#include "foundation/pathjoin.h"
#include "foundation/char16.h"
#include "foundation_qt/formplacement.h"
#include "foundation_qt/named.h"
#include "foundation_qt/programfiledialog.h"
#include "foundation_qt/uvistafuncs.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/bookmarkcommands.h"
#include "mainwindow/fileresults.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/browserplacement.h"
#include "mainwindow/docklayout.h"
#include "mainwindow/dynamichelp.h"
#include "mainwindow/editcommands.h"
#include "mainwindow/endtagtyping.h"
#include "mainwindow/engineoptioncommands.h"
#include "mainwindow/externalprograms.h"
#include "mainwindow/inserterbars.h"
#include "mainwindow/linecolours.h"
#include "mainwindow/menutree.h"
#include "mainwindow/notificationcheck.h"
#include "mainwindow/printcommands.h"
#include "mainwindow/recentlists.h"
#include "mainwindow/shellpanels.h"
#include "mainwindow/spellcommands.h"
#include "mainwindow/splittershares.h"
#include "mainwindow/statuslinerelease.h"
#include "mainwindow/templatesmenu.h"
#include "mainwindow/tidyprofilemenus.h"
#include "mainwindow/updatecheck.h"
#include "mainwindow/validatedropdown.h"
#include "mainwindow/viewkeycommands.h"
#include "mainwindow/viewstate.h"
#include "mainwindow/viewtoggles.h"
#include "mainwindow/welcomedialog.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDockWidget>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A main window inside the form, only to host dock panels; a main window is
// always made a top-level window, so it is made a child widget again.
QMainWindow* dockHost(QWidget* parent, const char* name)
{
    auto* host = named(new QMainWindow(parent), name);
    host->setWindowFlags(Qt::Widget);
    return host;
}

// Installs the layout on the widget, which must not have one yet. Margins and spacing go to zero
// because these containers are nested several deep, and the style's default gaps would add up at
// each level.
QVBoxLayout* bareLayout(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QTreeWidget* listView(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* list = named(new QTreeWidget(parent), name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    return list;
}

// The view comes bare from here. The constructor gives each one its role later through
// ConfigureEditView, once the spell checker is registered.
QsciScintilla* newEditView(QWidget* parent, const char* name)
{
    return named(new QsciScintilla(parent), name);
}

// A results page holding one view, with the placeholder in front until a
// validation fills it.
QWidget* page(QTabWidget* pages, const char* name, const char* caption)
{
    auto* sheet = named(new QWidget(pages), name);
    bareLayout(sheet);
    pages->addTab(sheet, QString::fromLatin1(caption));
    return sheet;
}

// The captions of the placeholders.
constexpr const char16_t* MessagesHint = u"You must first validate the document (F6 or click here) to see the messages.";
constexpr const char16_t* LinksHint = u"You must first validate the document (F6 or click here) to extract the links.";
constexpr const char16_t* StructureHint =
    u"You must first validate the document (F6 or click here) to see the document structure.";

// Needs the layout that page() puts on the sheet. Callers add the real view to the same layout
// afterwards, so whichever of the two is visible fills the page.
QLabel* placeholder(QWidget* sheet, const char* name, const char16_t* caption)
{
    auto* panel = named(new QLabel(sheet), name);
    panel->setTextFormat(Qt::PlainText);
    panel->setAlignment(Qt::AlignCenter);
    panel->setWordWrap(true);
    panel->setText(QString::fromUtf16(caption));
    sheet->layout()->addWidget(panel);
    return panel;
}

} // namespace

// A failed engine load leaves by an early return or by an exception. After the return the object
// is complete and its destructor will run; after the exception it will not.
TZorpQEForm::TZorpQEForm()
{
    // 1. The form and its fields; reachable at once.
    ZorpQEForm = this;
    // Other code reaches the window through this pointer and the hooks below it. The destructor
    // withdraws them together, and tests this pointer to see whether they are still its own.
    mainWindowServices = this;
    linkCheckRefreshHook = updateLinksAfterCheck;
    fileResultsHook = showFileResults;
    setObjectName(QStringLiteral("ZorpQEForm"));
    setWindowTitle(QStringLiteral("Zorp"));
    setMinimumSize(400, 400);
    resize(842, 866);
    volatileclass& state = *prg->runState;
    interfaceclass& settings = *prg->interfaceSettings;

    // 2. Busy cursor and splash while the window is built.
    WindowControl busy(WindowControl::KeepScreenCursor, this);
    busy.setBusyCursor();
    // Stays set until step 21 has queued its notes, so code called in between can tell a
    // half-built window from a finished one.
    state.stateFlags |= volatileclass::MainWindowBuilding;
    ShowSplashScreen();
    SetStatusText(u"Entering main form constructor...", 0);

    // 3. Documents, fonts and the form's parts.
    MasterEditDocument = std::make_unique<EditDocument>();
    // The shared record takes plain pointers, and the members keep the ownership. The destructor
    // empties the record before the documents go.
    mainWindowDocuments.master = MasterEditDocument.get();
    LMDResultsMessageEditDoc = std::make_unique<EditDocument>();
    LMDScratchPad1EditDoc = std::make_unique<EditDocument>();
    LMDScratchPad2EditDoc = std::make_unique<EditDocument>();
    mainWindowDocuments.scratchPads[0] = LMDScratchPad1EditDoc.get();
    mainWindowDocuments.scratchPads[1] = LMDScratchPad2EditDoc.get();
    structureDocument = std::make_unique<EditDocument>();
    structureDocument->setText(u"Validate the document (F6) to see the structure.");
    // This one document stands in wherever there is no structure to show; step 6 attaches both
    // structure views to it.
    resultViewSet.emptyStructureDocument = structureDocument.get();
    // The menus come first because later steps fetch actions, popups and toolbars from menuTree by
    // name.
    buildMenus();
    buildHelpCommands();
    buildStatusBar();
    openDialog = new ProgramFileDialog(this, ProgramFileDialog::Open);
    SaveDialog = new ProgramFileDialog(this, ProgramFileDialog::Save);
    fileDialogFilterIndex = settings.webFilesFilterNumber;
    // Makes EditorResultsSplitter and EditorDockHost, the parents that the results window and the
    // panels are built into, so it cannot move below them.
    buildEditorArea();
    buildResultsWindow();
    buildLinksPage();
    buildPanels();
    placeToolBarsAndPanels();
    // The browser parts follow placeToolBarsAndPanels, which makes the dock panel meant for the
    // browser.
    browserPanel = std::make_unique<BrowserPanel>(*this);
    browserPlacement = std::make_unique<BrowserPlacement>(*this);
    lineColours = std::make_unique<LineColours>(*this);
    printCommands = std::make_unique<PrintCommands>(*this);
    editCommands = std::make_unique<EditCommands>(*this);
    bookmarkCommands = std::make_unique<BookmarkCommands>(*this);
    menuTree->action("OptionsSyntaxHighlighting")->setChecked(prg->editorOptions->optionFlags & 0x200000);
    buildResultsCommands();
    buildResultsPopupMenu();
    attachContextMenus();
    SetVistaFonts(this);

    // 4. The stored bounds, kept on the desktop.
    fitFormToDesktop(this, &settings.mainFormLeft, &settings.mainFormTop, &settings.mainFormWidth,
                     &settings.mainFormHeight);

    // 5. The spell checker.
    configureSpellChecker();

    // 6. Views by role.
    SetStatusText(u"Initializing editors and other controls...", 0);
    // The element type is spelled out because the lists are of different classes, and a plain
    // braced list of their pointers would not compile.
    for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*>{
             ResultsListView, ResultsLineListView, LinksListView, TagCountListView, OpenedListView})
        DisableHotTrack(list);
    // The first pane's view gives up the window's keys; the views set up
    // after it take its key bindings.
    ConfigureEditView(LMDEdit1, 0);
    menuTree->releaseWindowKeys(LMDEdit1);
    ConfigureEditView(LMDEdit2, 0);
    ConfigureEditView(LMDStructureEdit, ViewRoleResults);
    ConfigureEditView(LMDStructureEdit2, ViewRoleResults);
    ConfigureEditView(LMDResultsMessageEdit, ViewRoleMessages);
    ConfigureEditView(LMDScratchPad1Edit, ViewRoleScratchPad1);
    ConfigureEditView(LMDScratchPad2Edit, ViewRoleScratchPad2);
    structureDocument->attachView(LMDStructureEdit);
    structureDocument->attachView(LMDStructureEdit2);
    LMDResultsMessageEditDoc->attachView(LMDResultsMessageEdit);
    // One pane counts as current from the start, before any view has had the focus.
    currentEditView = LMDEdit1;
    watchEditView(LMDEdit1);
    watchEditView(LMDEdit2);
    // Tab keys with a selection indent the block; the end-tag typing sees
    // every key before them.
    auto* blockIndentKeys = new BlockIndentKeys(*this);
    blockIndentKeys->watch(LMDEdit1);
    blockIndentKeys->watch(LMDEdit2);
    auto* endTagTyping = new EndTagTyping(*this);
    // Watched after the block indent because the later watcher gets the key first. With the two
    // blocks swapped, a Tab over a selection would reach the indent before the end-tag typing.
    endTagTyping->watch(LMDEdit1);
    endTagTyping->watch(LMDEdit2);

    // 7. Application hooks: hints, activation and the mouse's X buttons.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState appState) {
        if (appState == Qt::ApplicationActive) ApplicationActivate();
    });

    // 8. Tab rows and page controls.
    buildTabRows();
    SetTabControlStyle(ResultsPageControl->tabBar(), TabOnTop);
    SetTabControlStyle(MainPageControl->tabBar(), TabSlanted);

    // 9. Both panes get live spelling.
    spellCommands = std::make_unique<SpellCommands>(*this);

    // 10. The file-type schemes, loaded once into the master document.
    SetStatusText(u"Initializing syntax parsers...", 0);
    // The schemes live in the run state and may already be there. Defaults are created only for an
    // empty list, so existing schemes are kept, and either way the list is then loaded into the
    // master document.
    if (state.schemes->getCount() == 0) CreateDefaultParserSchemes(state.schemes.get());
    LoadParserSchemes(state.schemes.get(), MasterEditDocument.get());

    // 11.
    SetStatusText(u"Initializing other properties...", 0);
    editorSearch = std::make_unique<EditorSearch>();
    editorSearch->readStoredOptions(settings.editorSearchDlgOptions);

    // 12. The menus that follow the options; the toolbars can be placed.
    viewState = std::make_unique<ViewState>(*this);
    RebuildMenus(64);
    inserterBars = std::make_unique<InserterBars>(*this);
    // The inserter bars are made and updated before the stored layout is loaded, so that the load
    // finds them in the window.
    updateAllInserters(InserterBars::ShowByBits | InserterBars::NoLayoutRefresh);
    LoadInterfaceLayout(LayoutKeepUnlocked);

    // The shell panels' tree heights.
    shellPanels = std::make_unique<ShellPanels>(*this);
    externalPrograms = std::make_unique<ExternalPrograms>(*this);

    // 13. The recent lists and their menu.
    SetStatusText(u"Updating menus...", 0);
    recentLists = std::make_unique<RecentLists>(*this);
    recentLists->load();

    // 14. The results window's height, at least 150 pixels. The editors take
    // every change of the window's height, so the results window keeps the
    // height stored at the last exit exactly.
    ResultsPanel->setMinimumHeight(150);
    // A stored height of 90 becomes 150 and one of 300 stays 300. The upper limit is left to the
    // next statements.
    const int resultsHeight = std::max(150, static_cast<int>(settings.horzSplit1Position));
    EditorResultsSplitter->setStretchFactor(0, 1);
    EditorResultsSplitter->setStretchFactor(1, 0);
    // With a window 866 high and results of 300 the editors get 566. A stored height above the
    // window's would give a negative share, so the editors ask for at least 1. The sizes need not
    // add up exactly, since the splitter spreads any difference over both parts.
    EditorResultsSplitter->setSizes({std::max(1, height() - resultsHeight), resultsHeight});

    // 15. The dividers keep their shares and heights from here on.
    splitterShares = std::make_unique<SplitterShares>(*this);

    // 16. Lists and captions.
    LinksListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LinksListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    MessagePanelSPX->setWindowTitle(QStringLiteral("Message Window"));
    // Widens a narrow second column and keeps a wide one: 30 becomes 42, 60 stays 60.
    for (ResultListView* list : {ResultsListView, ResultsLineListView})
        if (list->columnWidth(1) < 42) list->setColumnWidth(1, 42);

    // 18. Maximised as it was.
    if (settings.flags40 & 0x4000) SetFormWindowState(this, 2);

    // 19. Every view option applied, every refresh made.
    state.viewStateReady = 1;
    // Needs the helpers and widgets of all the steps above, and runs after viewStateReady has been
    // raised.
    UpdateViewState(ViewUpdate::RebuildAll | ViewUpdate::NoBrowserPreview);

    // 20. The deferred-close timer.
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &TZorpQEForm::Timer1Timer);
    Timer1->start();
    FiveMinuteTimer = named(new QTimer(this), "FiveMinuteTimer");
    // 300000 ms is five minutes. Unlike Timer1, this timer is only prepared here and not started.
    FiveMinuteTimer->setInterval(300000);
    connect(FiveMinuteTimer, &QTimer::timeout, this, &TZorpQEForm::FiveMinuteTimerTimer);

    // 21. Queued start-up notes; the start-up tips follow a welcome dialog
    // instead of showing under it.
    if (settings.flags40 & 0x800) state.postCommand(u"-IFACETIPFLAGFULLSCREEN", volatileclass::QueueWithoutDuplicate);
    // The call does more than answer: it also records in the dialog object that tips are waiting.
    // On true nothing is queued here, since WelcomeTimer shows them after the dialog; on false no
    // dialog will do so and the queue takes them.
    if (!welcomeDialog->takesStartupTips())
        state.postCommand(u"-ShowStartupTips", volatileclass::QueueWithoutDuplicate);
    state.stateFlags &= ~volatileclass::MainWindowBuilding;

    // 22. From here on the window's own events count; idle passes run
    // whenever the event loop is about to wait, in nested loops too.
    constructed = true;
    // Connected before the engine is loaded, so that after a failed load there is an idle pass to
    // pick up the queued command. As the signal also comes from the loops of open dialogs, the
    // idle handler can run while a call made from this window has not yet returned.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TZorpQEForm::ApplicationEvents1Idle);

    // 23. The engine. A failed load leaves the window hidden: the loader has
    // queued "-Quit" and the first idle pass closes the window.
    bool loaded = state.engineModule != nullptr;
    // A module that is already in the run state is used as it is, and loadDLL is not called again.
    if (!loaded) {
        try {
            // A result of 0 or more counts as loaded, a negative one as failed. An exception with
            // no module in place goes on as a runtime_error for the caller; one thrown after the
            // module was set is dropped here, and loaded stays false as for a negative result.
            loaded = state.loadDLL(this, 0) >= 0;
        } catch (...) {
            if (!state.engineModule)
                throw std::runtime_error("Cannot continue - cannot load required DLL - please try reinstalling");
        }
    }
    if (!loaded) return;

    // 24. The engine is told its owner window; the window shows.
    // The window system's window id (32 bits under X11) stands for the handle.
    zorpDll.ZorpSetInteger3(16008, static_cast<int32_t>(winId()));
    // Asking for winId has already created the native window, so the engine knows its owner before
    // anything is visible.
    show();
}

// Left to itself C++ would destroy the members first, documents included, and QWidget would delete
// the child widgets only afterwards, with views still attached to documents that are gone. The
// body therefore turns off callbacks, clears the shared pointers and deletes the whole central
// widget while the documents still exist. New helpers that listen to widgets belong in the early
// part of this order.
TZorpQEForm::~TZorpQEForm()
{
    // The drop window writes to the status line while it works on a drop.
    DragDropForm.reset();
    // The view state follows no panel that goes now; the browser goes first.
    viewState.reset();
    // Taken down in the reverse of the order in which the constructor made them.
    browserPlacement.reset();
    browserPanel.reset();
    qApp->removeEventFilter(this);
    // Qt would cut this connection by itself, but only in the base class destructor, after the
    // members are gone; an idle pass must not run in between. The dispatcher can be missing when
    // the application object has already ended.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->disconnect(this);
    // Withdraws the pointer that configureSpellChecker handed out.
    RegisterSpellChecker(nullptr);
    currentEditView = nullptr;
    // A tab widget reports a new current page while its pages are being deleted. Without this line
    // such a signal could run a slot of a window that is half gone.
    ResultsPageControl->disconnect(this);
    mainWindowDocuments = MainWindowDocuments{};
    // Skipped when another window has registered itself since, so that its hooks survive the end
    // of this one.
    if (mainWindowServices == this) {
        mainWindowServices = nullptr;
        linkCheckRefreshHook = nullptr;
        fileResultsHook = nullptr;
    }
    if (ZorpQEForm == this) ZorpQEForm = nullptr;
    // The panes' tab records and flashing lines go with the panes.
    if (prg && prg->runState) {
        // The tag refers to the pane's record in the run state's list. A row whose tag is unset
        // has no record to delete.
        for (DocumentTabBar* row : {LMDTabBar1, LMDTabBar2})
            if (row->tag) GetTabRecords(*prg->runState)->deletePointer(row->tag);
        for (QsciScintilla* view : {LMDEdit1, LMDEdit2}) removeFlashLinesOfView(GetFlashLines(*prg->runState), view);
    }
    // The shared printer and print task go with the window.
    if (prg && prg->runState) prg->runState->releasePrinter();
    // The views go before the documents they show.
    delete takeCentralWidget();
}


// Index 0 is the first pane and 1 the second. Any other value, -1 included, gives null, so callers
// with an unchecked index must test the result.
QsciScintilla* TZorpQEForm::editView(int index)
{
    return index == 0 ? LMDEdit1 : index == 1 ? LMDEdit2 : nullptr;
}

// menuTree has to be made first, since the helpers after it are handed menus and actions out of
// it. It also has to outlast them as long as they use those menus.
void TZorpQEForm::buildMenus()
{
    menuTree = std::make_unique<MenuTree>(*this);
    menuBar()->setObjectName(QStringLiteral("EditorMainMenuSPX"));
    validateDropDown = std::make_unique<ValidateDropDown>(*this, ValidateMenu);
    templatesMenu = std::make_unique<TemplatesMenu>(*this, menuTree->menu("FileNewFromTemplate"));
    viewToggles = std::make_unique<ViewToggles>(*this);
    tidyProfileMenus = std::make_unique<TidyProfileMenus>(*this, menuTree->menu("ToolsTidyProfilesSubmenu"),
                                                          menuTree->menu("TidyBtn"), menuTree->action("TidyToolbarSeparator"));
    // The button's menu runs the submenu's handler each time it is about to open, so both ways to
    // the Tidy profiles go through the same code. The helper is looked up at that moment, not when
    // the connection is made.
    connect(menuTree->menu("TidyBtn"), &QMenu::aboutToShow, this, [this] { tidyProfileMenus->ToolsTidyProfilesSubmenuPopup(); });
    engineOptionCommands = std::make_unique<EngineOptionCommands>(*this);
    welcomeDialog = std::make_unique<WelcomeDialog>(*this);
    dynamicHelp = std::make_unique<DynamicHelp>(*this);
}

void TZorpQEForm::placeToolBarsAndPanels()
{
    // The file and main toolbars under the menu bar, the editor toolbar at the editors' left.
    addToolBar(Qt::TopToolBarArea, menuTree->toolBar("FileToolbarSPX"));
    addToolBar(Qt::TopToolBarArea, menuTree->toolBar("MainToolbarSPX"));
    QToolBar* editorBar = menuTree->toolBar("EditorToolbarSPX");
    editorBar->setOrientation(Qt::Vertical);
    // The dock host is a main window of its own inside the form, so this bar docks beside the
    // editors and not at the edge of the whole window.
    EditorDockHost->addToolBar(Qt::LeftToolBarArea, editorBar);
    // The panels that the shell panels and the browser fill, in their default places.
    auto panel = [this](const char* name, const char* title, Qt::DockWidgetArea area) {
        auto* dock = named(new QDockWidget(QString::fromLatin1(title), EditorDockHost), name);
        dock->setWidget(new QWidget(dock));
        EditorDockHost->addDockWidget(area, dock);
        // The panels start hidden and with an empty widget, because the shell panels and the
        // browser that fill them are created later in the constructor.
        dock->hide();
        return dock;
    };
    Shell2DockablePanelSPX = panel("Shell2DockablePanelSPX", "Shell 2", Qt::LeftDockWidgetArea);
    Shell1DockablePanelSPX = panel("Shell1DockablePanelSPX", "Shell 1", Qt::LeftDockWidgetArea);
    WebBrowserPanelSPX = panel("WebBrowserPanelSPX", "Web Browser", Qt::BottomDockWidgetArea);
    // The results pages' close button hides the results window.
    auto* close = named(new QToolButton(ResultsPageControl), "ResultsPageControlCloseButton");
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Hide Results Window"));
    connect(close, &QToolButton::clicked, this, &TZorpQEForm::ResultsPageControlClose);
    ResultsPageControl->setCornerWidget(close, Qt::TopRightCorner);
    // Made last, when the toolbars and docks it is to deal with all exist.
    dockLayout = std::make_unique<DockLayout>(*this);
}

// Runs after the build steps because it needs the finished views as well as the popups of
// menuTree.
void TZorpQEForm::attachContextMenus()
{
    auto attach = [](QWidget* control, QMenu* menu) {
        // With this policy the control emits a signal in place of opening its own menu, which for
        // the editor views would be the one built into Scintilla.
        control->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scrolled view's point is its viewport's.
        QWidget* area = control;
        if (auto* scrolled = qobject_cast<QAbstractScrollArea*>(control)) area = scrolled->viewport();
        // The menu is the connection's context, so the connection ends with it. popup returns at
        // once and does not hold the caller in a loop of its own.
        connect(control, &QWidget::customContextMenuRequested, menu,
                [area, menu](const QPoint& at) { menu->popup(area->mapToGlobal(at)); });
    };
    for (QsciScintilla* view : {LMDEdit1, LMDEdit2}) attach(view, menuTree->menu("EditorPopupMenu"));
    for (QsciScintilla* view : {LMDResultsMessageEdit, LMDStructureEdit, LMDStructureEdit2, LMDScratchPad1Edit,
                                LMDScratchPad2Edit})
        attach(view, menuTree->menu("GenericEditViewPopup"));
    attach(statusBar(), menuTree->menu("StatusBarPopupMenu"));
    attach(EditorDockHost, menuTree->menu("DockPopup"));
}

void TZorpQEForm::buildStatusBar()
{
    QStatusBar* bar = named(statusBar(), "TBXStatusBar");
    DocLocationStatusBarLabel = named(new QLabel(QStringLiteral("1: 1"), bar), "DocLocationStatusBarLabel");
    EditorStatusBarInsOvrLabel = named(new QLabel(QStringLiteral("INS"), bar), "EditorStatusBarInsOvrLabel");
    DocModifiedStatusBarLabel = named(new QLabel(QStringLiteral("CHANGED"), bar), "DocModifiedStatusBarLabel");
    StatusTextStatusBarLabel = named(new QLabel(bar), "StatusTextStatusBarLabel");
    for (QLabel* label : {DocLocationStatusBarLabel, EditorStatusBarInsOvrLabel, DocModifiedStatusBarLabel,
                          StatusTextStatusBarLabel}) {
        // Status texts can quote markup from a document. A label left to guess the format could
        // render a tag such as <b> where it should print it.
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(6, 0, 6, 0);
    }
    // Room for longer positions, so that going from 1: 1 to 120: 45 does not push the labels to
    // its right about.
    DocLocationStatusBarLabel->setMinimumWidth(80);
    // A new window holds no changed document, so the label starts empty in spite of the text it
    // was created with.
    DocModifiedStatusBarLabel->setText(QString());
    bar->addWidget(DocLocationStatusBarLabel);
    bar->addWidget(EditorStatusBarInsOvrLabel);
    bar->addWidget(DocModifiedStatusBarLabel);
    bar->addWidget(StatusTextStatusBarLabel, 1);
    // The release object puts its text on the line through this one callback. A hint goes to
    // showHint and answers a fixed 1; other text passes on the result of ShowStatusText.
    statusRelease = new StatusLineRelease(StatusTextStatusBarLabel, [this](const char16_t* text, int flags, bool hint) {
        if (hint) {
            showHint(text);
            return 1;
        }
        return ShowStatusText(text, flags);
    });
}

// From the outside in, the nesting is EditorAndResultsPanel, EditorResultsSplitter, MainPanel,
// EditorDockHost, MainPageControl, LMDEditorsSheet, LMDEditsSplitter and the two panes. Later
// steps rely on these parents, and the destructor frees the whole tree by deleting the outermost
// panel.
void TZorpQEForm::buildEditorArea()
{
    // The editor pages above the results window; the editor host rings the
    // pages with its docks.
    EditorAndResultsPanel = named(new QWidget(this), "EditorAndResultsPanel");
    EditorResultsSplitter = named(new QSplitter(Qt::Vertical, EditorAndResultsPanel), "EditorResultsSplitter");
    // Neither part can be dragged down to nothing; the divider stops at each part's minimum size.
    EditorResultsSplitter->setChildrenCollapsible(false);
    bareLayout(EditorAndResultsPanel)->addWidget(EditorResultsSplitter);
    MainPanel = named(new QWidget(EditorResultsSplitter), "MainPanel");
    EditorResultsSplitter->addWidget(MainPanel);
    EditorDockHost = dockHost(MainPanel, "EditorsAndWBPanel");
    bareLayout(MainPanel)->addWidget(EditorDockHost);
    MainPageControl = named(new QTabWidget(EditorDockHost), "MainPageControl");
    EditorDockHost->setCentralWidget(MainPageControl);
    MainPageControl->setTabPosition(QTabWidget::South);
    LMDEditorsSheet = named(new QWidget(MainPageControl), "LMDEditorsSheet");
    MainPageControl->addTab(LMDEditorsSheet, QStringLiteral("Editor"));
    LMDEditsSplitter = named(new QSplitter(Qt::Vertical, LMDEditorsSheet), "LMDEditsSplitter");
    bareLayout(named(LMDEditorsSheet, "LMDEditorsSheet"))->addWidget(LMDEditsSplitter);
    // Builds one pane with the editor view above its tab row. The holder and view come back as a
    // pair, and the tab row goes out through the reference parameter.
    auto pane = [this](const char* name, const char* barName, const char* viewName, DocumentTabBar*& bar) {
        QWidget* holder = named(new QWidget(LMDEditsSplitter), name);
        LMDEditsSplitter->addWidget(holder);
        QsciScintilla* view = newEditView(holder, viewName);
        bar = named(new DocumentTabBar(holder), barName);
        QVBoxLayout* layout = bareLayout(holder);
        // The stretch of 1 gives all spare height to the view, while the tab row keeps its own.
        layout->addWidget(view, 1);
        layout->addWidget(bar);
        return std::make_pair(holder, view);
    };
    std::tie(LMDTabControl1, LMDEdit1) = pane("LMDTabControl1", "LMDTabBar1", "LMDEdit1", LMDTabBar1);
    std::tie(LMDTabControl2, LMDEdit2) = pane("LMDTabControl2", "LMDTabBar2", "LMDEdit2", LMDTabBar2);
    LMDTabControl2->hide();   // one pane until the split view is asked for
    setCentralWidget(EditorAndResultsPanel);
}

void TZorpQEForm::buildResultsWindow()
{
    ResultsPanel = named(new QWidget(EditorResultsSplitter), "ResultsPanel");
    // The results window is the splitter's second part, which is what index 1 means where the
    // constructor sets stretch factors and sizes.
    EditorResultsSplitter->addWidget(ResultsPanel);
    ResultsDockHost = dockHost(ResultsPanel, "ResultsDockHost");
    bareLayout(ResultsPanel)->addWidget(ResultsDockHost);
    ResultsPageControl = named(new QTabWidget(ResultsDockHost), "ResultsPageControl");
    ResultsDockHost->setCentralWidget(ResultsPageControl);

    // The order of these calls is the order of the tabs.
    MessagesSheet = page(ResultsPageControl, "MessagesSheet", "Message");
    LineSheet = page(ResultsPageControl, "LineSheet", "Line");
    GroupedSheet = page(ResultsPageControl, "GroupedSheet", "Grouped");
    AccessibilitySheet = page(ResultsPageControl, "AccessibilitySheet", "Accessibility");
    StylesSheet = page(ResultsPageControl, "StylesSheet", "Styles");
    LinksSheet = page(ResultsPageControl, "LinksSheet", "Links");
    StructureSheet = page(ResultsPageControl, "StructureSheet", "Structure");
    ScratchSheet = page(ResultsPageControl, "ScratchSheet", "Scratch");

    // Each page's placeholder covers its views until the document has results.
    MessagesPanel = placeholder(MessagesSheet, "MessagesPanel", MessagesHint);
    ResultsListView = named(new ResultListView(messageColumns(), MessagesSheet), "ResultsListView");
    MessagesSheet->layout()->addWidget(ResultsListView);
    LinePanel = placeholder(LineSheet, "LinePanel", MessagesHint);
    ResultsLineListView = named(new ResultListView(messageColumns(), LineSheet), "ResultsLineListView");
    LineSheet->layout()->addWidget(ResultsLineListView);
    TreeViewPanel = placeholder(GroupedSheet, "TreeViewPanel", MessagesHint);
    ResultsTreeViewNew = named(new ResultTreeView(GroupedSheet), "ResultsTreeViewNew");
    GroupedSheet->layout()->addWidget(ResultsTreeViewNew);
    AccessibilityPanel = placeholder(AccessibilitySheet, "AccessibilityPanel", MessagesHint);
    AccessibilityTreeView = named(new ResultTreeView(AccessibilitySheet), "AccessibilityTreeView");
    AccessibilitySheet->layout()->addWidget(AccessibilityTreeView);
    StylesPanel = placeholder(StylesSheet, "StylesPanel", MessagesHint);
    StyleMessagesTreeView = named(new ResultTreeView(StylesSheet), "StyleMessagesTreeView");
    StylesSheet->layout()->addWidget(StyleMessagesTreeView);
    LinksPanel2 = placeholder(LinksSheet, "LinksPanel2", LinksHint);
    LinksListView = named(new ResultListView(linksColumns(), LinksSheet), "LinksListView");
    LinksSheet->layout()->addWidget(LinksListView);
    StructurePanel = placeholder(StructureSheet, "StructurePanel", StructureHint);

    // On this page the splitter takes the place of a single view: the tag counts and the structure
    // text are shown and hidden together through it.
    StructureSplitter = named(new QSplitter(Qt::Horizontal, StructureSheet), "StructureSplitter");
    StructureSheet->layout()->addWidget(StructureSplitter);
    TagCountListView = named(new ResultListView(tagCountColumns(), StructureSplitter), "TagCountListView");
    LMDStructureEdit = newEditView(StructureSplitter, "LMDStructureEdit");
    StructureSplitter->addWidget(TagCountListView);
    StructureSplitter->addWidget(LMDStructureEdit);
    ScratchSplitter = named(new QSplitter(Qt::Horizontal, ScratchSheet), "ScratchSplitter");
    ScratchSheet->layout()->addWidget(ScratchSplitter);
    LMDScratchPad1Edit = newEditView(ScratchSplitter, "LMDScratchPad1Edit");
    LMDScratchPad2Edit = newEditView(ScratchSplitter, "LMDScratchPad2Edit");
    ScratchSplitter->addWidget(LMDScratchPad1Edit);
    ScratchSplitter->addWidget(LMDScratchPad2Edit);
    // Every view that has a placeholder is hidden, so a new window shows the hints. The scratch
    // pads have no placeholder and stay visible, since they need no validation.
    for (QWidget* view : std::initializer_list<QWidget*>{ResultsListView, ResultsLineListView, ResultsTreeViewNew,
                                                         AccessibilityTreeView, StyleMessagesTreeView, LinksListView,
                                                         StructureSplitter})
        view->hide();

    MessagePanelSPX = named(new QDockWidget(ResultsDockHost), "MessagePanelSPX");
    LMDResultsMessageEdit = newEditView(MessagePanelSPX, "LMDResultsMessageEdit");
    MessagePanelSPX->setWidget(LMDResultsMessageEdit);
    ResultsDockHost->addDockWidget(Qt::RightDockWidgetArea, MessagePanelSPX);
    ResultsDockHost->resizeDocks({MessagePanelSPX}, {220}, Qt::Horizontal);

    // Plain pointers to widgets that their Qt parents own. The set is filled in three places: the
    // constructor has already put in the empty structure document, and buildPanels adds the second
    // structure view, so it must not be reset here.
    resultViewSet.messageList = ResultsListView;
    resultViewSet.lineList = ResultsLineListView;
    resultViewSet.linksList = LinksListView;
    resultViewSet.tagCountList = TagCountListView;
    resultViewSet.groupedTree = ResultsTreeViewNew;
    resultViewSet.accessibilityTree = AccessibilityTreeView;
    resultViewSet.stylesTree = StyleMessagesTreeView;
    resultViewSet.messageView = LMDResultsMessageEdit;
    resultViewSet.structureView = LMDStructureEdit;
    resultViewSet.structureSplitter = StructureSplitter;
    resultViewSet.messagesPanel = MessagesPanel;
    resultViewSet.linePanel = LinePanel;
    resultViewSet.treeViewPanel = TreeViewPanel;
    resultViewSet.accessibilityPanel = AccessibilityPanel;
    resultViewSet.stylesPanel = StylesPanel;
    resultViewSet.linksPanel = LinksPanel2;
    resultViewSet.structurePanel = StructurePanel;
}

// Runs after buildEditorArea, whose dock host is the parent of both panels. The second structure
// view made here shows the same document as the one on the results page.
void TZorpQEForm::buildPanels()
{
    OpenDockablePanelSPX = named(new QDockWidget(QStringLiteral("Open Documents"), EditorDockHost), "OpenDockablePanelSPX");
    OpenedListView = listView(OpenDockablePanelSPX, "OpenedListView",
                              {QStringLiteral("Name"), QStringLiteral("Parser"), QStringLiteral("Results"),
                               QStringLiteral("Full Name")});
    OpenDockablePanelSPX->setWidget(OpenedListView);
    StructureDockablePanelSPX =
        named(new QDockWidget(QStringLiteral("Document Structure"), EditorDockHost), "StructureDockablePanelSPX");
    LMDStructureEdit2 = newEditView(StructureDockablePanelSPX, "LMDStructureEdit2");
    StructureDockablePanelSPX->setWidget(LMDStructureEdit2);
    resultViewSet.structureView2 = LMDStructureEdit2;
    EditorDockHost->addDockWidget(Qt::RightDockWidgetArea, OpenDockablePanelSPX);
    EditorDockHost->addDockWidget(Qt::RightDockWidgetArea, StructureDockablePanelSPX);
    EditorDockHost->resizeDocks({OpenDockablePanelSPX}, {200}, Qt::Horizontal);
}

// The checker is set up completely before it is registered at the end, so code that gets it
// through the registration finds folders, options and word lists in place.
void TZorpQEForm::configureSpellChecker()
{
    const GlobalConfigClass& folders = prg->folders;
    std::vector<std::string> dictionaryFolders{toUtf8(joinPath(folders.perUserDataFolder.view(), u"Dictionary").view())};
    StrStoreW installed = joinPath(folders.programFolder.view(), u"Dictionary");
    // The user's folder comes first and the installed one second. When both lead to the same
    // place, differing at most in case, as Data and data do, the folder is listed once and not
    // searched twice.
    if (!StrStoreW(std::u16string_view(fromUtf8(dictionaryFolders[0]))).equalsNoCase(installed))
        dictionaryFolders.push_back(toUtf8(installed.view()));
    AddictSpell.setDictionaryFolders(std::move(dictionaryFolders));
    // Clearing first keeps a second call from adding the same dictionary again.
    AddictSpell.clearMainDictionaries();
    AddictSpell.addMainDictionary(u"en_US");
    AddictSpell.setOptions(SpellChecker::IgnoreNumbers | SpellChecker::IgnoreMarkup | SpellChecker::IgnoreInternet);
    // Read after the fixed options above; the other way round those would overwrite what the user
    // has stored.
    AddictSpell.loadConfiguration(DictionaryRegistryKey, nullptr);
    using WordList = SpellChecker::WordList;
    for (const auto& [list, file] :
         {std::pair{WordList::Added, u"AddedWords.txt"}, std::pair{WordList::Excluded, u"ExcludedWords.txt"}}) {
        // Both word lists belong to the user's folder and not to the program folder, which an
        // ordinary user often cannot write to.
        const StrStoreW path = joinPath(folders.perUserDataFolder.view(), u"Dictionary", file);
        // The file has to be named before loadWordList, which is given only the list.
        AddictSpell.setWordListFile(list, toUtf8(path.view()));
        AddictSpell.loadWordList(list);
    }
    RegisterSpellChecker(&AddictSpell);
}
