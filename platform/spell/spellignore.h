#pragma once
// The tests behind the spell checker's ignore rules. Each looks at one piece
// of text as it stands in a document.

#include <string_view>

namespace spell {

// A digit anywhere in the text.
bool hasDigit(std::u16string_view text);
// An internet or mail address: "scheme://...", "www." at the start (any
// letter case), or a "@" with a "." after it.
bool isInternetAddress(std::u16string_view text);
// The length of the markup that starts the text: a tag "<...>" or a character
// reference ("&name;", "&#123;", "&#x7B;"); 0 when it starts with neither.
std::size_t markupLength(std::u16string_view text);
// Every letter is a capital and there are at least two of them.
bool isAllUpperCase(std::u16string_view text);

} // namespace spell
