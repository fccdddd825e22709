#pragma once
// The transformations of the selected text: each takes the selection's text
// and gives the new text and a count for the status line. Texts with line
// breaks keep the selection's own break (CR LF, LF or CR).

#include <string>
#include <string_view>

struct Transformed {
    std::u16string text;
    int count = 0;
    int lines = 0;   // encloseLines: the lines of the selection
};

// The selection's line break: CR LF when it holds one, else LF, else CR; LF
// for a text without breaks.
std::u16string_view lineBreakOf(std::u16string_view text);

// Counts are of the characters changed.
Transformed changeToLowercase(std::u16string_view text);
Transformed changeToUppercase(std::u16string_view text);
Transformed invertCase(std::u16string_view text);
// Count 1 when the text changed, else 0.
Transformed capitalizeWords(std::u16string_view text);
// "&", "<" and ">" to their entities.
Transformed changeToEntities(std::u16string_view text);
// Each UTF-16 unit as a decimal reference (a character beyond the BMP as
// two); nonAsciiOnly leaves units below 128 as they are.
Transformed changeToReferences(std::u16string_view text, bool nonAsciiOnly);
Transformed changeReferencesToChars(std::u16string_view text);
Transformed removeTags(std::u16string_view text);
// Line breaks to spaces; a break at the very end stays.
Transformed joinLines(std::u16string_view text);
// Counts are of the breaks taken out.
Transformed removeDoubleLineBreaks(std::u16string_view text);
Transformed removeExtraBlankLines(std::u16string_view text);
Transformed removeAllBlankLines(std::u16string_view text);
Transformed removeWhitespaceChars(std::u16string_view text);
// Blanks and tabs before each line break, and before the text's end when
// endIsLineEnd; the count of the runs removed, -1 (text unchanged) when the
// search reached one of its limits.
Transformed removeWhitespaceAtLineEnds(std::u16string_view text, bool endIsLineEnd);
// Later copies of each non-empty line; empty lines stay.
Transformed removeDuplicateLines(std::u16string_view text);

// Sort flags.
namespace SortFlag {
inline constexpr int CaseSensitive = 0x1;
inline constexpr int Descending = 0x2;
} // namespace SortFlag
// The count is the number of lines; lines that compare equal keep no set order.
Transformed sortLines(std::u16string_view text, int flags);

// Enclose flags.
namespace EncloseFlag {
inline constexpr int EndMode = 0x1;   // line + "<element>" ("<element />" in XHTML)
} // namespace EncloseFlag
// Each non-empty line in "<element>" ... "</element>", or ended by the
// element; count = the lines changed, lines = all lines.
Transformed encloseLines(std::u16string_view text, std::u16string_view element, int flags, bool xhtml);

// count + noun (with "s" unless the count is 1) + rest.
std::u16string countedText(int count, const char16_t* noun, const char16_t* rest);
