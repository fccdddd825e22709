/*
 * Searches and replaces in UTF-16 text with PCRE2, for plain text and regular expressions alike.
 * Each public search calls prepare, which compiles the pattern to suit the subject, then match,
 * which leaves its result in shared match data that lastMatch and expand read. That data describes
 * only the latest match, so a replacement must be built before the next search and from the same
 * subject. Bad patterns, exhausted limits and bad replacement texts are raised as exceptions;
 * finding nothing is an ordinary result.
 */
#include "editortools/textsearch.h"

#include "foundation/char16.h"
#include "script/regexlayer.h"

// pcre2.h needs the width defined before it is included.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>

namespace {

// The casts between char16_t and PCRE2's unit type rely on this.
static_assert(sizeof(PCRE2_UCHAR16) == sizeof(char16_t));

PCRE2_SPTR16 units(const char16_t* text)
{
    return reinterpret_cast<PCRE2_SPTR16>(text);
}

std::u16string errorText(int code)
{
    PCRE2_UCHAR16 buffer[256];
    const int n = pcre2_get_error_message_16(code, buffer, 256);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), n > 0 ? static_cast<std::size_t>(n) : 0);
}

[[noreturn]] void raiseMatchError(int code)
{
    // Limits get an exception type of their own, so a caller can tell a pattern that was too
    // costly from other failures.
    if (code == PCRE2_ERROR_MATCHLIMIT || code == PCRE2_ERROR_DEPTHLIMIT || code == PCRE2_ERROR_HEAPLIMIT)
        throw SearchLimitException(u"The search was stopped: " + errorText(code) +
                                   u" (the regular expression is too complex for this text).");
    throw SearchException(u"The search failed: " + errorText(code) + u".");
}

// The place one character after `at`.
std::size_t nextCharacter(std::u16string_view text, std::size_t at)
{
    // Stepping over a surrogate pair as a whole keeps the next search from starting in the middle
    // of a character.
    if (at + 1 < text.size() && isHighSurrogate(text[at]) && isLowSurrogate(text[at + 1])) return at + 2;
    return at + 1;
}

} // namespace

struct TextSearch::Compiled {
    pcre2_code_16* code = nullptr;
    pcre2_match_data_16* data = nullptr;
    pcre2_match_context_16* limits = nullptr;
    bool validSubjects = true;

    // PCRE2's free functions accept null, so an object abandoned halfway through prepare is
    // released correctly.
    ~Compiled()
    {
        pcre2_match_data_free_16(data);
        pcre2_match_context_free_16(limits);
        pcre2_code_free_16(code);
    }
};

TextSearch::TextSearch(std::u16string_view searchText, unsigned options) : pattern(searchText), options(options)
{
    if (pattern.empty()) throw SearchException(u"There is no text to search for.");
    // Compiling already here makes a faulty pattern fail in the constructor instead of at the
    // first search.
    prepare({});
}

TextSearch::~TextSearch() = default;

void TextSearch::prepare(std::u16string_view subject)
{
    const bool valid = isValidUtf16(subject);
    // The compiled form is reused until a subject differs in being valid UTF-16, because that
    // changes the compile options.
    if (compiled && compiled->validSubjects == valid) return;
    // Built aside and moved into place at the very end, so an exception on the way leaves the
    // former pattern usable.
    auto made = std::make_unique<Compiled>();
    made->validSubjects = valid;
    pcre2_compile_context_16* context = pcre2_compile_context_create_16(nullptr);
    if (!context) throw SearchException(u"Out of memory compiling the search.");
    pcre2_set_newline_16(context, PCRE2_NEWLINE_ANY);
    std::uint32_t compileOptions = PCRE2_UTF;
    // Lets PCRE2 match around unpaired surrogates instead of rejecting the whole subject.
    if (!valid) compileOptions |= PCRE2_MATCH_INVALID_UTF;
    if (!(options & SearchOption::CaseSensitive)) compileOptions |= PCRE2_CASELESS;
    const bool regex = options & SearchOption::RegularExpression;
    const bool wholeWords = options & SearchOption::WholeWords;
    // Plain text is literal; with whole words it becomes an escaped pattern,
    // since the boundaries of Unicode words need PCRE2_UCP, which a literal
    // pattern does not take.
    std::u16string compiledText;
    if (regex) compileOptions |= PCRE2_MULTILINE | PCRE2_UCP;
    else if (wholeWords) compileOptions |= PCRE2_UCP;
    else compileOptions |= PCRE2_LITERAL;
    if (!regex && wholeWords) {
        for (char16_t c : pattern) {
            // ASCII letters and digits must stay bare, since a backslash would give them a
            // meaning, as in \d; other ASCII characters lose theirs. "a.b" becomes "a\.b".
            if (c < 0x80 && !((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
                compiledText += u'\\';
            compiledText += c;
        }
    }
    const std::u16string_view source = compiledText.empty() ? std::u16string_view(pattern) : compiledText;
    if (wholeWords) pcre2_set_compile_extra_options_16(context, PCRE2_EXTRA_MATCH_WORD);
    int error = 0;
    PCRE2_SIZE offset = 0;
    made->code = pcre2_compile_16(units(source.data()), source.size(), compileOptions, &error, &offset, context);
    pcre2_compile_context_free_16(context);
    if (!made->code) {
        const std::string at = std::to_string(offset);
        throw SearchException(u"Error in the regular expression at offset " + std::u16string(at.begin(), at.end()) +
                              u": " + errorText(error) + u".");
    }
    made->data = pcre2_match_data_create_from_pattern_16(made->code, nullptr);
    made->limits = pcre2_match_context_create_16(nullptr);
    if (!made->data || !made->limits) throw SearchException(u"Out of memory compiling the search.");
    pcre2_set_match_limit_16(made->limits, RegEx::MatchLimit);
    pcre2_set_depth_limit_16(made->limits, RegEx::DepthLimit);
    pcre2_set_heap_limit_16(made->limits, RegEx::HeapLimitKiB);
    compiled = std::move(made);
}

// The subject is passed as ending at `to`, so $ can match there and a lookahead sees nothing
// beyond; text before `start` stays visible to lookbehinds. prepare must have seen this same
// subject, as its verdict decides whether the UTF check is skipped.
bool TextSearch::match(std::u16string_view subject, std::size_t to, std::size_t start, std::uint32_t matchOptions)
{
    if (compiled->validSubjects) matchOptions |= PCRE2_NO_UTF_CHECK;
    // expand has to pass the same subject length as the match it works from.
    lastTo = to;
    const int rc = pcre2_match_16(compiled->code, units(subject.data()), to, start, matchOptions, compiled->data,
                                  compiled->limits);
    if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL) return false;
    if (rc < 0) raiseMatchError(rc);
    return true;
}

TextMatch TextSearch::lastMatch(std::size_t start) const
{
    // \K may report a start before the search's start or after the end.
    const PCRE2_SIZE* o = pcre2_get_ovector_pointer_16(compiled->data);
    // With start 10, a reported 8 to 12 becomes 10 to 12, and a reported 14 to 12 becomes the
    // empty 14 to 14.
    const std::size_t first = std::max<std::size_t>(o[0], start);
    return {first, std::max<std::size_t>(o[1], first)};
}

std::optional<TextMatch> TextSearch::findForward(std::u16string_view subject, std::size_t from, std::size_t to)
{
    to = std::min(to, subject.size());
    if (from > to) return std::nullopt;
    prepare(subject);
    for (std::size_t start = from; start <= to;) {
        if (!match(subject, to, start, PCRE2_NOTEMPTY)) return std::nullopt;
        const TextMatch found = lastMatch(start);
        // PCRE2_NOTEMPTY bars empty matches, but the clamping in lastMatch can still produce one;
        // such a result is skipped by moving on one character.
        if (found.end > found.start) return found;
        start = nextCharacter(subject, found.start);
    }
    return std::nullopt;
}

std::optional<TextMatch> TextSearch::findBackward(std::u16string_view subject, std::size_t from, std::size_t to)
{
    to = std::min(to, subject.size());
    if (from > to) return std::nullopt;
    prepare(subject);
    // Windows before `to` that double until one holds a match: the search
    // costs what lies between the match and `to`, not the whole text.
    std::size_t window = 1024;
    for (std::size_t windowEnd = to;;) {
        // Searching back from 10000 to 0, the windows begin at 8976, 6928, 2832 and 0. A window
        // limits only where a match may begin; the match itself can run on up to `to`.
        std::size_t windowStart = windowEnd - std::min(window, windowEnd - from);
        // A window must not begin between the halves of a surrogate pair.
        if (windowStart > from && isLowSurrogate(subject[windowStart])) --windowStart;
        std::optional<TextMatch> last;
        std::size_t lastStart = 0;
        for (std::size_t start = windowStart; start < windowEnd;) {
            if (!match(subject, to, start, PCRE2_NOTEMPTY)) break;
            const TextMatch found = lastMatch(start);
            if (found.start >= windowEnd) break;
            if (found.end > found.start) {
                last = found;
                lastStart = start;
            }
            // Goes on one character after the match's start, not at its end, so overlapping
            // matches count: "aa" in "aaa" is found at 1, not at 0.
            start = nextCharacter(subject, found.start);
        }
        if (last) {
            // The match data belongs to the last search: find the match again.
            match(subject, to, lastStart, PCRE2_NOTEMPTY);
            return last;
        }
        if (windowStart == from) return std::nullopt;
        windowEnd = windowStart;
        window *= 2;
    }
}

// Must directly follow a successful match on the same subject: PCRE2_SUBSTITUTE_MATCHED takes the
// groups from the stored match data instead of searching again, and only the replacement text is
// returned.
std::u16string TextSearch::expand(std::u16string_view subject, std::u16string_view replacement)
{
    std::uint32_t substituteOptions = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY |
                                      PCRE2_SUBSTITUTE_EXTENDED | PCRE2_SUBSTITUTE_UNSET_EMPTY |
                                      PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
    if (compiled->validSubjects) substituteOptions |= PCRE2_NO_UTF_CHECK;
    std::u16string out(replacement.size() + 64, u'\0');
    // The first try uses a guessed size. If it is too small, the overflow option makes PCRE2
    // report the length needed, and the second try runs with exactly that.
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = out.size();
        const int rc = pcre2_substitute_16(compiled->code, units(subject.data()), lastTo, 0, substituteOptions,
                                           compiled->data, compiled->limits, units(replacement.data()),
                                           replacement.size(), reinterpret_cast<PCRE2_UCHAR16*>(out.data()), &length);
        if (rc >= 0) {
            out.resize(length);
            return out;
        }
        if (rc != PCRE2_ERROR_NOMEMORY) {
            throw SearchException(u"Error in the replacement text: " + errorText(rc) + u".");
        }
        out.assign(length, u'\0');
    }
    throw SearchException(u"Error in the replacement text: " + errorText(PCRE2_ERROR_NOMEMORY) + u".");
}

std::u16string TextSearch::replacementFor(std::u16string_view subject, std::u16string_view replacement)
{
    const bool substitute =
        (options & SearchOption::RegularExpression) && (options & SearchOption::RegexSubstitution);
    // Without both options the text is inserted as it stands, so "$1" stays those two characters.
    if (!substitute) return std::u16string(replacement);
    return expand(subject, replacement);
}

// Positions refer to the unchanged subject, in the order found, so whoever applies them must allow
// for the shift caused by earlier replacements. Unlike the find methods, this one accepts empty
// matches.
std::vector<TextReplacement> TextSearch::replaceAll(std::u16string_view subject, std::size_t from, std::size_t to,
                                                    std::u16string_view replacement)
{
    std::vector<TextReplacement> made;
    to = std::min(to, subject.size());
    if (from > to) return made;
    prepare(subject);
    std::uint32_t matchOptions = 0;
    for (std::size_t start = from; start <= to;) {
        if (!match(subject, to, start, matchOptions)) break;
        const TextMatch found = lastMatch(start);
        // The replacement is expanded now, because the next match overwrites the groups it reads.
        made.push_back({found.start, found.end, replacementFor(subject, replacement)});
        // No empty match where this one ended.
        start = found.end;
        // With x* on "axb" this gives 0 to 0, 1 to 2 and 3 to 3: the empty match at 2, right after
        // the x, is refused.
        matchOptions = PCRE2_NOTEMPTY_ATSTART;
    }
    return made;
}
