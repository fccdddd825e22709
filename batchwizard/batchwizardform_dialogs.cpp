// The dialogs the batch wizard window opens for a target and for its options.
#include "batchwizard/batchwizardform.h"

#include "app/jktdinfo.h"
#include "app/taskmessagebox.h"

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
        if (answer == 101) return 0;
        if (answer == 102) return 1;
    }
    // The properties dialog comes with the target properties work.
    return -2;
}

void TBatchWizardForm::OptionsWizardClick(QObject*)
{
    // The options dialog comes with the options dialog work; the tool shown
    // follows the options as they are.
    updateStatusBar(nullptr, StatusTool);
}
