#pragma once
// The style sheet checker: a whole sheet (job kind 10), or the CSS of a page
// (the text of its style elements, the declarations of its style
// attributes). Its messages carry the line and UTF-16 column of the token at
// fault, a category under "CSS" and a message ID of 30000 and up.

#include "engine/cssvaluematcher.h"
#include "engine/resultdata.h"

#include <string_view>
#include <vector>

class CssChecker {
public:
    // `line` and `column` (1-based) are where the text starts.
    void checkStyleSheet(std::u16string_view text, int32_t line = 1, int32_t column = 1);
    void checkDeclarations(std::u16string_view text, int32_t line, int32_t column);

    // False once the checking broke off (blocks nested too deep, too many messages).
    bool complete() const { return !stopped_; }
    std::vector<Message>& messages() { return messages_; }

private:
    void check(std::u16string_view text, int32_t line, int32_t column, bool declarationsOnly);

    std::vector<Message> messages_;
    bool stopped_ = false;
    CssValueMatcher matcher_;   // one for every text checked, its room kept
};
