// The five-minute timer: what a crash would lose is written every five
// minutes, and an hour after start-up the one automatic update check of the
// run is queued when it is due and allowed.
#include "mainwindow/zorpqeform.h"

#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "batchwizard/batchwizardservices.h"
#include "documents/openfromwebform.h"
#include "foundation/jkregistryexw.h"
#include "mainwindow/recentlists.h"

#include <QTimer>

namespace {

// Editor option: "&Periodically ask to check for a new version".
constexpr uint32_t PeriodicUpdateCheck = 0x8000000;
// The tick that comes an hour after start-up finished.
constexpr int UpdateCheckTick = 12;

} // namespace

void TZorpQEForm::FiveMinuteTimerTimer()
{
    if (isShuttingDown()) return;
    volatileclass& state = *prg->runState;
    // 1-3.
    recentLists->save(true);
    SaveLastOpenFiles(2);
    SaveScratchPads();
    // 4.
    if (batchWizardServices && batchWizardServices->widget()) batchWizardServices->saveRecentLists();
    // 5.
    if (JkRegistryExW* registry = prg->folders.registry.get()) registry->close();
    // 6.
    if (++fiveMinuteTickCount != UpdateCheckTick) return;
    if ((state.stateFlags & volatileclass::UpdateCheckDue) && (prg->editorOptions->optionFlags & PeriodicUpdateCheck)
        && !(state.stateFlags & volatileclass::QuietStart) && CanStartUpdateCheck())
        state.postCommand(u"-CheckForUpdates", 0);
}

bool TZorpQEForm::CanStartUpdateCheck()
{
    for (const TOpenFromWebForm* form : findChildren<TOpenFromWebForm*>())
        if (form->isVisible()) return false;
    return true;
}
