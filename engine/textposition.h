#pragma once
// Positions that checkers give in characters (code points) turned into the
// program's 1-based UTF-16 positions, and the length of the text a message
// concerns.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Places the messages of one document. Each line that has a message is
// indexed once, so that thousands of messages on one very long line, in any
// order, cost about one pass over it.
class MessagePositions {
public:
    explicit MessagePositions(const std::vector<std::u16string>& lines) : lines_(lines) {}

    // For a message at `line` and code point `column` (both 1-based): its
    // UTF-16 character (1-based; 0 without a position) and the length it marks:
    // at a markup "<" up to its ">" on the same line, else 1; 0 without a
    // position or past the end of the line.
    void place(int32_t line, int32_t column, int32_t& character, int32_t& length);

private:
    struct LineIndex {
        std::vector<std::size_t> blockStarts;   // UTF-16 index of code point 1 + k * block
        std::vector<std::size_t> nextCloses;    // first ">" at or after UTF-16 index k * block
    };
    const LineIndex& index(int32_t line);

    const std::vector<std::u16string>& lines_;
    std::map<int32_t, LineIndex> indexes_;
};

// The lines joined with "\n" as UTF-8, with NUL characters written as U+FFFD.
std::string joinedUtf8(const std::vector<std::u16string>& lines);
