#pragma once
// The work of one document tool: the document as one text (its lines joined,
// each followed by "\n"), changed in place by the tool, with what the tool
// counted and reported. A tool that cannot handle the document leaves the text
// as it was and says why.

#include "engine/resultdata.h"

#include <string>
#include <vector>

struct ToolWork {
    std::u16string text;
    int32_t changedCount = 0;        // 15016[0] of the quoting tool
    std::vector<Message> messages;
    bool failed = false;             // the text is the document unchanged

    void fail(std::u16string why);   // an error message; the text stays
};

// A replacement of text[begin, end).
struct TextEdit {
    std::size_t begin = 0, end = 0;
    std::u16string replacement;
};

// Applies edits given in ascending, non-overlapping order.
void applyEdits(std::u16string& text, const std::vector<TextEdit>& edits);

std::u16string joinLines(const std::vector<std::u16string>& lines);
// The lines of a text joined by joinLines (a last line without "\n" counts too).
std::vector<std::u16string> splitLines(std::u16string_view text);
