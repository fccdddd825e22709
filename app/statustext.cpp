#include "app/statustext.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "mainwindow/mainwindowservices.h"

void SetStatusText(const char16_t* text, int flags)
{
    if (!text || !mainWindowServices || !prg || !prg->runState || !prg->runState->startupFinished) return;
    int statusFlags = MainWindowServices::StatusGreen;
    if (flags & 1) statusFlags |= MainWindowServices::StatusCaption;
    mainWindowServices->ShowStatusText(text, statusFlags);
}
