// The main window's side of MainWindowServices: what the lower folders call.
#include "mainwindow/zorpqeform.h"

#include "app/taskmessagebox.h"
#include "foundation_qt/qtext.h"

#include <QLabel>

int TZorpQEForm::ShowMessageDialog(const char16_t* text, const char16_t* caption, int flags,
                                   const char16_t* instruction, JkTDInfo* info)
{
    if (!caption || !*caption) caption = u"Zorp Vantor";
    if (!(flags & NoStatusText)) {
        const char16_t* shown = text && *text ? text : instruction;
        if (shown) ShowStatusText(shown, (flags & MessageError) ? StatusRed : 0);
    }
    if (flags & NoBox) return 0;
    unsigned type = 0x10000;
    if (flags & MessageQuestion)
        type = 0x10024;
    else if (flags & MessageInformation)
        type |= 0x40;
    else if (flags & MessageError)
        type |= 0x10;
    const int answer = TaskMessageBox(this, text, caption, type, instruction, info);
    return (flags & (MessageQuestion | BoxResult)) ? answer : 0;
}

int TZorpQEForm::ShowStatusText(const char16_t* text, int flags)
{
    // Plain text until the status line's weights and colours come.
    if (!StatusTextStatusBarLabel) return 0;
    if (flags & StatusClear) StatusTextStatusBarLabel->clear();
    if (text) StatusTextStatusBarLabel->setText(toQString(std::u16string_view(text)));
    return 1;
}
