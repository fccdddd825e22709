// The results window's pages and panels: the commands and their wiring,
// changing, showing and hiding pages, Refresh and Clear, column sorts, the
// Scratch page's first visit, the structure views' jump to the source line,
// the Document Structure panel, the Message Window and the options.
#include "mainwindow/zorpqeform.h"

#include "app/controlhelpers.h"
#include "app/editviewcaret.h"
#include "app/editviewsetup.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/viewstate.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Each mask belongs to the settings word named beside it. The same value can mean different things
// in different words: 0x2000 is SelectText in flags2V45 but MessageWindowShowsAll in flags5, and
// 0x200 is likewise used in both.
constexpr uint32_t MessageWindowShown = 0x20;           // Flags3
constexpr uint32_t BeginnerMode = 0x800;                // Flags3
constexpr uint32_t StructurePanelShown = 0x2000000;     // Flags3
constexpr uint32_t SelectText = 0x2000;                 // Flags2V45
constexpr uint32_t SingleClickFocus = 0x200;            // Flags2V45
constexpr uint32_t MessageWindowShowsAll = 0x2000;      // Flags5
constexpr uint32_t StructureClickFocus = 0x200;         // Flags5
constexpr uint32_t LinksDoubleClickTip = 0x1;           // TipFlags
constexpr uint32_t LoadScratchPads = 0x800000;          // editor options
constexpr uint32_t StructureFlashColour = 0x008000;

// The pages with a tab toggle: the toggle item, the page and the option
// bit that shows its tab.
struct TabToggle {
    // Pointers to members rather than to objects, so the table can be constant and is resolved
    // against the form with this->* at each use.
    QAction* TZorpQEForm::*action;
    QWidget* TZorpQEForm::*sheet;
    ViewOptionBit option;
};

// Tab visibility, the toggle commands, "show all" and the check marks all loop over this table, so
// a row added here reaches them together. MessagesSheet is deliberately absent: UpdateResultsTabs
// falls back to it and so must not hide it.
constexpr TabToggle tabToggles[] = {
    {&TZorpQEForm::ViewResultsPagesLine, &TZorpQEForm::LineSheet, ViewOption::LinePage},
    {&TZorpQEForm::ViewResultsPagesGrouped, &TZorpQEForm::GroupedSheet, ViewOption::GroupedPage},
    {&TZorpQEForm::ViewResultsPagesAccessibility, &TZorpQEForm::AccessibilitySheet, ViewOption::AccessibilityPage},
    {&TZorpQEForm::ViewResultsPagesStyles, &TZorpQEForm::StylesSheet, ViewOption::StylesPage},
    {&TZorpQEForm::ViewResultsPagesLinks, &TZorpQEForm::LinksSheet, ViewOption::LinksPage},
    {&TZorpQEForm::ViewResultsPagesStructure, &TZorpQEForm::StructureSheet, ViewOption::StructurePage},
    {&TZorpQEForm::ViewResultsPagesScratch, &TZorpQEForm::ScratchSheet, ViewOption::ScratchPage},
};

interfaceclass& settings()
{
    // A reference to the shared settings object, so assignments through it change the live options
    // at once.
    return *prg->interfaceSettings;
}

void flip(uint32_t& word, uint32_t bit)
{
    word ^= bit;
}

// Loads the scratch pad's file; a file not there yet loads as empty.
bool loadScratchPad(EditDocument* pad, const StrStoreW& file)
{
    StrStoreW error;
    // The error text is dropped; callers learn of a failure only through the returned bool.
    const int loaded = loadTextFile(file.getText(), pad, -1, error);
    // Marks the text just loaded as unmodified, so that loading does not itself count as an edit.
    pad->setSavePoint();
    return loaded == 0 || loaded == -3;
}

} // namespace

// Connects the views to their handlers. The selection connections bind to the selection model
// present at this moment; a later setModel() on a view would bring a new one, and its row changes
// would go unheard.
void TZorpQEForm::buildResultsCommands()
{
    // The tabs' context menu is the results window's own.
    QTabBar* tabs = ResultsPageControl->tabBar();
    tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal is emitted only under the custom policy set above, and its point is relative to
    // the tab bar, while popup() wants screen coordinates.
    connect(tabs, &QWidget::customContextMenuRequested, this,
            [this, tabs](const QPoint& at) { ResultsPopup->popup(tabs->mapToGlobal(at)); });

    // The views' events.
    for (ResultListView* list : {ResultsListView, ResultsLineListView}) {
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, list](const QItemSelection& selected) {
                    // The argument holds only what was newly selected. It is empty when a
                    // selection is merely cleared, and first() on an empty list would be invalid.
                    if (!selected.isEmpty()) ResultsListViewSelectItem(list, selected.indexes().first());
                });
        // The last argument is the click count. Qt reports the first click of a double-click as a
        // plain click too, so the handler sees 1 and then 2.
        connect(list, &QAbstractItemView::clicked, this, [this, list] { ResultsViewActivate(list, 1); });
        connect(list, &QAbstractItemView::doubleClicked, this, [this, list] { ResultsViewActivate(list, 2); });
    }
    for (ResultTreeView* tree : {ResultsTreeViewNew, AccessibilityTreeView, StyleMessagesTreeView}) {
        // Runs before selectionModel() is read, so the connection below is made to the tree as it
        // stands after its setup.
        SetupResultsTreeView(tree, 0, 0);
        connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, tree](const QItemSelection& selected) {
                    if (!selected.isEmpty()) ResultsTreeViewChange(tree, selected.indexes().first());
                });
        connect(tree, &QAbstractItemView::clicked, this, [this, tree] { ResultsViewActivate(tree, 1); });
        connect(tree, &QAbstractItemView::doubleClicked, this, [this, tree] { ResultsViewActivate(tree, 2); });
    }
    connect(ResultsListView->header(), &QHeaderView::sectionClicked, this, &TZorpQEForm::ResultsListViewColumnClick);
    connect(TagCountListView->header(), &QHeaderView::sectionClicked, this, &TZorpQEForm::TagCountListViewColumnClick);
    connect(ResultsPageControl, &QTabWidget::currentChanged, this, &TZorpQEForm::ResultsPageControlChange);
    UpdateResultsTabs();
}

// Watches events of several child widgets. It returns true only for a refused close; every other
// event is merely observed and goes on to its widget.
bool TZorpQEForm::resultsWindowEvent(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == ResultsListView || watched == ResultsLineListView) ResultsListViewEnter();
        return false;
    case QEvent::Close:
        if (watched != MessagePanelSPX) return false;
        if (!MessagePanelSPXCloseQuery()) {
            // Both steps count: ignore() tells Qt that the close was refused, and returning true
            // keeps the panel's own handler from accepting it after all.
            event->ignore();
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        // Mouse events of a scrolling view arrive at its viewport, not at the view itself, hence
        // the comparison with viewport().
        for (QsciScintilla* view : {LMDStructureEdit, LMDStructureEdit2})
            if (watched == view->viewport())
                StructureEdit2MouseUp(view, static_cast<QMouseEvent*>(event)->modifiers());
        return false;
    default: return false;
    }
}

void TZorpQEForm::ResultsPageControlChange()
{
    // Page changes made while the window is still being built must not load pads, update results
    // or move the focus.
    if (prg->runState->stateFlags & volatileclass::MainWindowBuilding) return;
    QWidget* page = ResultsPageControl->currentWidget();
    if (page == ScratchSheet && !scratchPageVisited) {
        // Set before the work, so the setup is tried once only; a failed load is not repeated on
        // the next visit.
        scratchPageVisited = true;
        // The pads count as loaded only when their files were: a pad never
        // loaded is never saved over its file.
        prgconfigclass& options = *prg->editorOptions;
        if (options.optionFlags & LoadScratchPads) {
            SetupEditDocument(LMDScratchPad1EditDoc.get(), 0);
            SetupEditDocument(LMDScratchPad2EditDoc.get(), 0);
            ConfigureEditView(LMDScratchPad1Edit, ViewRoleScratchPad1);
            ConfigureEditView(LMDScratchPad2Edit, ViewRoleScratchPad2);
            const bool first = loadScratchPad(LMDScratchPad1EditDoc.get(), options.scratchPad1File);
            const bool second = loadScratchPad(LMDScratchPad2EditDoc.get(), options.scratchPad2File);
            // One flag stands for both pads. Results of 0 and -3 set it; if either file fails with
            // another code, it stays clear for the pair.
            if (first && second) prg->runState->stateFlags |= volatileclass::ScratchPadsLoaded;
        }
        applyMaxLineLengthToParse(LMDScratchPad1EditDoc.get(), nullptr, 1);
        applyMaxLineLengthToParse(LMDScratchPad2EditDoc.get(), nullptr, 1);
    }
    if (fileinfoclass* current = getCurrentFileInfo())
        current->updateResults(fileinfoclass::ResultsSummary | fileinfoclass::ResultsSyncLines);
    if (settings().flags2V45 & SingleClickFocus) SafeSetFocus(currentEditView);
    // The counter moves only when the Links page is entered, since && stops earlier for other
    // pages. Visits 1 and 2 show nothing, visit 3 shows the tip, and later ones pass it by.
    if (page == LinksSheet && ++linksPageVisits == 3)
        ShowTip(nullptr, u"Double-click on a link in the 'Links' tab to search for the link in the document.",
                &settings().tipFlags, 0, LinksDoubleClickTip);
}

void TZorpQEForm::ViewNextResultsPageClick()
{
    if (constructed) stepResultsPage(1);
}

void TZorpQEForm::ViewPreviousResultsPageClick()
{
    if (constructed) stepResultsPage(-1);
}

// Moves to the next visible tab in the direction of step (1 or -1), wrapping at the ends and
// passing over hidden tabs.
void TZorpQEForm::stepResultsPage(int step)
{
    // A hidden results window is shown instead.
    if (ResultsPanel->isHidden()) {
        ViewToggleClick(menuTree->action("ViewResults"));
        return;
    }
    const int count = ResultsPageControl->count();
    int index = ResultsPageControl->currentIndex();
    // At most count steps, the last of which lands on the current page again, so the loop ends
    // even when no other tab is visible. With no pages it does not run, and the modulo never
    // divides by zero.
    for (int i = 0; i < count; ++i) {
        // Adding count keeps the left side from going negative: with 8 pages, index 0 and step -1
        // this gives 7 % 8 = 7, and index 7 with step 1 gives 16 % 8 = 0.
        index = (index + step + count) % count;
        if (ResultsPageControl->isTabVisible(index)) {
            ResultsPageControl->setCurrentIndex(index);
            return;
        }
    }
}

void TZorpQEForm::UpdateResultsTabs()
{
    // Remembered before the loop, because hiding the current tab can make Qt select another page
    // by itself.
    QWidget* active = ResultsPageControl->currentWidget();
    bool activeHidden = false;
    for (const TabToggle& toggle : tabToggles) {
        QWidget* sheet = this->*toggle.sheet;
        const bool shown = toggle.option.isOn(settings());
        ResultsPageControl->setTabVisible(ResultsPageControl->indexOf(sheet), shown);
        if (!shown && sheet == active) activeHidden = true;
    }
    // Done after all tabs are set, so the choice of page does not depend on the order of the
    // table.
    if (activeHidden) ResultsPageControl->setCurrentWidget(MessagesSheet);
}

void TZorpQEForm::ViewResultsPagesClick(QAction* item)
{
    for (const TabToggle& toggle : tabToggles)
        if (item == this->*toggle.action) toggle.option.set(settings(), !toggle.option.isOn(settings()));
    // Only the option bit was changed above; no tab is touched directly here.
    RebuildMenus(Rebuild::ResultsPages);
}

void TZorpQEForm::ViewResultsTabsAllClick()
{
    for (const TabToggle& toggle : tabToggles) toggle.option.set(settings(), true);
    RebuildMenus(Rebuild::ResultsPages);
}

void TZorpQEForm::ViewWindowsResultsWindowTabsPopup()
{
    // The marks are read from the options each time the menu opens, so code that changes an option
    // need not update them.
    for (const TabToggle& toggle : tabToggles) (this->*toggle.action)->setChecked(toggle.option.isOn(settings()));
}

void TZorpQEForm::ResultsListRefreshClick()
{
    if (!constructed) return;
    ShowDocumentResults(nullptr, 0x27, 0);
    SafeSetFocus(currentEditView);
}

void TZorpQEForm::ResultsListClearClick()
{
    if (fileinfoclass* current = getCurrentFileInfo()) current->clearResults(3);
    SafeSetFocus(currentEditView);
}

void TZorpQEForm::ResultsListViewColumnClick(int column)
{
    // The click sorts the current document's messages rather than the view, so without a document
    // it does nothing.
    if (fileinfoclass* current = getCurrentFileInfo()) current->sortMessages(column, 1);
}

void TZorpQEForm::TagCountListViewColumnClick(int column)
{
    if (fileinfoclass* current = getCurrentFileInfo()) current->sortTagCounts(column, 1);
}

// Follows a click in a structure view to the matching place in the source editor, then flashes the
// clicked line.
void TZorpQEForm::StructureEdit2MouseUp(QsciScintilla* sender, Qt::KeyboardModifiers modifiers)
{
    if (!sender || !currentEditView) return;
    const EditDocument* structure = EditDocument::ofView(sender);
    if (!structure) return;
    // The press has moved the caret already.
    const int offset = structure->offsetFromPosition(sender->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const int line = structure->lineFromOffset(offset);
    fileinfoclass* current = getCurrentFileInfo();
    // The second argument picks the part wanted, 1 for the line and 2 for the column. Without a
    // current document both become -1 and the jump is skipped.
    const int sourceLine = current ? current->getStructureSourcePosition(line, 1) : -1;
    const int sourceColumn = current ? current->getStructureSourcePosition(line, 2) : -1;
    if (sourceLine > 0) {
        bool focus = settings().flags5 & StructureClickFocus;
        // Ctrl reverses the option for this one click: with the option on it keeps the focus in
        // the structure view, with it off it moves the focus to the editor.
        if (modifiers & Qt::ControlModifier) focus = !focus;
        GotoLineColumn(currentEditView, sourceLine - 1, sourceColumn - 1, GotoFlash | (focus ? 0 : GotoNoFocus));
    }
    FlashLineAtOffset(sender, offset, StructureFlashColour);
}

void TZorpQEForm::ViewStructureClick()
{
    if (!constructed) return;
    flip(settings().flags3, StructurePanelShown);
    UpdateStructurePanel();
}

void TZorpQEForm::ViewMessageClick()
{
    // The order matters: CanCloseMessageWindow may show a dialog, so it is asked only once the
    // form is constructed, and before the bit is flipped.
    if (!constructed || !CanCloseMessageWindow()) return;
    flip(settings().flags3, MessageWindowShown);
    UpdateViewState(0);
}

// More than a query: when it refuses, it also tells the user why.
bool TZorpQEForm::CanCloseMessageWindow()
{
    // A hidden window passes, so beginner mode prevents closing the window but never opening it.
    if (!MessagePanelSPX->isVisible() || !(settings().flags3 & BeginnerMode)) return true;
    ShowMessageDialog(u"The Message Window is important and cannot be closed in beginner mode.\n\n"
                      u"The Message Window displays the full text of the currently selected validator message. "
                      u"Note that it can also be docked, undocked, and moved.\n\n"
                      u"To toggle beginner mode, select 'Options->Beginner Mode'.",
                      u"Zorp: Can't Close Window", MessageInformation, u"Can't close in beginner mode.", nullptr);
    return false;
}

bool TZorpQEForm::MessagePanelSPXCloseQuery()
{
    if (!CanCloseMessageWindow()) return false;
    // Cleared rather than flipped: the window is closing by its own close event, and the option
    // must end up off whatever it was before.
    settings().flags3 &= ~MessageWindowShown;
    return true;
}

void TZorpQEForm::ResultsPopupOptionsPopup()
{
    const interfaceclass& words = settings();
    ResultsPopupOptionsSelectText->setChecked(words.flags2V45 & SelectText);
    ResultsPopupOptionsShowMessageWindow->setChecked(words.flags3 & MessageWindowShown);
    ResultsPopupOptionsSingleClickFocus->setChecked(words.flags2V45 & SingleClickFocus);
    ResultsPopupOptionsMsgWindowShowsAll->setChecked(words.flags5 & MessageWindowShowsAll);
}
