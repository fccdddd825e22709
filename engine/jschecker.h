#pragma once
// The script checker: a whole script (job kind 14) or the scripts of a page
// (script elements, event handler attributes). Its messages carry the line
// and UTF-16 column of the token at fault, a category under "JavaScript" and
// a message ID of 40000 and up.

#include "engine/jsparser.h"
#include "engine/resultdata.h"

#include <vector>

class JsChecker {
public:
    // `lint` and `strictComparison` of the options apply to every check.
    explicit JsChecker(const JsCheckOptions& options) : options_(options) {}

    // A script or module starting at `line` and `column`; with
    // `detectModule` a script that turns out to hold import or export
    // declarations is checked as a module.
    void checkScript(std::u16string_view text, int32_t line, int32_t column, bool module, bool detectModule);
    // The body of an event handler.
    void checkHandler(std::u16string_view text, int32_t line, int32_t column);

    // False once the checking broke off (nesting too deep, too many messages).
    bool complete() const { return !stopped_; }
    std::vector<Message>& messages() { return messages_; }

private:
    void check(std::u16string_view text, int32_t line, int32_t column, JsCheckOptions options, bool detectModule);

    JsCheckOptions options_;
    std::vector<Message> messages_;
    bool stopped_ = false;
};
