// The batch wizard window's commands on the targets: adding files, folders
// and web addresses (also by dropping files), deleting, the selection and
// process commands, the properties, the column widths, and the Target List
// Options page.
#include "batchwizard/batchwizardform.h"
#include "batchwizard/wizardformsupport.h"

#include "mainwindow/addnewfiletabparmclass.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/parserclass.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "batchwizard/addtarget.h"
#include "batchwizard/batchprogressview.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwizclass2.h"
#include "batchwizard/targetlist.h"
#include "batchwizard/targetlistmodel.h"
#include "batchwizard/targetlistview.h"
#include "documents/fileinfoextraclass.h"
#include "documents/openfromwebform.h"
#include "foundation_qt/filedialog.h"
#include "foundation_qt/programfiledialog.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <set>

using WizardForm::wizardOptions;
using WizardForm::BusyCursor;

namespace {

// The extensions of an editor file type as filter patterns: "htm;*.html".
QString typePatterns(int type)
{
    // Either prg or its runState may be null, and then the scheme list passed on is null too. A
    // type without a scheme yields an empty string, which leaves a bare "*." in the caller's
    // filter.
    ParserSchemeList* schemes = prg && prg->runState ? prg->runState->schemes.get() : nullptr;
    const parserclass* scheme = FindParserScheme(schemes, 2, type, nullptr);
    if (!scheme) return {};
    // The first extension gets no "*." of its own, so the caller must write it in front.
    // Extensions "htm,html,asp" become "htm;*.html;*.asp", and the "*." before the call completes
    // the first pattern.
    return toQString(scheme->extensions).replace(QLatin1Char(','), QStringLiteral(";*."));
}

// The folder part of a path.
std::u16string folderOf(const std::u16string& path)
{
    const std::size_t slash = path.find_last_of(u'/');
    // "/docs/a.htm" gives "/docs". For "/a.htm" the slash is at 0 and is kept, giving "/" instead
    // of an empty string. A name without a slash gives an empty string.
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

// The selected rows in the order of the view.
static std::vector<int> selectedRows(const QTreeView* view)
{
    std::vector<int> rows;
    if (!view->selectionModel()) return rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) rows.push_back(index.row());
    // Qt returns selected rows in no promised order. The callers rely on ascending order: front()
    // must be the topmost selected row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Adds each chosen file as its own target. The rows go in unsorted between beginUpdate and
// endUpdate, and one sort at the end puts them in place, which spares a sort per file.
void TBatchWizardForm::TargetAddFileClick()
{
    const batchwizclass* options = wizardOptions();
    // The filter is a chain of label and pattern pairs separated by "|". Each typePatterns result
    // continues a pattern whose leading "*." is already written here, so the two must be changed
    // together.
    const QString filter = QStringLiteral("All Files (*.*)|*.*|CSS Documents (*.css)|*.") + typePatterns(11) +
                           QStringLiteral("|HTML Parsed Documents (*.htm,*.html,*.asp,*.php,more)|*.") +
                           typePatterns(1) + QStringLiteral("|JavaScript Documents (*.js)|*.") + typePatterns(13);
    ProgramFileDialog dialog(this, ProgramFileDialog::Open);
    dialog.setMultiSelect(true);
    // The pointer refers to the buffer of the local filter string, so that string has to stay
    // alive and unmodified while the pointer is in use.
    dialog.setFilterText(reinterpret_cast<const char16_t*>(filter.utf16()));
    dialog.setFilterIndex(3);
    dialog.setWindowTitle(QStringLiteral("Select File Targets to Add"));
    setupFileDialog(&dialog, nullptr);
    if (options && options->lastAddFilesFolder.length) dialog.setDirectory(toQString(options->lastAddFilesFolder));
    if (dialog.execute() && !dialog.files().empty()) {
        BusyCursor busy;
        QCoreApplication::processEvents();
        // The folder of the first chosen file becomes the starting folder of the next Add Files
        // dialog. A cancelled dialog leaves the remembered folder as it was.
        if (batchwizclass* o = wizardOptions()) o->lastAddFilesFolder.setString(folderOf(dialog.files().front()).c_str());
        model->beginUpdate();
        for (const std::u16string& name : dialog.files())
            addTarget(windowTargetList, name.c_str(),
                      AddTargetFlags::RowUnsorted | AddTargetFlags::File | AddTargetFlags::ExistsNotice);
        model->endUpdate();
        sortTargetListView(-1, 0);
    }
    // Runs after a cancelled dialog as well, so the status bar returns to the count either way.
    setStatusText(StatusCount);
}

// Takes one folder per call, so the target is added without the update bracket and the final sort
// used for files. An empty path in the result is treated like a cancelled dialog.
void TBatchWizardForm::TargetAddFolderClick()
{
    batchwizclass* options = wizardOptions();
    ProgramFileDialog dialog(this, ProgramFileDialog::Open);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setWindowTitle(QStringLiteral("Select Folder Target to Add"));
    if (options && options->lastAddFolder.length) dialog.setDirectory(toQString(options->lastAddFolder));
    if (dialog.execute() && !dialog.files().empty() && !dialog.files().front().empty()) {
        const std::u16string& chosen = dialog.files().front();
        if (options) options->lastAddFolder.setString(chosen.c_str());
        addTarget(windowTargetList, chosen.c_str(),
                  AddTargetFlags::Folder | AddTargetFlags::AutoIncludeSubfolders | AddTargetFlags::ExistsNotice);
    }
    setStatusText(StatusCount);
}

void TBatchWizardForm::TargetAddURLClick()
{
    // Declared outside the inner block because the form must outlive the temporary change of
    // dialog owner made there.
    std::unique_ptr<TOpenFromWebForm> form;
    {
        volatileclass* state = prg ? prg->runState.get() : nullptr;
        QWidget* previous = state ? state->dialogOwner : nullptr;
        // This window is the dialog owner just while the form is constructed. The previous owner
        // is put back before exec, so dialogs opened later by other code do not inherit this
        // window.
        if (state) state->dialogOwner = this;
        form = std::make_unique<TOpenFromWebForm>(this);
        if (state) state->dialogOwner = previous;
    }
    form->mode = TOpenFromWebForm::AddUrlTarget;
    if (form->exec() == QDialog::Accepted) {
        std::unique_ptr<fileinfoextraclass> request = form->getRequest();
        // Ownership of the request moves into addTarget, so request must not be used after this
        // call.
        addTarget(windowTargetList, std::move(request),
                  AddTargetFlags::FromRequest | AddTargetFlags::ExistsNotice | AddTargetFlags::OfferProperties);
    }
    setStatusText(StatusCount);
}

// Shows the choices as command links and passes on to the matching command. Closing or cancelling
// the box matches no case and does nothing.
void TBatchWizardForm::TargetAddBtnClick()
{
    JkTDInfo info;
    info.flags = JkTDInfo::CommandLinks | JkTDInfo::AddCancel | JkTDInfo::RemoveOk;
    info.addButton(u"Add &file target(s)");
    info.addButton(u"Add fol&der target");
    info.addButton(u"Add &URL target (http or https)");
    info.addButton(u"&Open an existing target list file");
    info.addButton(u"Open Batch Wizard &Help");
    // Answers count up from 100 in the order of the addButton calls, so the first button is 100
    // and the fifth is 104. Inserting or moving a button means renumbering the cases.
    switch (TaskMessageBox(this, nullptr, u"Zorp: Batch Wizard", 0x20, u"What would you like to do?", &info)) {
    case 100: TargetAddFileClick(); break;
    case 101: TargetAddFolderClick(); break;
    case 102: TargetAddURLClick(); break;
    case 103: FileOpenClick(); break;
    case 104: action("HelpContents")->trigger(); break;
    default: break;
    }
}

// Deletes the selected targets after a confirmation, then selects a row near the gap. It works in
// three steps: resolve rows to targets, delete by target, and pick the new row from the remaining
// count.
void TBatchWizardForm::TargetDeleteClick()
{
    if (pages->currentWidget() != targetSheet || !windowTargetList) return;
    std::vector<int> rows = selectedRows(listView);
    if (rows.empty()) {
        TaskMessageBox(this, u"You must first select the targets to delete.", u"Zorp: First Select Targets to Delete",
                       0x10, u"Please select targets to delete.");
        return;
    }
    JkTDInfo info;
    info.flags = JkTDInfo::AddCancel | JkTDInfo::RemoveOk;
    info.addButton(u"&Delete");
    info.addButton(u"Do&n't Delete");
    info.setFooterWarning(u"This operation cannot be undone.");
    const std::u16string n = std::u16string(StrStoreW(static_cast<int>(rows.size())).view());
    int answer;
    if (rows.size() == 1) {
        answer = TaskMessageBox(this, u"Are you sure that you want to delete the selected target?",
                                u"Zorp: Delete Selected Target?", 0x20, u"Delete selected target?", &info);
    } else {
        const std::u16string text =
            u"Are you sure that you want to delete the " + n + u" selected targets? This operation cannot be undone.";
        const std::u16string caption = u"Zorp: Delete " + n + u" Selected Targets?";
        const std::u16string instruction = u"Delete the " + n + u" selected targets?";
        answer = TaskMessageBox(this, text.c_str(), caption.c_str(), 0x20, instruction.c_str(), &info);
    }
    // 100 is the first button, Delete. Don't Delete, Cancel and any other answer leave the list
    // untouched.
    if (answer != 100) return;
    const int first = rows.front();
    // Rows are turned into target pointers before anything is deleted, because each deletion
    // shifts the rows below it. With rows 2 and 5 selected, deleting row 2 would move the second
    // target to row 4.
    std::vector<BatchWizTargetClass*> targets;
    for (int row : rows) {
        BatchWizTargetClass* target = model->targetAt(row);
        if (!target) break;
        targets.push_back(target);
    }
    model->beginUpdate();
    for (BatchWizTargetClass* target : targets) {
        setListUnchanged(*windowTargetList, false);
        // The target and its row go together.
        const int index = windowTargetList->findIndex(target);
        // deleteAt expects the position in the list, which need not equal the row in the sorted
        // view, so it is looked up again for each target. The collected pointer must not be used
        // once its target is deleted.
        if (index >= 0) windowTargetList->deleteAt(static_cast<unsigned>(index));
    }
    model->endUpdate();
    listView->clearSelection();
    const int count = model->rowCount();
    if (count > 0) {
        // Keeps the selection where the first deleted row was, limited to the last row. With 10
        // rows, deleting rows 3 and 7 selects row 3; deleting row 9 leaves 9 rows and selects row
        // 8.
        const int row = std::min(first, count - 1);
        listView->selectionModel()->select(model->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        listView->setCurrentIndex(model->index(row, 0));
    }
    setStatusText(StatusCount);
}

// A call from the progress popup acts on the progress view whatever page is showing. From any page
// other than the progress page, the target page is brought forward first, so the user sees what
// was selected.
void TBatchWizardForm::TargetSelectAllClick(bool fromProgressPopup)
{
    if (fromProgressPopup || pages->currentWidget() == progressSheet) {
        progress->selectAll(true);
        return;
    }
    pages->setCurrentWidget(targetSheet);
    listView->selectAll();
}

// Turns the process flag on for every target when how is 1, and off for any other value.
void TBatchWizardForm::setProcessForAll(int how)
{
    if (!windowTargetList) return;
    bool changed = false;
    for (unsigned i = 0; i < windowTargetList->getUsedRange(); ++i) {
        BatchWizTargetClass* target = windowTargetList->getPointer(i);
        if (!target) continue;
        const bool on = (target->flags & BatchWizTargetClass::Process) != 0;
        // Targets already in the wanted state are skipped, and this is what makes the XOR below
        // correct: it flips just those that differ. With how 1 and flags on, off, on, the second
        // target alone is changed and redrawn.
        if (on == (how == 1)) continue;
        target->flags ^= BatchWizTargetClass::Process;
        target->updateListItem(BatchWizTargetClass::RowProc);
        changed = true;
    }
    // Without a real change the list is not marked as changed and no sort takes place.
    if (!changed) return;
    setListUnchanged(*windowTargetList, false);
    const batchwizclass* options = wizardOptions();
    // The order of the rows can depend on the flag just when the process column takes part in the
    // sort, so other sort modes skip the work.
    if (options && (options->sortMode & TargetSort::Proc)) sortTargetListView(-1, 0);
}

// Serves two purposes. With a query bit it changes nothing and returns 1 or 0 for whether the
// selection holds a matching target; with a command it acts on the selection and returns 0.
int TBatchWizardForm::applyToSelection(int how)
{
    const std::vector<int> rows = selectedRows(listView);
    if (how & (AnyFileOrUrl | AnyTarget)) {
        for (int row : rows) {
            BatchWizTargetClass* target = model->targetAt(row);
            if (!target) return 1;
            if (how & AnyTarget) return 1;
            if (target->flags & (BatchWizTargetClass::KindFile | BatchWizTargetClass::KindUrl)) return 1;
        }
        return 0;
    }
    // Targets are collected up front, so the work below does not depend on row numbers staying the
    // same.
    std::vector<BatchWizTargetClass*> targets;
    for (int row : rows) {
        BatchWizTargetClass* target = model->targetAt(row);
        if (!target) break;
        targets.push_back(target);
    }
    if (how & OpenInEditor) {
        if (!targets.empty()) {
            // Minimised windows are restored before documents are opened. The isVisible test
            // leaves out windows that are hidden, which must not pop up here.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isMinimized() && window->isVisible()) window->showNormal();
        }
        for (BatchWizTargetClass* target : targets) {
            if (!mainWindowServices) break;
            // Folder targets match neither branch and are passed over. A web address is opened
            // only if it has a request, and the target keeps ownership of that request.
            if (target->flags & BatchWizTargetClass::KindFile) {
                AddNewFileTabParmClass open;
                open.name = target->text.getText();
                open.encoding = -1;
                mainWindowServices->AddNewFileTab(&open);
            } else if ((target->flags & BatchWizTargetClass::KindUrl) && target->request) {
                mainWindowServices->openWebDocument(target->request.get(), u"ZorpBatchWizardOpenURL.txt", 3);
            }
        }
        return 0;
    }
    uint32_t bit = 0;
    bool set = false;
    unsigned column = BatchWizTargetClass::RowFlags;
    // The switch compares whole values although the tests above look at bits, so a command has to
    // be passed alone. A combination such as SetProcess with SetNever reaches default and does
    // nothing.
    switch (how) {
    case SetProcess: bit = BatchWizTargetClass::Process; set = true; column = BatchWizTargetClass::RowProc; break;
    case ClearProcess: bit = BatchWizTargetClass::Process; column = BatchWizTargetClass::RowProc; break;
    case SetSubfolders: bit = BatchWizTargetClass::IncludeSubfolders; set = true; break;
    case ClearSubfolders: bit = BatchWizTargetClass::IncludeSubfolders; break;
    case SetNever: bit = BatchWizTargetClass::NeverValidate; set = true; break;
    case ClearNever: bit = BatchWizTargetClass::NeverValidate; break;
    default: return 0;
    }
    bool changed = false;
    for (BatchWizTargetClass* target : targets) {
        // Including subfolders has meaning for folder targets alone, so files and web addresses in
        // a mixed selection keep their flags.
        if ((how & (SetSubfolders | ClearSubfolders)) && !(target->flags & BatchWizTargetClass::KindFolder)) continue;
        const uint32_t before = target->flags;
        target->flags = set ? before | bit : before & ~bit;
        // An unchanged target is not redrawn and does not count as a change. With SetNever on
        // three targets of which one already has the bit, two rows are updated.
        if (target->flags == before) continue;
        target->updateListItem(column);
        changed = true;
    }
    if (!changed) return 0;
    setListUnchanged(*windowTargetList, false);
    const batchwizclass* options = wizardOptions();
    const uint32_t mode = options ? options->sortMode : 0;
    const bool process = how == SetProcess || how == ClearProcess;
    // Sorts again only if the current sort uses the column that was touched: the process column
    // for the two process commands, the flags column for the other four.
    if ((process && (mode & TargetSort::Proc)) || (!process && (mode & TargetSort::Flags))) sortTargetListView(-1, 0);
    return 0;
}

// With several rows selected, the topmost one in the view is returned. The result is null when
// nothing is selected, and callers have to check for that.
BatchWizTargetClass* TBatchWizardForm::getSelectedTarget() const
{
    const std::vector<int> rows = selectedRows(listView);
    return rows.empty() ? nullptr : model->targetAt(rows.front());
}

void TBatchWizardForm::WizardPopupPropertiesClick()
{
    BatchWizTargetClass* target = getSelectedTarget();
    if (!target) {
        TaskMessageBox(this, u"There are no selected targets. Please select a target before trying to view its properties.",
                       u"Zorp: No Selected Targets", 0x40, u"Please select a target.");
        return;
    }
    editTargetProperties(target, 0);
}

// Passes mode 1 to the properties editor, where the menu command passes 0. A result of 1 is
// reported as false and every other result as true.
bool TBatchWizardForm::offerTargetProperties(BatchWizTargetClass& target)
{
    return editTargetProperties(&target, 1) != 1;
}

// Keeps one width per column in columnWidths, with -1 for a column not yet measured.
// ColumnsRemember just records; the other modes record first and then fit or restore.
void TBatchWizardForm::adjustColumnWidths(int how)
{
    QHeaderView* header = listView->header();
    const int columns = model->columnCount();
    if (how & ColumnsRemember) {
        // resize keeps the widths already stored and fills only newly added entries with -1.
        columnWidths.resize(static_cast<std::size_t>(columns), -1);
        for (int column = 0; column < columns; ++column) columnWidths[static_cast<std::size_t>(column)] = header->sectionSize(column);
        return;
    }
    if (how & ColumnsByOption) {
        const batchwizclass* options = wizardOptions();
        // The option is translated into one of the two concrete modes, which the loop below then
        // carries out. Without options the widths are restored.
        how = options && (options->currentFlags40() & WizardFlags40::AutoAutoSize) ? ColumnsFit : ColumnsRestore;
    }
    columnWidths.resize(static_cast<std::size_t>(columns), -1);
    for (int column = 0; column < columns; ++column) {
        const int width = header->sectionSize(column);
        // A column that reports width 0 keeps its last stored width, which is what ColumnsRestore
        // then applies. Stored 80 and current 0 restores 80; current 120 is stored and stays 120;
        // stored -1 with current 0 is left alone.
        if (width > 0) columnWidths[static_cast<std::size_t>(column)] = width;
        if (how & ColumnsFit) listView->resizeColumnToContents(column);
        else if ((how & ColumnsRestore) && columnWidths[static_cast<std::size_t>(column)] > 0)
            header->resizeSection(column, columnWidths[static_cast<std::size_t>(column)]);
    }
}

// Moves the list options between the page and currentListOptions, in the direction given by how.
// Edits 0 to 7 correspond to strings 1 to 8, and edit 8 to functionsFile.
void TBatchWizardForm::syncListOptions(int how)
{
    if (how & OptionsFromEdits) {
        auto copy = std::make_unique<batchwizclass2>();
        // Starting from the current options carries over values that have no edit on the page.
        if (currentListOptions) copy->assign(*currentListOptions);
        for (int number = 1; number <= 8; ++number)
            copy->setString(number, reinterpret_cast<const char16_t*>(optionEdits[number - 1]->text().utf16()));
        const QString functions = optionEdits[8]->text();
        if (functions != toQString(copy->functionsFile)) copy->functionsFile.setString(std::u16string(viewOf(functions)).c_str());
        auto replacement = std::make_unique<batchwizclass2>();
        replacement->assign(*copy);
        // The old options object is destroyed here, so pointers and references to it do not
        // survive a call with OptionsFromEdits.
        currentListOptions = std::move(replacement);
        return;
    }
    // Fresh options replace the current ones before the loop, so the edits then show the defaults.
    // When there are no options at all, the edits are emptied.
    if (how & OptionsNew) currentListOptions = std::make_unique<batchwizclass2>();
    for (int i = 0; i < 9; ++i) {
        QString text;
        if (currentListOptions)
            text = toQString(i < 8 ? currentListOptions->getString(i + 1) : currentListOptions->functionsFile);
        optionEdits[i]->setText(text);
    }
}

// Lets the user pick the file for one edit of the options page and stores it in both the options
// and the edit. Cancelling leaves both values as they are.
void TBatchWizardForm::browseListFile(int edit)
{
    struct Browse {
        const char16_t* filter;
        const char* suffix;
        const char16_t* title;
    };
    static constexpr char16_t HtmlFilter[] =
        u"HTML Files (*.html,*.htm;*.xhtml)|*.html;*.htm;*.xhtml|All Files (*.*)|*.*";
    const Browse browse = edit == 0   ? Browse{HtmlFilter, "html", u"Specify HTML Validation Report File"}
                          : edit == 1 ? Browse{u"CSS Files (*.css)|*.css|All Files (*.*)|*.*", "css", u"Specify External CSS File"}
                          : edit == 3 ? Browse{HtmlFilter, "html", u"Specify HTML Validation Report Footer File"}
                                      : Browse{u"Zorp Config Files (*.cfg)|*.cfg|All Files (*.*)|*.*", "cfg",
                                               u"Specify Batch Wizard Functions File"};
    // The choice needs an object to be stored in, so one is created if the list has no options
    // yet.
    if (!currentListOptions) currentListOptions = std::make_unique<batchwizclass2>();
    batchwizclass2& list = *currentListOptions;
    // Number 0 stands for functionsFile, which has no string number. Edit 3 gives string 4, and
    // edit 8 gives 0.
    const int number = edit == 8 ? 0 : edit + 1;
    const StrStoreW current = number ? list.getString(number) : list.functionsFile;
    ProgramFileDialog dialog(this, ProgramFileDialog::Open);
    dialog.setFilterText(browse.filter);
    dialog.setFilterIndex(1);
    dialog.setDefaultSuffix(QString::fromLatin1(browse.suffix));
    dialog.setWindowTitle(toQString(std::u16string_view(browse.title)));
    setupFileDialog(&dialog, current.length ? current.getText() : nullptr);
    if (!dialog.execute() || dialog.files().empty()) return;
    const std::u16string& chosen = dialog.files().front();
    if (number) {
        list.setString(number, chosen.c_str());
        // The edit is filled from the stored string and not from the chosen path, so page and
        // options show the same value.
        optionEdits[edit]->setText(toQString(list.getString(number)));
    } else {
        // Choosing the same functions file again does not mark the list as changed.
        if (chosen != current.view() && windowTargetList) setListUnchanged(*windowTargetList, false);
        list.functionsFile.setString(chosen.c_str());
        optionEdits[8]->setText(toQString(list.functionsFile));
    }
}

// Handles files dropped on the window: a single list file is opened as a target list, anything
// else is added as targets. During a run the window still comes to the front, but the drop is
// ignored.
void TBatchWizardForm::dropFiles(const std::vector<std::u16string>& files)
{
    BusyCursor busy;
    raise();
    activateWindow();
    if (runActive() || files.empty() || !windowTargetList) return;
    // The ending is compared without regard to case, so "Site.LST" is opened as a list. Two or
    // more files are added as targets even if each ends in ".lst".
    if (files.size() == 1 && files.front().size() >= 4 &&
        QString::fromStdU16String(files.front()).endsWith(QLatin1String(".lst"), Qt::CaseInsensitive)) {
        openTargetList(nullptr, files.front().c_str(), OpenPath);
        return;
    }
    const std::u16string text = u"Adding targets from list of " +
                                std::u16string(StrStoreW(static_cast<int>(files.size())).view()) + u" dropped files.";
    updateStatusBar(text.c_str(), StatusText);
    model->beginUpdate();
    // A drop can mix files and folders, so neither File nor Folder is passed and ProbeFolder is
    // used instead. Unlike the Add commands, this call does not pass ExistsNotice.
    for (const std::u16string& name : files)
        addTarget(windowTargetList, name.c_str(),
                  AddTargetFlags::RowUnsorted | AddTargetFlags::ProbeFolder | AddTargetFlags::AutoIncludeSubfolders);
    model->endUpdate();
    sortTargetListView(-1, 0);
    setStatusText(StatusCount);
}
