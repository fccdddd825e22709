/*
 * Carries out the Edit menu's commands on the widget that has the focus. Undo and redo work on two
 * levels: the view's own steps first, then the stored version of the whole file before or after
 * the current one. undoOrRedo chooses the level and asks, while swapMajorChange exchanges the
 * versions and is also reached directly by the two major-change commands. Undo, redo, select all
 * and the clipboard commands do nothing until startup has finished.
 */
#include "mainwindow/editcommands.h"

#include "app/errorreport.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "documents/tabinfoclass.h"
#include "documents/viewrecords.h"
#include "foundation/exception.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QLineEdit>

#include <string>

namespace {

// Both pointers are tested because a command may come before the records exist.
bool startupFinished()
{
    return prg && prg->runState && prg->runState->startupFinished;
}

constexpr int AnswerYes = 6;

} // namespace

// The focus may be on the combo box or on the line edit inside it, so the parent is tried as well.
// A list without text entry gives null, as does a line edit that stands alone.
QComboBox* EditCommands::editableComboBox(QWidget* control)
{
    if (!control) return nullptr;
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo && qobject_cast<QLineEdit*>(control)) combo = qobject_cast<QComboBox*>(control->parentWidget());
    return combo && combo->isEditable() && combo->lineEdit() ? combo : nullptr;
}

void EditCommands::undoOrRedo(bool undo)
{
    auto* view = qobject_cast<QsciScintilla*>(w.focusWidget());
    // Without a focused, editable view nothing happens, so a major change isn't offered from
    // elsewhere in the window.
    if (!view || !w.CanEditView(view, 0)) return;
    // The snapshot below is considered once the view has no step of its own left in this
    // direction.
    if (undo ? view->isUndoAvailable() : view->isRedoAvailable()) {
        if (!undo) {
            view->redo();
            return;
        }
        // A failing undo ends as a status message; the exception doesn't travel on into the event
        // loop.
        try {
            view->undo();
        } catch (const Exception& failure) {
            const std::u16string text = u"Undo failed: " + failure.message();
            w.ShowStatusText(text.c_str(), MainWindowServices::StatusRed | MainWindowServices::StatusBeep);
        } catch (...) {
            w.ShowStatusText(u"Undo failed.", MainWindowServices::StatusRed | MainWindowServices::StatusBeep);
        }
        return;
    }
    fileinfoclass* current = w.getCurrentFileInfo();
    const fileinfoclass* snapshot =
        !current ? nullptr : undo ? current->previousVersion.get() : current->nextVersion.get();
    // No current file and no stored version both end here without a question.
    if (!snapshot) return;
    const std::u16string verb = undo ? u"undo" : u"redo";
    std::u16string text = u"Are you sure you want to " + verb + u" ";
    // A change named "Tidy" asks: Are you sure you want to undo "Tidy"? A change without a name
    // gets the general wording.
    if (snapshot->majorChangeName.isEmpty())
        text += undo ? u"the last major change or tool?" : u"the major change or tool?";
    else
        text += u"\"" + std::u16string(snapshot->majorChangeName.view()) + u"\"?";
    const char16_t* instruction = undo ? u"Undo the last major change or tool?" : u"Redo the major change or tool?";
    const int answer = w.ShowMessageDialog(text.c_str(), undo ? u"Zorp: Undo?" : u"Zorp: Redo?",
                                           MainWindowServices::MessageQuestion, instruction, nullptr);
    // swapMajorChange looks up the file and snapshot again, and may put a second question when
    // edits would be lost.
    if (answer == AnswerYes) swapMajorChange(undo);
}

void EditCommands::EditUndoClick()
{
    if (!startupFinished()) return;
    // A combo box's text has its own undo, which must not reach the document behind it.
    if (QComboBox* combo = editableComboBox(w.focusWidget())) {
        combo->lineEdit()->undo();
        return;
    }
    undoOrRedo(true);
}

void EditCommands::EditRedoClick()
{
    if (!startupFinished()) return;
    undoOrRedo(false);
}

// Goes straight to the exchange, without the question undoOrRedo asks; a question about unsaved
// edits may still come.
void EditCommands::EditUndoLastMajorChangeClick()
{
    swapMajorChange(true);
}

void EditCommands::EditRedoLastMajorChangeClick()
{
    swapMajorChange(false);
}

// Puts the previous or next version in the current one's place in the document list, then brings
// tabs and results into line. The steps depend on their order: the question comes before any
// change, the list is changed before the versions are linked, and the tabs are updated last, from
// the finished state.
void EditCommands::swapMajorChange(bool undo)
{
    // 1.
    fileinfoclass* current = w.getCurrentFileInfo();
    fileinfoclass* snapshot = !current ? nullptr : undo ? current->previousVersion.get() : current->nextVersion.get();
    if (!snapshot) return;
    const char16_t* method =
        undo ? u"TZorpQEForm::EditUndoLastMajorChangeClick" : u"TZorpQEForm::EditRedoLastMajorChangeClick";
    // 2. Only changes made since this version was shown are lost: a tool's
    // output differs from the file, but the undo is the question then.
    if (current->editDocument && current->editDocument->isModified() && current->editedSinceShown()) {
        // Lives on the stack until the dialog has returned, since the dialog gets its address.
        JkTDInfo info(&w);
        info.setFooterInfo(undo ? u"You will lose your changes if you undo."
                                : u"You will lose your changes if you redo.");
        const int answer = w.ShowMessageDialog(
            undo ? u"You will lose your changes if you undo. Do you still want to undo?"
                 : u"You will lose your changes if you redo. Do you still want to redo?",
            undo ? u"Zorp: Undo?" : u"Zorp: Redo?", MainWindowServices::MessageQuestion,
            undo ? u"Undo and lose changes?" : u"Redo and lose changes?", &info);
        // Nothing has changed up to here, so any answer but yes leaves the file as it is.
        if (answer != AnswerYes) return;
    }
    // 3-4.
    DocumentList* list = current->documentList;
    // A missing list counts as not found, so past the next test list is not null.
    const int index = list ? list->findIndex(current) : -1;
    if (index < 0) {
        ReportFunctionError(-1, method, u"could not get ficindex");
        return;
    }
    // Takes over the same index, so the restored version keeps the file's place in the list. On
    // failure the method stops before it links the versions or touches the tabs.
    if (!list->setPointer(snapshot, static_cast<unsigned>(index), false, 1)) {
        ReportFunctionError(-2, method, u"ficptr->filearray->setPointer() failed");
        return;
    }
    // 5. The displaced version becomes the other side of the snapshot. The
    // restored version keeps the file as it is now and differs from it as
    // it did, or as the file changed since.
    snapshot->restoreInPlaceOf(*current);
    // The displaced version is handed to the snapshot, so the exchange can be made again in the
    // other direction.
    if (undo) snapshot->setUndoMajorChange(current);
    else snapshot->setRedoMajorChange(current, nullptr);
    // 6.
    if (tabinfoclass::UpdateForFileInfoChange(GetTabRecords(*prg->runState), snapshot, current, list,
                                              tabinfoclass::ReplaceOpenedRows | tabinfoclass::NoSelection)
        < 0)
        ReportFunctionError(-3, method, u"tabinfoclass::UpdateForFileInfoChange() failed");
    w.selectTabWithIndex(nullptr, -1, TZorpQEForm::SelectCountAsChange, nullptr);
    // From here on the snapshot is the file shown; current is the displaced version.
    snapshot->updateFileType();
    snapshot->updateResults(2);
}

// The view is tried before the combo box; with the focus elsewhere the command does nothing.
void EditCommands::EditSelectAllClick()
{
    if (!startupFinished()) return;
    QWidget* focus = w.focusWidget();
    if (auto* view = qobject_cast<QsciScintilla*>(focus)) view->selectAll();
    else if (QComboBox* combo = editableComboBox(focus)) combo->lineEdit()->selectAll();
}

// Whether anything is selected, or may be changed, is left to the widget.
void EditCommands::EditCutClick()
{
    if (!startupFinished()) return;
    QWidget* focus = w.focusWidget();
    if (auto* view = qobject_cast<QsciScintilla*>(focus)) view->cut();
    else if (QComboBox* combo = editableComboBox(focus)) combo->lineEdit()->cut();
}

// The focus decides what is copied, so text in a combo box is taken from there even while a
// document is open.
void EditCommands::EditCopyClick()
{
    if (!startupFinished()) return;
    QWidget* focus = w.focusWidget();
    if (auto* view = qobject_cast<QsciScintilla*>(focus)) view->copy();
    else if (QComboBox* combo = editableComboBox(focus)) combo->lineEdit()->copy();
}

void EditCommands::EditPasteClick()
{
    // focusWidget still names the last focused child while another window has the keyboard;
    // without the isActiveWindow test a paste meant for that window would land here.
    if (!startupFinished() || !w.isActiveWindow()) return;
    // The combo box is tried before the plain line edit, which takes the paste when it stands
    // alone.
    QWidget* focus = w.focusWidget();
    if (auto* view = qobject_cast<QsciScintilla*>(focus)) view->paste();
    else if (QComboBox* combo = editableComboBox(focus)) combo->lineEdit()->paste();
    else if (auto* line = qobject_cast<QLineEdit*>(focus)) line->paste();
}
