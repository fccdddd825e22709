#pragma once
// The accessibility checks of HTML Tidy on a page: its messages flagged 0x2.

#include "engine/resultdata.h"

#include <string>
#include <vector>

// `utf8` is `lines` joined with "\n". `complete` says whether Tidy read the
// whole page within the work the engine allows it.
std::vector<Message> checkAccessibility(const std::vector<std::u16string>& lines, const std::string& utf8,
                                        bool& complete);
