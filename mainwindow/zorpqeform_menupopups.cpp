// What the menus show when they open: check marks from the options and the
// enabled states of their items.
#include "mainwindow/zorpqeform.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "documents/documenttabbar.h"
#include "documents/fileinfoclass.h"
#include "editortools/dragdropform.h"
#include "mainwindow/bookmarkcommands.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/viewtoggles.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTabBar>

namespace {

// The engine's logging flag.
constexpr int32_t LoggingWord = 1006;
constexpr uint32_t LoggingEnabled = 0x8;

// A null view counts as having no text, so callers may pass currentEditView or a failed cast
// unchecked.
bool hasText(const QsciScintilla* view)
{
    return view && !isDocumentBlank(EditDocument::ofView(view));
}

} // namespace

void TZorpQEForm::MainViewSubmenuPopup()
{
    if (isShuttingDown()) return;
    viewToggles->showChecks(menuTree->menu("MainViewSubmenu"));
    ViewLinkInfoPanel->setChecked(ViewOption::LinkInfoPanel.isOn(*prg->interfaceSettings));
    // The commands refer to the row of tabs that holds the current view; LMDTabBar1 stands in when
    // that view has no row.
    QTabBar* row = tabRowOfView(currentEditView);
    if (!row) row = LMDTabBar1;
    const int count = row->count();
    const int index = row->currentIndex();
    // Next and previous need only a second tab, wherever the current one is. First and last also
    // depend on the position: with 3 tabs and index 0, First is disabled and Last enabled.
    menuTree->setEnabled(ViewNextDocument, count > 1);
    menuTree->setEnabled(ViewPreviousDocument, count > 1);
    menuTree->setEnabled(ViewFirstDocument, count > 1 && index > 0);
    menuTree->setEnabled(ViewLastDocument, count > 1 && index < count - 1);
}

void TZorpQEForm::ViewEditorSubmenuPopup()
{
    viewToggles->showChecks(menuTree->menu("ViewEditorSubmenu"));
    // Split view has to be on for this item to be available.
    menuTree->setEnabled("ViewHorzSplit", ViewOption::SplitView.isOn(*prg->interfaceSettings));
}

void TZorpQEForm::ViewToolbarsPopup()
{
    viewToggles->showChecks(menuTree->menu("ViewToolbars"));
}

void TZorpQEForm::ViewWindowsPopup()
{
    const interfaceclass& settings = *prg->interfaceSettings;
    viewToggles->showChecks(menuTree->menu("ViewWindows"));
    // These two marks are set from the options directly, in addition to those that showChecks
    // handles for the menu.
    ViewMessage->setChecked(ViewOption::MessageWindow.isOn(settings));
    ViewStructure->setChecked(ViewOption::StructurePanel.isOn(settings));
}

void TZorpQEForm::ViewMenusPopup()
{
    viewToggles->showChecks(menuTree->menu("ViewMenus"));
}

// The marks come from two places: the validator and tool choices are bits of the editor options,
// while the window's visibility is an interface option.
void TZorpQEForm::DragAndDropMenuPopup()
{
    const uint32_t options = prg->editorOptions->optionFlags;
    menuTree->action("DragDropUseValidator")->setChecked(options & DropUsesValidator);
    menuTree->action("DragDropUseTool")->setChecked(options & DropUsesTool);
    menuTree->action("DragDropViewDragDropWindow")->setChecked(ViewOption::DragDropWindow.isOn(*prg->interfaceSettings));
}

void TZorpQEForm::OptionsLoggingPopup()
{
    const int32_t configuration = prg->runState->getConfigHandle();
    // ZorpGetFlag is a function pointer and is tested before the call. Without it, or with a
    // result of 0 or below, the item shows as unchecked.
    const bool logging = zorpDll.ZorpGetFlag && zorpDll.ZorpGetFlag(configuration, LoggingWord, LoggingEnabled) > 0;
    menuTree->action("OptionsLoggingEnable")->setChecked(logging);
}

void TZorpQEForm::Edit1Popup()
{
    // With no current document the undo and redo items keep the state and captions they had.
    if (fileinfoclass* current = getCurrentFileInfo()) {
        // Builds the caption from the name stored in the neighbouring version: a majorChangeName
        // of "Tidy" gives "Undo Tidy". No version, or one without a name, gives the general
        // wording.
        auto caption = [](const fileinfoclass* snapshot, const char16_t* verb, const char* none) {
            if (!snapshot || snapshot->majorChangeName.isEmpty()) return QString::fromLatin1(none);
            return QString::fromUtf16(verb) + QString::fromUtf16(snapshot->majorChangeName.getText());
        };
        QAction* undo = menuTree->action("EditUndoLastMajorChange");
        // Depends on the version being there and not on its name, so an item with the general
        // wording can still be enabled.
        menuTree->setEnabled(undo, current->previousVersion != nullptr);
        undo->setText(caption(current->previousVersion.get(), u"Undo ", "Undo Major Change Or Tool"));
        QAction* redo = menuTree->action("EditRedoLastMajorChange");
        menuTree->setEnabled(redo, current->nextVersion != nullptr);
        redo->setText(caption(current->nextVersion.get(), u"Redo ", "Redo Major Change Or Tool"));
    }
    // The cast gives null when nothing has the focus or when the focus is on another kind of
    // widget.
    auto* target = qobject_cast<QsciScintilla*>(focusWidget());
    // Only LMDEdit1 and LMDEdit2 count as targets by having the focus; for anything else the
    // commands refer to the current editor view.
    if (target != LMDEdit1 && target != LMDEdit2) target = currentEditView;
    // Without a focused widget the two items below are left as they were.
    if (!focusWidget() || !target) return;
    // Folding is offered only for the current editor view and only when it has text, whereas the
    // selection item follows whichever target was chosen.
    menuTree->setEnabled("FoldSubmenu", target == currentEditView && hasText(target));
    menuTree->setEnabled("EditSelection", target->hasSelectedText());
}

void TZorpQEForm::EditorPopupMenuPopup()
{
    // Runs before the test for a view, so the bookmark marks are brought up to date even when no
    // document is shown.
    bookmarkCommands->updateToggleMarks();
    QsciScintilla* view = currentEditView;
    if (!view) return;
    fileinfoclass* current = getCurrentFileInfo();
    const EditDocument* document = EditDocument::ofView(view);
    // A view without a document is treated as read-only, which disables paste and insert.
    const bool readOnly = !document || document->isReadOnly();
    const bool text = hasText(view);
    const bool clipboard = !QApplication::clipboard()->text().isEmpty();
    // Save asks the current file's own document, not the one found through the view, and needs it
    // to exist and be writable.
    menuTree->setEnabled("EditorPopupSave", current && current->editDocument && !current->editDocument->isReadOnly());
    menuTree->setEnabled("EditorPopupPaste", clipboard && !readOnly);
    menuTree->setEnabled("EditorPopupInsert", !readOnly);
    // These items have nothing to work on in a blank document, but they stay available in a
    // read-only one.
    for (const char* item : {"EditorPopupSelectAll", "EditorPopupToggleBookmark", "EditorPopupGotoBookmark",
                             "EditorPopupValidate", "EditorPopupValidateWithWizard", "EditorPopupFoldSubmenu"})
        menuTree->setEnabled(item, text);
}

// Serves whichever Scintilla view has the focus, which need not be the current editor view. If
// another widget has it, the items stay unchanged.
void TZorpQEForm::GenericEditViewPopupPopup()
{
    auto* view = qobject_cast<QsciScintilla*>(focusWidget());
    if (!view) return;
    const EditDocument* document = EditDocument::ofView(view);
    // Either the view or its document can forbid editing, so both are asked; a missing document
    // forbids it too.
    const bool readOnly = view->isReadOnly() || !document || document->isReadOnly();
    const bool selection = view->hasSelectedText();
    menuTree->setEnabled("GenericMemoPopupPaste", !QApplication::clipboard()->text().isEmpty() && !readOnly);
    // Cutting changes the text and so needs a writable view, while copying needs just a selection.
    menuTree->setEnabled("GenericMemoPopupCut", selection && !readOnly);
    menuTree->setEnabled("GenericMemoPopupCopy", selection);
    menuTree->setEnabled("GenericMemoPopupSelectAll", hasText(view));
    menuTree->setEnabled("GenericMemoPopupPrint", hasText(view));
}
