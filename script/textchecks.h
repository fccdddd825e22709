#pragma once
// Helpers of the check built-ins.

#include "foundation/charclass.h"

#include <string>
#include <string_view>
#include <vector>

// The text as a key: two texts are equal by the rule of TextMatch::equal
// exactly when their keys are, so that lists are searched through a hash
// table instead of text by text.
inline std::u16string textKey(std::u16string_view text, bool noCase)
{
    std::u16string key(text);
    if (noCase)
        for (char16_t& c : key) c = static_cast<char16_t>(CharClass::foldNoCase(c));
    return key;
}

// The items as a list for a result variable: each in double quotes,
// separated by ", ", with " and " between two items and ", and " before the
// last of three or more.
std::u16string quotedList(const std::vector<std::u16string>& items);
