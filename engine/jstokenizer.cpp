/*
 * Cuts UTF-16 script text into tokens with one cursor, pos_, which line_ and lineStart_ must
 * follow for positions to come out right. next() skips space and comments, picks a reader by the
 * first character and lets place() measure what that reader consumed. A slash or closing brace
 * comes out as a punctuator first; the caller may hand that token to regExpAt() or templateAt(),
 * which set the cursor back and read it again. Malformed input is reported or flagged on the
 * token, and reading goes on. Token texts are views into the source, the punctuator table or
 * kept_.
 */
#include "engine/jstokenizer.h"

#include "engine/text.h"
#include "foundation/hexdigitvalue.h"

#include <array>

namespace {

constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// What the ASCII characters may be: bits of nameStart, namePart, space.
constexpr uint8_t nameStart = 1, namePart = 2, space = 4;
// Filled at compile time, so that classifying an ASCII character is one lookup. Digits get
// namePart alone, which keeps a name from starting with one.
constexpr std::array<uint8_t, 128> asciiClasses = [] {
    std::array<uint8_t, 128> classes{};
    for (char16_t c = 0; c < 128; ++c) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'$' || c == u'_')
            classes[c] = nameStart | namePart;
        if (isDigit(c)) classes[c] = namePart;
        // Line terminators are left out on purpose: skipSpace() must send them through newline()
        // to keep the line count.
        if (c == u' ' || c == u'\t' || c == 0xB || c == 0xC) classes[c] = space;
    }
    return classes;
}();

bool isSpace(char16_t c)
{
    if (c < 0x80) return asciiClasses[c] & space;
    return c == 0xA0 || c == 0xFEFF || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool isNameStart(char16_t c)
{
    if (c < 0x80) return asciiClasses[c] & nameStart;
    // No Unicode tables are consulted: a non-ASCII unit that is neither space nor line terminator
    // counts as a letter. Both halves of a surrogate pair pass, so names beyond the BMP are read
    // unit by unit.
    return !isSpace(c) && !jsIsLineTerminator(c);
}

bool isNamePart(char16_t c)
{
    if (c < 0x80) return asciiClasses[c] & namePart;
    return isNameStart(c) || c == 0x200C || c == 0x200D;
}

// Punctuators grouped by their first character, longest first in each group.
constexpr std::array<std::u16string_view, 57> punctuators = {
    u"!==", u"!=", u"!", u"%=", u"%", u"&&=", u"&&", u"&=", u"&", u"(", u")", u"**=", u"**", u"*=", u"*",
    u"++", u"+=", u"+", u",", u"--", u"-=", u"-", u"...", u".", u"/=", u"/", u":", u";", u"<<=", u"<<", u"<=",
    u"<", u"===", u"==", u"=>", u"=", u">>>=", u">>>", u">>=", u">>", u">=", u">", u"?\u003F=", u"??", u"?.",
    u"?", u"[", u"]", u"^=", u"^", u"{", u"||=", u"||", u"|=", u"|", u"}", u"~",
};

// For each ASCII character, the range of `punctuators` starting with it.
struct PunctuatorRange {
    uint8_t begin = 0;
    uint8_t end = 0;
};
// Relies on punctuators with the same first character standing side by side. The "!" group fills
// indexes 0 to 2 and gets begin 0, end 3; "%" follows with 3 and 5. A range with begin equal to
// end has no entry yet, and stays empty for characters that start no punctuator.
constexpr std::array<PunctuatorRange, 128> punctuatorRanges = [] {
    std::array<PunctuatorRange, 128> ranges{};
    for (std::size_t i = 0; i < punctuators.size(); ++i) {
        PunctuatorRange& r = ranges[punctuators[i][0]];
        if (r.begin == r.end) r.begin = static_cast<uint8_t>(i);
        r.end = static_cast<uint8_t>(i + 1);
    }
    return ranges;
}();

} // namespace

bool jsIsLineTerminator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

// The text may be a piece of a larger source, so line and column say where its first character
// stands. A "#!" line is passed over here, up to but not including its terminator, which
// skipSpace() then counts.
JsTokenizer::JsTokenizer(std::u16string_view text, int32_t line, int32_t column, JsProblems& problems, bool module)
    : text_(text), problems_(&problems), module_(module), line_(line), firstLine_(line), firstColumn_(column)
{
    if (text_.starts_with(u"#!"))
        while (pos_ < text_.size() && !jsIsLineTerminator(text_[pos_])) ++pos_;
}

void JsTokenizer::newline()
{
    // At a line terminator: step over it (CR LF is one).
    if (at(pos_) == u'\r' && at(pos_ + 1) == u'\n') ++pos_;
    ++pos_;
    ++line_;
    lineStart_ = pos_;
}

int32_t JsTokenizer::columnAt(std::size_t offset) const
{
    // Only the first line is shifted by the starting column: with firstColumn_ 20, offset 5 is
    // column 25, while on a later line five units in is column 6. The offset must lie on the
    // current line, since lineStart_ knows no other.
    int32_t base = line_ == firstLine_ ? firstColumn_ : 1;
    return base + static_cast<int32_t>(offset - lineStart_);
}

// Takes the line from line_, so it suits problems on the line being read. Tokens that can cross
// lines save their opening position and add to problems_ directly.
void JsTokenizer::error(JsIssue issue, std::size_t offset, std::size_t length)
{
    if (quiet_) return;
    std::u16string subject;
    if (issue == JsIssue::InvalidCharacter && offset < text_.size()) subject.push_back(text_[offset]);
    problems_->add({issue, line_, columnAt(offset), static_cast<int32_t>(length), std::move(subject)});
}

// The reference, and views of the text, outlive later calls because a deque does not move its
// elements when it grows at the end. A view should be taken only once the text is complete, as
// appending may reallocate it.
std::u16string& JsTokenizer::keptText(std::u16string_view start)
{
    return kept_.emplace_back(start);
}

// Call it with pos_ just past the token, because the length is measured from there. Line and
// column are passed in, as line_ may have moved on inside a template or a continued string.
void JsTokenizer::place(JsToken& token, std::size_t start, int32_t line, int32_t column) const
{
    token.offset = start;
    token.length = pos_ - start;
    token.line = line;
    token.column = column;
}

// Treats the HTML-like comments "<!--" and "-->" as line comments outside modules. "-->" counts
// only at the start of a line: after a terminator passed in this call, or on the first line behind
// nothing but blanks and tabs. A terminator inside a block comment counts as passed too.
bool JsTokenizer::skipSpace()
{
    bool passed = false;
    while (pos_ < text_.size()) {
        char16_t c = text_[pos_];
        if (isSpace(c)) {
            ++pos_;
        } else if (jsIsLineTerminator(c)) {
            newline();
            passed = true;
        } else if (c == u'/' && at(pos_ + 1) == u'/') {
            while (pos_ < text_.size() && !jsIsLineTerminator(text_[pos_])) ++pos_;
        } else if (c == u'/' && at(pos_ + 1) == u'*') {
            // Saved now because the comment may run over several lines, and an unterminated one is
            // reported where it opens.
            int32_t line = line_;
            int32_t column = columnAt(pos_);
            pos_ += 2;
            for (;;) {
                if (pos_ >= text_.size()) {
                    if (!quiet_) problems_->add({JsIssue::UnterminatedComment, line, column, 2});
                    return passed;
                }
                if (text_[pos_] == u'*' && at(pos_ + 1) == u'/') {
                    pos_ += 2;
                    break;
                }
                if (jsIsLineTerminator(text_[pos_])) {
                    newline();
                    passed = true;
                } else {
                    ++pos_;
                }
            }
        } else if (!module_ && c == u'<' && text_.substr(pos_).starts_with(u"<!--")) {
            while (pos_ < text_.size() && !jsIsLineTerminator(text_[pos_])) ++pos_;
        } else if (!module_ && c == u'-' && (passed || lineStart_ == 0) && text_.substr(pos_).starts_with(u"-->") &&
                   (passed || text_.substr(lineStart_, pos_ - lineStart_).find_first_not_of(u" \t") == std::u16string_view::npos)) {
            while (pos_ < text_.size() && !jsIsLineTerminator(text_[pos_])) ++pos_;
        } else {
            break;
        }
    }
    return passed;
}

char32_t JsTokenizer::readUnicodeEscape(bool& ok)
{
    // At the "u" of "\u"; malformed: reported (unless quiet), ok false.
    std::size_t start = pos_ - 1;
    ok = false;
    ++pos_;
    char32_t value = 0;
    if (at(pos_) == u'{') {
        ++pos_;
        std::size_t digits = 0;
        while (hexDigitValue(at(pos_)) >= 0) {
            value = value * 16 + static_cast<char32_t>(hexDigitValue(at(pos_)));
            // Pins too large a value just above the limit. However many digits follow, the 32-bit
            // value cannot wrap round into the valid range, and the check after the loop still
            // sees it as too big.
            if (value > 0x10FFFF) value = 0x110000;
            ++pos_;
            ++digits;
        }
        if (digits == 0 || at(pos_) != u'}' || value > 0x10FFFF) {
            error(JsIssue::BadEscape, start, pos_ - start);
            return 0xFFFD;
        }
        ++pos_;
        ok = true;
        return value;
    }
    for (int i = 0; i < 4; ++i) {
        if (hexDigitValue(at(pos_)) < 0) {
            error(JsIssue::BadEscape, start, pos_ - start);
            return 0xFFFD;
        }
        value = value * 16 + static_cast<char32_t>(hexDigitValue(at(pos_)));
        ++pos_;
    }
    ok = true;
    return value;
}

// Answers false, with nothing consumed, when no name starts here; next() relies on that to try a
// backslash as a punctuator instead.
bool JsTokenizer::readName(JsToken& token)
{
    char16_t c = at(pos_);
    auto atEscape = [this] { return at(pos_) == u'\\' && at(pos_ + 1) == u'u'; };
    if (!isNameStart(c) && !atEscape()) return false;
    token.type = JsTokenType::Name;
    std::size_t start = pos_;
    while (pos_ < text_.size() && isNamePart(text_[pos_])) ++pos_;
    // The usual case, without escapes, needs no copy: the text is a view of the source.
    if (!atEscape()) {
        token.text = text_.substr(start, pos_ - start);
        return true;
    }
    // A name with escapes, decoded.
    std::u16string& decoded = keptText(text_.substr(start, pos_ - start));
    // JsToken::isName() refuses escaped names, so a keyword spelled with an escape does not match
    // as that keyword even though its decoded text is the same.
    token.escaped = true;
    for (;;) {
        c = at(pos_);
        if (pos_ < text_.size() && isNamePart(c)) {
            decoded += c;
            ++pos_;
        } else if (atEscape()) {
            std::size_t escape = pos_;
            ++pos_;
            bool escapeOk = false;
            char32_t value = readUnicodeEscape(escapeOk);
            bool first = decoded.empty();
            bool ok = value < 0x10000 && (first ? isNameStart(static_cast<char16_t>(value))
                                                : isNamePart(static_cast<char16_t>(value)));
            // Code points beyond the BMP do not fit the char16_t tests and are accepted, in line
            // with the surrogate halves accepted unescaped.
            if (value >= 0x10000) ok = true;
            // A malformed escape is reported where it is read.
            if (escapeOk && !ok) error(JsIssue::BadEscape, escape, pos_ - escape);
            EngineText::appendCodePoint(decoded, value);
        } else {
            token.text = decoded;
            return true;
        }
    }
}

void JsTokenizer::readNumber(JsToken& token)
{
    std::size_t start = pos_;
    token.type = JsTokenType::Number;
    // Reports each misplaced separator but still steps over it, so the whole literal stays one
    // token. In "1__2" the second "_" is reported, in "1_" the last one.
    auto digits = [&](auto isDigitOf) {
        // Digits with "_" separators between them; answers how many digits.
        std::size_t count = 0;
        bool lastSeparator = false;
        while (pos_ < text_.size()) {
            char16_t c = text_[pos_];
            if (c == u'_') {
                if (count == 0 || lastSeparator) error(JsIssue::BadNumber, pos_);
                lastSeparator = true;
            } else if (isDigitOf(c)) {
                ++count;
                lastSeparator = false;
            } else {
                break;
            }
            ++pos_;
        }
        if (lastSeparator) error(JsIssue::BadNumber, pos_ - 1);
        return count;
    };
    auto decimal = [](char16_t c) { return isDigit(c); };
    bool integer = true;
    char16_t c = at(pos_);
    // Setting bit 0x20 folds upper case to lower, so "0X", "0O" and "0B" are recognised as well.
    char16_t x = static_cast<char16_t>(at(pos_ + 1) | 0x20);
    if (c == u'0' && (x == u'x' || x == u'o' || x == u'b')) {
        pos_ += 2;
        std::size_t n = x == u'x'   ? digits([](char16_t d) { return hexDigitValue(d) >= 0; })
                        : x == u'o' ? digits([](char16_t d) { return d >= u'0' && d <= u'7'; })
                                    : digits([](char16_t d) { return d == u'0' || d == u'1'; });
        if (n == 0) error(JsIssue::BadNumber, start, pos_ - start);
    } else if (c == u'0' && isDigit(at(pos_ + 1))) {
        // Legacy octal, or a decimal with a leading zero ("08.5"): no separators, no BigInt.
        token.legacyOctal = true;
        // One digit of 8 or 9 makes the literal decimal: "017" stays octal, "089" does not. Only
        // the decimal kind may go on with a fraction or an exponent.
        bool octal = true;
        while (isDigit(at(pos_))) {
            if (at(pos_) >= u'8') octal = false;
            ++pos_;
        }
        // Makes the check for the "n" suffix below refuse a literal with a leading zero.
        integer = false;
        if (at(pos_) == u'_' || (octal && at(pos_) == u'.')) error(JsIssue::BadNumber, pos_);
        if (!octal && at(pos_) == u'.') {
            ++pos_;
            while (isDigit(at(pos_))) ++pos_;
        }
        if (!octal && (at(pos_) == u'e' || at(pos_) == u'E')) {
            ++pos_;
            if (at(pos_) == u'+' || at(pos_) == u'-') ++pos_;
            while (isDigit(at(pos_))) ++pos_;
        }
    } else {
        if (c == u'0' && at(pos_ + 1) == u'_') error(JsIssue::BadNumber, pos_ + 1);
        // A literal such as ".5" has no digits before its point, and running the separator check
        // there would have nothing to read.
        if (c != u'.') digits(decimal);
        if (at(pos_) == u'.') {
            integer = false;
            ++pos_;
            if (at(pos_) != u'_') digits(decimal);
            else error(JsIssue::BadNumber, pos_);
        }
        char16_t e = at(pos_);
        if (e == u'e' || e == u'E') {
            integer = false;
            ++pos_;
            if (at(pos_) == u'+' || at(pos_) == u'-') ++pos_;
            // An exponent needs at least one digit: "1e" and "1e+" are reported over the whole
            // literal.
            if (digits(decimal) == 0) error(JsIssue::BadNumber, start, pos_ - start);
        }
    }
    if (at(pos_) == u'n') {
        // The extra 1 in the length covers the "n", which has not been stepped over yet.
        if (!integer && !(c == u'0' && (x == u'x' || x == u'o' || x == u'b'))) error(JsIssue::BadNumber, start, pos_ - start + 1);
        ++pos_;
        token.type = JsTokenType::BigInt;
    }
    // A number may not touch a following name or digit: in "3px" the problem is reported at "p",
    // and the name is then read as the next token.
    if (isNameStart(at(pos_)) || isDigit(at(pos_)) || at(pos_) == u'\\') error(JsIssue::BadNumber, pos_);
    token.text = text_.substr(start, pos_ - start);
}

// Appends the decoded value to out and leaves pos_ behind the escape. When \x or an octal escape
// in a template is refused, pos_ stays on the character after the backslash, and the caller's loop
// reads it as ordinary text.
bool JsTokenizer::readEscape(std::u16string& out, bool inTemplate, bool& octal)
{
    // At the character after the backslash; false for a malformed escape.
    char16_t c = at(pos_);
    // A backslash before a line end continues the line and adds nothing to the value; newline()
    // keeps the positions right.
    if (jsIsLineTerminator(c)) {
        newline();
        return true;
    }
    switch (c) {
    case u'n': out += u'\n'; ++pos_; return true;
    case u't': out += u'\t'; ++pos_; return true;
    case u'r': out += u'\r'; ++pos_; return true;
    case u'b': out += u'\b'; ++pos_; return true;
    case u'f': out += u'\f'; ++pos_; return true;
    case u'v': out += u'\v'; ++pos_; return true;
    case u'x': {
        int hi = hexDigitValue(at(pos_ + 1)), lo = hexDigitValue(at(pos_ + 2));
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char16_t>(hi * 16 + lo);
        pos_ += 3;
        return true;
    }
    case u'u': {
        bool wasQuiet = quiet_;
        // Silenced because the callers deal with failure themselves: readString() reports it once,
        // readTemplate() only sets badEscape. The old setting is put back, as the tokenizer may
        // have been quiet already.
        quiet_ = true;
        bool ok = false;
        EngineText::appendCodePoint(out, readUnicodeEscape(ok));
        quiet_ = wasQuiet;
        return ok;
    }
    default: break;
    }
    if (isDigit(c)) {
        // "\0" is the NUL character only when no digit follows; otherwise it falls to the octal
        // rules below.
        if (c == u'0' && !isDigit(at(pos_ + 1))) {
            out += u'\0';
            ++pos_;
            return true;
        }
        if (inTemplate) return false;
        octal = true;
        int value = 0;
        // Takes up to three octal digits while the value fits in 255. "\377" gives 3, 31, 255; in
        // "\400" the third digit would make 256, so the escape is "\40", value 32, and the last
        // "0" is plain text.
        for (int i = 0; i < 3 && at(pos_) >= u'0' && at(pos_) <= u'7' && value * 8 + (at(pos_) - u'0') <= 255; ++i) {
            value = value * 8 + (at(pos_) - u'0');
            ++pos_;
        }
        if (c >= u'8') ++pos_;
        out += static_cast<char16_t>(value);
        return true;
    }
    out += c;
    ++pos_;
    return true;
}

void JsTokenizer::readString(JsToken& token, char16_t quote)
{
    int32_t line = line_, column = columnAt(pos_);
    ++pos_;
    token.type = JsTokenType::String;
    std::size_t start = pos_;
    std::u16string* decoded = nullptr;   // once an escape is read
    for (;;) {
        char16_t c = at(pos_);
        // Only LF and CR end a string early. U+2028 and U+2029 are line terminators elsewhere but
        // are allowed inside string literals.
        if (pos_ >= text_.size() || c == u'\n' || c == u'\r') {
            if (!quiet_) problems_->add({JsIssue::UnterminatedString, line, column, 1});
            break;
        }
        if (c == quote) break;
        if (c == u'\\') {
            // The first escape copies the raw text read so far, and from then on characters are
            // appended one by one. A string without escapes stays a view of the source.
            if (!decoded) decoded = &keptText(text_.substr(start, pos_ - start));
            std::size_t escape = pos_++;
            bool octal = false;
            if (!readEscape(*decoded, false, octal)) error(JsIssue::BadEscape, escape, 2);
            if (octal) token.legacyOctal = true;
            // Going round here keeps an escaped quote from being taken for the closing one.
            continue;
        }
        if (decoded) *decoded += c;
        ++pos_;
    }
    token.text = decoded ? std::u16string_view(*decoded) : text_.substr(start, pos_ - start);
    if (pos_ < text_.size() && text_[pos_] == quote) ++pos_;
}

// The text is the part as written, without its delimiters. Escapes are decoded into templateValue_
// mainly to step over them and to learn whether they are well formed.
void JsTokenizer::readTemplate(JsToken& token)
{
    // At the "`" or "}" that opens this part.
    int32_t line = line_, column = columnAt(pos_);
    ++pos_;
    token.type = JsTokenType::Template;
    std::size_t start = pos_;
    templateValue_.clear();
    for (;;) {
        if (pos_ >= text_.size()) {
            if (!quiet_) problems_->add({JsIssue::UnterminatedTemplate, line, column, 1});
            // Marked as the last part, since the text is used up and no continuation can follow.
            token.templateEnd = true;
            token.text = text_.substr(start);
            return;
        }
        char16_t c = text_[pos_];
        if (c == u'`') {
            token.text = text_.substr(start, pos_ - start);
            ++pos_;
            token.templateEnd = true;
            return;
        }
        // Stops behind "${" with templateEnd still false. The tokens of the expression come from
        // next(), and its closing "}" goes to templateAt() for the following part.
        if (c == u'$' && at(pos_ + 1) == u'{') {
            token.text = text_.substr(start, pos_ - start);
            pos_ += 2;
            return;
        }
        if (c == u'\\') {
            ++pos_;
            bool octal = false;
            // Malformed escapes are allowed in tagged templates: the parser decides.
            if (!readEscape(templateValue_, true, octal) || octal) token.badEscape = true;
            continue;
        }
        if (jsIsLineTerminator(c)) newline();
        else ++pos_;
    }
}

void JsTokenizer::readPunctuator(JsToken& token)
{
    token.type = JsTokenType::Punctuator;
    std::u16string_view rest = text_.substr(pos_);
    // A non-ASCII unit gets an empty range, so the loop is skipped and the unit is reported below.
    PunctuatorRange range = rest[0] < punctuatorRanges.size() ? punctuatorRanges[rest[0]] : PunctuatorRange{};
    for (std::size_t i = range.begin; i < range.end; ++i) {
        // The first match wins, which is why longer entries come first: ">>=" is tried before ">>"
        // and ">". Skipping "?." before a digit lets "a?.5:1" read as "?" and ".5".
        std::u16string_view p = punctuators[i];
        // The first character matches: so does a punctuator of one.
        if (p.size() > 1 && !rest.starts_with(p)) continue;
        // "?." before a digit is "?" then a number.
        if (jsTextIs(p, u"?.") && isDigit(at(pos_ + 2))) continue;
        token.text = p;
        pos_ += p.size();
        return;
    }
    // An unmatched character, "@" for one, still becomes a one-unit punctuator token. Stepping
    // over it guarantees that the next call moves on.
    error(JsIssue::InvalidCharacter, pos_);
    token.text = rest.substr(0, 1);
    ++pos_;
}

JsToken JsTokenizer::next()
{
    JsToken token;
    token.newlineBefore = skipSpace();
    std::size_t start = pos_;
    // Taken before reading, since a token that crosses lines moves line_ and lineStart_.
    int32_t line = line_, column = columnAt(pos_);
    if (pos_ >= text_.size()) {
        // The default type is Eof, so an empty token at the end needs only its position; further
        // calls give Eof again.
        place(token, start, line, column);
        return token;
    }
    char16_t c = text_[pos_];
    if ((isNameStart(c) || c == u'\\') && readName(token)) {
        // done
    } else if (isDigit(c) || (c == u'.' && isDigit(at(pos_ + 1)))) {
        readNumber(token);
    } else if (c == u'"' || c == u'\'') {
        readString(token, c);
    } else if (c == u'`') {
        readTemplate(token);
    } else if (c == u'#' && (isNameStart(at(pos_ + 1)) || at(pos_ + 1) == u'\\')) {
        // start stays on the "#", so offset and length cover it while the text holds the name
        // alone.
        ++pos_;
        readName(token);
        token.type = JsTokenType::PrivateName;
    } else {
        readPunctuator(token);
    }
    place(token, start, line, column);
    return token;
}

// Only pos_ goes back, not line_ or lineStart_. The slash should therefore be the latest token
// read, or the state from just after it restored first; otherwise the lines of later tokens would
// be off.
JsToken JsTokenizer::regExpAt(const JsToken& slash)
{
    pos_ = slash.offset + 1;
    JsToken token;
    token.type = JsTokenType::RegExp;
    token.newlineBefore = slash.newlineBefore;
    // Inside brackets a "/" does not end the expression: in /[/]/ the second slash is an ordinary
    // class member.
    bool inClass = false;
    std::size_t bodyStart = pos_;
    for (;;) {
        char16_t c = at(pos_);
        if (pos_ >= text_.size() || jsIsLineTerminator(c)) {
            if (!quiet_) problems_->add({JsIssue::UnterminatedRegExp, slash.line, slash.column, 1});
            pos_ = std::min(pos_, text_.size());
            token.text = text_.substr(bodyStart, pos_ - bodyStart);
            place(token, slash.offset, slash.line, slash.column);
            return token;
        }
        ++pos_;
        if (c == u'\\') {
            // The escaped unit is skipped unseen, so "\/" and "\[" have no effect on the scan. A
            // line terminator is left in place, for the next round to report the expression as
            // unterminated.
            if (pos_ < text_.size() && !jsIsLineTerminator(text_[pos_])) ++pos_;
        } else if (c == u'[') {
            inClass = true;
        } else if (c == u']') {
            inClass = false;
        } else if (c == u'/' && !inClass) {
            break;
        }
    }
    std::size_t flagsStart = pos_;
    while (pos_ < text_.size() && isNamePart(text_[pos_])) ++pos_;
    std::u16string_view flags = text_.substr(flagsStart, pos_ - flagsStart);
    bool ok = true;
    // Each flag must be a known letter and must not occur again later in the flags.
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (std::u16string_view(u"dgimsuyv").find(flags[i]) == std::u16string_view::npos ||
            flags.find(flags[i], i + 1) != std::u16string_view::npos)
            ok = false;
    }
    if (flags.find(u'u') != std::u16string_view::npos && flags.find(u'v') != std::u16string_view::npos) ok = false;
    if (!ok && !quiet_)
        problems_->add({JsIssue::BadRegExpFlags, slash.line, slash.column + static_cast<int32_t>(flagsStart - slash.offset),
                       static_cast<int32_t>(flags.size()), std::u16string(flags)});
    // For /a+/gi the text is "a+/gi". The flags hold no slash, so the last "/" is the one that
    // divides them from the body.
    token.text = text_.substr(bodyStart, pos_ - bodyStart);   // body "/" flags
    place(token, slash.offset, slash.line, slash.column);
    return token;
}

// Starts again at the brace, which readTemplate() steps over just as it does a backquote. As with
// regExpAt(), the brace must be on the line the tokenizer currently stands on.
JsToken JsTokenizer::templateAt(const JsToken& brace)
{
    pos_ = brace.offset;
    JsToken token;
    readTemplate(token);
    place(token, brace.offset, brace.line, brace.column);
    return token;
}
