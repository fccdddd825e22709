/*
 * Builds and runs two docked file browsers, each a folder tree above a filter box and a file list.
 * The constructor makes the frames and filter boxes; CreateShellPanel adds the two views once the
 * dock is shown. Control then flows one way: a new current item in the tree calls ShellTreeChange,
 * which gives the list its folder, so the other methods move around by setting the tree's current
 * item. Both panels run the same code, and each Panel holds pointers to the settings fields that
 * are its own. A null tree or list marks a panel whose views aren't made yet.
 */
#include "mainwindow/shellpanels.h"

#include "app/controlhelpers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/statustext.h"
#include "app/volatileclass.h"
#include "foundation/jkregistryexw.h"
#include "foundation/stringarraystorew.h"
#include "foundation_qt/filemask.h"
#include "foundation_qt/focushelpers.h"
#include "foundation_qt/qtext.h"
#include "app/registrykeys.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/menutree.h"
#include "mainwindow/zorpqeform.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// "Flags2V45": the shell windows follow changes on disk.
constexpr uint32_t DynamicShellRefresh = 0x100;
// A tree is never stored lower than this.
constexpr int MinimumTreeHeight = 10;

// Neither pointer is checked, so prg and its interface settings must exist before a ShellPanels is
// made.
interfaceclass& settings()
{
    return *prg->interfaceSettings;
}

bool startupFinished()
{
    return prg && prg->runState && prg->runState->startupFinished;
}

QWidget* placeIn(QWidget* parent, const char* name)
{
    auto* place = new QWidget(parent);
    place->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return place;
}

} // namespace

// The settings pointers must be filled in before buildPanel, which reads the stored tree height
// through one of them. The connections keep references to the array's elements, which stay valid
// because the array is a member of fixed size.
ShellPanels::ShellPanels(TZorpQEForm& window) : w(window)
{
    Panel& one = panels[0];
    one.dock = w.Shell1DockablePanelSPX;
    one.caption = u"Shell 1";
    one.folderSetting = &interfaceclass::selectedFolder;
    one.filterSetting = &interfaceclass::shellListFileFilter;
    one.columnSetting = &interfaceclass::shellList1ColumnWidths;
    one.treeHeightSetting = &interfaceclass::horzSplit2Position;
    Panel& two = panels[1];
    two.dock = w.Shell2DockablePanelSPX;
    two.caption = u"Shell 2";
    two.folderSetting = &interfaceclass::selectedFolder2;
    two.filterSetting = &interfaceclass::shellListFileFilter2;
    two.columnSetting = &interfaceclass::shellList2ColumnWidths;
    two.treeHeightSetting = &interfaceclass::horzSplit2Position2;
    buildPanel(one, "ShellTree1Panel", "ShellList1Panel", "ShellListFileFilterCombo");
    buildPanel(two, "ShellTree2Panel", "ShellList2Panel", "ShellListFileFilterCombo2");
}

void ShellPanels::buildPanel(Panel& p, const char* treeName, const char* listName, const char* comboName)
{
    QWidget* host = p.dock->widget();
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    p.splitter = new QSplitter(Qt::Vertical, host);
    p.splitter->setChildrenCollapsible(false);
    layout->addWidget(p.splitter);
    p.treePlace = placeIn(p.splitter, treeName);
    auto* lower = new QWidget(p.splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(2);
    p.filterBox = new QComboBox(lower);
    p.filterBox->setObjectName(QString::fromLatin1(comboName));
    p.filterBox->setEditable(true);
    p.filterBox->setInsertPolicy(QComboBox::NoInsert);
    lowerLayout->addWidget(p.filterBox);
    p.listPlace = placeIn(lower, listName);
    lowerLayout->addWidget(p.listPlace, 1);
    p.splitter->addWidget(p.treePlace);
    p.splitter->addWidget(lower);
    p.splitter->setStretchFactor(0, 0);
    p.splitter->setStretchFactor(1, 1);
    const int height = std::max(MinimumTreeHeight, static_cast<int>(settings().*p.treeHeightSetting));
    // The second size is never below 400 or the tree's height: a stored 150 gives 150 and 400, a
    // stored 600 gives 600 and 600. The splitter fits the pair to the real height.
    p.splitter->setSizes({height, std::max(height, 400)});
    connect(p.splitter, &QSplitter::splitterMoved, this, [this, &p] { storeTreeHeight(p); });
    connect(p.filterBox, &QComboBox::currentTextChanged, this, [this, &p] { ShellListFileFilterComboChange(p); });
    // Shown in any way, the panel gets its controls.
    connect(p.dock, &QDockWidget::visibilityChanged, this, [this, &p](bool visible) {
        if (visible && !p.tree) CreateShellPanels();
    });
}

// No value and an empty list differ: no value means the text is not a filter and the old one
// stays, while an empty list, as from "All ()", filters nothing out. "Text (*.txt;*.log) " is cut
// after the "(", trimmed, loses its ")" and is split into "*.txt" and "*.log", each then passed to
// QtFileMask.
std::optional<QStringList> ShellPanels::filterMasks(const QString& text)
{
    const qsizetype open = text.indexOf(u'(');
    if (open < 0) return std::nullopt;
    QString masks = text.mid(open + 1).trimmed();
    if (!masks.endsWith(u')')) return std::nullopt;
    masks.chop(1);
    QStringList list;
    for (const QString& mask : masks.split(u';', Qt::SkipEmptyParts))
        if (const QString qtMask = QtFileMask(mask); !qtMask.isEmpty()) list << qtMask;
    return list;
}

void ShellPanels::CreateShellPanels()
{
    for (Panel& p : panels) {
        // isHidden rather than isVisible, so that a dock counts as open even when its window is
        // not on screen yet.
        if (p.tree || p.dock->isHidden()) continue;
        SetStatusText(u"Creating and initializing shell...", 0);
        CreateShellPanel(p);
    }
}

// While the main window is being built this returns with the tree still null, so a later call
// tries again. The order matters: first the views, then their models, then the filter and the
// column widths, which both need the models.
void ShellPanels::CreateShellPanel(Panel& p)
{
    // 1.
    if (p.tree || (prg->runState->stateFlags & volatileclass::MainWindowBuilding)) return;
    // 2.
    std::u16string status = u"Creating shell objects for '";
    status += p.caption;
    status += u"' window...";
    w.ShowStatusText(status.c_str(), 0);
    // 3-4.
    p.tree = new QTreeView(p.treePlace);
    p.tree->setObjectName(p.caption == panels[0].caption ? QStringLiteral("shellTree1") : QStringLiteral("shellTree2"));
    SetupShellTree(p.tree);
    p.tree->setHeaderHidden(true);
    // The divider may squeeze the tree to almost nothing (it is stored as at least 10).
    p.tree->setMinimumHeight(1);
    p.treePlace->layout()->addWidget(p.tree);
    p.list = new QTreeView(p.listPlace);
    p.list->setObjectName(p.caption == panels[0].caption ? QStringLiteral("shellList1") : QStringLiteral("shellList2"));
    SetupShellList(p.list);
    p.list->setSortingEnabled(true);
    // Double click is left out of the edit triggers, because it opens files and folders.
    p.list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    p.list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(p.list, &QWidget::customContextMenuRequested, this, [this, &p](const QPoint& at) {
        if (QMenu* menu = w.menuTree->menu("ShellListPopupMenu")) menu->popup(p.list->viewport()->mapToGlobal(at));
    });
    connect(p.list, &QAbstractItemView::doubleClicked, this, [this, &p] { ShellListDblClickOpen(p); });
    p.listPlace->layout()->addWidget(p.list);
    // Shown at once, not at the layout's next pass.
    p.tree->show();
    p.list->show();
    // 5. A saved folder that is gone gives way to the home folder.
    QString folder = toQString((settings().*p.folderSetting).view());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    attachModels(p, folder);
    // 6.
    LoadShellFileFilters(0x1);
    // An index of -1 or one past the end of the list is not applied; the box then stays at the
    // item it has, which is the first one after a fresh fill.
    const int index = settings().*p.filterSetting;
    if (index >= 0 && index < p.filterBox->count()) {
        // Kept quiet because the handler is called below anyway, even when the index did not
        // change and no signal would come.
        const QSignalBlocker quiet(p.filterBox);
        p.filterBox->setCurrentIndex(index);
    }
    ShellListFileFilterComboChange(p);
    // 8.
    RestoreColumnWidths(p.list, settings().*p.columnSetting);
    // 9.
    status = u"Done creating shell objects for '";
    status += p.caption;
    status += u"' window...";
    w.ShowStatusText(status.c_str(), 0);
}

void ShellPanels::applyRefreshOption()
{
    const bool watch = settings().flags2V45 & DynamicShellRefresh;
    for (Panel& p : panels)
        for (QFileSystemModel* model : {p.treeModel, p.listModel})
            if (model) model->setOption(QFileSystemModel::DontWatchForChanges, !watch);
}

// Used for the first fill and for a refresh alike. The old models are deleted only after the views
// have new ones, so a view never points to a deleted model.
void ShellPanels::attachModels(Panel& p, const QString& folder)
{
    const bool watch = settings().flags2V45 & DynamicShellRefresh;
    QFileSystemModel* oldTree = p.treeModel;
    QFileSystemModel* oldList = p.listModel;
    p.treeModel = new QFileSystemModel(p.tree);
    p.treeModel->setOption(QFileSystemModel::DontWatchForChanges, !watch);
    p.treeModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::Drives);
    p.treeModel->setRootPath(QDir::rootPath());
    p.tree->setModel(p.treeModel);
    for (int column = 1; column < p.treeModel->columnCount(); ++column) p.tree->hideColumn(column);
    p.listModel = new QFileSystemModel(p.list);
    p.listModel->setOption(QFileSystemModel::DontWatchForChanges, !watch);
    p.listModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    p.listModel->setNameFilterDisables(false);
    // Carries the current filter over to the new model on a refresh; on the first fill the masks
    // are still empty and the combo handler sets them.
    p.listModel->setNameFilters(p.masks);
    // A file system model is read-only by default, which would block renaming in the list.
    p.listModel->setReadOnly(false);
    p.list->setModel(p.listModel);
    delete oldTree;
    delete oldList;
    // setModel gives the view a new selection model, so the connection is made anew each time, and
    // before showFolder, whose change of the current item fills the list.
    connect(p.tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, &p] { ShellTreeChange(p); });
    showFolder(p, folder);
}

void ShellPanels::showFolder(Panel& p, const QString& folder)
{
    const QModelIndex index = p.treeModel->index(folder);
    if (!index.isValid()) return;
    p.tree->setCurrentIndex(index);
    p.tree->scrollTo(index);
}

QString ShellPanels::selectedFolder(const QTreeView* tree)
{
    if (!tree) return {};
    const auto* model = qobject_cast<const QFileSystemModel*>(tree->model());
    const QModelIndex current = tree->currentIndex();
    return model && current.isValid() ? model->filePath(current) : QString();
}

void ShellPanels::ShellTreeChange(Panel& p)
{
    const QString folder = selectedFolder(p.tree);
    if (folder.isEmpty()) return;
    p.list->setRootIndex(p.listModel->setRootPath(folder));
    const std::u16string text(viewOf(QDir::toNativeSeparators(folder)));
    w.ShowStatusText(text.c_str(), 0);
}

void ShellPanels::LoadShellFileFilters(int flags)
{
    // One flag serves both boxes: whichever call comes first fills them, and later calls do
    // nothing whatever their flags.
    if (filtersLoaded) return;
    filtersLoaded = true;
    StringArrayStoreW& filters = settings().fileFilters;
    if (!(flags & 0x1))
        if (JkRegistryExW* registry = prg->folders.registry.get())
            filters.loadFromRegistry(registry, registry::Root::CurrentUser, FileFiltersRegistryKey,
                                     interfaceclass::MaxFileFilters, 0);
    QStringList items;
    for (unsigned i = 0; i < filters.getCount(); ++i)
        if (const StringArrayStoreObject* entry = filters.getPointer(i)) items << toQString(entry->view());
    for (Panel& p : panels) {
        // Without the blocker the refill would run the combo handler, which could store index 0
        // over the saved filter before CreateShellPanel reads it.
        const QSignalBlocker quiet(p.filterBox);
        p.filterBox->clear();
        p.filterBox->addItems(items);
        if (!items.isEmpty()) {
            p.filterBox->setCurrentIndex(0);
            p.filterBox->lineEdit()->deselect();
        }
    }
}

void ShellPanels::ShellListFileFilterComboChange(Panel& p)
{
    if (!p.list) return;
    const QString text = p.filterBox->currentText();
    const std::optional<QStringList> masks = filterMasks(text);
    // Half-typed text such as "Text (*.tx" has no closing bracket, so the last filter stays in
    // force.
    if (!masks) return;
    p.masks = *masks;
    p.listModel->setNameFilters(p.masks);
    // A text typed into the box is no item of it.
    const int index = p.filterBox->currentIndex();
    // While text is typed the box can keep the index of the last picked item, so the texts are
    // compared: item 2 picked and then edited is stored as -1.
    settings().*p.filterSetting = index >= 0 && p.filterBox->itemText(index) == text ? index : -1;
}

void ShellPanels::ShellListDblClickOpen(Panel& p)
{
    if (!startupFinished() || !p.list) return;
    QModelIndexList rows = p.list->selectionModel()->selectedRows(0);
    // The selection comes in no promised order; sorting by height on screen opens the files from
    // top to bottom.
    std::sort(rows.begin(), rows.end(), [this, &p](const QModelIndex& a, const QModelIndex& b) {
        return p.list->visualRect(a).top() < p.list->visualRect(b).top();
    });
    QStringList files;
    QString folder;
    for (const QModelIndex& row : rows) {
        if (p.listModel->isDir(row)) {
            if (folder.isEmpty()) folder = p.listModel->filePath(row);
        } else {
            files << p.listModel->filePath(row);
        }
    }
    // The paths are collected first and the folder is entered last, since entering it gives the
    // list another root.
    for (const QString& file : files) {
        const std::u16string name(viewOf(file));
        AddNewFileTabParmClass parm;
        parm.name = name.c_str();
        w.AddNewFileTab(&parm);
    }
    if (!folder.isEmpty()) showFolder(p, folder);
}

QTreeView* ShellPanels::getShellTree(int flags) const
{
    return flags == 0x1 ? panels[0].tree : nullptr;
}

void ShellPanels::ViewRefreshShellWindowsClick()
{
    if (!startupFinished()) return;
    for (Panel& p : panels) {
        if (!p.tree) continue;
        // Folder and widths are read before attachModels, because they belong to the models it
        // replaces.
        const QString folder = selectedFolder(p.tree);
        const StrStoreExW columns = [&] {
            StrStoreExW text;
            SaveColumnWidths(p.list, text);
            return text;
        }();
        attachModels(p, folder.isEmpty() ? QDir::homePath() : folder);
        RestoreColumnWidths(p.list, columns);
    }
}

bool ShellPanels::listHasFocus(const Panel& p) const
{
    return p.list && !p.dock->isHidden() && isFocusInside(p.list);
}

void ShellPanels::ShellListNewFolderClick()
{
    if (!startupFinished()) return;
    Panel* target = listHasFocus(panels[0]) ? &panels[0] : listHasFocus(panels[1]) ? &panels[1] : nullptr;
    if (!target) return;
    const QString folder = selectedFolder(target->tree);
    if (folder.isEmpty()) return;
    QString name = QStringLiteral("New Folder");
    // With "New Folder" and "New Folder (2)" taken, the loop stops at "New Folder (3)".
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++n)
        name = QStringLiteral("New Folder (%1)").arg(n);
    const QModelIndex made = target->listModel->mkdir(target->list->rootIndex(), name);
    if (!made.isValid()) {
        std::u16string text = u"Can't create the folder \"";
        text += viewOf(QDir(folder).filePath(name));
        text += u"\".";
        w.ShowStatusText(text.c_str(), MainWindowServices::StatusRed);
        return;
    }
    target->list->setCurrentIndex(made);
    target->list->edit(made);
}

bool ShellPanels::goUpOneFolder()
{
    for (Panel& p : panels) {
        if (!p.tree || !isFocusInside(p.dock)) continue;
        const QModelIndex up = p.tree->currentIndex().parent();
        if (up.isValid()) {
            p.tree->setCurrentIndex(up);
            p.tree->scrollTo(up);
        }
        // True says that the focus was in this panel, even at a top item with no parent to go to,
        // and the other panel is then not looked at.
        return true;
    }
    return false;
}

void ShellPanels::storeTreeHeight(Panel& p)
{
    const int height = p.splitter->sizes().value(0);
    settings().*p.treeHeightSetting = std::max(height, MinimumTreeHeight);
}

// Panels never shown keep their stored widths and folder. Tree heights and filter indexes are
// absent here because their handlers store them as they change.
void ShellPanels::storeSettings()
{
    for (Panel& p : panels) {
        if (p.list) SaveColumnWidths(p.list, settings().*p.columnSetting);
        const QString folder = selectedFolder(p.tree);
        if (!folder.isEmpty()) settings().*p.folderSetting = StrStoreW(viewOf(folder));
    }
}
