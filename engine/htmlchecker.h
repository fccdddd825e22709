#pragma once
// HTML checking on HTML Tidy: the document's faults as messages.

#include "engine/resultdata.h"

#include <string>
#include <vector>

// `accessibility` adds Tidy's accessibility checks (flagged 0x2).
std::vector<Message> checkHtml(const std::vector<std::u16string>& lines, bool accessibility);
