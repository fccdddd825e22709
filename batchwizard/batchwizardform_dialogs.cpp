// The dialogs the batch wizard window opens for a target and for its options.
#include "batchwizard/batchwizardform.h"

#include "app/jktdinfo.h"
#include "app/taskmessagebox.h"
#include "batchwizard/targetlist.h"
#include "batchwizard/wizardpropertiesform.h"
#include "batchwizard/wizoptform.h"

#include <QLabel>

// Bit 1 of options marks a target that is being added: the user is asked first whether to edit it
// at all, and the form opens as for a new target.
int TBatchWizardForm::editTargetProperties(BatchWizTargetClass* target, int options)
{
    if (!target) return -1;
    if (options & 1) {
        JkTDInfo info;
        info.flags = JkTDInfo::CommandLinks | JkTDInfo::RemoveOk;
        info.addButton(u"Edit target properties now");
        info.addButton(u"Add target without editing its properties");
        info.addButton(u"Don't add the target (cancel)");
        const int answer = TaskMessageBox(
            this,
            u"When adding a target, links are not automatically followed. If you want to follow the links (crawl the "
            u"site), then edit the target properties and enable the 'Follow links' option.",
            u"Zorp: Edit Properties?", 0x20, u"Would you like to edit the target properties now?", &info);
        // Buttons are numbered from 100 in the order they were added, so 101 keeps the target
        // unedited and 102 gives it up.
        if (answer == 101) return 0;
        if (answer == 102) return 1;
    }
    // The form is made once and reused. On reuse its top left corner goes to the window's centre
    // less half the form's size: a centre of 800,500 and a form of 400 by 300 give 601,351.
    if (!propertiesForm) propertiesForm = new TWizardPropertiesForm(this);
    else propertiesForm->move(geometry().center() - propertiesForm->rect().center());
    propertiesForm->prepare(target, (options & 1) ? TWizardPropertiesForm::NewTarget : 0);
    if (propertiesForm->exec() != QDialog::Accepted) return 1;
    // Accepted with nothing saved: the list keeps its order and is not marked as changed.
    if (!propertiesForm->saved()) return 0;
    // Its sort key may have changed: the target goes back in at its place.
    if (windowTargetList) {
        // A negative index means the target is not in the list, so there is nothing to move.
        // Otherwise the same object is taken out and put back, which relies on removeAt leaving it
        // alive.
        const int index = windowTargetList->findIndex(target);
        if (index >= 0) {
            windowTargetList->removeAt(static_cast<unsigned>(index));
            insertTarget(*windowTargetList, target);
        }
        setListUnchanged(*windowTargetList, false);
    }
    target->updateListItem(BatchWizTargetClass::RowRefresh | BatchWizTargetClass::RowSort);
    return 0;
}

void TBatchWizardForm::OptionsWizardClick(QObject* sender)
{
    if (!optionsForm) optionsForm = new TWizOptForm(this);
    // The form is already on screen in its own modal loop, so it is only brought to the front and
    // no second loop is started.
    if (optionsForm->isVisible()) {
        optionsForm->raise();
        optionsForm->activateWindow();
        return;
    }
    if (sender && sender == static_cast<QObject*>(toolLabel)) optionsForm->startFlags |= TWizOptForm::StartAtTool;
    optionsForm->FormShow();
    optionsForm->exec();
    // The tool label follows the options as they are now.
    updateStatusBar(nullptr, StatusTool);
}
