#pragma once
// Reading a user functions file: UTF-8, a byte-order mark skipped, its lines
// joined with LF.

#include "foundation/errorstorew.h"
#include "foundation/strstoreexw.h"

// False with the failure in errors when the file cannot be read.
bool readSourceFile(const char16_t* fileName, StrStoreExW& text, ErrorStoreW& errors);
