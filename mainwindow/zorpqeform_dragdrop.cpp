// The drag-and-drop window's show and hide, and the Drag and Drop menu's
// commands (the drop window's popup runs them too).
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "editortools/dragdropform.h"
#include "editortools/dragdroptoolform.h"
#include "foundation_qt/formplacement.h"
#include "mainwindow/viewoptions.h"

#include <QAction>

#include <algorithm>

void TZorpQEForm::UpdateDragDropWindow()
{
    interfaceclass& settings = *prg->interfaceSettings;
    const bool shown = ViewOption::DragDropWindow.isOn(settings);
    if (!DragDropForm && !shown) return;
    if (!DragDropForm) {
        DragDropForm = std::make_unique<TDragDropForm>(StatusTextStatusBarLabel);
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
        settings.dragDropWindowTop = std::max(settings.dragDropWindowTop, 0);
        DragDropForm->move(settings.dragDropWindowLeft, settings.dragDropWindowTop);
        DragDropForm->show();
    } else {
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
