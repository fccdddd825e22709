// The window's view commands: forwarding to the view state, the toggles and
// the run-time menus, the editor pane that gets the focus, and the small
// commands of the View menu and the panels.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/fileinfoclass.h"
#include "documents/openedlist.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/menutree.h"
#include "mainwindow/templatesmenu.h"
#include "mainwindow/validatedropdown.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/viewstate.h"
#include "mainwindow/viewtoggles.h"

#include <Qsci/qsciscintilla.h>

#include <QMenu>
#include <QResizeEvent>
#include <QTreeWidget>

// This, RebuildMenus and lineHighlightingActive can be called before the view state exists and
// then answer 0 or false. The other forwarding methods here follow the pointer untested and need
// it to be set.
int TZorpQEForm::UpdateViewState(int flags)
{
    return viewState ? viewState->update(flags) : 0;
}

int TZorpQEForm::RebuildMenus(unsigned bits)
{
    return viewState ? viewState->rebuildMenus(bits) : 0;
}

int TZorpQEForm::ShowResultsPanel(int show, int flags)
{
    return viewState->showResultsPanel(show, flags);
}

void TZorpQEForm::UpdateStructurePanel()
{
    viewState->updateStructurePanel();
}

void TZorpQEForm::UpdateOpenDocumentsPanel()
{
    viewState->updateOpenDocumentsPanel();
}

void TZorpQEForm::UpdateBrowserPanel(int flags)
{
    viewState->updateBrowserPanel(flags);
}

void TZorpQEForm::UpdateLineHighlighting()
{
    viewState->updateLineHighlighting();
}

bool TZorpQEForm::lineHighlightingActive() const
{
    return viewState && viewState->lineHighlightingActive();
}

void TZorpQEForm::UpdateViewButtons()
{
    viewState->updateViewButtons();
}

void TZorpQEForm::StoreWindowPlacement()
{
    viewState->storeWindowPlacement();
}

void TZorpQEForm::ViewToggleClick(QAction* item)
{
    viewToggles->toggle(item);
}

void TZorpQEForm::FileNewFromTemplatePopup()
{
    RebuildMenus(Rebuild::Templates);
}

// Before startup has finished the menu opens with the entries it already has, since the rebuild is
// skipped.
void TZorpQEForm::ValidateBigBtnPopup()
{
    if (prg && prg->runState && prg->runState->startupFinished) RebuildMenus(Rebuild::ValidateMenu);
}

void TZorpQEForm::ValidateMenuOptionClick()
{
    validateDropDown->ValidateMenuOptionClick();
}

// Makes the pane that got the focus the current one and brings tab and status into line. Views
// other than the two editor panes are ignored.
void TZorpQEForm::LMDEditEnter(QsciScintilla* view)
{
    if (isShuttingDown() || (view != LMDEdit1 && view != LMDEdit2)) return;
    if (view != currentEditView) {
        // Set before the calls below, so that whatever they look up as the current pane is already
        // the new one.
        currentEditView = view;
        if (browserPanel && ViewOption::HideBrowserSourceTab.isOn(*prg->interfaceSettings))
            browserPanel->SelectBrowserSourceDocument(nullptr, 0x43);
        ShowResultsSummary(0);
    }
    // Bit 0x1 of tabChangeFlags holds back the tab selection; the status update after it runs on
    // every entry, even into the same pane.
    if (!(tabChangeFlags & 0x1)) selectTabWithIndex(tabRowOfView(view), -1, 0, nullptr);
    UpdateDocumentStatus(DocumentCaret | DocumentCurrentState, false, false);
}

void TZorpQEForm::ViewRefreshMainWindowClick()
{
    repaint();
}

void TZorpQEForm::OpenedAutoSizeClick()
{
    // Every width at once: no step of it is drawn.
    OpenedListView->setUpdatesEnabled(false);
    const int columns = OpenedListView->columnCount();
    for (int column = 0; column < columns; ++column) {
        OpenedListView->setColumnWidth(column, 0);
        OpenedListView->resizeColumnToContents(column);
    }
    OpenedListView->setUpdatesEnabled(true);
    OpenedListView->repaint();
    // Each width is read back and set as an explicit width. A column that reads 0, as a hidden one
    // does, is skipped: widths 120, 0 and 80 set only the first and third.
    for (int column = 0; column < columns; ++column)
        if (const int width = OpenedListView->columnWidth(column); width > 0) OpenedListView->setColumnWidth(column, width);
}

void TZorpQEForm::OpenedCopyPathClick()
{
    QTreeWidgetItem* row = OpenedListView->currentItem();
    // With no current row, or a row that has no document, the pointer is null and the clipboard
    // keeps its content.
    if (fileinfoclass* document = row ? getOpenedRowDocument(row) : nullptr) CopyPathToClipboard(document);
}

void TZorpQEForm::ResultsPopupHideResultsWindowClick()
{
    // The option is changed first, because UpdateViewState is what then brings the window into
    // line with it.
    ViewOption::ResultsWindow.set(*prg->interfaceSettings, false);
    UpdateViewState(0);
}

void TZorpQEForm::ResultsPageControlClose()
{
    // isHidden() is true only for a panel hidden itself, not for one whose parent is merely not
    // shown, so a minimised or unshown window does not count as closed. A panel already hidden
    // leaves the option alone.
    if (!ResultsPanel->isHidden()) ResultsPopupHideResultsWindowClick();
}

void TZorpQEForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Qt can deliver a resize while the window is still being built, hence both tests.
    if (constructed && viewState) viewState->windowResized();
}

QMenu* TZorpQEForm::createPopupMenu()
{
    // Qt asks for this menu on a right click on the dock and toolbar areas, and the caller takes
    // it over. The actions are shared with "DockPopup", not copied, so deleting this menu leaves
    // them alive.
    auto* menu = new QMenu(this);
    if (QMenu* docks = menuTree->menu("DockPopup")) menu->addActions(docks->actions());
    return menu;
}
