// Closing documents: one document with the question about its changes,
// every document of a pane or of the program, the validated documents
// without messages (Close Complete), and the closing commands of the tab
// rows and the Open Documents list.
#include "mainwindow/zorpqeform.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/viewstate.h"

#include "app/errorreport.h"
#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "documents/documenttabbar.h"
#include "documents/fileinfoclass.h"
#include "documents/openedlist.h"
#include "documents/tabinfoclass.h"
#include "documents/viewrecords.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/countedtext.h"
#include "mainwindow/dynamichelp.h"
#include "platform/editdoc/editdocument.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <string>

namespace {

// Closes documents through one central path. The menu, the middle mouse button and the close-all
// commands all end in CloseFileTab, which asks about changes, saves, deletes the tab and selects a
// neighbour. Its result steers the loops above it: 0 goes on, 1 means cancelled, 2 that the
// program is shutting down, 3 that the user chose Save All, and a negative value is an error.
// CloseALLFiles and CloseAllTabFiles each translate their own flag set into that of the level
// below, so the flags of different levels must not be mixed.
constexpr int SaveAnswer = TaskButton::FirstCustom;
// The value between these two, FirstCustom + 1, is the answer that closes without saving.
// CloseFileTab treats any other answer as a cancel.
constexpr int SaveAllAnswer = TaskButton::FirstCustom + 2;

}  // namespace

// Runs in two halves: first the question and the save, which can still stop the close, then the
// deletion, which can't be undone. A null tabRow stands for the row of the current edit view. With
// CloseAskOnly it returns between the halves, so a caller can settle all questions before any tab
// goes.
int TZorpQEForm::CloseFileTab(QTabBar* tabRow, fileinfoclass* document, int flags)
{
    // 1.
    if (isShuttingDown()) return 2;
    QTabBar* row = tabRow ? tabRow : tabRowOfView(currentEditView);
    if (!row) return ZorpError(-1, u"CloseFileTab", 1);
    if (!document) return ReportFunctionError(-2, u"CloseFileTab", u"ficptr is NULL");
    // 2.
    int index = -1;
    for (int i = 0; i < row->count(); ++i)
        if (getTabDocument(row, i) == document) index = i;
    // The index only serves to choose the next tab; the deletion below goes by document. A
    // document not found in this row therefore still closes, with the current tab's index standing
    // in.
    if (index < 0) index = row->currentIndex();
    if (index < 0) return ReportFunctionError(-7, u"CloseFileTab", u"tabindextoclose<0");
    // Has to be read before the deletion, which can change the row's current index.
    const bool wasCurrent = index == row->currentIndex();

    int selectFlags = 0;
    if (flags & CloseNoFocus) selectFlags |= SelectNoFocus;
    if (flags & CloseQuiet) selectFlags |= SelectQuiet;
    if (flags & CloseSelectOption68) selectFlags |= SelectNoPreview;

    // 3. The question about unsaved changes.
    int result = 0;
    // Unmodified documents and CloseDiscard skip the whole block, so nothing is asked or saved for
    // them.
    if (document->editDocument && document->editDocument->isModified() && !(flags & CloseDiscard)) {
        // Save is the preset answer, so with CloseSaveUnasked the question is skipped and the
        // document is still saved below.
        int answer = SaveAnswer;
        if (!(flags & CloseSaveUnasked)) {
            // The document is brought to the front so that the user sees what the question is
            // about. The same call tests the file on disk: 1 is taken as changed, while 2 leads to
            // a separate test.
            const int selected = selectTab(row, document,
                                           selectFlags | SelectTestDisk | ((flags & CloseOneOfSeveral) ? 0 : SelectStopWhenSelected),
                                           nullptr);
            const bool changedOnDisk =
                selected == 1 || (selected == 2 && CheckForFileTimeChange(FileCheckTestOnly, nullptr) == 1);
            StrStoreW instruction(u"Save changes to "), caption;
            document->getCaption(caption, 1);
            instruction.append(caption);
            instruction.append(u"?");
            JkTDInfo info;
            if (changedOnDisk) {
                const char16_t* warning =
                    u"This file has also changed on disk. If you save, then the changes on disk will be lost.";
                instruction.append(u"\n\n");
                instruction.append(warning);
                info.setFooterWarning(warning);
            } else {
                AddUnsavedChangesFooter(&info, 1);
            }
            info.flags |= JkTDInfo::SaveButtons;
            if (!(flags & CloseOffersCancel)) info.flags |= JkTDInfo::NoCancel;
            if (flags & CloseOffersSaveAll) info.addButton(u"Save &All");
            answer = TaskMessageBox(this, u"", u"Zorp: Save Changes?", 0x20, instruction.getText(), &info);
        }
        if (answer == SaveAnswer || answer == SaveAllAnswer) {
            // A cancelled or failed save leaves the document open, because both returns come
            // before the deletion.
            const int saved = SaveFileTab(document, nullptr, 0);
            if (saved == 1) return 1;
            if (saved < 0) return -3;
            // The close still goes ahead; 3 tells CloseAllTabFiles to save the remaining documents
            // without asking.
            if (answer == SaveAllAnswer) result = 3;
        } else if (answer != SaveAnswer + 1) {
            return 1;
        }
    }
    // 4.
    if (flags & CloseAskOnly) return result;
    // 5-6.
    StrStoreW notice(u"Closed \""), name;
    // The name is copied into the notice now, since the document is deleted before the notice is
    // shown.
    if (document->hasFile) name = document->path;
    else document->getCaption(name, 1);
    notice.append(name);
    notice.append(u"\".");
    int deleteFlags = tabinfoclass::DeleteDocument;
    if (flags & CloseOneOfSeveral) deleteFlags |= tabinfoclass::SelectNone;
    if (flags & CloseSelectOption68) deleteFlags |= tabinfoclass::SelectOption68;
    if (flags & CloseQuiet) deleteFlags |= 0x1000;
    // The browser panel has to hear of the close while the document still exists.
    browserPanel->documentClosing(document);
    // Nothing after this call may use document. When the closed tab was the current one, its old
    // index is clamped to the shortened row: with index 4 and four tabs left, tab 3 is selected.
    // CloseOneOfSeveral skips that, as the caller selects or goes on closing.
    tabinfoclass::DeleteTab(GetTabRecords(*prg->runState), document, tabRecordOfRow(row)->documentList, deleteFlags);
    // 7.
    if (!(flags & CloseOneOfSeveral) && wasCurrent && row->count() > 0)
        selectTabWithIndex(row, std::min(index, row->count() - 1), selectFlags | SelectCountAsChange, nullptr);
    // 8-9.
    if (!(flags & (CloseQuiet | CloseNoNotice))) ShowStatusText(notice.getText(), StatusGreen);
    if (!(flags & CloseNoTabUpdate)) UpdateTabControls();
    // 10.
    RebuildMenus(Rebuild::OpenDocumentsCaption);
    return result;
}

int TZorpQEForm::CloseTabAtIndex(QTabBar* tabRow, int index, int flags)
{
    QTabBar* row = tabRow ? tabRow : tabRowOfView(currentEditView);
    if (!row) return ZorpError(-1, u"CloseTabAtIndex", 1);
    // A negative index means the current tab, which is how FileCloseClick calls this.
    if (index < 0) index = row->currentIndex();
    return CloseFileTab(row, getTabDocument(row, index), flags);
}

// Stops at the first cancel, shutdown or error. Unless CloseAllAskOnly is set, the tabs closed up
// to then stay closed.
int TZorpQEForm::CloseAllTabFiles(QTabBar* tabRow, int flags)
{
    if (isShuttingDown()) return 2;
    tabinfoclass* tabinfo = tabRecordOfRow(tabRow);
    if (!tabinfo) return ReportFunctionError(-1, u"CloseAllTabFiles", u"tabinfo is NULL");
    if (!tabinfo->documentList) return ReportFunctionError(-2, u"CloseAllTabFiles", u"filearray is NULL");
    int closeFlags = CloseOffersSaveAll | CloseOneOfSeveral | CloseOffersCancel;
    if (flags & CloseAllWithoutAsking) closeFlags |= CloseDiscard;
    if (flags & CloseAllNoTabUpdate) closeFlags |= CloseNoTabUpdate;
    if (flags & CloseAllAskOnly) closeFlags |= CloseAskOnly;
    // With a single document Save All would do the same as Save, so the button is left out.
    if (tabinfo->documentList->getCount() == 1) closeFlags &= ~CloseOffersSaveAll;
    // Counting down keeps the indexes of the tabs still to come valid while tabs go, and also
    // visits each tab once when CloseAskOnly leaves them in place. Three tabs are taken as 2, 1,
    // 0.
    for (int index = tabRow->count() - 1; index >= 0; --index) {
        // The clamp covers a row that lost more than one tab during a single step.
        const int result = CloseTabAtIndex(tabRow, std::min(index, tabRow->count() - 1), closeFlags);
        if (result == 1) return 1;
        if (result == 2) return 2;
        if (result < 0) return -3;
        // From here on the remaining modified documents are saved unasked.
        if (result == 3) closeFlags |= CloseSaveUnasked;
    }
    if (!(flags & CloseAllNoTabUpdate)) UpdateTabControls();
    return 0;
}

int TZorpQEForm::CloseALLFiles(int flags)
{
    if (isShuttingDown()) return 2;
    WindowControl busy(WindowControl::KeepScreenCursor, this);
    busy.setBusyCursor();
    if (prg->interfaceSettings->flags40 & 0x400) ResultsPageControl->setCurrentWidget(MessagesSheet);
    // Dynamic help stays paused until this object leaves scope at the end of the method.
    const DynamicHelpPause pausedHelp(dynamicHelp.get());
    TabRecords& records = *GetTabRecords(*prg->runState);
    tabinfoclass* first = records.getCount() > 0 ? records.getPointer(0) : nullptr;
    if (!first || !first->tabControl) return ReportFunctionError(-1, u"CloseALLFiles", u"tabinfoarray is NULL");
    int paneFlags = 0;
    if (flags & CloseAllDiscard) paneFlags |= CloseAllWithoutAsking;
    if (flags & CloseAllKeepTabs) paneFlags |= CloseAllNoTabUpdate;
    if (flags & CloseAllAskOnly) paneFlags |= CloseAllAskOnly;
    const int closed = CloseAllTabFiles(first->tabControl, paneFlags);
    // An error is reported as 1, like a cancel, because QueryExitWork gives up the exit only on
    // that value.
    const int result = closed < 0 || closed == 1 ? 1 : 0;
    if (!(flags & CloseAllKeepTabs)) UpdateTabControls();
    return result;
}

int TZorpQEForm::UpdateTab(QTabBar* tabRow, fileinfoclass* document)
{
    tabinfoclass* tabinfo = tabRecordOfRow(tabRow ? tabRow : tabRowOfView(currentEditView));
    if (!tabinfo) return ReportFunctionError(-3, u"UpdateTab", u"tabinfo is NULL");
    if (tabinfoclass::UpdateTabCaptions(GetTabRecords(*prg->runState), document, tabinfo->documentList, 0) < 0)
        return ReportFunctionError(-2, u"UpdateTab", u"UpdateTabName() failed");
    return 0;
}

void TZorpQEForm::FileCloseClick()
{
    if (!prg || !prg->runState || !prg->runState->startupFinished || !currentEditView) return;
    CloseTabAtIndex(tabRowOfView(currentEditView), -1, CloseOffersCancel);
}

void TZorpQEForm::FileCloseCompleteClick()
{
    if (isShuttingDown()) return;
    DocumentList* list = prg->runState->documents;
    if (!list) return;
    fileinfoclass* current = getCurrentFileInfo();
    int closed = 0;
    int validated = 0;
    bool cancelled = false;
    // Runs from the end so that removing a document can't shift the ones still to be visited;
    // empty slots are skipped.
    for (int i = static_cast<int>(list->getUsedRange()) - 1; i >= 0; --i) {
        fileinfoclass* document = list->getPointer(static_cast<unsigned>(i));
        if (!document || document->resultHandle < 0) continue;
        // Counts documents that stay open too: if two of five validated documents qualify and
        // close, the notice reports 2 closed and 5 validated.
        ++validated;
        if (document->getInteger(0x1000) != 0) continue;
        // The document's own tab, wherever the tabs were moved to.
        const int result = CloseFileTab(LMDTabBar1, document, CloseOffersCancel | CloseOneOfSeveral);
        if (result == 1) {
            cancelled = true;
            break;
        }
        if (result == 0 || result == 3) {
            ++closed;
            // The pointer is dropped because the document is gone; the first tab is then selected
            // instead of it.
            if (document == current) current = nullptr;
        }
    }
    // The status fields and the caption follow when a document went.
    const int selectFlags = closed > 0 ? SelectCountAsChange : 0;
    if (current) selectTab(nullptr, current, selectFlags, nullptr);
    else selectTabWithIndex(nullptr, 0, selectFlags, nullptr);
    std::u16string notice = countedText(closed, u"document") + u" closed.";
    if (cancelled) notice += u" Operation cancelled by user.";
    else notice += u" " + countedText(validated, u"document") + u" validated.";
    ShowStatusText(notice.c_str(), StatusGreen);
}

void TZorpQEForm::OpenedCloseClick()
{
    QTreeWidgetItem* row = OpenedListView->currentItem();
    // Flags of 0 leave out CloseOffersCancel, so the question about changes appears without a
    // Cancel button.
    if (fileinfoclass* document = row ? getOpenedRowDocument(row) : nullptr) CloseFileTab(nullptr, document, 0);
}

void TZorpQEForm::OpenedSaveClick()
{
    QTreeWidgetItem* row = OpenedListView->currentItem();
    if (fileinfoclass* document = row ? getOpenedRowDocument(row) : nullptr) SaveFileTab(document, nullptr, 0);
}

void TZorpQEForm::tabRowMouseDown(QTabBar* tabRow, QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton || tabRow->count() == 0) return;
    int index = tabIndexAtPoint(tabRow, event->position().toPoint());
    // A middle click in the row that hits no tab closes the last tab.
    if (index < 0) index = tabRow->count() - 1;
    CloseFileTab(tabRow, getTabDocument(tabRow, index), CloseOffersCancel);
}
