#pragma once
// Small text steps of the path and URL functions, on plain UTF-16 views.
// Whitespace is the program's whitespace class (TAB, LF, VT, FF, CR and SPACE
// below U+0100, the platform's space class above); no-case means ASCII
// letters folded.

#include <string>
#include <string_view>

namespace pathtext {

std::u16string_view view(const char16_t* text);   // empty for null
std::u16string_view trimmed(std::u16string_view text);
bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix);

// Trims `text`, drops one trailing `sep`, and cuts the last component with its
// separator. A bare host or server name behind the text's first doubled
// separator is never cut. 1 when cut, else 0.
int removeLastPathComponent(std::u16string& text, char16_t sep);

} // namespace pathtext
