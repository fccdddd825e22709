// The batch wizard window: its making and going, its pages, commands, menus,
// toolbar and status bar, the caption and status texts, the view settings
// and the window events.
#include "batchwizard/batchwizardform.h"
#include "batchwizard/wizardformsupport.h"

#include "app/editviewsetup.h"
#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/registrykeys.h"
#include "app/volatileclass.h"
#include "batchwizard/batchprogressview.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwizclass2.h"
#include "batchwizard/targetlist.h"
#include "batchwizard/targetlistmodel.h"
#include "batchwizard/targetlistview.h"
#include "batchwizard/wizardpropertiesform.h"
#include "batchwizard/wizoptform.h"
#include "app/taskmessagebox.h"
#include "foundation/jkregistryexw.h"
#include "foundation/racehandover.h"
#include "foundation_qt/formplacement.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/registry/registrykey.h"
#include "platform/registry/registryvalue.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using WizardForm::wizardOptions;
using WizardForm::RecentShown;

namespace {

// Read by the constructor and written by saveRecentLists; both have to name the same key and the
// same RecentShown limit. The toolbar layout is kept elsewhere, under BatchWizardRegistryKey.
constexpr const char16_t* ReopenKey = u"Software\\Morvane\\Zorp v4\\Editor\\BatchWizard\\Reopen";
constexpr const char16_t* ToolbarStateValue = u"ToolbarLayout";

// Null while the program object or its settings do not exist, so callers test the result before
// using it.
interfaceclass* interfaceSettings()
{
    return prg ? prg->interfaceSettings.get() : nullptr;
}

JkRegistryExW* wizardRegistry()
{
    return prg ? prg->folders.registry.get() : nullptr;
}

// Consulted where closing down must look different from a user's action: closeEvent then lets the
// window go, the caption is left alone, and a toolbar that disappears does not count as switched
// off.
bool programClosing()
{
    return (prg && prg->runState && prg->runState->closing) || QCoreApplication::closingDown();
}

// One row of the command table for handlers without arguments. The name becomes the action's
// object name, by which action() finds it again for menus, toolbar and hints.
struct Command {
    const char* name;
    const char16_t* caption;
    QKeySequence shortcut;
    const char16_t* hint;
    void (TBatchWizardForm::*handler)();
};

} // namespace

// The order of the build steps matters. Commands come first because menus and toolbar fetch them
// by name, pages come before menus because the popups connect to the list and progress views, and
// menus come before the toolbar because its Open button shows the recent-lists menu.
TBatchWizardForm::TBatchWizardForm(QWidget* owner) : QMainWindow(owner, Qt::Window)
{
    setObjectName(QStringLiteral("BatchWizardForm"));
    setMinimumSize(615, 500);
    setAcceptDrops(true);
    if (interfaceclass* settings = interfaceSettings()) {
        setFormPlacementFromString(settings->batchWizardFormPosition.getText(), this);
        keepFormOnDesktop(this);
    }
    // A list that already exists is used as it is. ownsList records whether this window made the
    // list, and the destructor deletes it only then.
    if (!windowTargetList) {
        windowTargetList = new BatchTargetList();
        // A list just made has nothing to save, so it starts out as unchanged.
        setListUnchanged(*windowTargetList, true);
        ownsList = true;
    }
    model = new TargetListModel(this);
    windowTargetListModel = model;
    buildCommands();
    buildPages();
    buildMenus();
    buildToolbar();
    buildStatusBar();
    copyMainWindowHints();
    connect(model, &TargetListModel::showListPage, this, [this] { pages->setCurrentWidget(targetSheet); });
    if (batchwizclass* options = wizardOptions()) {
        if (JkRegistryExW* reg = wizardRegistry())
            options->recentLists.loadFromRegistry(reg, registry::Root::CurrentUser, ReopenKey, RecentShown, 0);
        buildRecentListsMenu(options->recentLists);
    }
    adjustColumnWidths(ColumnsRemember);
    {
        // Has to follow buildToolbar, because restoreState finds toolbars by their object names.
        // The version 1 must equal the one the destructor gives to saveState; with another number
        // Qt refuses the stored layout and the toolbar stays as built. A value of another registry
        // type is skipped.
        registry::Key key;
        registry::Value value;
        if (registry::Key::open(registry::Root::CurrentUser, BatchWizardRegistryKey, false, registry::Access::ReadOnly,
                                key) == registry::Status::Ok
            && key.getValue(ToolbarStateValue, value) == registry::Status::Ok && value.type == registry::TypeBinary)
            restoreState(QByteArray(reinterpret_cast<const char*>(value.data.data()),
                                    static_cast<qsizetype>(value.data.size())),
                         1);
    }
    if (!currentListOptions) currentListOptions = std::make_unique<batchwizclass2>();
    syncListOptions(0);
    updateCaption(0);
    updateStatusBar(nullptr, StatusTool);
    // Published only once all widgets exist, so code that reaches the window through this pointer
    // finds it complete.
    batchWizardServices = this;
    // The hook gets a plain widget and may be called for other forms; the cast lets those pass
    // without effect.
    setWindowStateRefreshHook([](QWidget* form) {
        if (auto* wizard = dynamic_cast<TBatchWizardForm*>(form)) wizard->updateWindowState();
    });
    // Comes after restoreState, so the ShowToolbar option has the last word over the visibility
    // stored with the layout. The width fitting that follows depends on the result, as it does
    // nothing for a hidden toolbar.
    applyViewSettings(1);
    fitToolbarWhileUnsized();
    setStatusText(StatusCount);
}

void TBatchWizardForm::fitToolbarWhileUnsized()
{
    // Until the user has sized the window it is as wide as its toolbar, whose
    // last buttons (Start, which also pauses, and Stop) would otherwise wait
    // behind its overflow button. A placement of the user's stays as it is.
    const interfaceclass* settings = interfaceSettings();
    // The stored placement still being the default text is the sign that the user has not placed
    // the window.
    if (!settings || settings->batchWizardFormPosition.view() != interfaceclass::DefaultBatchWizardFormPosition ||
        toolbar->isHidden())
        return;
    constexpr int Slack = 16;   // the toolbar's handle and margins around it
    const int needed = toolbar->sizeHint().width() + Slack;
    // The window is only ever widened. With a toolbar hint of 700 the need is 716: a width of 615
    // grows to 716, while one of 800 stays.
    if (width() >= needed) return;
    resize(needed, height());
    // The extra width may reach past the edge of the desktop, so the position is checked again.
    keepFormOnDesktop(this);
}

// Takes the window apart in the order of its dependencies: the timer and the run's thread first,
// then the global pointers to this window, then the list, and the toolbar layout last. Child
// widgets still exist throughout, since the base class deletes them after this body.
TBatchWizardForm::~TBatchWizardForm()
{
    // Stopped before the wait for the thread, so no further timer tick asks the run for progress
    // while the window goes.
    if (progressTimer) progressTimer->stop();
    if (runThread) {
        // A run's thread hands over all it did as it ends, on its own thread
        // object (foundation/racehandover.h); it may have ended before this.
        runThread->wait();
        handOverAcquire(runThread.data());
    }
    setWindowStateRefreshHook(nullptr);
    // Compared first, because deleteWizard has already cleared it and another window's entry must
    // not be wiped.
    if (batchWizardServices == this) batchWizardServices = nullptr;
    if (windowTargetList) {
        // The targets' row items go even when the list belongs to someone else and lives on; only
        // the list object itself depends on ownsList.
        clearTargetListItems(*windowTargetList);
        if (ownsList) {
            delete windowTargetList;
            windowTargetList = nullptr;
        }
    }
    if (windowTargetListModel == model) windowTargetListModel = nullptr;
    registry::Key key;
    if (registry::Key::open(registry::Root::CurrentUser, BatchWizardRegistryKey, true, registry::Access::ReadWrite, key)
        == registry::Status::Ok) {
        // The toolbar is still a child of the window here, so its place can be read.
        const QByteArray bytes = saveState(1);
        key.setValue(ToolbarStateValue, registry::makeBinary(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    currentListOptions.reset();
}

void TBatchWizardForm::copyMainWindowHints()
{
    // The items of the same purpose in the main window, as far as it has them now.
    QWidget* main = mainWindowServices ? mainWindowServices->widget() : nullptr;
    if (!main) return;
    // The first name is an action of this window, the second its counterpart in the main window.
    // The first must be one that buildCommands makes, since the result of action() is used
    // untested below.
    static const std::pair<const char*, const char*> pairs[] = {
        {"OptionsOfflineMode", "OptionsOfflineMode"},
        {"HelpAbout", "HelpAboutZorp"},
        {"OptionsValidatorEngine", "OptionsValidatorEngineOptions2"},
        {"OptionsConfigurationEditor", "TBXItem3"},
    };
    for (const auto& [own, theirs] : pairs) {
        const auto* item = main->findChild<QAction*>(QString::fromLatin1(theirs));
        // A missing counterpart or an empty hint leaves the text from buildCommands in place.
        if (item && !item->statusTip().isEmpty()) action(own)->setStatusTip(item->statusTip());
    }
}

// Compares object names exactly, including case, and returns null for an unknown name. Only
// actions added to the window itself are found, which the helper in buildCommands sees to.
QAction* TBatchWizardForm::action(const char* name) const
{
    // The commands are the window's own actions: no walk through its widgets.
    const QString wanted = QString::fromLatin1(name);
    for (QAction* item : actions())
        if (item->objectName() == wanted) return item;
    return nullptr;
}

QString TBatchWizardForm::hintOf(const char* name) const
{
    QAction* item = action(name);
    return item ? item->statusTip() : QString();
}

// Makes every action of the window once. Menus, popups and toolbar later show these same objects,
// so enabling, disabling or renaming one changes it everywhere it appears.
void TBatchWizardForm::buildCommands()
{
    using W = TBatchWizardForm;
    // FileNew and FileClose share one handler: closing a list means starting an empty one. The
    // table is static, so its rows outlive the loop that reads them.
    static const Command commands[] = {
        {"FileNew", u"&New List", QKeySequence(Qt::CTRL | Qt::Key_N), u"Start a new target list in the Batch Wizard. (Ctrl+N)", &W::FileNewClick},
        {"FileOpen", u"&Open List", QKeySequence(Qt::CTRL | Qt::Key_O), u"Open a saved target list. (Ctrl+O)", &W::FileOpenClick},
        {"FileSave", u"&Save List", QKeySequence(Qt::CTRL | Qt::Key_S), u"Save the current target list. (Ctrl+S)", &W::FileSaveClick},
        {"FileSaveAs", u"Save List &As...", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S), u"Save the current target list using a new filename. (Shift+Ctrl+S)", &W::FileSaveAsClick},
        {"FileClose", u"&Close List", QKeySequence(Qt::CTRL | Qt::Key_W), u"Close the current target list. (Ctrl+W)", &W::FileNewClick},
        {"FilePauseProcessing", u"Pa&use Processing", {}, u"Pause processing the target list.", &W::FilePauseProcessingClick},
        {"FileStopProcessing", u"Stop &Processing", QKeySequence(Qt::Key_F7), u"Stop processing the target list. (F7)", &W::FileStopProcessingClick},
        {"FileReopenLastReport", u"&Reopen Last Report", QKeySequence(Qt::CTRL | Qt::Key_R), u"Reopens the last Batch Wizard report. (Ctrl+R)", &W::FileReopenLastReportClick},
        {"FileExit", u"E&xit Batch Wizard", QKeySequence(Qt::ALT | Qt::Key_F4), u"Hides the Batch Wizard. (Alt+F4)", &W::FileExitClick},
        {"TargetDelete", u"Dele&te", QKeySequence(Qt::Key_Delete), u"Delete currently selected target or targets. (Del)", &W::TargetDeleteClick},
        {"TargetAddFile", u"Add &File(s)", QKeySequence(Qt::CTRL | Qt::Key_F), u"Add a file target to the target list. Example: /home/user/html/index.html (Ctrl+F)", &W::TargetAddFileClick},
        {"TargetAddFolder", u"Add Fol&der", QKeySequence(Qt::CTRL | Qt::Key_D), u"Add a folder target to the target list. Example: /home/user/html/ (Ctrl+D)", &W::TargetAddFolderClick},
        {"TargetAddURL", u"Add &URL", QKeySequence(Qt::CTRL | Qt::Key_U), u"Add a URL target to the target list. Example: https://www.example.com/ (Ctrl+U)", &W::TargetAddURLClick},
        {"TargetProperties", u"P&roperties", QKeySequence(Qt::Key_F5), u"Show the properties for the currently selected target. (F5)", &W::WizardPopupPropertiesClick},
        {"TargetAdd", u"Add Target", {}, u"Add a target to the target list", &W::TargetAddBtnClick},
        {"OptionsWizard", u"&Batch Wizard Options...", QKeySequence(Qt::Key_F4), u"Change or view the Batch Wizard options. (F4)", &W::openOptions},
    };
    // Accepts a member function as well as a lambda as the handler. With the window as the
    // receiver, the connection ends when the window is destroyed.
    auto add = [this](const char* name, const char16_t* caption, QKeySequence shortcut, const char16_t* hint,
                      auto&& handler) {
        auto* item = new QAction(toQString(std::u16string_view(caption)), this);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(shortcut);
        item->setStatusTip(toQString(std::u16string_view(hint)));
        connect(item, &QAction::triggered, this, handler);
        // Adding the action to the window lets action() find it and makes its shortcut work even
        // if no menu shows it.
        addAction(item);
        return item;
    };
    for (const Command& command : commands) add(command.name, command.caption, command.shortcut, command.hint, command.handler);
    // The commands whose handlers take arguments.
    add("FileStartProcessing", u"S&tart Processing", QKeySequence(Qt::Key_F6),
        u"Start processing the target list. (F6)", [this] { FileStartProcessingClick(action("FileStartProcessing")); });
    // Has no shortcut of its own although the hint names F6: two enabled actions with the same key
    // are ambiguous to Qt, and then neither runs. The handler is told which of the three Start
    // actions was used.
    add("PopupStartProcessing", u"Start Processing", {}, u"Start processing the target list. (F6)",
        [this] { FileStartProcessingClick(action("PopupStartProcessing")); });
    add("ToolbarStart", u"Start", {}, u"Start processing the target list. (F6)",
        [this] { FileStartProcessingClick(action("ToolbarStart")); });
    // Made hidden; the add helper returns the action so that the setting can be chained here.
    add("PopupStopProcessing", u"Stop Processing", {}, u"Stop processing the target list. (F7)",
        [this] { FileStopProcessingClick(); })
        ->setVisible(false);
    QAction* largeIcons = add("ViewLargeIcons", u"&Large Icons", {}, u"Toggle whether large icons are used in the toolbar.", [this] {
        if (batchwizclass* options = wizardOptions())
            options->setCurrentFlags40(options->currentFlags40() ^ WizardFlags40::LargeToolbarIcons);
    });
    largeIcons->setCheckable(true);
    largeIcons->setVisible(false);
    add("ViewToolbar", u"&Toolbar", {}, u"Show or hide the toolbar.", [this] {
        if (batchwizclass* options = wizardOptions()) {
            // The option is changed first and the toolbar then follows it. The check mark is not
            // trusted as the state: checkViewItems sets it from the option each time a menu opens.
            options->setCurrentFlags40(options->currentFlags40() ^ WizardFlags40::ShowToolbar);
            applyViewSettings(8);
        }
    })->setCheckable(true);
    // Commands on the selected targets. `how` tells applyToSelection which change or action to
    // carry out, so they all share one handler.
    struct SelectionCommand {
        const char* name;
        const char16_t* caption;
        QKeySequence shortcut;
        const char16_t* hint;
        int how;
    };
    static const SelectionCommand selection[] = {
        {"SelectionProcessYes", u"Set Process to &Yes", QKeySequence(Qt::CTRL | Qt::Key_P), u"Set the target to be processed. (Ctrl+P)", SetProcess},
        {"SelectionProcessNo", u"Set Process to &No", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_P), u"Set the target to not be processed. (Shift+Ctrl+P)", ClearProcess},
        {"SelectionSetI", u"&Set I Flag (Include Subfolders)", {}, u"Set the include subfolders flag.", SetSubfolders},
        {"SelectionClearI", u"&Clear I Flag (Don't Include Subfolders)", {}, u"Remove the include subfolders flag.", ClearSubfolders},
        {"SelectionSetN", u"Set N Flag (Never &Validate Target)", {}, u"Set the never validate flag.", SetNever},
        {"SelectionClearN", u"Clear N &Flag", {}, u"Remove the never validate flag.", ClearNever},
        {"SelectionOpenInEditor", u"&Open in Editor (File and URL Targets)", {}, u"Open the target in the editor. File and URL targets only.", OpenInEditor},
        {"PopupOpenInEditor", u"&Open in Editor", {}, u"Open the target in the editor. File and URL targets only.", OpenInEditor},
    };
    for (const SelectionCommand& command : selection)
        add(command.name, command.caption, command.shortcut, command.hint, [this, how = command.how] { applyToSelection(how); });
    add("SelectionDelete", u"Dele&te", {}, u"Delete currently selected target or targets.", [this] { TargetDeleteClick(); });
    // A separate action from TargetDelete, though the handler is the same: the popup disables this
    // one when nothing is selected, and doing that to TargetDelete would also switch off the Del
    // key.
    add("PopupDelete", u"Delete &Target(s)", {}, u"Delete currently selected target or targets.", [this] { TargetDeleteClick(); });
    add("PopupAddFile", u"Add &File Target(s)", {}, u"Add a file target to the target list.", [this] { TargetAddFileClick(); });
    add("PopupAddFolder", u"Add Fol&der Target", {}, u"Add a folder target to the target list.", [this] { TargetAddFolderClick(); });
    add("PopupAddURL", u"Add &URL Target", {}, u"Add a URL target to the target list.", [this] { TargetAddURLClick(); });
    add("AllProcessYes", u"Set Process to &Yes", {}, u"Set all targets to be processed.", [this] { setProcessForAll(1); });
    add("AllProcessNo", u"Set Process to &No", {}, u"Set all targets to not be processed.", [this] { setProcessForAll(2); });
    add("TargetSelectAll", u"&Select All Targets", QKeySequence(Qt::CTRL | Qt::Key_A), u"Select all targets. (Ctrl+A)",
        [this] { TargetSelectAllClick(false); });
    // The offline state belongs to the main window, so the click is passed on and nothing is
    // stored here.
    add("OptionsOfflineMode", u"O&ffline Mode", {}, u"Work offline.", [] {
        if (mainWindowServices) mainWindowServices->optionsOfflineModeClick();
    })->setCheckable(true);
    add("OptionsAutoSizeColumns", u"AutoSize &Columns", {}, u"Resize the columns in the Target List tab.",
        [this] { adjustColumnWidths(ColumnsFit); });
    add("OptionsValidatorEngine", u"&Validator Engine Options...", QKeySequence(Qt::CTRL | Qt::Key_F4),
        u"Change or view the validator engine options.", [this] { ShowValidatorEngineOptions(this, 4); });
    add("OptionsConfigurationEditor", u"C&onfiguration Editor...", QKeySequence(Qt::CTRL | Qt::Key_F5),
        u"Edit the validator engine configuration.", [] { ShowConfigurationEditor(nullptr, 4, OwnerBatchWizard); });
    add("HelpContents", u"&Batch Wizard Help", QKeySequence(Qt::Key_F1), u"View the main help page for the Batch Wizard. (F1)",
        [this] {
            // Evaluated at the click, so F1 opens the options topic only while the options page is
            // in front.
            showHelp(pages->currentWidget() == optionsSheet ? u"wizard_target_list_options_tab.htm" : u"wizard_main.htm");
        });
    add("HelpTips", u"Batch Wizard &Tips", {}, u"View the main help page for the Batch Wizard. (F1)",
        [this] { showHelp(u"wizard_tips.htm"); });
    add("HelpAbout", u"&About Zorp...", {}, u"About Zorp.", [] {
        if (mainWindowServices) mainWindowServices->about();
    });
    // Flips a bit of the window's state, which is not stored with the options. The popup sets the
    // check mark from that bit before it opens.
    add("ProgressAutoScroll", u"&Auto Scroll", {}, u"Follow new progress lines.", [this] { state ^= AutoScroll; })
        ->setCheckable(true);
    add("ProgressWordWrap", u"&Word Wrap", {}, u"Wrap long progress lines.", [this] {
        if (batchwizclass* options = wizardOptions()) {
            options->setCurrentFlags40(options->currentFlags40() ^ WizardFlags40::ProgressWordWrap);
            applyViewSettings(2);
        }
    })->setCheckable(true);
    add("ProgressSelectAll", u"&Select All", {}, u"Select all text.", [this] { TargetSelectAllClick(true); });
}

// Builds the three pages. The signal for page changes is connected last, because adding the first
// tab already changes the current page, and updateMenuState would then run on a half-built window.
void TBatchWizardForm::buildPages()
{
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("BatchWizardPageControl"));
    targetSheet = new QWidget(pages);
    targetSheet->setObjectName(QStringLiteral("TargetSheet"));
    optionsSheet = new QWidget(pages);
    optionsSheet->setObjectName(QStringLiteral("TargetOptionsSheet"));
    progressSheet = new QWidget(pages);
    progressSheet->setObjectName(QStringLiteral("BatchProgressSheet"));
    pages->addTab(targetSheet, QStringLiteral("Target List"));
    pages->addTab(optionsSheet, QStringLiteral("Target List Options"));
    pages->addTab(progressSheet, QStringLiteral("Batch Progress"));
    setCentralWidget(pages);

    listView = new QTreeView(targetSheet);
    listView->setObjectName(QStringLiteral("TargetListView"));
    listView->setModel(model);
    listView->setRootIsDecorated(false);
    listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets the view take one row's height for all of them instead of measuring each, which matters
    // for long lists.
    listView->setUniformRowHeights(true);
    // Header sections do not report clicks unless this is set, and sorting by column hangs on that
    // signal.
    listView->header()->setSectionsClickable(true);
    // Starting widths, one per column; the constructor calls adjustColumnWidths afterwards.
    const int widths[] = {125, 40, 45, 55, 300};
    for (int column = 0; column < 5; ++column) listView->setColumnWidth(column, widths[column]);
    auto* listLayout = new QVBoxLayout(targetSheet);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(listView);
    connect(listView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        sortTargetListView(column, 1);
        setStatusText(StatusCount);
    });
    connect(listView, &QTreeView::doubleClicked, this, [this] {
        const batchwizclass* options = wizardOptions();
        // Without options the double click falls back to the properties.
        if (options && (options->currentFlags40() & WizardFlags40::DoubleClickOpensInEditor))
            applyToSelection(OpenInEditor);
        else
            WizardPopupPropertiesClick();
    });

    buildOptionsPage(optionsSheet);

    progress = new BatchProgressView(progressSheet);
    progress->setObjectName(QStringLiteral("LMDBatchProgressEdit"));
    progress->setContextMenuPolicy(Qt::CustomContextMenu);
    // The editor's view settings without highlighting, and its font and colours.
    ConfigureEditView(progress, ViewRoleNoHighlighting);
    // Comes after the general view settings, so the editor's font and colours are laid over them.
    ApplyEditorFontAndColors(progress, FontEditor);
    progressBar = new QProgressBar(progressSheet);
    progressBar->setObjectName(QStringLiteral("BatchProgressBar"));
    // The bar works in whole percent; setStatusText puts it back to 0 when a run is complete.
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    auto* progressLayout = new QVBoxLayout(progressSheet);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(progress);
    progressLayout->addWidget(progressBar);

    // A page change updates the commands (the tabs refuse changes during a run).
    connect(pages, &QTabWidget::currentChanged, this, [this](int) {
        // Other pages leave the status text alone, so returning to the list is what brings the
        // target count back.
        if (pages->currentWidget() == targetSheet) setStatusText(StatusCount);
        updateMenuState();
    });
}

void TBatchWizardForm::buildOptionsPage(QWidget* page)
{
    // `browse` decides two things at once: whether the field gets a "..." button, and whether it
    // stands in the file group or the other group.
    struct Edit {
        const char* name;
        const char16_t* label;
        const char16_t* hint;
        bool browse;
    };
    // The position in this table is the field's identity: it indexes optionEdits and is passed to
    // browseListFile, and position 4 gets the All button. Moving a row therefore changes what
    // other code reads from it.
    static const Edit edits[9] = {
        {"HTMLReportFilenameEdit", u"HTML report filename (root page) (overrides the report filename in the Batch Wizard Options):", u"Press F1 for more information.", true},
        {"HTMLReportCSSFilenameEdit", u"External CSS file (overrides default):", u"Press F1 for more information.", true},
        {"ExcludeStringsEdit", u"Don't process these targets:", u"Strings separated by semicolons; targets that match are NOT processed. Press F1 for more information.", false},
        {"HTMLReportFooterFilenameEdit", u"Report footer (overrides default):", u"Press F1 for more information.", true},
        {"CITargetStringsEdit", u"Targets matching these strings are case-insensitive (sep. strings with semicolons) (case-insensitive):", u"Strings separated by semicolons; matching targets are compared with case insensitivity. Press F1 for more information.", false},
        {"ExcludeLinkStringsEdit", u"Don't check these links:", u"Strings separated by semicolons; links that match are NOT checked. Press F1 for more information.", false},
        {"CheckOnlyLinkStringsEdit", u"Check ONLY these links:", u"Strings separated by semicolons; only links that match are checked. Press F1 for more information.", false},
        {"ProcessOnlyTargetsEdit", u"Process ONLY these targets:", u"Strings separated by semicolons; only targets that match are processed. Press F1 for more information.", false},
        {"FunctionsFilenameEdit", u"User functions file:", u"Press F1 for more information.", true},
    };
    auto* fileGroup = new QGroupBox(QStringLiteral("File Options"), page);
    auto* otherGroup = new QGroupBox(QStringLiteral("Other Options"), page);
    auto* fileGrid = new QGridLayout(fileGroup);
    auto* otherGrid = new QGridLayout(otherGroup);
    int fileRow = 0, otherRow = 0;
    for (int i = 0; i < 9; ++i) {
        const Edit& spec = edits[i];
        QGridLayout* grid = spec.browse ? fileGrid : otherGrid;
        // A reference, so the step by two at the end of the loop advances the grid just used. Each
        // field takes two rows, label above edit: entries 0 and 1 fill rows 0 to 3 of the file
        // grid, while entry 2 starts at row 0 of the other grid.
        int& row = spec.browse ? fileRow : otherRow;
        auto* label = new QLabel(toQString(std::u16string_view(spec.label)), page);
        label->setWordWrap(true);
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(spec.name));
        edit->setToolTip(toQString(std::u16string_view(spec.hint)));
        edit->setStatusTip(toQString(std::u16string_view(spec.hint)));
        label->setBuddy(edit);
        optionEdits[i] = edit;
        grid->addWidget(label, row, 0, 1, 2);
        grid->addWidget(edit, row + 1, 0);
        // Typing marks the list changed; the list options take the text when
        // the list is saved or a run is confirmed.
        connect(edit, &QLineEdit::textEdited, this, [] {
            // textEdited fires for the user's typing but not for setText, so filling the fields
            // from code does not mark the list as changed.
            if (windowTargetList) setListUnchanged(*windowTargetList, false);
        });
        if (spec.browse) {
            auto* browse = new QPushButton(QStringLiteral("..."), page);
            // Derives the button's name from its field: "HTMLReportFilenameEdit" gives
            // "HTMLReportFilenameButton".
            browse->setObjectName(QString::fromLatin1(spec.name).replace(QLatin1String("Edit"), QLatin1String("Button")));
            grid->addWidget(browse, row + 1, 1);
            connect(browse, &QPushButton::clicked, this, [this, i] { browseListFile(i); });
        } else if (i == 4) {
            auto* all = new QPushButton(QStringLiteral("All"), page);
            all->setObjectName(QStringLiteral("CIAllButton"));
            grid->addWidget(all, row + 1, 1);
            connect(all, &QPushButton::clicked, this, [this] {
                if (TaskMessageBox(this,
                                   u"All targets can be compared case insensitively by simply setting this field to "
                                   u"\"*\".\n\nWould you like to do this?",
                                   u"Zorp: Set Field to \"*\"?", 0x24, u"Compare all targets case insensitively?")
                    != 6)
                    return;
                // Marked by hand, since setText does not raise textEdited. A field that already
                // holds "*" leaves the list unchanged.
                if (optionEdits[4]->text() != QLatin1String("*") && windowTargetList)
                    setListUnchanged(*windowTargetList, false);
                optionEdits[4]->setText(QStringLiteral("*"));
            });
        }
        row += 2;
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fileGroup);
    layout->addWidget(otherGroup);
    // Takes up the spare height, so the groups stay together at the top of the page.
    layout->addStretch(1);
}

// Fills the menu bar and the two popups from the actions made earlier. Several submenus appear
// both in the bar and in the list's popup as the same object.
void TBatchWizardForm::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("BatchWizardMenuBar"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(action("FileNew"));
    file->addAction(action("FileOpen"));
    // Kept in a member because the toolbar's Open button shows this very menu too.
    recentMenu = file->addMenu(QStringLiteral("Recent &Lists"));
    recentMenu->setObjectName(QStringLiteral("FileRecentLists"));
    recentMenu->menuAction()->setStatusTip(QStringLiteral("Open a recently opened target list."));
    file->addAction(action("FileSave"));
    file->addAction(action("FileSaveAs"));
    file->addAction(action("FileClose"));
    file->addSeparator();
    file->addAction(action("FileStartProcessing"));
    file->addAction(action("FilePauseProcessing"));
    file->addAction(action("FileStopProcessing"));
    file->addSeparator();
    file->addAction(action("FileReopenLastReport"));
    file->addSeparator();
    file->addAction(action("FileExit"));

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->addAction(action("ViewLargeIcons"));
    view->addAction(action("ViewToolbar"));
    // The options can change without the menu knowing, so the marks are read anew at each opening.
    connect(view, &QMenu::aboutToShow, this, &TBatchWizardForm::checkViewItems);

    QMenu* target = bar->addMenu(QStringLiteral("&Target"));
    target->setObjectName(QStringLiteral("TargetMenu"));
    QMenu* selection = target->addMenu(QStringLiteral("Selection"));
    selection->setObjectName(QStringLiteral("TargetSelection"));
    for (const char* name : {"SelectionProcessYes", "SelectionProcessNo", "SelectionSetI", "SelectionClearI",
                             "SelectionSetN", "SelectionClearN", "SelectionOpenInEditor", "SelectionDelete"})
        selection->addAction(action(name));
    target->addSeparator();
    target->addAction(action("TargetAddFile"));
    target->addAction(action("TargetAddFolder"));
    target->addAction(action("TargetAddURL"));
    target->addAction(action("TargetDelete"));
    QMenu* all = target->addMenu(QStringLiteral("&All Targets"));
    all->setObjectName(QStringLiteral("TargetAllTargets"));
    all->addAction(action("AllProcessYes"));
    all->addAction(action("AllProcessNo"));
    target->addAction(action("TargetSelectAll"));
    target->addSeparator();
    target->addAction(action("TargetProperties"));
    // One action serves two pages: on the progress page it selects text, elsewhere targets. Its
    // caption and hint are switched just before the menu shows.
    connect(target, &QMenu::aboutToShow, this, [this] {
        QAction* selectAll = action("TargetSelectAll");
        const bool onProgress = pages->currentWidget() == progressSheet;
        selectAll->setText(onProgress ? QStringLiteral("&Select All") : QStringLiteral("&Select All Targets"));
        selectAll->setStatusTip(onProgress ? QStringLiteral("Select all text. (Ctrl+A)")
                                           : QStringLiteral("Select all targets. (Ctrl+A)"));
    });

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("OptionsMenu"));
    options->addAction(action("OptionsOfflineMode"));
    options->addAction(action("OptionsAutoSizeColumns"));
    options->addSeparator();
    options->addAction(action("OptionsWizard"));
    options->addAction(action("OptionsValidatorEngine"));
    options->addAction(action("OptionsConfigurationEditor"));
    // The main window's Options menu sets the offline mark.
    connect(options, &QMenu::aboutToShow, this, [] {
        if (mainWindowServices) mainWindowServices->optionsPopup();
    });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(action("HelpContents"));
    help->addAction(action("HelpTips"));
    help->addSeparator();
    help->addAction(action("HelpAbout"));

    wizardPopup = new QMenu(this);
    wizardPopup->setObjectName(QStringLiteral("WizardPopup"));
    wizardPopup->addAction(action("PopupStartProcessing"));
    wizardPopup->addAction(action("PopupStopProcessing"));
    wizardPopup->addSeparator();
    wizardPopup->addAction(action("PopupOpenInEditor"));
    wizardPopup->addAction(action("PopupDelete"));
    wizardPopup->addSeparator();
    wizardPopup->addAction(action("PopupAddFile"));
    wizardPopup->addAction(action("PopupAddFolder"));
    wizardPopup->addAction(action("PopupAddURL"));
    wizardPopup->addSeparator();
    // The submenus for all targets, the selection and the file commands are reused from the menu
    // bar, not copied, so a change to their entries or enabled state shows in both places.
    wizardPopup->addMenu(all);
    wizardPopup->addAction(selection->menuAction());
    wizardPopup->addAction(file->menuAction());
    wizardPopup->addAction(action("OptionsAutoSizeColumns"));
    wizardPopup->addSeparator();
    wizardPopup->addAction(action("TargetProperties"));
    connect(wizardPopup, &QMenu::aboutToShow, this, [this] {
        const bool selected = listView->selectionModel()->hasSelection();
        // The same action as in the Target menu and on the toolbar, so the state set here holds
        // there as well, and for F5.
        action("TargetProperties")->setEnabled(applyToSelection(AnyTarget) == 1);
        action("PopupDelete")->setEnabled(selected);
        // Finds the submenu by the object name given when the Target menu was built; the result is
        // used untested, so the two names must stay equal.
        findChild<QMenu*>(QStringLiteral("TargetSelection"))->menuAction()->setEnabled(selected);
        action("PopupOpenInEditor")->setEnabled(applyToSelection(AnyFileOrUrl) == 1);
    });
    connect(listView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // No popup during a run, which keeps its commands away from the list while it is being
        // worked on.
        if (!runActive()) wizardPopup->popup(listView->viewport()->mapToGlobal(at));
    });

    progressPopup = new QMenu(this);
    progressPopup->setObjectName(QStringLiteral("BatchProgressPopupMenu"));
    progressPopup->addAction(action("ProgressAutoScroll"));
    progressPopup->addAction(action("ProgressWordWrap"));
    progressPopup->addAction(action("ProgressSelectAll"));
    // A click flips the mark of a checkable action by itself; the marks are set again here from
    // the state bit and the option that really hold the settings.
    connect(progressPopup, &QMenu::aboutToShow, this, [this] {
        const batchwizclass* options = wizardOptions();
        action("ProgressAutoScroll")->setChecked(state & AutoScroll);
        action("ProgressWordWrap")->setChecked(options && (options->currentFlags40() & WizardFlags40::ProgressWordWrap));
    });
    connect(progress, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { progressPopup->popup(progress->mapToGlobal(at)); });
}

// Called whenever a menu with these items is about to appear. Without options both marks are
// cleared.
void TBatchWizardForm::checkViewItems()
{
    const batchwizclass* options = wizardOptions();
    const uint32_t flags = options ? options->currentFlags40() : 0;
    action("ViewToolbar")->setChecked(flags & WizardFlags40::ShowToolbar);
    action("ViewLargeIcons")->setChecked(flags & WizardFlags40::LargeToolbarIcons);
}

// Overrides QMainWindow's own function, which would otherwise list the toolbar under its title.
// The popup has no connection to aboutToShow, so the marks are set while it is being made.
QMenu* TBatchWizardForm::createPopupMenu()
{
    // The docks' popup: the View menu's items. The caller deletes it when it closes.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("BatchWizardDockPopupMenu"));
    popup->addAction(action("ViewLargeIcons"));
    popup->addAction(action("ViewToolbar"));
    checkViewItems();
    return popup;
}

void TBatchWizardForm::buildToolbar()
{
    toolbar = addToolBar(QStringLiteral("Batch Wizard"));
    // saveState and restoreState identify the toolbar by this name; after a change an already
    // stored layout would no longer be applied to it.
    toolbar->setObjectName(QStringLiteral("BatchWizardToolbar"));
    // Puts the action on the toolbar and returns the button Qt made for it, or null if that widget
    // is no tool button. Callers that attach a menu test for null.
    auto button = [this](const char* name, const QString& caption) {
        QAction* item = action(name);
        // A button takes its caption from its action's icon text whenever the
        // action changes; the menus show the action's text.
        item->setIconText(caption);
        toolbar->addAction(item);
        auto* tool = qobject_cast<QToolButton*>(toolbar->widgetForAction(item));
        // The prefix sets the button's name apart from the action's: FileNew gives
        // "ToolbarFileNew".
        if (tool) tool->setObjectName(QStringLiteral("Toolbar") + QString::fromLatin1(name));
        return tool;
    };
    button("FileNew", QStringLiteral("New List"));
    QToolButton* open = button("FileOpen", QStringLiteral("Open List"));
    if (open) {
        open->setMenu(recentMenu);
        // Splits the button: the main part opens the file dialog command, the arrow shows the
        // recent lists.
        open->setPopupMode(QToolButton::MenuButtonPopup);
    }
    button("FileClose", QStringLiteral("Close List"));
    button("FileSave", QStringLiteral("Save Current List"));
    toolbar->addSeparator();
    button("OptionsWizard", QStringLiteral("Batch Wizard Options"));
    button("TargetProperties", QStringLiteral("Target Properties"));
    QToolButton* add = button("TargetAdd", QStringLiteral("Add Target"));
    if (add) {
        auto* menu = new QMenu(add);
        menu->addAction(action("TargetAddFile"));
        menu->addAction(action("TargetAddFolder"));
        menu->addAction(action("TargetAddURL"));
        add->setMenu(menu);
        add->setPopupMode(QToolButton::MenuButtonPopup);
    }
    button("TargetDelete", QStringLiteral("Delete"));
    toolbar->addSeparator();
    startButton = button("ToolbarStart", QStringLiteral("Start"));
    button("FileStopProcessing", QStringLiteral("Stop"));
    toolbar->addSeparator();
    button("HelpContents", QStringLiteral("Help Contents"));
    // Closing the toolbar clears its option.
    connect(toolbar, &QToolBar::visibilityChanged, this, [this](bool visible) {
        batchwizclass* options = wizardOptions();
        // The signal also comes when the whole window is hidden or the program closes. Only a
        // toolbar that vanishes from a visible window counts as closed by the user; otherwise
        // hiding the wizard would switch the toolbar off for good.
        if (!options || visible || !isVisible() || programClosing()) return;
        options->setCurrentFlags40(options->currentFlags40() & ~WizardFlags40::ShowToolbar);
    });
}

void TBatchWizardForm::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("BatchWizardStatusBar"));
    toolLabel = new QLabel(QStringLiteral("Tool"), bar);
    toolLabel->setObjectName(QStringLiteral("BatchWizardStatusBarToolLabel"));
    toolLabel->setMinimumWidth(80);
    // A label has no click signal, so eventFilter watches its mouse events.
    toolLabel->installEventFilter(this);
    statusLabel = new QLabel(bar);
    statusLabel->setObjectName(QStringLiteral("BatchWizardStatusBarText"));
    // A label guesses the format by default; with plain text, any markup in a status message is
    // shown as written.
    statusLabel->setTextFormat(Qt::PlainText);
    bar->addWidget(toolLabel);
    bar->addWidget(statusLabel, 1);
}

bool TBatchWizardForm::eventFilter(QObject* watched, QEvent* event)
{
    // A released button on the tool label opens the options, with the label passed as the sender.
    // The event ends there; everything else goes to the base class.
    if (watched == toolLabel && event->type() == QEvent::MouseButtonRelease) {
        OptionsWizardClick(toolLabel);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QObject* TBatchWizardForm::aboutMenuItem()
{
    return action("HelpAbout");
}

QWidget* TBatchWizardForm::progressView()
{
    return progress;
}

// The engine's function pointer is null when the engine is not bound; the help request then has no
// effect.
void TBatchWizardForm::showHelp(const char16_t* topic)
{
    if (zorpDll.ZorpDisplayHelpW) zorpDll.ZorpDisplayHelpW(engineOwner(this), 35002, topic, 0);
}

// The two flags work independently: StatusTool reads the tool's name from the options and ignores
// `text`, StatusText shows `text`, with null as an empty line.
void TBatchWizardForm::updateStatusBar(const char16_t* text, int flags)
{
    if (flags & StatusTool) {
        StrStoreW name;
        if (const batchwizclass* options = wizardOptions()) options->getToolName(name);
        toolLabel->setText(toQString(name));
    }
    if (flags & StatusText) {
        // A temporary message, such as a menu hint, covers the labels of a status bar. Without
        // this the new text would stay hidden behind it.
        statusBar()->clearMessage();
        statusLabel->setText(toQString(std::u16string_view(text ? text : u"")));
    }
}

void TBatchWizardForm::setStatusText(int code)
{
    // The codes are tested in turn and only the first match acts, so StatusCount wins over any
    // other bit given with it. The count goes to the tab as well: one target gives "Target List
    // (1)" and "1 target.", none gives "0 targets.".
    if (code & StatusCount) {
        const unsigned count = windowTargetList ? windowTargetList->getCount() : 0;
        const QString number = QString::number(count);
        pages->setTabText(0, QStringLiteral("Target List (") + number + QLatin1Char(')'));
        StrStoreW text{StrStoreW(count)};
        text.append(u" target");
        if (count != 1) text.append(u"s");
        text.append(u".");
        updateStatusBar(text.getText(), StatusText);
    } else if (code & StatusProcessing) {
        updateStatusBar(u"Processing targets... please wait...", StatusText);
    } else if (code & StatusComplete) {
        updateStatusBar(u"Processing complete.", StatusText);
        // The bar starts the next run from empty.
        progressBar->setValue(0);
    } else if (code & StatusSaved) {
        updateStatusBar(u"Target list saved.", StatusText);
    } else if (code & StatusAborting) {
        updateStatusBar(u"Aborting target list processing... please wait...", StatusText);
    }
}

void TBatchWizardForm::updateCaption(int flags)
{
    if (programClosing()) return;
    // Any caption set here is the plain one, so the mark is withdrawn along with it.
    captionPausable = false;
    QString caption = QStringLiteral("Zorp Vantor Batch Wizard");
    const batchwizclass* options = wizardOptions();
    // Bit 2 of the flags leaves the list's file name out; so does a list that has no file yet.
    if (!(flags & 2) && options && options->currentListFile.length)
        caption += QStringLiteral(" - ") + toQString(options->currentListFile);
    setWindowTitle(caption);
}

// Changes only the option. The tool label catches up at the next StatusTool update, for example
// when the window is activated.
void TBatchWizardForm::setTool(int tool)
{
    if (batchwizclass* options = wizardOptions()) options->tool = static_cast<uint32_t>(tool);
}

void TBatchWizardForm::showWizard(int flags, bool markAsked, bool minimized)
{
    if (markAsked) state |= NoAddTargetPrompt;
    // Starting minimised applies only to a window that is not showing yet; one already visible is
    // raised instead.
    if (minimized && !isVisible()) {
        showMinimized();
        return;
    }
    // A minimised window is restored only with bit 1; without it show and raise leave it
    // minimised.
    if ((flags & 1) && isMinimized()) showNormal();
    show();
    raise();
}

// The flags choose what is brought in line with the options: 1 everything, 2 the word wrap, 8 the
// toolbar. Without options the view stays as it is.
void TBatchWizardForm::applyViewSettings(int flags)
{
    const batchwizclass* options = wizardOptions();
    if (!options) return;
    const uint32_t word = options->currentFlags40();
    if (flags & (1 | 2))
        progress->setWrapMode(word & WizardFlags40::ProgressWordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    if (flags & (1 | 8)) toolbar->setVisible((word & WizardFlags40::ShowToolbar) != 0);
}

void TBatchWizardForm::updateWindowState()
{
    // A state change still waiting in the event queue is applied first.
    QCoreApplication::sendPostedEvents(this, 0);
}

// Writes the placements into the interface settings in memory. Each text starts as the stored one
// and is written back only if the placement could be read, so a failure keeps the old value.
void TBatchWizardForm::storePlacements()
{
    interfaceclass* settings = interfaceSettings();
    if (!settings) return;
    StrStoreW text(settings->batchWizardFormPosition.getText());
    if (getFormPlacementString(text, this)) settings->batchWizardFormPosition.setString(text.getText());
    // The dialogs are made only when needed; a null one leaves its stored placement alone.
    auto store = [](StrStoreExW& stored, QWidget* dialog) {
        StrStoreW text(stored.getText());
        if (dialog && getFormPlacementString(text, dialog)) stored.setString(text.getText());
    };
    store(settings->batchWizardPropertiesFormPosition, propertiesForm);
    store(settings->batchWizardOptionsFormPosition, optionsForm);
}

void TBatchWizardForm::deleteWizard()
{
    // Cleared before the deletion, so nothing reaches the window through it while the destructor
    // runs. The window must come from new, and the caller must not touch it afterwards.
    batchWizardServices = nullptr;
    delete this;
}

void TBatchWizardForm::saveRecentLists()
{
    batchwizclass* options = wizardOptions();
    JkRegistryExW* reg = wizardRegistry();
    if (options && reg) options->recentLists.saveToRegistry(reg, registry::Root::CurrentUser, ReopenKey, RecentShown, 0);
}

void TBatchWizardForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shown by the program (not restored by the desktop): the count and the tool.
    if (event->spontaneous()) return;
    setStatusText(StatusCount);
    updateStatusBar(nullptr, StatusTool);
}

void TBatchWizardForm::changeEvent(QEvent* event)
{
    // Coming to the front: the toolbar follows its option and the tool label
    // the tool, either of which may have changed elsewhere.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // If this shows or hides the toolbar, its visibility signal follows; the handler in
        // buildToolbar reacts only to hiding and then clears an option that is already off.
        applyViewSettings(8);
        updateStatusBar(nullptr, StatusTool);
    }
    // Minimising the wizard during a run minimises the whole program.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && runActive()) {
        // Hidden and already minimised windows are passed over, since showMinimized would make a
        // hidden one appear in the taskbar.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != this && window->isVisible() && !window->isMinimized() && window->isWindow())
                window->showMinimized();
    }
    QMainWindow::changeEvent(event);
}

void TBatchWizardForm::closeEvent(QCloseEvent* event)
{
    // While the program closes, the event is accepted without questions, so the wizard cannot hold
    // up the exit.
    if (programClosing()) {
        event->accept();
        return;
    }
    // Refused from here on: the window is only hidden, and its list, options and pages stay for
    // the next time it is shown.
    event->ignore();
    // A running job keeps the window open and is tested first, so no question about saving comes
    // up during a run. A result of 1 from the question also keeps it open.
    if (runActive() || querySaveTargetList() == 1) return;
    hide();
}

void TBatchWizardForm::FileExitClick()
{
    // Hiding raises no close event, so the question in closeEvent is not asked; the list remains
    // in memory.
    hide();
}

void TBatchWizardForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the drop only if the drag was accepted on entering, so a drag without file or web
    // addresses is turned away here.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TBatchWizardForm::dropEvent(QDropEvent* event)
{
    std::vector<std::u16string> files;
    // Web addresses are passed over; only local files count. The view points into a temporary
    // string that lives until the end of this statement, so the characters must be copied into the
    // vector's own string right here.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.emplace_back(viewOf(url.toLocalFile()));
    event->acceptProposedAction();
    dropFiles(files);
}
