#pragma once
// Helpers of the check built-ins.

#include <string>
#include <vector>

// The items as a list for a result variable: each in double quotes,
// separated by ", ", with " and " between two items and ", and " before the
// last of three or more.
std::u16string quotedList(const std::vector<std::u16string>& items);
