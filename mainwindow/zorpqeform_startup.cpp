// The program's set-up once the main window exists.
#include "mainwindow/startupshutdown.h"
#include "mainwindow/zorpqeform.h"

#include "app/encodinglist.h"
#include "app/messagewindow.h"
#include "documents/resultimages.h"

void PostCreateSetup(TZorpQEForm& window)
{
    // 1. The message window, listening since the start-up decided to run,
    // now lives and ends with the main window.
    if (ZorpEditorMessageWindow) ZorpEditorMessageWindow->setParent(&window);
    // 2. The program-wide encodings list, shared by the open and save dialogs.
    FillEncodingList();
    // 4. The result views draw from the results image list; the Messages and
    // Links pages show "nothing to show" until a document has results.
    window.setResultsTabImage(ResultsPage::Message, ResultImage::Nothing);
    window.setResultsTabImage(ResultsPage::Links, ResultImage::Nothing);
    // 6. Dropped files are accepted.
    window.setAcceptDrops(true);
}
