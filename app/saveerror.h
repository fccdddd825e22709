#pragma once
// The message of a failed save, with its footer.

#include "app/jktdinfo.h"
#include "foundation/exception.h"
#include "foundation/strstorew.h"

// The text becomes "Error saving <file name>." and, when the exception carries a
// message, "\n\nMore info: " and the message; the record's information footer
// asks to check the path and the access rights. The exception and the record
// may be null.
void buildSaveErrorMessage(StrStoreW& text, const char16_t* fileName, JkTDInfo* info, const Exception* exception);
