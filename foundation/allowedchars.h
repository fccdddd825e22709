#pragma once
// The code points allowed in text the program writes for the web: TAB, LF and
// CR, every graphic and format character that Unicode 7.0 assigns, the
// surrogates and the private-use area U+E000..U+F8FF.

#include <cstdint>

struct CodePointRange {
    std::uint32_t first;
    std::uint32_t last;   // inclusive
};

// Ascending, not overlapping, ending with a row whose first value is 0 (generated).
extern const CodePointRange allowedCodePointRanges[602];

// Fills the cache of the code points below 2048 and the control table; called
// once at start-up. Every reader fills it on first use as well.
void initAllowedCharTable();

// True when a range of allowedCodePointRanges holds the code point.
bool isAllowedCodePoint(std::uint32_t codePoint);

// Through the cache below 2048, through the ranges above.
bool isAllowedCodeUnit(char16_t unit);

// U+0000..U+001F except TAB, LF and FF, and U+007F.
bool isControlForReferences(char16_t unit);
