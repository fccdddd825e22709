/*
 * Routes one status text to the splash window while it exists, and to the main window's services
 * once start-up has finished.
 */
#include "app/statustext.h"

#include "app/prgclass.h"
#include "app/splashform.h"
#include "app/volatileclass.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"

#include <QLabel>

void SetStatusText(const char16_t* text, int flags)
{
    if (!text) return;
    if (SplashForm) {
        SplashForm->setStatus(toQString(std::u16string_view(text)));
        SplashForm->show();
        // repaint() draws at once, without waiting for the event loop.
        SplashForm->repaint();
    }
    if (!mainWindowServices || !prg || !prg->runState || !prg->runState->startupFinished) return;
    int statusFlags = MainWindowServices::StatusGreen;
    if (flags & 1) statusFlags |= MainWindowServices::StatusCaption;
    mainWindowServices->ShowStatusText(text, statusFlags);
}
