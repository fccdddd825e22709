#pragma once
// Positions that checkers give in characters (code points) turned into the
// program's 1-based UTF-16 positions, and the length of the text a message
// concerns.

#include <cstdint>
#include <string>
#include <vector>

// The UTF-16 column of code point column `column` (1-based) of the line.
int32_t utf16Column(const std::u16string& line, int32_t column);

// At a markup "<" the length up to its ">" on the same line, else 1; 0 without
// a position.
int32_t markedLength(const std::vector<std::u16string>& lines, int32_t line, int32_t column);

// The lines joined with "\n" as UTF-8, with NUL characters written as U+FFFD.
std::string joinedUtf8(const std::vector<std::u16string>& lines);
