/*
 * Composes the fixed text for an internal failure, shows it in a message box without an owner and
 * returns the code it was given; ZorpError turns its kinds into calls of the same report.
 */
#include "app/errorreport.h"

#include "app/taskmessagebox.h"

int ReportFunctionError(int code, const char16_t* function, const char16_t* detail)
{
    StrStoreW text(u"Zorp error in function or function call for ");
    if (function) text.append(function);
    text.append(u"(): ");
    if (detail) text.append(detail);
    TaskMessageBox(nullptr, text.getText(), u"Zorp Error", 0x10010, u"Error in function or function call.", nullptr);
    return code;
}

int ZorpError(int code, const char16_t* function, int kind)
{
    if (kind == 1) return ReportFunctionError(code, function, u"NULL passed for needed parameter");
    // The caller's function name is not shown in this case, since the message names ZorpError
    // itself.
    return ReportFunctionError(code, u"ZorpError", u"internal error in ZorpError(); an error generated another error");
}
