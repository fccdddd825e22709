// RebuildMenus: the option-dependent parts of the window that a bit set names.
#include "mainwindow/viewstate.h"

#include "app/controlhelpers.h"
#include "app/editviewsetup.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "mainwindow/browserpanel.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "batchwizard/batchwizardservices.h"
#include "documents/documentlist.h"
#include "documents/documenttabbar.h"
#include "documents/resulttreeview.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/menutree.h"
#include "mainwindow/spellcommands.h"
#include "mainwindow/templatesmenu.h"
#include "mainwindow/validatedropdown.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDockWidget>
#include <QTabWidget>
#include <QToolBar>

namespace {

// The results font: "Segoe UI" gets a point more and taller tree rows.
constexpr const char16_t* LargerResultsFont = u"Segoe UI";

} // namespace

// Each bit is tested on its own, so the parts run in the order written here, whatever the order of
// the bits, and a bit without its branch does nothing. A call with 0x80000 passes over everything
// but the two menus' visibility. FontKind3 and UnlockDocks are modifiers: alone they do nothing,
// because they are read only inside the Fonts and DockLock branches.
int ViewState::rebuildMenus(unsigned bits)
{
    // Tested before the settings or any widget is touched, so a refresh asked for during closing
    // leaves the window as it is.
    if (closing()) return 2;
    // The Message Window of a floating dock has no minimise button on this
    // system, so the full refresh has nothing to offer it.
    if (bits & Rebuild::All) bits |= Rebuild::AllParts;
    interfaceclass& s = *prg->interfaceSettings;
    // Not among AllParts, like the templates and the caption below: a caller wanting these beside
    // a full refresh adds their bits to All.
    if (bits & Rebuild::ValidateMenu) w.validateDropDown->rebuild();
    if (bits & Rebuild::Templates) w.templatesMenu->build();
    if (bits & Rebuild::OpenDocumentsCaption) updateOpenDocumentsCaption();
    if (bits & Rebuild::RightMargin)
        for (QsciScintilla* view : {w.LMDEdit1, w.LMDEdit2}) view->setEdgeColumn(prg->editorOptions->rightMargin);
    if (bits & Rebuild::ParseLength) updateAllDocuments(prg->runState->documents, 1);
    if (bits & Rebuild::Fonts) applyFonts(bits);
    if (bits & Rebuild::LineHighlighting) updateLineHighlighting();
    if (bits & Rebuild::BrowserPanel) w.browserPanel->rebuild();
    if (bits & Rebuild::LineHighlighting) updateViewButtons();
    if (bits & Rebuild::Placement) storeWindowPlacement();
    if (bits & Rebuild::ResultsPages) w.UpdateResultsTabs();
    if (bits & Rebuild::BoldItalicKeys) applyBoldItalicKeys();
    if (bits & Rebuild::MenuVisibility) {
        w.menuTree->action("DragAndDropMenu")->setVisible(ViewOption::DragAndDropMenu.isOn(s));
        w.menuTree->action("TagsMenu")->setVisible(ViewOption::TagsMenu.isOn(s));
    }
    if (bits & Rebuild::TabRows)
        for (DocumentTabBar* row : {w.LMDTabBar1, w.LMDTabBar2}) {
            SetupDocumentTabControl(row, TabRows);
            row->setWrapping(ViewOption::MultiLineTabs.isOn(s));
        }
    if (bits & Rebuild::ResultsFont) applyResultsFont();
    if (bits & Rebuild::DockLock) applyDockLock(bits & Rebuild::UnlockDocks);
    if (bits & Rebuild::LinksColumns) w.UpdateLinksColumns();
    // The spelling commands may not exist yet or any more; the bit is then passed over.
    if ((bits & Rebuild::LiveSpelling) && w.spellCommands) w.spellCommands->applyLiveSpelling();
    // update() only schedules a paint, so the panes are drawn once control is back in the event
    // loop, with every change above in place.
    if (bits & Rebuild::Repaint)
        for (QsciScintilla* view : {w.LMDEdit1, w.LMDEdit2}) view->viewport()->update();
    return 0;
}

// Counts the occupied slots, because a slot within the used range can be null. A used range of 5
// with two null slots gives "(3) Open Documents"; a null list gives "(0) Open Documents".
void ViewState::updateOpenDocumentsCaption()
{
    const volatileclass::DocumentList* list = prg->runState->documents;
    int open = 0;
    for (unsigned i = 0; list && i < list->getUsedRange(); ++i)
        if (list->getPointer(i)) ++open;
    w.OpenDockablePanelSPX->setWindowTitle(u'(' + QString::number(open) + QStringLiteral(") Open Documents"));
}

// The kind chosen from FontKind3 goes to the editor, structure and scratch pad views and the batch
// wizard's progress view. The message view takes FontResultsLike whatever the bits say.
void ViewState::applyFonts(unsigned bits)
{
    const int kind = (bits & Rebuild::FontKind3) ? FontEditor | 0x2 : FontEditor;
    for (QsciScintilla* view : {w.LMDEdit1, w.LMDEdit2, w.LMDStructureEdit, w.LMDStructureEdit2, w.LMDScratchPad1Edit,
                                w.LMDScratchPad2Edit})
        ApplyEditorFontAndColors(view, kind);
    ApplyEditorFontAndColors(w.LMDResultsMessageEdit, FontResultsLike);
    if (batchWizardServices)
        ApplyEditorFontAndColors(qobject_cast<QsciScintilla*>(batchWizardServices->progressView()), kind);
}

void ViewState::applyBoldItalicKeys()
{
    const bool strongAndEm = ViewOption::StrongAndEmKeys.isOn(*prg->interfaceSettings);
    MenuTree& tree = *w.menuTree;
    const QKeySequence bold(Qt::CTRL | Qt::Key_B);
    const QKeySequence italic(Qt::CTRL | Qt::Key_I);
    tree.setKey(tree.action("TagsTextSTRONG"), strongAndEm ? bold : QKeySequence());
    tree.setKey(tree.action("TagsTextEM"), strongAndEm ? italic : QKeySequence());
    tree.setKey(tree.action("TagsBold"), strongAndEm ? QKeySequence() : bold);
    tree.setKey(tree.action("TagsItalic"), strongAndEm ? QKeySequence() : italic);
}

// An empty font name keeps the control's present family and counts as not larger: 8 points and
// rows of 18. "segoe ui" in any case gives 9 points and rows of 19.
void ViewState::applyResultsFont()
{
    const interfaceclass& s = *prg->interfaceSettings;
    const bool larger = s.resultsWindowFontName.equalsNoCase(LargerResultsFont);
    QFont font = w.ResultsPageControl->font();
    if (!s.resultsWindowFontName.isEmpty()) font.setFamily(toQString(s.resultsWindowFontName));
    font.setPointSize(larger ? 9 : 8);
    w.ResultsPageControl->setFont(font);
    const int rowHeight = larger ? 19 : 18;
    for (ResultTreeView* tree : {w.ResultsTreeViewNew, w.AccessibilityTreeView, w.StyleMessagesTreeView})
        SetupResultsTreeView(tree, 0, rowHeight);
    ApplyEditorFontAndColors(w.LMDResultsMessageEdit, FontResultsLike);
}

// unlock overrides the option without changing it, so the next call without it locks the toolbars
// again if the option says so.
void ViewState::applyDockLock(bool unlock)
{
    const bool movable = unlock || !ViewOption::ToolbarsLocked.isOn(*prg->interfaceSettings);
    for (const char* bar : {"MainToolbarSPX", "FileToolbarSPX", "EditorToolbarSPX"})
        w.menuTree->toolBar(bar)->setMovable(movable);
}
