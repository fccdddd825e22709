#pragma once
// What the batch wizard window's source files share: the wizard's options,
// the length of the recent-lists menu, and the busy cursor over a command.

#include "app/prgclass.h"
#include "batchwizard/batchwizclass.h"

#include <QApplication>

namespace WizardForm {

// Recent target lists shown in the menu.
inline constexpr int RecentShown = 15;

inline batchwizclass* wizardOptions()
{
    return prg ? prg->batchWizardOptions.get() : nullptr;
}

struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace WizardForm
