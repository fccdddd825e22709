// The batch wizard window's commands on its target-list file: New and Close,
// opening (dialog, recent list, drop, queued command, the last list), Save
// and Save As, the save question, the Recent Lists submenu and Reopen Last
// Report.
#include "batchwizard/batchwizardform.h"
#include "batchwizard/wizardformsupport.h"

#include "app/enginebinding.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwizclass2.h"
#include "batchwizard/targetlist.h"
#include "batchwizard/targetlistfile.h"
#include "batchwizard/targetlistmodel.h"
#include "batchwizard/targetlistview.h"
#include "foundation/char16.h"
#include "foundation_qt/qtext.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTreeView>

#include <filesystem>

using WizardForm::wizardOptions;
using WizardForm::BusyCursor;
using WizardForm::RecentShown;

// A result of 1 from the save question covers both a cancel and a save that failed, so the old
// list is kept in either case. The question has to come before the clearing, because saving writes
// the list as it stands.
void TBatchWizardForm::FileNewClick()
{
    if (querySaveTargetList() == 1 || !windowTargetList) return;
    clearTargetList(*windowTargetList, model);
    currentListOptions.reset();
    // With the name forgotten, the next Save asks for a path instead of writing the new list over
    // the old file.
    if (batchwizclass* options = wizardOptions()) options->currentListFile.clear();
    // An empty new list counts as unchanged, so closing or opening another list right away asks
    // nothing.
    setListUnchanged(*windowTargetList, true);
    syncListOptions(OptionsNew);
    pages->setCurrentWidget(targetSheet);
    listView->setFocus();
    updateCaption(0);
    setStatusText(StatusCount);
}

// Results: -3 while a run is active, -2 when the last list was already asked for once, 1 when
// there is nothing to open or the save question was cancelled, -1 when the file at a given path
// was not read. Otherwise 0, which also covers a dialog that read no file.
int TBatchWizardForm::openTargetList(QObject*, const char16_t* path, int options)
{
    if (runActive()) return -3;
    batchwizclass* wizard = wizardOptions();
    if (!wizard || !windowTargetList) return 1;
    if (options & OpenLast) {
        if (state & LastListRestored) return -2;
        // Marked before the file is tried, so the last list is attempted once per window, whether
        // or not it can be read.
        state |= LastListRestored;
        wizard->currentListFile.setString(wizard->lastOpenListFile.getText());
        if (!wizard->currentListFile.length) return 1;
    }
    if ((options & OpenPath) && (!path || !*path)) return 1;
    int result = 0;
    {
        BusyCursor busy;
        if (querySaveTargetList() == 1) return 1;
        int read;
        if (options & OpenPath) {
            StrStoreW given(path);
            read = openTargetListDialog(*windowTargetList, given, model, TargetListFile::AskWhenNoPath);
            if (read == 0) {
                // The file read: the path given may lack its ".lst".
                wizard->currentListFile = given;
            } else {
                // The name is dropped, so that a later Save asks for a path and cannot write to a
                // file this list did not come from.
                wizard->currentListFile.clear();
                result = -1;
            }
        } else {
            // The last list is read from its remembered path without a question; an ordinary open
            // asks even when a current file is known.
            read = openTargetListDialog(*windowTargetList, wizard->currentListFile, model,
                                        (options & OpenLast) ? TargetListFile::AskWhenNoPath : TargetListFile::AlwaysAsk);
        }
        if (read == 0) {
            addRecent(wizard->currentListFile);
            updateTargetListView(*windowTargetList, *model, RefreshAllRows);
            adjustColumnWidths(ColumnsByOption);
        }
    }
    // These run after a failed read too, as the current file name may have been cleared by then.
    updateCaption(0);
    setStatusText(StatusCount);
    updateStatusBar(nullptr, StatusTool);
    syncListOptions(0);
    return result;
}

void TBatchWizardForm::FileOpenClick()
{
    const batchwizclass* wizard = wizardOptions();
    openTargetList(nullptr, wizard ? wizard->currentListFile.getText() : nullptr, OpenAsk);
}

void TBatchWizardForm::addRecent(const StrStoreW& path)
{
    batchwizclass* wizard = wizardOptions();
    if (!wizard || !path.length) return;
    // Paths name files exactly: only the same spelling is the same list.
    wizard->recentLists.addStringEx2(&path, StringArrayStoreW::StoreText, nullptr,
                                     StringArrayStoreW::RemoveEqual | StringArrayStoreW::CaseSensitive);
    // Each menu item carries an index into the store, so the menu is rebuilt whenever the store
    // changes.
    buildRecentListsMenu(wizard->recentLists);
}

void TBatchWizardForm::FileSaveClick()
{
    batchwizclass* wizard = wizardOptions();
    if (!wizard || !windowTargetList) return;
    {
        BusyCursor busy;
        // Text typed on the options page is taken into the list first, or it would be missing from
        // the file.
        syncListOptions(OptionsFromEdits);
        if (writeTargetList(*windowTargetList, wizard->currentListFile,
                            TargetListFile::AskWhenNoPath | TargetListFile::XmlForm) == 0) {
            addRecent(wizard->currentListFile);
            setStatusText(StatusSaved);
        }
    }
    // Outside the success branch: the caption is brought up to date after a cancelled or failed
    // save as well.
    updateCaption(0);
}

void TBatchWizardForm::FileSaveAsClick()
{
    batchwizclass* wizard = wizardOptions();
    if (!wizard || !windowTargetList) return;
    {
        BusyCursor busy;
        syncListOptions(OptionsFromEdits);
        // Differs from Save only in asking for a path even when the list already has one.
        if (writeTargetList(*windowTargetList, wizard->currentListFile,
                            TargetListFile::AlwaysAsk | TargetListFile::XmlForm) == 0) {
            addRecent(wizard->currentListFile);
            setStatusText(StatusSaved);
        }
    }
    updateCaption(0);
}

// Returns 0 when the caller may replace or drop the list and 1 when it must leave it alone.
int TBatchWizardForm::querySaveTargetList()
{
    if (!windowTargetList || isListUnchanged(*windowTargetList)) return 0;
    // The window may be hidden while its list has changes; it is shown so that the question
    // appears over it.
    show();
    JkTDInfo info;
    info.flags = JkTDInfo::SaveButtons;
    AddUnsavedChangesFooter(&info, 1);
    const int answer = TaskMessageBox(this, nullptr, u"Zorp: Save Batch Wizard Target List?", 0x20,
                                      u"Save the Batch Wizard target list?", &info);
    // 2 cancels the caller's command, 101 goes on without saving, and any other answer saves.
    if (answer == 2) return 1;
    if (answer == 101) return 0;
    batchwizclass* wizard = wizardOptions();
    if (!wizard) return 1;
    syncListOptions(OptionsFromEdits);
    const int written = writeTargetList(*windowTargetList, wizard->currentListFile,
                                        TargetListFile::AskWhenNoPath | TargetListFile::XmlForm);
    updateCaption(0);
    // A save that did not happen counts as a cancel, so the caller does not discard unsaved
    // targets.
    return written == 0 ? 0 : 1;
}

int TBatchWizardForm::buildRecentListsMenu(const StringArrayStoreW& store)
{
    recentMenu->clear();
    int made = 0;
    // The limit counts items made, not entries visited, while i stays the store's index. If entry
    // 0 is null, the first item shown carries index 1.
    for (unsigned i = 0; i < store.getCount() && made < RecentShown; ++i) {
        const StringArrayStoreObject* entry = store.getPointer(i);
        if (!entry) continue;
        const QString path = toQString(entry->view());
        QAction* item = recentMenu->addAction(path);
        item->setStatusTip(QStringLiteral("Open \"") + path + QStringLiteral("\"."));
        item->setData(static_cast<int>(i));
        connect(item, &QAction::triggered, this, [this, i] { RecentListItemClick(static_cast<int>(i)); });
        ++made;
    }
    // An empty store leaves the submenu empty, with neither the separator nor the clear command.
    if (made > 0) {
        recentMenu->addSeparator();
        QAction* clear = recentMenu->addAction(QStringLiteral("Clear Recent List"));
        clear->setObjectName(QStringLiteral("ClearRecentList"));
        connect(clear, &QAction::triggered, this, &TBatchWizardForm::ClearRecentListClick);
    }
    return 1;
}

void TBatchWizardForm::RecentListItemClick(int index)
{
    const batchwizclass* wizard = wizardOptions();
    if (!wizard || index < 0) return;
    const StringArrayStoreObject* entry = wizard->recentLists.getPointer(static_cast<unsigned>(index));
    if (!entry) return;
    // Copied because opening the list calls addRecent, which changes the very store this entry
    // belongs to.
    const std::u16string path(entry->view());
    openTargetList(nullptr, path.c_str(), OpenPath);
}

void TBatchWizardForm::ClearRecentListClick()
{
    batchwizclass* wizard = wizardOptions();
    if (!wizard) return;
    wizard->recentLists.clearArray();
    buildRecentListsMenu(wizard->recentLists);
    updateStatusBar(u"List cleared.", StatusText);
}

void TBatchWizardForm::FileReopenLastReportClick()
{
    batchwizclass* wizard = wizardOptions();
    if (!wizard) return;
    const std::u16string path(wizard->getString(batchwizclass::ReportFile | batchwizclass::FromList).view());
    std::error_code ignored;
    // The error code overload does not throw: a path that cannot be examined counts as a missing
    // file and leads to the message below.
    if (!path.empty() && std::filesystem::exists(toUtf8(path), ignored)) {
        if (zorpDll.ZorpDisplayHelpW) zorpDll.ZorpDisplayHelpW(engineOwner(this), 35001, path.c_str(), 0);
        return;
    }
    wizard->setString(path.c_str(), batchwizclass::SetLastReportFile);
    const std::u16string text = u"The report file \"" + path + u"\" no longer exists so it can't be opened.";
    TaskMessageBox(this, text.c_str(), u"Zorp: Report File Does Not Exist", 0x40, u"Can't open report file.");
}
