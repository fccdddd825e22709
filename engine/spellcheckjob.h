#pragma once
// Kind 9: the spelling of a document's text content (not its markup, scripts
// or styles), checked word by word through the program's spell-check service:
// possible misspellings and, when asked for, words written twice in a row, as
// warnings at their places; the links as for a links-only run.

#include "engine/documenttext.h"
#include "engine/resultdata.h"

#include <string>

// False, with the reason in `error`, when no spell checker can check.
bool spellCheckDocument(const DocumentText& document, bool repeatedWords, ResultData& result, std::u16string& error);
