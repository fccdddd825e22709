#pragma once
// The tokens of ECMAScript 2023 source text, read one at a time from UTF-16
// text with their 1-based line and UTF-16 column. The parser says where a
// "/" starts a regular expression and where a "}" goes on with a template;
// the tokenizer reports malformed tokens (unterminated strings, comments,
// templates and regular expressions, bad numbers and escapes).

#include "engine/jsproblems.h"

#include <cstdint>
#include <deque>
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

// Whether `text` is the literal `word` (its length known when compiled).
template <std::size_t N>
bool jsTextIs(std::u16string_view text, const char16_t (&word)[N])
{
    return text.size() == N - 1 && std::char_traits<char16_t>::compare(text.data(), word, N - 1) == 0;
}

template <std::size_t... N>
bool jsTextIsOneOf(std::u16string_view text, const char16_t (&... words)[N])
{
    return (jsTextIs(text, words) || ...);
}

struct JsToken {
    JsTokenType type = JsTokenType::Eof;
    // A name (escapes decoded), a punctuator, a number, a string's value, a
    // template part as written, a regular expression's body "/" flags. It
    // points into the source or into texts the tokenizer keeps: valid as long
    // as the tokenizer.
    std::u16string_view text;
    bool newlineBefore = false;   // a line terminator stands between this token and the one before
    bool escaped = false;         // a name written with escapes
    bool legacyOctal = false;     // a number like 017, or a string with an octal escape ("\07", "\8")
    bool templateEnd = false;     // a template part that ends the template
    bool badEscape = false;       // a template part with a malformed escape (allowed when tagged)
    int32_t line = 0;
    int32_t column = 0;
    std::size_t offset = 0;
    std::size_t length = 0;

    template <std::size_t N>
    bool is(const char16_t (&punctuator)[N]) const
    {
        return type == JsTokenType::Punctuator && jsTextIs(text, punctuator);
    }
    template <std::size_t N>
    bool isName(const char16_t (&name)[N]) const
    {
        return type == JsTokenType::Name && !escaped && jsTextIs(text, name);
    }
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
        bool operator==(const State&) const = default;
    };
    State state() const { return {pos_, line_, lineStart_}; }
    void restore(const State& s)
    {
        pos_ = s.pos;
        line_ = s.line;
        lineStart_ = s.lineStart;
    }
    void quiet(bool on) { quiet_ = on; }
    bool quiet() const { return quiet_; }
    // Where the problems found go from now on (the checker's own at first).
    void reportTo(JsProblems& problems) { problems_ = &problems; }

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
    // A text kept for tokens, starting as `start`.
    std::u16string& keptText(std::u16string_view start);

    std::u16string_view text_;
    JsProblems* problems_;
    std::deque<std::u16string> kept_;   // decoded names and strings (a deque: they never move)
    std::u16string templateValue_;     // a template part's value, which no check reads
    bool module_;
    bool quiet_ = false;
    std::size_t pos_ = 0;
    int32_t line_;
    std::size_t lineStart_ = 0;
    int32_t firstLine_;
    int32_t firstColumn_;
};

bool jsIsLineTerminator(char16_t c);
