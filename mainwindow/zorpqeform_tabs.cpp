// The main window's document tabs: selecting a document in a pane, the
// blank placeholder that keeps a pane from being empty, moving between
// documents, dragged tabs and the Open Documents list.
#include "mainwindow/zorpqeform.h"

#include "app/controlhelpers.h"
#include "app/editviewsetup.h"
#include "app/errorreport.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "documents/documenttabbar.h"
#include "documents/openedlist.h"
#include "documents/resultviews.h"
#include "documents/tabinfoclass.h"
#include "documents/viewrecords.h"
#include "foundation/exception.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/linecolours.h"
#include "mainwindow/spellcommands.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Also true when the program object or its run state is missing, so code after a false answer may
// use prg->runState without a further test.
bool closingOrEnding()
{
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

} // namespace

// The panes are fixed pairs, LMDEdit1 with LMDTabBar1 and LMDEdit2 with LMDTabBar2. A view outside
// them has no row, which callers must allow for.
QTabBar* TZorpQEForm::tabRowOfView(const QsciScintilla* view) const
{
    return view == LMDEdit1 ? LMDTabBar1 : view == LMDEdit2 ? LMDTabBar2 : nullptr;
}

QsciScintilla* TZorpQEForm::editViewOfRow(const QTabBar* tabRow) const
{
    return tabRow == LMDTabBar1 ? LMDEdit1 : tabRow == LMDTabBar2 ? LMDEdit2 : nullptr;
}

// The record hangs on the tab bar itself as its tag. A row that is not one of the two panes' has
// none.
tabinfoclass* TZorpQEForm::tabRecordOfRow(const QTabBar* tabRow) const
{
    return tabRow == LMDTabBar1 ? LMDTabBar1->tag : tabRow == LMDTabBar2 ? LMDTabBar2->tag : nullptr;
}

// Reports an error when the current view has no row but still returns null, so the caller has to
// test the result.
QTabBar* TZorpQEForm::getCurrentTabControl()
{
    QTabBar* row = tabRowOfView(currentEditView);
    if (!row) ReportFunctionError(0, u"getCurrentTabControl", u"retval is NULL");
    return row;
}

// Unlike getCurrentTabControl(), it returns null without reporting an error, so it can be used
// where having no document is normal.
fileinfoclass* TZorpQEForm::getCurrentFileInfo()
{
    QTabBar* row = tabRowOfView(currentEditView);
    if (!row || !prg || !prg->runState) return nullptr;
    // A row can have tabs and yet no current one. The first is then made current, with the change
    // counted as the program's own so that TabControlChange() ignores the signal.
    if (row->count() > 0 && row->currentIndex() < 0) {
        ScopedCount programChange(programTabChanges);
        row->setCurrentIndex(0);
    }
    return getTabDocument(row, -1);
}

// A null document means the current one, and having neither throws. The document is touched just
// when it still counts as modified, so a repeated call changes nothing in it.
void TZorpQEForm::SetFileSaved(fileinfoclass* document)
{
    if (!document) document = getCurrentFileInfo();
    if (!document) throw Exception(u"TZorpQEForm::SetFileSaved(): file is NULL");
    if (document->editDocument && document->editDocument->isModified()) document->setModified(true);
    // The state field describes the current document, so saving one in the background must not
    // rewrite it.
    if (document == getCurrentFileInfo())
        UpdateDocumentStatus(DocumentShowState, true, document->editDocument && document->editDocument->isReadOnly());
}

// The counterpart of SetFileSaved(), with the same rule for a null document and the same
// exception.
void TZorpQEForm::SetFileChanged(fileinfoclass* document)
{
    if (!document) document = getCurrentFileInfo();
    if (!document) throw Exception(u"TZorpQEForm::SetFileChanged(): file is NULL");
    if (document->editDocument && !document->editDocument->isModified()) document->setModified(false);
    if (document == getCurrentFileInfo())
        UpdateDocumentStatus(DocumentShowState, false, document->editDocument && document->editDocument->isReadOnly());
}

// Returns null for an empty name, while closing, or when no path matches exactly. tabRowOut is
// cleared first, so it never keeps an old value after a failed search.
fileinfoclass* TZorpQEForm::FindOpenDocument(const char16_t* name, QTabBar** tabRowOut)
{
    if (tabRowOut) *tabRowOut = nullptr;
    if (!name || !*name || closingOrEnding() || !prg->runState->documents) return nullptr;
    // File names on this system differ by case: another case is another file.
    const std::u16string_view wanted(name);
    const DocumentList& list = *prg->runState->documents;
    for (unsigned i = 0; i < list.getUsedRange(); ++i) {
        fileinfoclass* document = list.getPointer(i);
        // The list can have gaps within its used range.
        if (!document || document->path.view() != wanted) continue;
        // A document has its tab in every row, so the row of the current pane will do.
        if (tabRowOut) *tabRowOut = tabRowOfView(currentEditView);
        return document;
    }
    return nullptr;
}

// Brings the index into range and passes the document found there to selectTab(). Returns 6 while
// selection is switched off, 4 for an empty row, and otherwise the result of the selection.
int TZorpQEForm::selectTabWithIndex(QTabBar* tabRow, int index, int flags, uint32_t* checkFlags)
{
    if (!tabSelectionEnabled) return 6;
    QTabBar* row = tabRow ? tabRow : tabRowOfView(currentEditView);
    if (!row) return ZorpError(-5, u"selectTabWithIndex", 1);
    if (row->count() == 0) return 4;
    // Too high an index means the last tab: 9 in a row of 4 becomes 3. A negative one means the
    // current tab, or the first when none is current.
    if (index >= row->count()) index = row->count() - 1;
    if (index < 0) index = std::max(0, row->currentIndex());
    return selectTab(row, getTabDocument(row, index), flags, checkFlags);
}

// Lets one selection run at a time. A call made from within a running selection gets 5 and does
// nothing, unless SelectEvenWhenRunning is given.
int TZorpQEForm::selectTab(QTabBar* tabRow, fileinfoclass* document, int flags, uint32_t* checkFlags)
{
    if (!tabSelectionEnabled) return 6;
    if (runningSelections > 0 && !(flags & SelectEvenWhenRunning)) return 5;
    // Counts for the length of this scope, so the guard is lifted on every way out, an exception
    // included.
    ScopedCount running(runningSelections);
    return selectTabWork(tabRow, document, flags, checkFlags);
}

// Shows a document in a pane: view first, then tab, status fields, focus, caption and results, and
// last the check for a change on disk. Returns 0 when done, 1 when that check gave 1, 2 when the
// tab was already selected, 3 while closing, 4 for an empty row, 6 when selection is off, and a
// negative value for an error.
int TZorpQEForm::selectTabWork(QTabBar* tabRow, fileinfoclass* document, int flags, uint32_t* checkFlags)
{
    // 1-2.
    if (closingOrEnding()) return 3;
    if (!tabSelectionEnabled) return 6;
    if (!document) return ReportFunctionError(-2, u"selectTabWork", u"ficptr is NULL");
    // A tab being hidden is not the one the user goes to, so the focus must stay where it is.
    if (flags & SelectHideTab) flags |= SelectNoFocus;
    QTabBar* row = tabRow ? tabRow : tabRowOfView(currentEditView);
    if (!row) return ZorpError(-5, u"selectTabWork", 1);
    if (row->count() == 0) return 4;
    // Caption, results, tab buttons and preview belong to the current pane, so a selection in the
    // other one leaves them alone.
    const bool currentPane = row == tabRowOfView(currentEditView);
    // TabControlChange() sets this flag because the row has already moved by then, and the
    // comparison further down would find no change.
    bool changed = (flags & SelectCountAsChange) != 0;
    // 3.
    int index = findTabIndex(row, document);
    if (index >= row->count()) index = row->count() - 1;
    // A document not found in the row falls back to the current tab, or to the first.
    if (index < 0) index = std::max(0, row->currentIndex());
    tabinfoclass* tabinfo = tabRecordOfRow(row);
    if (!tabinfo) return ReportFunctionError(-3, u"selectTabWork", u"tabinfo is NULL");
    if (!tabinfo->documentList) return ReportFunctionError(-4, u"selectTabWork", u"filearray is NULL");
    // 4.
    if ((flags & SelectStopWhenSelected) && row->currentIndex() == index) {
        if (!(flags & SelectNoFocus)) showEditorPage();
        return 2;
    }
    // 5.
    QsciScintilla* view = editViewOfRow(row);
    if (!(flags & SelectHideTab) && view && EditDocument::ofView(view) != document->editDocument.get()) {
        // The old marks have to go while the old document is still in the view, because the
        // indicator calls work on the document the view holds.
        removeFlashLinesOfView(GetFlashLines(*prg->runState), view);
        // The message highlighted in the document shown so far goes.
        view->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                            static_cast<unsigned long>(MessageHighlightIndicator));
        view->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                            view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        // Colours, spelling and the document watch follow the exchange, as they apply to the
        // document now shown.
        SetViewDocument(view, document->editDocument.get());
        lineColours->apply(view);
        spellCommands->documentShown(view);
        watchEditDocument(document->editDocument.get());
    }
    // 6.
    if (!(flags & SelectLeaveRow)) {
        // Setting the current index emits currentChanged. The count makes TabControlChange()
        // ignore it, so the selection is not started again from inside.
        ScopedCount programChange(programTabChanges);
        if (!(flags & SelectHideTab)) {
            // A hidden tab is made visible before it becomes current.
            row->setTabVisible(index, true);
            if (row->currentIndex() != index) {
                // A row on one line scrolls back to its start first.
                const auto* rows = dynamic_cast<const DocumentTabBar*>(row);
                if ((flags & SelectFirstTabFirst) && !(rows && rows->wrapping())) row->setCurrentIndex(0);
                row->setCurrentIndex(index);
                changed = true;
                if (currentPane) UpdateFirstLastTabButtons(row);
            }
        } else if (row->isTabVisible(index)) {
            row->setTabVisible(index, false);
            if (currentPane) UpdateFirstLastTabButtons(row);
        }
    }
    // 7-8.
    if (changed && !(flags & SelectQuiet)) {
        // Without an edit document the fields show an unchanged document that is not read-only.
        const EditDocument* text = document->editDocument.get();
        UpdateDocumentStatus(DocumentShowState | DocumentInsertMode | DocumentCaret, !text || !text->isModified(),
                             text && text->isReadOnly());
    }
    document->updateModifiedState();
    // 9.
    if (!(flags & SelectNoFocus)) {
        // Bit 0x1 is set just while the focus moves and is cleared right after it.
        tabChangeFlags |= 0x1;
        showEditorPage();
        SetActiveControlSafe(this, currentEditView);
        tabChangeFlags &= ~0x1u;
    }
    // 10.
    if (currentPane && changed) {
        UpdateCaption(nullptr, nullptr);
        // Runs after the focus has moved, and is told through 0x40 when the focus was to stay.
        ShowDocumentResults(document, 0, (flags & SelectNoFocus) ? 0x40 : 0);
        if (!(flags & SelectQuiet)) ShowResultsSummary(0);
    }
    // 11. The document shown may have changed on disk.
    int checked = 0;
    if (!(flags & SelectHideTab)) {
        // Of the caller's flags just the earlier "reload all" answer goes in, so a pass over
        // several documents need not ask again.
        int inOut = checkFlags && (*checkFlags & FileChoiceReloadAll) ? FileChoiceReloadAll : 0;
        // Bits 18 to 22 of the selection flags become bits 1 to 5 of the check's flags. The
        // 0x40000 of Replace in All turns into 0x2, and the 0x480000 of TabControlChange() into
        // 0x24.
        checked = CheckForFileTimeChange(((flags >> 17) & 0x3E) | (flags & SelectTestDisk), &inOut);
        // The three answer bits are replaced by the new ones, while FileChoiceNoPrompts is only
        // ever added and so lasts for the rest of the caller's pass.
        if (checkFlags) {
            *checkFlags &= ~uint32_t(FileChoiceReloadAll | FileChoiceCancelled | FileChoiceReloaded);
            *checkFlags |= uint32_t(inOut) & (FileChoiceReloadAll | FileChoiceCancelled | FileChoiceReloaded |
                                              FileChoiceNoPrompts);
        }
    }
    // 12. A WB Source tab not in use hides.
    if (changed && browserPanel && ViewOption::HideBrowserSourceTab.isOn(*prg->interfaceSettings))
        browserPanel->SelectBrowserSourceDocument(nullptr, 0x43);
    // 13. The browser previews the document now current.
    if (currentPane && !(flags & SelectNoPreview) && !(flags & SelectHideTab)) refreshPreviewOf(document);
    return checked == 1 ? 1 : 0;
}

// Leaves an editor page that is already active as it is.
void TZorpQEForm::showEditorPage()
{
    if (activeMainPage() == MainPage::Other) showRememberedEditorPage();
}

// Gives each empty row a blank placeholder document, so that a pane always has something to show.
// Returns 1 while closing and stops at the first placeholder that fails.
int TZorpQEForm::UpdateTabControls()
{
    if (closingOrEnding()) return 1;
    volatileclass& state = *prg->runState;
    TabRecords& records = *GetTabRecords(state);
    if (records.getCount() == 0) return ReportFunctionError(-1, u"UpdateTabControls", u"no tabs in tabinfoarray");
    bool made = false;
    for (unsigned i = 0; i < records.getUsedRange(); ++i) {
        tabinfoclass* tabinfo = records.getPointer(i);
        // The tab count is read at each turn, so a row that an earlier placeholder also filled is
        // left alone. Closing is tested again too, as adding a tab does a good deal of work.
        if (!tabinfo || !tabinfo->tabControl || closingOrEnding() || tabinfo->tabControl->count() > 0) continue;
        AddNewFileTabParmClass blank;
        blank.tabRow = tabinfo->tabControl;
        blank.flags = AddNewFileTabParmClass::Placeholder | AddNewFileTabParmClass::SelectQuietly;
        const int result = AddNewFileTab(&blank);
        if (result < 0) return result;
        made = true;
        // During the start-up the focus is left alone.
        if (state.startupFinished) SafeSetFocus(currentEditView);
    }
    if (made) UpdateCaption(nullptr, nullptr);
    return 0;
}

// The last tab is the answer when no earlier one is visible, without being tested itself: with
// four tabs and just the last visible it gives 3. A null or empty row gives -1.
int TZorpQEForm::FirstVisibleTabIndex(QTabBar* tabRow) const
{
    const int count = tabRow ? tabRow->count() : 0;
    for (int i = 0; i <= count - 2; ++i)
        if (tabRow->isTabVisible(i)) return i;
    return count - 1;
}

// Searches from the end and falls back to 0, which is also the answer for a null or empty row.
int TZorpQEForm::LastVisibleTabIndex(QTabBar* tabRow) const
{
    const int count = tabRow ? tabRow->count() : 0;
    for (int i = count - 1; i >= 1; --i)
        if (tabRow->isTabVisible(i)) return i;
    return 0;
}

// A button is enabled just when a visible tab lies further in its direction. A null row means the
// one of the current pane.
void TZorpQEForm::UpdateFirstLastTabButtons(QTabBar* tabRow)
{
    QTabBar* row = tabRow ? tabRow : tabRowOfView(currentEditView);
    if (!row) return;
    const int current = row->currentIndex();
    FirstTabBtn->setEnabled(current > 0 && current > FirstVisibleTabIndex(row));
    // The count test matters for an empty row: its current index of -1 lies below the 0 that
    // LastVisibleTabIndex() gives, which would enable the button.
    LastTabBtn->setEnabled(row->count() > 1 && current < LastVisibleTabIndex(row));
}

// Answers a tab change made by the user. Changes made by the program are counted in
// programTabChanges and ignored, as are those that come while handling is off or the window is not
// yet constructed.
void TZorpQEForm::TabControlChange(QTabBar* sender)
{
    if (programTabChanges > 0 || !tabChangeHandling || !constructed) return;
    tabChangeFlags |= 0x1;
    // The row has already moved, so it is left as it is and the change is stated by flag. The
    // view, the fields and the results still have to follow.
    selectTabWithIndex(sender, sender->currentIndex(), SelectLeaveRow | SelectCountAsChange | 0x480000, nullptr);
    // The focus goes to the pane whose tab was clicked, which need not be the current one.
    if (tabRecordOfRow(sender) && focusEditorOnSelect == 1) SafeSetFocus(editViewOfRow(sender));
    tabChangeFlags &= ~0x1u;
}

void TZorpQEForm::ViewNextDocumentClick()
{
    if (!prg || !prg->runState || !prg->runState->startupFinished) return;
    QTabBar* row = tabRowOfView(currentEditView);
    if (!row || row->count() == 0) return;
    // Wraps around: in a row of 5, index 4 leads to 0. Hidden tabs are not skipped, and selecting
    // one makes it visible.
    const int next = row->currentIndex() + 1 >= row->count() ? 0 : row->currentIndex() + 1;
    selectTabWithIndex(row, next, SelectStopWhenSelected, nullptr);
}

void TZorpQEForm::ViewPreviousDocumentClick()
{
    if (!prg || !prg->runState || !prg->runState->startupFinished) return;
    QTabBar* row = tabRowOfView(currentEditView);
    if (!row || row->count() == 0) return;
    // Index 0 leads to the last tab, and so does -1 when no tab is current.
    const int previous = row->currentIndex() <= 0 ? row->count() - 1 : row->currentIndex() - 1;
    selectTabWithIndex(row, previous, SelectStopWhenSelected, nullptr);
}

void TZorpQEForm::FirstTabBtnClick()
{
    QTabBar* row = tabRowOfView(currentEditView);
    // For an empty row the index is -1, which selectTabWithIndex() answers with 4 before it looks
    // for a document.
    if (row) selectTabWithIndex(row, FirstVisibleTabIndex(row), 0, nullptr);
}

void TZorpQEForm::LastTabBtnClick()
{
    QTabBar* row = tabRowOfView(currentEditView);
    if (row) selectTabWithIndex(row, LastVisibleTabIndex(row), 0, nullptr);
}

// Runs after the user dragged a tab and repeats the move in the document list and the other row.
// If they fell out of step, an index would name different documents in the two panes.
void TZorpQEForm::tabMoved(QTabBar* tabRow, int from, int to)
{
    if (programTabChanges > 0 || from == to || !prg || !prg->runState || !prg->runState->documents) return;
    // A document's place in the list is its tab's place in every row.
    DocumentList& list = *prg->runState->documents;
    // Must be read first, as the loop writes over its place.
    fileinfoclass* moved = list.getPointer(static_cast<unsigned>(from));
    const int step = from < to ? 1 : -1;
    // Shifts the documents between the two places by one. Moving 1 to 3 in A B C D gives A C D B:
    // C and D each move down one, then B goes into the free place.
    for (int i = from; i != to; i += step)
        list.setPointer(list.getPointer(static_cast<unsigned>(i + step)), static_cast<unsigned>(i), false, 1);
    list.setPointer(moved, static_cast<unsigned>(to), false, 1);
    // moveTab() makes the other row emit tabMoved. The count keeps that signal from moving the
    // documents a second time.
    ScopedCount programChange(programTabChanges);
    for (QTabBar* other : {LMDTabBar1, LMDTabBar2})
        if (other != tabRow && from < other->count() && to < other->count()) other->moveTab(from, to);
}

// The int pointer is not used. This form just puts the arguments in the order of the main method.
int TZorpQEForm::selectTab(QTabBar* tabRow, fileinfoclass* document, int*, int flags)
{
    return selectTab(tabRow, document, flags, nullptr);
}

int TZorpQEForm::selectTabWithIndex(QTabBar* tabRow, int index, int flags)
{
    return selectTabWithIndex(tabRow, index, flags, nullptr);
}

// Returns the former setting, so a caller can put it back afterwards instead of switching it on
// blindly.
bool TZorpQEForm::setTabChangeHandling(bool on)
{
    const bool was = tabChangeHandling;
    tabChangeHandling = on;
    return was;
}

// While off, both selection methods return 6 and change nothing. The former setting comes back
// here too.
bool TZorpQEForm::setTabSelectionEnabled(bool on)
{
    const bool was = tabSelectionEnabled != 0;
    tabSelectionEnabled = on ? 1 : 0;
    return was;
}

// Sets up both rows and the Open Documents list, and needs the document list and tab records to
// exist. It creates records and connects signals, so it is meant to run once. The row signals are
// connected after the row has been set up.
void TZorpQEForm::buildTabRows()
{
    // Each pane's row lies at its bottom, with a button listing every document.
    DocumentList* documents = GetDocumentList(*prg->runState);
    for (DocumentTabBar* row : {LMDTabBar1, LMDTabBar2}) {
        auto* tabinfo = new tabinfoclass;
        // Both records are bound to the same document list, which is why the rows must keep the
        // same order.
        tabinfo->bind(documents, row);
        GetTabRecords(*prg->runState)->addPointer(tabinfo);
        SetupDocumentTabControl(row, TabFirstSetup);
        row->setShape(QTabBar::RoundedSouth);
        row->setMovable(true);
        auto* button = new QToolButton(row->parentWidget());
        button->setObjectName(row == LMDTabBar1 ? QStringLiteral("TabMenuButton1") : QStringLiteral("TabMenuButton2"));
        button->setArrowType(Qt::UpArrow);
        button->setAutoRaise(true);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolTip(QStringLiteral("Open documents"));
        auto* menu = new QMenu(button);
        button->setMenu(menu);
        // The menu is filled each time it opens, so it needs no care when documents open, close or
        // move.
        connect(menu, &QMenu::aboutToShow, this, [this, row, menu] { fillTabMenu(row, menu); });
        if (auto* layout = qobject_cast<QBoxLayout*>(row->parentWidget()->layout())) {
            auto* line = new QHBoxLayout;
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(0);
            // The row leaves the pane's layout before it goes into the line with its button. The
            // line is then added at the end, which puts it at the bottom of the pane.
            layout->removeWidget(row);
            line->addWidget(row, 1);
            line->addWidget(button);
            layout->addLayout(line);
        }
        (row == LMDTabBar1 ? TabMenuButton1 : TabMenuButton2) = button;
        connect(row, &QTabBar::currentChanged, this, [this, row](int) { TabControlChange(row); });
        connect(row, &QTabBar::tabMoved, this, [this, row](int from, int to) { tabMoved(row, from, to); });
    }

    // The Open Documents list.
    OpenedListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Parser"), QStringLiteral("Results"),
                                     QStringLiteral("Full Name")});
    const int widths[] = {130, 60, 55, 500};
    for (int column = 0; column < 4; ++column) OpenedListView->setColumnWidth(column, widths[column]);
    OpenedListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    OpenedListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OpenedListView->header()->setSectionsClickable(true);
    connect(OpenedListView, &QTreeWidget::itemClicked, this, [this] { OpenedListViewClick(); });
    connect(OpenedListView->header(), &QHeaderView::sectionClicked, this, &TZorpQEForm::OpenedListViewColumnClick);
    OpenedListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the coordinates of the list's viewport, not of the list with its
    // header, so it has to be mapped from there.
    connect(OpenedListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { OpenDocsPopup->popup(OpenedListView->viewport()->mapToGlobal(at)); });

    setAcceptDrops(true);
}

// Lists hidden tabs as well, which makes the menu a way to bring one back: selecting it makes its
// tab visible.
void TZorpQEForm::fillTabMenu(QTabBar* tabRow, QMenu* menu)
{
    // Clearing also drops the old actions with the document pointers they captured, which may
    // belong to documents closed since.
    menu->clear();
    for (int i = 0; i < tabRow->count(); ++i) {
        fileinfoclass* document = getTabDocument(tabRow, i);
        if (!document) continue;
        QAction* item = menu->addAction(tabRow->tabText(i));
        item->setCheckable(true);
        item->setChecked(i == tabRow->currentIndex());
        connect(item, &QAction::triggered, this, [this, tabRow, document] {
            tabChangeFlags |= 0x1;
            // With no flags, the document is shown anew even when its tab is already the current
            // one.
            selectTab(tabRow, document, 0, nullptr);
            SafeSetFocus(editViewOfRow(tabRow));
            tabChangeFlags &= ~0x1u;
        });
    }
}

// Selects the document of the clicked row in the current pane. Rows that carry no document are
// ignored.
void TZorpQEForm::OpenedListViewClick()
{
    QTreeWidgetItem* row = OpenedListView->currentItem();
    fileinfoclass* document = row ? getOpenedRowDocument(row) : nullptr;
    if (!document) return;
    tabChangeFlags |= 0x1;
    selectTab(nullptr, document, SelectStopWhenSelected, nullptr);
    // Moves the focus to the editor even when the document was already selected and selectTab()
    // stopped early.
    SafeSetFocus(currentEditView);
    tabChangeFlags &= ~0x1u;
}

void TZorpQEForm::OpenedListViewColumnClick(int column)
{
    sortOpenedList(column, 1);
}

void TZorpQEForm::OpenedRefreshClick()
{
    refreshOpenedList(1);
    SafeSetFocus(currentEditView);
}

void TZorpQEForm::OpenDocsPopupPopup()
{
    QTreeWidgetItem* row = OpenedListView->currentItem();
    // A tree can keep a current item that is no longer selected, so both are asked for. Without a
    // selected document all three commands are disabled.
    fileinfoclass* document = row && row->isSelected() ? getOpenedRowDocument(row) : nullptr;
    // Saving also needs an editable document, while closing and copying the path do not.
    OpenedSave->setEnabled(document && document->isEditable());
    OpenedClose->setEnabled(document != nullptr);
    OpenedCopyPath->setEnabled(document != nullptr);
}
