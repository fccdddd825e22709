// StrStoreW: words, tokens and command-line options.
#include "foundation/strstorew.h"

#include "foundation/charclass.h"
#include "foundation/textmatch.h"

#include <string>

namespace {

std::size_t skipWhitespace(std::u16string_view t, std::size_t i)
{
    while (i < t.size() && CharClass::isWhitespace(t[i])) ++i;
    return i;
}

std::size_t skipToWhitespace(std::u16string_view t, std::size_t i)
{
    while (i < t.size() && !CharClass::isWhitespace(t[i])) ++i;
    return i;
}

const char16_t* skipWhitespace(const char16_t* p)
{
    while (*p && CharClass::isWhitespace(*p)) ++p;
    return p;
}

} // namespace

// Returns 1 when the option is absent and 2 after removing it. Unless flag 1 is set, the following
// word or quoted text goes as the option's value: removing "-x" from "a -x 5 b" leaves "a b".
int StrStoreW::removeOption(const char16_t* option, flags_t flags)
{
    std::u16string_view t = view();
    int found = TextMatch::find(t, TextMatch::view(option), 0, true);
    if (found < 0) return 1;
    std::size_t at = static_cast<std::size_t>(found);
    // A quote directly in front of the option is removed with it.
    if (at > 0 && t[at - 1] == u'"') --at;
    std::u16string kept(t.substr(0, at));
    std::size_t i = skipWhitespace(t, skipToWhitespace(t, at));
    if (!(flags & 1) && i < t.size()) {
        if (t[i] == u'"') {
            std::size_t close = t.find(u'"', i + 1);
            i = close == std::u16string_view::npos ? t.size() : close + 1;
        } else {
            i = skipToWhitespace(t, i);
        }
        // If the kept part already ends in whitespace or is empty, the whitespace behind the gap
        // is dropped, so the two sides do not meet with a double separator.
        if (kept.empty() || CharClass::isWhitespace(kept.back())) i = skipWhitespace(t, i);
    }
    kept.append(t.substr(i));
    setStringAndStringLength(kept.c_str(), static_cast<int>(kept.size()));
    return 2;
}

// Source is trimmed at both ends even without flag 1, which additionally removes the word from it.
// Flag 2 honours double quotes and flag 4 strips them from the result.
void StrStoreW::extractFirstWord(StrStoreW& source, flags_t flags)
{
    source.trimWhitespace(0);
    std::u16string_view t = source.view();
    std::size_t i = 0;
    bool quoted = false;
    while (i < t.size()) {
        char16_t c = t[i];
        if ((flags & 2) && c == u'"') {
            ++i;
            if (quoted) break;   // the closing quote ends the word
            // Inside quotes just a SPACE is taken into the word; other whitespace still ends it.
            quoted = true;
        } else if (CharClass::isWhitespace(c) && !(quoted && c == u' ')) {
            break;
        } else {
            ++i;
        }
    }
    // Both parts are copied first because t looks into the buffer of source.
    std::u16string word(t.substr(0, i)), rest(t.substr(i));
    setStringAndStringLength(word.c_str(), static_cast<int>(word.size()));
    if (flags & 4) removeEnclosingQuotes();
    if (flags & 1) source.setStringAndStringLength(rest.c_str(), static_cast<int>(rest.size()));
}

// Returns 0 for a plain token, 1 for a quoted one, 2 if the closing quote is missing and -1 for no
// token. The cursor moves past leading whitespace alone; to go on, a caller continues from after.
// End points at the last character, not behind it.
int StrStoreW::parseToken(const char16_t*& cursor, const char16_t** start, const char16_t** end,
                          const char16_t** after)
{
    const char16_t* s = nullptr;
    const char16_t* e = nullptr;
    const char16_t* a = nullptr;
    int result = -1;
    if (cursor) cursor = skipWhitespace(cursor);
    if (cursor && *cursor) {
        char16_t q = *cursor;
        if (q == u'"' || q == u'\'') {
            s = cursor + 1;
            const char16_t* close = findCharPointer(s, q);
            result = close ? 1 : 2;
            a = close ? close + 1 : s + std::u16string_view(s).size();
            // For an empty quoted token end lies one before start, which extractOption tests with
            // e >= s.
            e = close ? close - 1 : a - 1;
        } else {
            s = cursor;
            a = s;
            while (*a && !CharClass::isWhitespace(*a)) ++a;
            e = a - 1;
            result = 0;
        }
    }
    if (start) *start = s;
    if (end) *end = e;
    if (after) *after = a;
    return result;
}

bool StrStoreW::matchOptionPrefix(const char16_t* text, TextList list, int* index)
{
    int found = text ? TextMatch::findInList(text, list, true) : -1;
    if (index) *index = found;
    return found >= 0;
}

// On 0 this string is unchanged, but name and value are already cleared. On success it keeps what
// follows the value: with "o" in names, -o "a b" x gives name o, value a b and, with flag 1, the
// rest x.
int StrStoreW::extractOption(StrStoreW& name, StrStoreW& value, TextList names, flags_t flags)
{
    name.clear();
    value.clear();
    const char16_t* p = skipWhitespace(getText());
    int entry = -1;
    if (*p != u'-' || !matchOptionPrefix(p + 1, names, &entry)) return 0;
    name.setString(names[entry]);
    p = skipWhitespace(p + 1 + std::u16string_view(names[entry]).size());
    const char16_t *s = nullptr, *e = nullptr, *after = nullptr;
    // The rest is copied because after points into this string's own buffer.
    std::u16string rest;
    if (parseToken(p, &s, &e, &after) >= 0) {
        if (e >= s) value.setStringAndStringLength(s, static_cast<int>(e - s + 1));
        rest = (flags & 1) ? skipWhitespace(after) : after;
    }
    setStringAndStringLength(rest.c_str(), static_cast<int>(rest.size()));
    return 1;
}
