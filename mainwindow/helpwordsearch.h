#pragma once
// The word that dynamic help offers for a caret position in a line of text:
// the CSS property before a ":" or the tag name after a "<", searched outward
// from the caret. The engine's word lists decide what counts.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Kinds of help word.
namespace HelpWordKind {
inline constexpr int32_t None = -1;
inline constexpr int32_t CssProperty = 1;
inline constexpr int32_t Element = 2;
inline constexpr int32_t OtherCssProperty = 4;
} // namespace HelpWordKind

// The engine's word lists: true when it knows the word under the look-up id
// (21006 and 21008 CSS properties, 21007 elements).
using HelpWordLookup = std::function<bool(int32_t id, std::u16string_view word)>;

struct HelpWordFind {
    std::u16string word;
    int32_t kind = HelpWordKind::None;
};

// Flags of findHelpWordAt: what lies between the caret and the index.
inline constexpr int HelpPastSemicolon = 0x1;   // a ";": a ":" there is not used
inline constexpr int HelpPastTagEnd = 0x2;      // a ">": a "<" there is not used

// Looks only at the character at the index: a ":" takes the CSS property
// before it, a "<" the tag name after it. True when found (then stored).
bool findHelpWordAt(std::u16string_view line, int index, int flags, const HelpWordLookup& known, HelpWordFind& found);
// The caret's character first, then outward from it, one step back and one
// forward at a time, until a word is found or both ends of the line are
// reached (false; found is left alone).
bool searchHelpWord(std::u16string_view line, int caret, const HelpWordLookup& known, HelpWordFind& found);
