/*
 * Turns a set of failure bits into a single report for the user. The bits pick one row of a fixed
 * table, the message text is completed on the calling thread, and the finished strings travel to
 * the user-interface thread, where the way of showing them is chosen. The engine is therefore
 * asked for the file name at the time of the failure, not when the report appears.
 */
#include "app/engineerror.h"

#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "foundation_qt/shellopen.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/uithread/uithread.h"

#include <QApplication>

#include <string>

namespace {

struct EngineErrorText {
    unsigned bit;
    // Null when the text has to be composed at report time by configurationFileText().
    const char16_t* text;
    const char16_t* caption;
};

// Rows must stay in ascending order of their bits, because ReportEngineError takes the last row
// that matches.
constexpr EngineErrorText EngineErrorTexts[] = {
    {EngineErrorConfigurationFile, nullptr, u"Zorp: Error Opening Configuration File"},
    {EngineErrorConfigurationEditor, u"The Configuration Editor could not be opened.",
     u"Zorp: Error Opening Configuration Editor"},
    {EngineErrorGetNewHandle, u"ZorpGetNewHandle() or GetNewHandle() failed.", u"Zorp: ZorpGetNewHandle() Failed"},
    {EngineErrorSetInteger, u"ZorpSetInteger() failed.", u"Zorp: ZorpSetInteger() Failed"},
    {EngineErrorRunJob, u"ZorpRunJob() failed.", u"Zorp: ZorpRunJob() Failed"},
    {EngineErrorFreeHandle, u"ZorpFreeHandle() failed.", u"Zorp: ZorpFreeHandle() Failed"},
    {EngineErrorSetStringW, u"ZorpSetStringW() failed.", u"Zorp: ZorpSetStringW() Failed"},
    {EngineErrorGetFlag, u"ZorpGetFlag() failed.", u"Zorp: ZorpGetFlag() Failed"},
    {EngineErrorSetFlag, u"ZorpSetFlag() failed.", u"Zorp: ZorpSetFlag() Failed"},
    {EngineErrorSetString3W, u"ZorpSetString3() failed.", u"Zorp: ZorpSetString3() Failed"},
};

// The configuration-file report names the file the engine tried (text 7000
// of the editor's configuration handle), nothing when it gives none.
std::u16string configurationFileText()
{
    std::u16string text = u"There was an error opening the configuration file \"";
    // Both prg and its run state may be null; -1 then skips the engine query, and the message
    // shows an empty pair of quotation marks.
    const int32_t handle = prg && prg->runState ? prg->runState->configHandle : -1;
    if (handle >= 0 && zorpDll.ZorpGetStringW)
        if (const char16_t* file = zorpDll.ZorpGetStringW(handle, 7000)) text += file;
    text += u"\". The configuration could not be loaded.\n\nIf Zorp was trying to load the default configuration "
            u"file (for example, at startup) then it may have tried to load an incorrect or missing configuration "
            u"file.\n\nMake sure that the configuration file (with a full path) is specified in the 'Config File' "
            u"page of the Validator Engine Options.";
    return text;
}

void showReport(const std::u16string& text, const std::u16string& caption)
{
    std::u16string footer = u"Please <a href=\"";
    footer += contactFormAddress();
    footer += u"\">contact Morvane</a> if you believe that you've found a bug or need assistance.";
    JkTDInfo info;
    info.setFooterInfo(footer.c_str(), 2);
    // Qt gives null when none of the program's windows is active; the box is then raised with a
    // null owner.
    QWidget* active = QApplication::activeWindow();
    if (mainWindowServices && active && active == mainWindowServices->widget()) {
        mainWindowServices->ShowMessageDialog(text.c_str(), caption.c_str(), MainWindowServices::MessageError,
                                              nullptr, &info);
        return;
    }
    TaskMessageBox(active, text.c_str(), caption.c_str(), 0x10010, u"Function failure.", &info);
}

}  // namespace

int ReportEngineError(unsigned bits)
{
    const EngineErrorText* chosen = nullptr;
    // The loop runs on after a match: bits 0x14 match the 0x4 row first, then the 0x10 row, so
    // ZorpRunJob() is reported.
    for (const EngineErrorText& entry : EngineErrorTexts)
        if (bits & entry.bit) chosen = &entry;
    // Bits outside the table, such as 0x400 alone, end here as well.
    if (!chosen) return 0;
    std::u16string text = chosen->text ? chosen->text : configurationFileText();
    std::u16string caption = chosen->caption;
    // The strings are captured by value, since this function's locals may be gone when a queued
    // report runs.
    postToUiThread([text, caption] { showReport(text, caption); });
    return 0;
}
