// The drag-and-drop window's show and hide, the Drag and Drop menu's
// commands (the drop window's popup runs them too), and the results of the
// files it validates.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "documents/enginejobs.h"
#include "documents/fileinfoclass.h"
#include "editortools/dragdropform.h"
#include "editortools/dragdroptoolform.h"
#include "foundation_qt/formplacement.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/fileresults.h"
#include "mainwindow/viewoptions.h"

#include <QAction>

#include <algorithm>

// Keeps the drop window in line with its view option, and turns a validated file's result into a
// document tab. The show and hide commands first change the option in the settings and then call
// UpdateDragDropWindow, which creates, places, shows or hides the form to match. The window's
// position also lives in the settings, written on hiding and read on showing. showFileResults
// stands apart: it works on the global main window and does nothing once the program is closing.
void TZorpQEForm::UpdateDragDropWindow()
{
    interfaceclass& settings = *prg->interfaceSettings;
    const bool shown = ViewOption::DragDropWindow.isOn(settings);
    if (!DragDropForm && !shown) return;
    if (!DragDropForm) {
        DragDropForm = std::make_unique<TDragDropForm>(StatusTextStatusBarLabel);
        // The popup's actions are connected only here, when the form is created; connecting them
        // on each update would run a command several times per click.
        connect(DragDropForm->HideDragDropWindowPopup, &QAction::triggered, this, [this] { HideDragDropWindowClick(); });
        connect(DragDropForm->DragDropUseToolPopup, &QAction::triggered, this, [this] { DragDropUseToolClick(); });
        connect(DragDropForm->DragDropUseValidatorPopup, &QAction::triggered, this,
                [this] { DragDropUseValidatorClick(); });
        connect(DragDropForm->DragDropBatchWizard, &QAction::triggered, this, [this] { ToolsBatchWizardClick(); });
        fitFormToDesktop(DragDropForm.get(), &settings.dragDropWindowLeft, &settings.dragDropWindowTop, nullptr, nullptr);
    }
    if (shown) {
        // Shown without taking the focus from the window that has it.
        settings.dragDropWindowLeft = std::max(settings.dragDropWindowLeft, 0);
        // A stored negative coordinate is raised to 0, so a top of -40 can't put the window above
        // the desktop's origin.
        settings.dragDropWindowTop = std::max(settings.dragDropWindowTop, 0);
        DragDropForm->move(settings.dragDropWindowLeft, settings.dragDropWindowTop);
        DragDropForm->show();
    } else {
        // The place is kept before hiding, so the next show returns the window to it.
        storeDragDropWindowPlace();
        DragDropForm->hide();
    }
}

void TZorpQEForm::storeDragDropWindowPlace()
{
    if (!DragDropForm) return;
    prg->interfaceSettings->dragDropWindowLeft = DragDropForm->x();
    prg->interfaceSettings->dragDropWindowTop = DragDropForm->y();
}

void TZorpQEForm::DragDropViewDragDropWindowClick()
{
    interfaceclass& settings = *prg->interfaceSettings;
    // The option must change first, because UpdateDragDropWindow reads it to decide between
    // showing and hiding.
    ViewOption::DragDropWindow.set(settings, !ViewOption::DragDropWindow.isOn(settings));
    UpdateDragDropWindow();
}

void TZorpQEForm::HideDragDropWindowClick()
{
    ViewOption::DragDropWindow.set(*prg->interfaceSettings, false);
    UpdateDragDropWindow();
}

void TZorpQEForm::DragDropUseToolClick()
{
    prg->editorOptions->optionFlags ^= DropUsesTool;
    UpdateViewButtons();
}

void TZorpQEForm::DragDropUseValidatorClick()
{
    prg->editorOptions->optionFlags ^= DropUsesValidator;
    UpdateViewButtons();
}

void TZorpQEForm::DragDropOptionsClick(QAction* sender)
{
    if (prg->runState->startupFinished) ShowDragDropToolDialog(sender, 0, 0);
}

// Returns true only when a new tab was made and its document was given the result handle. In the
// other cases the handle is not used here.
bool showFileResults(const char16_t* path, int32_t result)
{
    TZorpQEForm* w = ZorpQEForm;
    if (!w || !path || !*path || !prg || !prg->runState || prg->runState->closing) return false;
    QTabBar* row = nullptr;
    if (fileinfoclass* open = w->FindOpenDocument(path, &row)) {
        w->selectTab(row, open, nullptr, 0);
        // Selecting can fail to bring the document to the front, and validation works on the
        // current one, hence the check. An open document is validated afresh, since its text may
        // differ from the file the result belongs to.
        if (w->getCurrentFileInfo() == open) w->ValidateIt(nullptr, TZorpQEForm::ValidateItCurrent, ValidateOwnMode);
        return false;
    }
    fileinfoclass* document = nullptr;
    AddNewFileTabParmClass parm;
    parm.name = path;
    parm.documentOut = &document;
    // The result already exists, so the new tab must not start a validation of its own.
    parm.flags = AddNewFileTabParmClass::NoValidation | AddNewFileTabParmClass::NoFileTypeQuestion |
                 AddNewFileTabParmClass::DoNotSelect;
    if (w->AddNewFileTab(&parm) != 0 || !document) return false;
    document->setHandle(result, 0);
    // The results window is switched on if needed, otherwise the results would have nowhere to
    // appear.
    if (!ViewOption::ResultsWindow.isOn(*prg->interfaceSettings)) {
        ViewOption::ResultsWindow.set(*prg->interfaceSettings, true);
        w->ShowResultsPanel(1, 0);
    }
    // Looked up again to learn which row the new tab landed in; the first search found no such
    // document.
    w->FindOpenDocument(path, &row);
    w->selectTab(row, document, nullptr, 0);
    w->ShowDocumentResults(document, 4, 0);
    document->updateFileType();
    return true;
}
