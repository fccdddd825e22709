/*
 * Turns a menu item's object name into changes of option bits, then one refresh of the window and
 * one optional follow-up. A constant table ties the names to the bits; toggle writes through it
 * and showChecks reads the same rows back into check marks, so both work from one definition. The
 * bits live in the shared settings objects under prg, and the refresh calls go to the window,
 * which must see the bits already changed.
 */
#include "mainwindow/viewtoggles.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "mainwindow/dynamichelp.h"
#include "mainwindow/viewstate.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QMenu>

namespace {

// The words are reached through functions so that the table can be a compile-time constant while
// the settings object is looked up at each use. prg and its settings must exist before a row's
// word is called.
uint32_t& flags40() { return prg->interfaceSettings->flags40; }
uint32_t& flags2V45() { return prg->interfaceSettings->flags2V45; }
uint32_t& flags3() { return prg->interfaceSettings->flags3; }
uint32_t& flags4() { return prg->interfaceSettings->flags4; }
uint32_t& flags5() { return prg->interfaceSettings->flags5; }
uint32_t& editorOptions() { return prg->editorOptions->optionFlags; }

using Change = ViewToggle::Change;
using Refresh = ViewToggle::Refresh;
using After = ViewToggle::After;

// Rows sharing a name are applied from top to bottom, and the last of them decides the refresh and
// the follow-up, so such rows should carry the same ones. ViewAllGutterBars sets 0x400 and 0x800
// in one word and 0x80 in another, then refreshes the edit views once. A new item needs a name
// equal to its action's object name, case included.
constexpr ViewToggle table[] = {
    {"ViewLineNumbers", flags40, 0x80, Change::Flip, Refresh::EditViews},
    {"ViewRightMargin", flags40, 0x200, Change::Flip, Refresh::EditViews},
    {"ViewGutter", flags40, 0x100, Change::Flip, Refresh::EditViews},
    {"ViewSpecialSymbols", flags2V45, 0x8, Change::Flip, Refresh::EditViews},
    {"ViewWrapBookmark", flags3, 0x100, Change::Flip, Refresh::EditViews},
    {"ViewHorzRuler", flags3, 0x2, Change::Flip, Refresh::EditViews},
    {"ViewVertRuler", flags3, 0x4, Change::Flip, Refresh::EditViews},
    {"ViewFoldBar", flags4, 0x400, Change::Flip, Refresh::EditViews},
    {"ViewBookmarkGutter", flags4, 0x800, Change::Flip, Refresh::EditViews},
    {"ViewAllGutterBars", flags4, 0x400, Change::Set, Refresh::EditViews},
    {"ViewAllGutterBars", flags4, 0x800, Change::Set, Refresh::EditViews},
    {"ViewAllGutterBars", flags40, 0x80, Change::Set, Refresh::EditViews},
    {"ViewWordWrap", flags40, 0x2, Change::Flip, Refresh::ButtonsThenView, 0, true},
    {"ViewWordWrapAtMargin", flags40, 0x200000, Change::Flip, Refresh::ButtonsThenView, 0, true, After::WrapToo},
    {"ViewSplitView", flags40, 0x8000, Change::Flip, Refresh::View},
    {"ViewHorzSplit", flags40, 0x400000, Change::Flip, Refresh::View},
    {"ViewFullScreen", flags40, 0x800, Change::Flip, Refresh::View, 0, true, After::ActivateEditor},
    {"ViewResults", flags40, 0x400, Change::Flip, Refresh::View, 0, true, After::ShowResults},
    {"HideResultsWindow", flags40, 0x400, Change::Clear, Refresh::View, 0, true, After::FocusEditor},
    {"ViewStatusBar", flags40, 0x8, Change::Flip, Refresh::View},
    {"HideStatusBar", flags40, 0x8, Change::Clear, Refresh::View},
    {"ViewToolbarsMain", flags40, 0x4, Change::Flip, Refresh::View},
    {"ViewToolbarsFile", flags3, 0x4000, Change::Flip, Refresh::View},
    {"ViewToolbarsEditor", flags2V45, 0x8000000, Change::Flip, Refresh::View},
    {"ViewToolbarsAll", flags40, 0x4, Change::Set, Refresh::View},
    {"ViewToolbarsAll", flags3, 0x4000, Change::Set, Refresh::View},
    {"ViewToolbarsAll", flags2V45, 0x8000000, Change::Set, Refresh::View},
    {"ViewToolbarsNone", flags40, 0x4, Change::Clear, Refresh::View},
    {"ViewToolbarsNone", flags3, 0x4000, Change::Clear, Refresh::View},
    {"ViewToolbarsNone", flags2V45, 0x8000000, Change::Clear, Refresh::View},
    {"ViewToolbarsLargeIcons", flags3, 0x2000, Change::Flip, Refresh::Rebuild, 0x8000},
    {"ViewToolbarsLockToolbars", flags4, 0x4, Change::Flip, Refresh::Rebuild, Rebuild::DockLock},
    {"ViewEditorMainTabs", flags4, 0x2000000, Change::Flip, Refresh::View},
    {"ViewMultiLineTabs", flags5, 0x4000, Change::Flip, Refresh::Rebuild, Rebuild::TabRows},
    {"ViewMenusDragAndDrop", flags4, 0x1, Change::Flip, Refresh::Rebuild, Rebuild::MenuVisibility},
    {"ViewMenusTag", flags4, 0x8000000, Change::Flip, Refresh::Rebuild, Rebuild::MenuVisibility},
    {"ViewMenusDynamicHelp", flags5, 0x1000, Change::Flip, Refresh::DynamicHelpTimer},
    {"ViewLineHighlighting", editorOptions, 0x20000000, Change::Flip, Refresh::Rebuild, Rebuild::LineHighlighting},
    {"ViewOpenDocuments", flags3, 0x8000000, Change::Flip, Refresh::OpenDocumentsPanel, 0, true},
    {"ViewShell1", flags4, 0x1000000, Change::Flip, Refresh::View, 0, true},
    {"ViewShell2", flags4, 0x10, Change::Flip, Refresh::View, 0, true},
    // The results window's options: two refreshes that change nothing, and one bit read at the next message.
    {"ResultsPopupOptionsSelectText", flags2V45, 0x2000, Change::Flip, Refresh::Rebuild, 0x1000},
    {"ResultsPopupOptionsSingleClickFocus", flags2V45, 0x200, Change::Flip, Refresh::Rebuild, 0x200},
    {"ResultsPopupOptionsMsgWindowShowsAll", flags5, 0x2000, Change::Flip, Refresh::None},
};

// Any missing link in the chain counts as not finished, so the rows that wait for start-up stay
// inert.
bool startupFinished()
{
    return prg && prg->runState && prg->runState->startupFinished;
}

} // namespace

// The span refers to the static table and stays valid for the life of the program.
std::span<const ViewToggle> viewToggleTable()
{
    return table;
}

// All matching rows change their bits first; only then does the window follow, once. An item
// without a row changes nothing and refreshes nothing.
void ViewToggles::toggle(const QAction* item)
{
    if (!item || !prg || !prg->runState) return;
    const QString name = item->objectName();
    const ViewToggle* last = nullptr;
    for (const ViewToggle& row : table) {
        if (name != QLatin1String(row.action)) continue;
        // Leaves before this row's bit changes, so the option and the window stay in step. Rows
        // already applied would keep their change without a refresh, so an item with several rows
        // needs the flag on its first row if it has it at all.
        if (row.afterStartup && !startupFinished()) return;
        uint32_t& word = row.word();
        switch (row.change) {
        case Change::Flip: word ^= row.bit; break;
        case Change::Set: word |= row.bit; break;
        case Change::Clear: word &= ~row.bit; break;
        }
        last = &row;
    }
    if (!last) return;
    // Runs after the flip and before the refresh, so one refresh shows both options. With both
    // bits clear, the flip gives 0x200000 and this makes it 0x200002. Turning the margin option
    // off again leaves 0x2 set, so word wrap stays on.
    if (last->after == After::WrapToo && (flags40() & 0x200000) && !(flags40() & 0x2)) {
        flags40() |= 0x2;
        w.ShowStatusText(u"Turning on word wrap too.", 0);
    }
    switch (last->refresh) {
    case Refresh::EditViews: w.UpdateViewState(ViewUpdate::EditViewsOnly); break;
    case Refresh::ButtonsThenView:
        w.UpdateViewButtons();
        w.UpdateViewState(0);
        break;
    case Refresh::View: w.UpdateViewState(0); break;
    case Refresh::Rebuild: w.RebuildMenus(last->rebuild); break;
    case Refresh::OpenDocumentsPanel: w.UpdateOpenDocumentsPanel(); break;
    case Refresh::DynamicHelpTimer: w.dynamicHelp->UpdateDynamicHelpTimer(); break;
    case Refresh::None: break;
    }
    // Focus and results come after the refresh, which may have shown, hidden or rearranged the
    // views they act on.
    switch (last->after) {
    case After::ActivateEditor: SetActiveControlSafe(&w, w.currentEditView); break;
    case After::FocusEditor: SafeSetFocus(w.currentEditView); break;
    // Done whichever way the bit went, on hiding as well as on showing.
    case After::ShowResults:
        w.ShowDocumentResults(nullptr, 0, 0);
        w.UpdateLineHighlighting();
        break;
    // The extra bit was already set ahead of the refresh, so nothing is left to do here.
    case After::WrapToo:
    case After::Nothing: break;
    }
}

// Reads the bits afresh, so marks are right even when an option was changed elsewhere. Checkable
// items without a Flip row keep their present mark.
void ViewToggles::showChecks(const QMenu* menu) const
{
    if (!menu) return;
    for (QAction* item : menu->actions()) {
        // Descends before the checkable test, since an item that opens a submenu is usually not
        // checkable itself. The comparison with menu stops an item that leads back to its own menu
        // from recursing without end.
        if (QMenu* submenu = item->menu(); submenu && submenu != menu) showChecks(submenu);
        if (!item->isCheckable()) continue;
        const QString name = item->objectName();
        // Set and Clear rows are left out because their items are one-way commands with no state
        // of their own to show. setChecked emits toggled on a change but not triggered, so a
        // command connected to triggered does not run from here.
        for (const ViewToggle& row : table)
            if (row.change == Change::Flip && name == QLatin1String(row.action))
                item->setChecked((row.word() & row.bit) != 0);
    }
}
