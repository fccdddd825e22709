// The text built-ins: candidate lists, comparisons, searching, cutting,
// replacing, trimming, case, URL coding and plurals.

#include "script/builtins.h"

#include "foundation/charclass.h"
#include "foundation/exceptionchain.h"
#include "foundation/textmatch.h"
#include "script/textchecks.h"
#include "script/valuechanges.h"

#include <algorithm>
#include <vector>

using namespace JkToken;

namespace {

// Prefix, suffix or equality of a text candidate.
bool candidatePasses(std::u16string_view text, std::u16string_view candidate, bool prefix, bool suffix, bool noCase)
{
    // Prefix is looked at before suffix; with neither set the whole texts must be equal.
    if (prefix) return TextMatch::startsWith(text, candidate, noCase);
    if (suffix) return TextMatch::endsWith(text, candidate, noCase);
    return TextMatch::equal(text, candidate, noCase);
}

// The C comparison of two texts over at most `limit` characters, the end of a
// text counting as 0.
std::int32_t compareTexts(std::u16string_view a, std::u16string_view b, bool noCase, std::size_t limit)
{
    // Bounded by the longer text, so a huge limit costs nothing. "ab" against "abc" without a
    // limit gives n = 3 and ends at i = 2 with 0 - 99 = -99; with limit 2 the answer is 0.
    const std::size_t n = std::min(std::max(a.size(), b.size()), limit);
    for (std::size_t i = 0; i < n; ++i) {
        char16_t ca = i < a.size() ? a[i] : 0;
        char16_t cb = i < b.size() ? b[i] : 0;
        if (noCase) {
            ca = CharClass::foldNoCase(ca);
            cb = CharClass::foldNoCase(cb);
        }
        // The answer is the difference of the first unequal units, after folding when case is
        // ignored, and not just a sign.
        if (ca != cb) return std::int32_t{ca} - std::int32_t{cb};
    }
    return 0;
}

// stripos: the first characters match when both upper-cased are equal, the
// rest by the no-case rule.
// The rest is found by its no-case key (Knuth-Morris-Pratt over the keys),
// so the search stays linear in the text whatever it holds.
int findIgnoringCase(std::u16string_view text, std::u16string_view find)
{
    // An empty search text is never found. The size test also ensures that the text has at least
    // one unit below.
    if (find.empty() || find.size() > text.size()) return -1;
    const char32_t first = CharClass::toUpper(find[0]);
    // The position computed from rest.size() relies on the key having one unit for each unit of
    // find after the first.
    const std::u16string rest = textKey(find.substr(1), true);
    // border[n] is the length of the longest proper prefix of the rest that also ends its first n
    // units. For "abab" the table is 0, 0, 0, 1, 2, so after four matched units a mismatch
    // continues with two instead of from the start.
    std::vector<std::size_t> border(rest.size() + 1, 0);
    for (std::size_t i = 1, k = 0; i < rest.size(); ++i) {
        while (k > 0 && rest[i] != rest[k]) k = border[k];
        if (rest[i] == rest[k]) ++k;
        border[i + 1] = k;
    }
    // `matched` units of the rest end just before text[i].
    for (std::size_t i = 1, matched = 0; i <= text.size(); ++i) {
        // Tested before text[i] is read, and once more at i == text.size(), so a match at the very
        // end is seen. Finding "abc" in "xABC" reaches matched = 2 at i = 4, which gives at = 4 -
        // 1 - 2 = 1. With a one-unit find the rest is empty and every position gets here.
        if (matched == rest.size()) {
            const std::size_t at = i - 1 - rest.size();
            if (CharClass::toUpper(text[at]) == first) return static_cast<int>(at);
            // The rest fits but the first character does not. Falling back to the border keeps
            // overlapping matches of the rest in play.
            matched = border[matched];
        }
        if (i == text.size()) break;
        const char16_t c = static_cast<char16_t>(CharClass::foldNoCase(text[i]));
        while (matched > 0 && c != rest[matched]) matched = border[matched];
        // The size test keeps an empty rest from being indexed.
        if (matched < rest.size() && c == rest[matched]) ++matched;
    }
    return -1;
}

} // namespace

// Evaluates a whole expression into a pooled value and passes that value's string on to target.
// Errors stay in the program store for the caller to test.
void InterpreterW::getPlainTextArgument(StrStoreW& target, JkProgramStore& p)
{
    PooledValue value(*this);
    processExpression(*value, p, true);
    target.takeOver(*value->getString());
}

// Returns the number, counted from 1, of the first candidate that passes, or 0 for no match and
// for errors. With the text "index" and the prefixes "a", "in", "x" the answer is 2 and "x" is
// never evaluated. On a match the cursor ends behind the ")".
std::int32_t InterpreterW::processCandidates(JkProgramStore& p, CandidateTest test, bool noCase,
                                             const char16_t* context)
{
    if (!p.expectLeftParenthesis(context)) return 0;
    // The index of the "(" just read, kept so that a match can jump to its partner.
    const unsigned open = p.cursor - 1;
    PooledString text(*this);
    PooledString candidate(*this);
    std::int32_t number = 0;
    if (test == CandidateTest::Number) number = getIntArgument(p);
    else if (test == CandidateTest::Equal) getPlainTextArgument(*text, p);
    else getStringArgument(*text, p);
    if (p.hasError()) return 0;

    for (std::int32_t counter = 1;; ++counter) {
        // No further comma means that the candidates are used up, so the list has to close here.
        if (!p.acceptComma()) {
            p.expectRightParenthesis(context);
            return 0;
        }
        Token* literal = p.peekToken();
        bool matched;
        // A string token marked LITERAL_OPERAND is compared straight from the token, without
        // evaluating an expression. The cursor must then be moved by hand. All other candidates
        // take the evaluating paths below.
        if (literal && literal->kind == TK_STRING && literal->has(Token::LITERAL_OPERAND)) {
            ++p.cursor;
            if (test == CandidateTest::Number)
                matched = StrStoreW::parseInteger(literal->getText(), nullptr) == number;
            else
                matched = candidatePasses(text->view(), literal->view(), test == CandidateTest::Prefix,
                                          test == CandidateTest::Suffix, noCase);
        } else if (test == CandidateTest::Number) {
            matched = getIntArgument(p) == number;
        } else {
            if (test == CandidateTest::Equal) getPlainTextArgument(*candidate, p);
            else getStringArgument(*candidate, p);
            matched = candidatePasses(text->view(), candidate->view(), test == CandidateTest::Prefix,
                                      test == CandidateTest::Suffix, noCase);
        }
        // Tested before matched is used, since a failed evaluation may still have compared as
        // equal.
        if (p.hasError()) return 0;
        if (!matched) continue;
        // The rest is skipped unevaluated, up to the partner of the "(" (a
        // quoted ")" among the candidates is no end).
        Token* parenthesis = p.getToken(open);
        // The partner's token index is stored in the value of the "(". With a partner at 12 the
        // cursor becomes 13. Without the mark, the end is searched from the current cursor.
        if (parenthesis->has(Token::PARTNER)) p.cursor = static_cast<unsigned>(parenthesis->value) + 1;
        else p.skipBlock(u')', u'(');
        return p.hasError() ? 0 : counter;
    }
}

// Mode 1 ignores case, any other mode respects it; endsWith() uses the same rule.
void InterpreterW::processBeginsWith(BuiltinCall& call)
{
    withPlace(u"2011041222", [&] {
        call.intAnswer = processCandidates(call.program, CandidateTest::Prefix, call.mode == 1, u" for beginsWith()");
    });
}

void InterpreterW::processEndsWith(BuiltinCall& call)
{
    withPlace(u"2012030602", [&] {
        call.intAnswer = processCandidates(call.program, CandidateTest::Suffix, call.mode == 1, u" for endsWith()");
    });
}

// Equality tests read their arguments through getPlainTextArgument(), unlike the prefix and suffix
// tests, which use getStringArgument().
void InterpreterW::processMatchCase(BuiltinCall& call)
{
    withPlace(u"2011041251", [&] {
        call.intAnswer = processCandidates(call.program, CandidateTest::Equal, false, u" for matchCase()");
    });
}

void InterpreterW::processMatchNoCase(BuiltinCall& call)
{
    withPlace(u"2011052300", [&] {
        call.intAnswer = processCandidates(call.program, CandidateTest::Equal, true, u" for matchNoCase()");
    });
}

// The first argument is read as an integer, and literal candidates are parsed to integers before
// the comparison.
void InterpreterW::processMatchNumber(BuiltinCall& call)
{
    withPlace(u"2011041252", [&] {
        call.intAnswer = processCandidates(call.program, CandidateTest::Number, false, u" for matchNumber()");
    });
}

// Modes: 0 strcmp, 1 stricmp, 2 strncmp, 3 strnicmp.
void InterpreterW::processStrcmp(BuiltinCall& call)
{
    withPlace(u"2011041285", [&] {
        static constexpr char16_t context[] = u" for str[ni]cmp()";
        JkProgramStore& p = call.program;
        PooledString a(*this);
        PooledString b(*this);
        if (!readPlainTextPair(p, context, *a, *b)) return;
        // npos stands for no limit, which compareTexts() cuts down to the longer text.
        std::size_t limit = std::u16string_view::npos;
        if (call.mode >= 2) {
            if (!p.expectComma(context)) return;
            const std::int32_t n = getIntArgument(p);
            // A negative count compares nothing and so answers 0, equal. Cast directly it would
            // become a huge limit.
            limit = n < 0 ? 0 : static_cast<std::size_t>(n);
        }
        if (!p.expectRightParenthesis(context)) return;
        call.intAnswer = compareTexts(a->view(), b->view(), call.mode == 1 || call.mode == 3, limit);
    });
}

// Reads "(", two texts and the comma between them. The ")" is left to the caller, because
// strncmp() and strnicmp() have a third argument to read first.
bool InterpreterW::readPlainTextPair(JkProgramStore& p, const char16_t* context, StrStoreW& a, StrStoreW& b)
{
    if (!p.expectLeftParenthesis(context)) return false;
    getPlainTextArgument(a, p);
    if (!p.expectComma(context)) return false;
    getPlainTextArgument(b, p);
    return !p.hasError();
}

void InterpreterW::processStrpos(BuiltinCall& call)
{
    withPlace(u"2013090300", [&] {
        static constexpr char16_t context[] = u" for strpos()";
        // Set before any reading, so that a syntax or evaluation error leaves "not found" as the
        // answer. stripos() and strlen() start the same way.
        call.intAnswer = -1;
        PooledString text(*this);
        PooledString find(*this);
        if (!readPlainTextPair(call.program, context, *text, *find) || !call.program.expectRightParenthesis(context))
            return;
        call.intAnswer = TextMatch::find(text->view(), find->view(), 0, false);
    });
}

void InterpreterW::processStripos(BuiltinCall& call)
{
    withPlace(u"2011041255", [&] {
        static constexpr char16_t context[] = u" for stripos()";
        call.intAnswer = -1;
        PooledString text(*this);
        PooledString find(*this);
        if (!readPlainTextPair(call.program, context, *text, *find) || !call.program.expectRightParenthesis(context))
            return;
        // Uses the local search rather than TextMatch::find(), because the first character follows
        // the upper-case rule and the others the no-case rule.
        call.intAnswer = findIgnoringCase(text->view(), find->view());
    });
}

void InterpreterW::processStrlen(BuiltinCall& call)
{
    withPlace(u"2011041284", [&] {
        static constexpr char16_t context[] = u" for strlen()";
        JkProgramStore& p = call.program;
        call.intAnswer = -1;
        if (!p.expectLeftParenthesis(context)) return;
        PooledString text(*this);
        getStringArgument(*text, p);
        if (p.hasError() || !p.expectRightParenthesis(context)) return;
        call.intAnswer = static_cast<std::int32_t>(text->length);
    });
}

void InterpreterW::processGetMidString(BuiltinCall& call)
{
    withPlace(u"2011041254", [&] {
        static constexpr char16_t context[] = u" for getMidString()";
        JkProgramStore& p = call.program;
        // The answer starts empty, so each early return below gives an empty text.
        call.text->clear();
        if (!p.expectLeftParenthesis(context)) return;
        PooledString text(*this);
        getStringArgument(*text, p);
        if (!p.expectComma(context)) return;
        const std::int32_t start = getIntArgument(p);
        if (!p.expectComma(context)) return;
        const std::int32_t count = getIntArgument(p);
        if (!p.expectRightParenthesis(context)) return;
        // Every negative count takes the rest of the text.
        text->getMidString(*call.text, start, count < 0 ? -1 : count, 0);
    });
}

// Mode 1 compares case-sensitively.
void InterpreterW::processReplaceString(BuiltinCall& call)
{
    withPlace(u"2011071803", [&] {
        static constexpr char16_t context[] = u" for replaceString[No]Case()";
        JkProgramStore& p = call.program;
        call.text->clear();
        if (!p.expectLeftParenthesis(context)) return;
        PooledString find(*this);
        PooledString replacement(*this);
        // The subject is read directly into the answer and changed there. An error in a later
        // argument therefore leaves the unreplaced subject in call.text.
        getStringArgument(*call.text, p);
        if (!p.expectComma(context)) return;
        getStringArgument(*find, p);
        if (!p.expectComma(context)) return;
        getStringArgument(*replacement, p);
        if (!p.expectRightParenthesis(context)) return;
        // An empty search text leaves the subject as it is.
        if (!find->isEmpty()) call.text->replaceString(find->getText(), replacement->getText(), call.mode, 0);
    });
}

// Evaluates the only argument into call.value, where the caller can change it in place. False
// means that the reading failed or the ")" is missing, and the value must then not be processed.
bool InterpreterW::readArgumentIntoValue(BuiltinCall& call, const char16_t* context)
{
    JkProgramStore& p = call.program;
    if (!p.expectLeftParenthesis(context)) return false;
    processExpression(call.value, p, true);
    return !p.hasError() && p.expectRightParenthesis(context);
}

// Shared path of the trim and case built-ins. The method token picks the change, which is made
// only once the argument has been read completely.
void InterpreterW::processChangedArgument(BuiltinCall& call, TokenKind method, const char16_t* context)
{
    if (readArgumentIntoValue(call, context)) changeInPlace(method, call.value);
}

// This and the next four built-ins answer through call.value; the URL and plural built-ins below
// answer through call.text.
void InterpreterW::processLtrim(BuiltinCall& call)
{
    withPlace(u"2012122701", [&] { processChangedArgument(call, BI_ltrim, u" for ltrim()"); });
}

void InterpreterW::processRtrim(BuiltinCall& call)
{
    withPlace(u"2012122702", [&] { processChangedArgument(call, BI_rtrim, u" for rtrim()"); });
}

void InterpreterW::processTrim(BuiltinCall& call)
{
    withPlace(u"2012122700", [&] { processChangedArgument(call, BI_trim, u" for trim()"); });
}

void InterpreterW::processToLower(BuiltinCall& call)
{
    withPlace(u"2011041276", [&] { processChangedArgument(call, BI_toLower, u" for toLower()"); });
}

void InterpreterW::processToUpper(BuiltinCall& call)
{
    withPlace(u"2011041273", [&] { processChangedArgument(call, BI_toUpper, u" for toUpper()"); });
}

void InterpreterW::processDecodeUrl(BuiltinCall& call)
{
    withPlace(u"2012053103", [&] {
        static constexpr char16_t context[] = u" for decodeUrl()";
        JkProgramStore& p = call.program;
        call.text->clear();
        if (!p.expectLeftParenthesis(context)) return;
        getStringArgument(*call.text, p);
        if (!p.expectRightParenthesis(context)) return;
        // Decoding works on the answer itself, so no second string is needed, unlike in
        // encodeUrl().
        call.text->urlDecode(0);
    });
}

void InterpreterW::processEncodeUrl(BuiltinCall& call)
{
    withPlace(u"2012053102", [&] {
        static constexpr char16_t context[] = u" for encodeUrl()";
        JkProgramStore& p = call.program;
        call.text->clear();
        if (!p.expectLeftParenthesis(context)) return;
        // Encoding builds the answer from a source text, so the argument needs a string of its
        // own.
        PooledString text(*this);
        getStringArgument(*text, p);
        if (!p.expectRightParenthesis(context)) return;
        call.text->setStringUrlEncoded(text->getText());
    });
}

// Reads a word, a count and an optional mode. Mode 0 takes the singular and changes it unless the
// count is 1; mode 1 takes a stem and always adds an ending. Any other mode returns the word
// unchanged.
void InterpreterW::processPluralize(BuiltinCall& call)
{
    withPlace(u"2011041266", [&] {
        static constexpr char16_t context[] = u" for pluralize()";
        JkProgramStore& p = call.program;
        StrStoreW& word = *call.text;
        word.clear();
        if (!p.expectLeftParenthesis(context)) return;
        getStringArgument(word, p);
        if (!p.expectComma(context)) return;
        const std::int32_t count = getIntArgument(p);
        std::int32_t mode = 0;
        // Tested before the optional comma, so that a failed count does not lead on to reading a
        // mode.
        if (p.hasError()) return;
        if (p.acceptComma()) mode = getIntArgument(p);
        if (!p.expectRightParenthesis(context)) return;
        if (mode == 1) {
            // The stem comes without its "y": "cit" gives "city" for 1 and "cities" for every
            // other count, 0 included.
            word.append(count == 1 ? u"y" : u"ies");
        } else if (mode == 0 && count != 1) {
            // A word ending in a lower-case "s" gets "es", as "bus" becomes "buses". The other
            // words are left to StrStoreW::pluralize(), which is handed the count as well.
            if (!word.isEmpty() && word.view().back() == u's') word.append(u"es");
            else word = StrStoreW::pluralize(word.getText(), count);
        }
    });
}
