#pragma once
// Reports of internal failures: a fixed error message naming the failing
// function, shown through the message box; each returns the caller's result
// code, so that a failing operation reports and returns in one statement:
//     if (!tabinfo) return ReportFunctionError(-1, u"CloseAllTabFiles", u"tabinfo is NULL");

// Shows "Zorp error in function or function call for <function>(): <detail>".
// Null texts add nothing.
int ReportFunctionError(int code, const char16_t* function, const char16_t* detail);

// Kind 1: the function was given null for a parameter it needs. Any other
// kind reports an internal error of ZorpError itself.
int ZorpError(int code, const char16_t* function, int kind);
