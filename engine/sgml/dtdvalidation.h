#pragma once
// Validation of a page against the DTD its document type declaration names
// (configuration flag 1030, the SGML parser's messages): OpenSP's parser with
// the DTDs and catalogs of the w3c-sgml-lib package, read from the disk only.

#include "engine/resultdata.h"

#include <string>
#include <vector>

// The parser's messages for the page, with line and column, in the category
// "SGML-><DTD name>". Nothing for a page without a known DTD. `complete` is
// false when the parser was stopped at the work the engine allows it (said in
// a message flagged for the result's note).
std::vector<Message> validateAgainstDtd(const std::vector<std::u16string>& lines, bool& complete);

// Kind 6's hook: adds those messages when the configuration asks for them;
// false when the check was stopped.
bool addDtdMessages(bool wanted, const std::vector<std::u16string>& lines, std::vector<Message>& messages);
