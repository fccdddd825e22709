#pragma once
// The tokens of ECMAScript 2023 source text, read one at a time from UTF-16
// text with their 1-based line and UTF-16 column. The parser says where a
// "/" starts a regular expression and where a "}" goes on with a template;
// the tokenizer reports malformed tokens (unterminated strings, comments,
// templates and regular expressions, bad numbers and escapes).

#include "engine/jsproblems.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class JsTokenType : uint8_t {
    Name,          // identifiers and reserved words
    PrivateName,   // "#name"
    Punctuator,
    Number,
    BigInt,
    String,
    Template,      // a template part: "`...`", "`...${", "}...${", "}...`"
    RegExp,
    Eof,
};

struct JsToken {
    JsTokenType type = JsTokenType::Eof;
    std::u16string text;          // a name (escapes decoded), a punctuator, a string's value
    bool newlineBefore = false;   // a line terminator stands between this token and the one before
    bool escaped = false;         // a name written with escapes
    bool legacyOctal = false;     // a number like 017, or a string with an octal escape ("\07", "\8")
    bool templateEnd = false;     // a template part that ends the template
    bool badEscape = false;       // a template part with a malformed escape (allowed when tagged)
    int32_t line = 0;
    int32_t column = 0;
    std::size_t offset = 0;
    std::size_t length = 0;

    bool is(char16_t const* punctuator) const { return type == JsTokenType::Punctuator && text == punctuator; }
    bool isName(char16_t const* name) const { return type == JsTokenType::Name && !escaped && text == name; }
};

class JsTokenizer {
public:
    JsTokenizer(std::u16string_view text, int32_t line, int32_t column, JsProblems& problems, bool module);

    JsToken next();
    // The "/" or "/=" token read again as a regular expression.
    JsToken regExpAt(const JsToken& slash);
    // The "}" token read again as the next part of a template.
    JsToken templateAt(const JsToken& brace);

    struct State {
        std::size_t pos;
        int32_t line;
        std::size_t lineStart;
    };
    State state() const { return {pos_, line_, lineStart_}; }
    void restore(const State& s)
    {
        pos_ = s.pos;
        line_ = s.line;
        lineStart_ = s.lineStart;
    }
    void quiet(bool on) { quiet_ = on; }

private:
    char16_t at(std::size_t i) const { return i < text_.size() ? text_[i] : 0; }
    void newline();
    void error(JsIssue issue, std::size_t offset, std::size_t length = 1);
    int32_t columnAt(std::size_t offset) const;
    void place(JsToken& token, std::size_t start, int32_t line, int32_t column) const;
    bool skipSpace();   // answers whether a line terminator was passed
    bool readName(JsToken& token);
    char32_t readUnicodeEscape(bool& ok);
    void readNumber(JsToken& token);
    void readString(JsToken& token, char16_t quote);
    void readTemplate(JsToken& token);
    bool readEscape(std::u16string& out, bool inTemplate, bool& octal);
    void readPunctuator(JsToken& token);

    std::u16string_view text_;
    JsProblems& problems_;
    bool module_;
    bool quiet_ = false;
    std::size_t pos_ = 0;
    int32_t line_;
    std::size_t lineStart_ = 0;
    int32_t firstLine_;
    int32_t firstColumn_;
};

bool jsIsLineTerminator(char16_t c);
