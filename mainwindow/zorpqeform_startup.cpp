// The program's set-up once the main window exists.
#include "mainwindow/startupshutdown.h"
#include "mainwindow/zorpqeform.h"

#include "app/messagewindow.h"

void PostCreateSetup(TZorpQEForm& window)
{
    // 1. The message window, listening since the start-up decided to run,
    // now lives and ends with the main window.
    if (ZorpEditorMessageWindow) ZorpEditorMessageWindow->setParent(&window);
    // 6. Dropped files are accepted.
    window.setAcceptDrops(true);
}
