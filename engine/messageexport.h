#pragma once
// The XML export of a result's messages (12005): one text per line.

#include "engine/resultdata.h"

#include <string>
#include <vector>

std::vector<std::u16string> exportMessages(const std::vector<Message>& messages, const std::u16string& note);

// Text with &, <, > and " written as character references.
std::u16string escapeXml(std::u16string_view text);
