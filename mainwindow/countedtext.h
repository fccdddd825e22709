#pragma once
// Counts in the window's notices: "1 error", "2 errors".

#include <string>

// The count in decimal, a blank and the word, with an "s" unless the count is 1.
std::u16string countedText(int count, const char16_t* word);
