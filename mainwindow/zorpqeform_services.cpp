// The main window's side of MainWindowServices: what the lower folders call.
#include "mainwindow/zorpqeform.h"

#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/tipform.h"
#include "documents/resultimages.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/dynamichelp.h"
#include "mainwindow/engineoptioncommands.h"

#include <QDockWidget>
#include <QLabel>
#include <QTabWidget>

// Serves the calls that reach the main window from elsewhere: messages, results pages, panels and
// engine options. A message goes first to the status line and then, unless a flag forbids it, to a
// box whose answer is returned on request. The results page methods share one range check from
// Message to Structure, so a missing page control or another page is answered quietly. The option
// methods hand over to engineOptionCommands.
int TZorpQEForm::ShowMessageDialog(const char16_t* text, const char16_t* caption, int flags,
                                   const char16_t* instruction, JkTDInfo* info)
{
    if (!caption || !*caption) caption = u"Zorp Vantor";
    if (!(flags & NoStatusText)) {
        // An empty text falls back to the instruction, so the status line still says something
        // when the box has just a heading.
        const char16_t* shown = text && *text ? text : instruction;
        if (shown) ShowStatusText(shown, (flags & MessageError) ? StatusRed : 0);
    }
    // Comes after the status text, so NoBox still leaves the message on the status line.
    if (flags & NoBox) return 0;
    unsigned type = 0x10000;
    // The first match wins: question, then information, then error. An information box gets
    // 0x10000 | 0x40 = 0x10040.
    if (flags & MessageQuestion)
        type = 0x10024;
    else if (flags & MessageInformation)
        type |= 0x40;
    else if (flags & MessageError)
        type |= 0x10;
    const int answer = TaskMessageBox(this, text, caption, type, instruction, info);
    // The answer is passed on just for a question or with BoxResult. Otherwise 0 comes back, the
    // same as when no box was shown.
    return (flags & (MessageQuestion | BoxResult)) ? answer : 0;
}

void TZorpQEForm::ShowNoMessagesNotice(int flags)
{
    struct Notice {
        int flag;
        const char16_t* text;
        const char16_t* caption;
        const char16_t* instruction;
    };
    // The flags are separate bits, so a call with 0x11 shows both notices, one after the other.
    static constexpr Notice notices[] = {
        {0x1, u"There are no messages available.", u"Zorp: No Messages", u"No messages available."},
        {0x10,
         u"HTML Tidy support and the Pretty Print/Fix HTML Tool are not available in the version of the validator DLL "
         u"that you are using.",
         u"Zorp: Not Available", u"HTML Tidy is not available in this DLL version."},
    };
    for (const Notice& n : notices)
        if (flags & n.flag) ShowMessageDialog(n.text, n.caption, MessageInformation, n.instruction, nullptr);
}

bool TZorpQEForm::isOpenedListVisible()
{
    // isVisible() is also false while a parent of the panel is hidden.
    return OpenDockablePanelSPX && OpenDockablePanelSPX->isVisible();
}

// The results pages are the page control's first seven pages, in the order
// of ResultsPage.
int TZorpQEForm::activeResultsPage()
{
    // Pages beyond Structure give -1, as does a missing page control, so the result can be used as
    // a ResultsPage when it is not negative.
    const int index = ResultsPageControl ? ResultsPageControl->currentIndex() : -1;
    return index >= ResultsPage::Message && index <= ResultsPage::Structure ? index : -1;
}

bool TZorpQEForm::isResultsPageVisible(int page)
{
    return ResultsPageControl && page >= ResultsPage::Message && page <= ResultsPage::Structure &&
           ResultsPageControl->isTabVisible(page);
}

void TZorpQEForm::setResultsTabImage(int page, int image)
{
    if (ResultsPageControl && page >= ResultsPage::Message && page <= ResultsPage::Structure)
        ResultsPageControl->setTabIcon(page, resultImage(image));
}

bool TZorpQEForm::isStructurePanelVisible()
{
    return StructureDockablePanelSPX && StructureDockablePanelSPX->isVisible();
}


bool TZorpQEForm::optionsOfflineModeClick()
{
    // The true returned says nothing about the outcome of the command.
    engineOptionCommands->OptionsOfflineModeClick(nullptr);
    return true;
}

void TZorpQEForm::optionsPopup()
{
    engineOptionCommands->OptionsPopup();
}

void TZorpQEForm::optionsHTMLConfigurationEditorClick()
{
    engineOptionCommands->OptionsHTMLConfigurationEditorClick();
}

void TZorpQEForm::showEngineOptions(int page)
{
    ShowValidatorEngineOptions(nullptr, page);
}

void TZorpQEForm::viewDocumentAttached()
{
    // The construction attaches documents before the dynamic help exists.
    if (dynamicHelp) dynamicHelp->forgetCaret();
}
