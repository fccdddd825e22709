#pragma once
// The value methods that change a value in place (trim, toLower, toInt,
// reset...), shared with the built-ins of the same names.

#include "foundation/variablestore.h"
#include "script/tokenkind.h"

// Applies the method; false for a name that is no in-place method.
bool changeInPlace(JkToken::TokenKind kind, VariableStore& value);
