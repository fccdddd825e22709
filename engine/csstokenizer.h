#pragma once
// The tokens of a style sheet as CSS Syntax Level 3 defines them, read one at
// a time from UTF-16 text, each with its 1-based line and UTF-16 column.
// Faults of the text (an unterminated comment or string, a line break inside
// a string, a malformed url()) are reported as problems and the reading goes
// on as the syntax prescribes.

#include "engine/cssproblems.h"

#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>

enum class CssTokenType : uint8_t {
    Ident, Function, AtKeyword, Hash, String, BadString, Url, BadUrl, Delim, Number, Percentage,
    Dimension, Whitespace, Cdo, Cdc, Colon, Semicolon, Comma, LeftBracket, RightBracket, LeftParen,
    RightParen, LeftBrace, RightBrace, Eof
};

struct CssToken {
    CssTokenType type = CssTokenType::Eof;
    // Ident, function and at-keyword names (without "(" and "@"), a hash's
    // name (without "#"), a string's or url's value, a dimension's unit, the
    // character of a delim. A view of the source, or of the tokenizer's
    // decoded copy where escapes make the text differ from what is written;
    // valid as long as the tokenizer.
    std::u16string_view text;
    double number = 0;           // Number, Percentage, Dimension
    bool integer = false;        // written without a fraction or exponent
    bool idHash = false;         // the hash's name is an identifier
    int32_t line = 0;            // 1-based
    int32_t column = 0;          // 1-based, in UTF-16 units
    std::size_t offset = 0;      // in the source text
    std::size_t length = 0;

    bool is(CssTokenType t) const { return type == t; }
    bool isDelim(char16_t c) const { return type == CssTokenType::Delim && text.size() == 1 && text[0] == c; }
};

class CssTokenizer {
public:
    // `line` and `column` are the position of the text's first character (an
    // embedded style sheet starts inside a page).
    CssTokenizer(std::u16string_view text, int32_t line, int32_t column, CssProblems& problems);

    CssToken next();
    std::u16string_view source() const { return text_; }

private:
    char16_t at(std::size_t i) const { return i < text_.size() ? text_[i] : 0; }
    bool atEnd() const { return pos_ >= text_.size(); }
    void advance(std::size_t n = 1);
    int32_t columnAt(std::size_t offset) const;
    void place(CssToken& token, std::size_t start, int32_t line, int32_t column) const;

    // A token's text as it is read: a stretch of the source up to the first
    // escape, a decoded copy from there on.
    struct Collected {
        std::size_t from = 0;
        std::size_t to = 0;
        std::u16string* copy = nullptr;
    };
    Collected collectFrom(std::size_t pos) const { return {pos, pos, nullptr}; }
    // Takes the characters up to `end`, none of them a line break.
    void collectUpTo(Collected& text, std::size_t end);
    // From here on the text is not the source as written.
    void decode(Collected& text);
    void collectEscape(Collected& text, char32_t c);
    std::u16string_view collected(const Collected& text) const;

    bool validEscape(std::size_t i) const;
    bool startsIdent(std::size_t i) const;
    bool startsNumber(std::size_t i) const;
    void skipComments();
    char32_t consumeEscape();
    std::u16string_view consumeName();
    void consumeNumber(CssToken& token);
    void consumeNumeric(CssToken& token);
    void consumeIdentLike(CssToken& token);
    void consumeString(CssToken& token, char16_t quote);
    void consumeUrl(CssToken& token);
    void consumeBadUrlRemnants();

    std::u16string_view text_;
    CssProblems& problems_;
    std::size_t pos_ = 0;
    int32_t line_;
    std::size_t lineStart_ = 0;
    int32_t firstLine_;
    int32_t firstColumn_;
    std::forward_list<std::u16string> decoded_;   // texts with escapes, kept while the tokens are in use
};
