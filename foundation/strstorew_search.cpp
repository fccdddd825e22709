// StrStoreW: searching for texts, words and characters.
#include "foundation/strstorew.h"

#include "foundation/charclass.h"
#include "foundation/textmatch.h"

namespace {

std::size_t startIndex(int start)
{
    // A negative start must become 0 before the cast, or it would turn into a huge index.
    return start < 0 ? 0 : static_cast<std::size_t>(start);
}

// The first `length` characters of `find` (all of them for 0 or more than it has).
std::u16string_view findPart(const char16_t* find, int length)
{
    std::u16string_view f = TextMatch::view(find);
    return length > 0 && static_cast<std::size_t>(length) < f.size() ? f.substr(0, length) : f;
}

// No-case occurrence at or after `from` whose first character equals the upper
// case of the searched text's first character.
int findUpperFirstFrom(std::u16string_view text, std::u16string_view find, std::size_t from)
{
    if (find.empty()) return -1;
    const char16_t first = static_cast<char16_t>(CharClass::toUpper(find[0]));
    // The search goes on one character behind a rejected match: looking for "link" in "link Link"
    // passes over 0 and returns 5.
    for (int at = TextMatch::find(text, find, from, true); at >= 0; at = TextMatch::find(text, find, at + 1, true))
        if (text[at] == first) return at;
    return -1;
}

bool boundedBy(std::u16string_view text, int at, std::size_t n, char16_t delimiter)
{
    std::size_t end = at + n;
    // The tests for the two ends of the text come first, so no character outside it is read.
    return (at == 0 || text[at - 1] == delimiter) && (end == text.size() || text[end] == delimiter);
}

} // namespace

int StrStoreW::findString(const char16_t* text, flags_t flags) const
{
    return findStringEx(getText(), text, flags);
}

// Flag 2 accepts a match just at the end of the text and returns where it starts: ".txt" in
// "file.txt" gives 4. Flag 4 ignores case.
int StrStoreW::findStringEx(const char16_t* text, const char16_t* find, flags_t flags)
{
    if (!text || !find) return -1;
    std::u16string_view t(text), f(find);
    bool noCase = (flags & 4) != 0;
    if (flags & 2) return !f.empty() && TextMatch::endsWith(t, f, noCase) ? static_cast<int>(t.size() - f.size()) : -1;
    return TextMatch::find(t, f, 0, noCase);
}

int StrStoreW::findStringFrom(const char16_t* text, const char16_t* find, int start, int length)
{
    return TextMatch::find(TextMatch::view(text), findPart(find, length), startIndex(start), false);
}

int StrStoreW::findStringNoCase(const char16_t* text, const char16_t* find)
{
    return TextMatch::find(TextMatch::view(text), TextMatch::view(find), 0, true);
}

int StrStoreW::findStringNoCaseFrom(const char16_t* text, const char16_t* find, int start, int length)
{
    return TextMatch::find(TextMatch::view(text), findPart(find, length), startIndex(start), true);
}

int StrStoreW::findStoreNoCaseFrom(const char16_t* text, const StrStoreW& find, int start)
{
    return TextMatch::find(TextMatch::view(text), find.view(), startIndex(start), true);
}

int StrStoreW::findStringUpperFirst(const char16_t* text, const char16_t* find)
{
    return findUpperFirstFrom(TextMatch::view(text), TextMatch::view(find), 0);
}

// Case is ignored unless flag 2 is set; the bits differ from those of findStringEx, where 2 ties
// the match to the end.
int StrStoreW::findLastString(const char16_t* text, const char16_t* find, flags_t flags)
{
    return TextMatch::findLast(TextMatch::view(text), TextMatch::view(find), (flags & 2) == 0);
}

int StrStoreW::findStringNoCaseA(const char* text, const char* find)
{
    if (!text || !find || !*find) return -1;
    // Bytes widened one by one keep their offsets, and only ASCII letters fold.
    auto widen = [](const char* bytes) {
        std::u16string wide;
        for (; *bytes; ++bytes) wide += static_cast<char16_t>(static_cast<unsigned char>(*bytes));
        return wide;
    };
    return TextMatch::find(widen(text), widen(find), 0, true);
}

// Without flag 1, and for a null list or an empty string, the result is -1.
int StrStoreW::findInCommaList(const char16_t* list, flags_t flags) const
{
    if (!(flags & 1) || !list || length == 0) return -1;
    // Built in buffers the thread keeps: lists are asked for once per link.
    thread_local std::u16string item, all;
    // Commas around both texts make the ends of the list behave like its middle, so "b" does not
    // match inside "ab". The added comma also makes the result the item's index in the list: ",b,"
    // lies at 2 in ",a,b,", and "b" lies at 2 in "a,b".
    item.assign(u",").append(view()).append(u",");
    all.assign(u",").append(list).append(u",");
    return TextMatch::find(all, item, 0, true);
}

// Tries each match in turn until one has the delimiter or an end of the text on both sides: "b" in
// "ab,b" is refused at 1 and found at 3. Flag 1 also demands an upper-case first letter.
int StrStoreW::findDelimitedWord(const char16_t* text, const char16_t* word, char16_t delimiter, flags_t flags)
{
    std::u16string_view t = TextMatch::view(text), w = TextMatch::view(word);
    auto next = [&](std::size_t from) {
        return (flags & 1) ? findUpperFirstFrom(t, w, from) : TextMatch::find(t, w, from, true);
    };
    for (int at = next(0); at >= 0; at = next(at + 1))
        if (boundedBy(t, at, w.size(), delimiter)) return at;
    return -1;
}

// The first occurrence counts if whitespace or the ends of the text enclose it. Otherwise
// findDelimitedWord looks for one enclosed by double quotes or the ends of the text.
bool StrStoreW::containsWord(const char16_t* text, const char16_t* word)
{
    std::u16string_view t = TextMatch::view(text), w = TextMatch::view(word);
    if (w.empty()) return false;
    int at = TextMatch::find(t, w, 0, true);
    if (at < 0) return false;
    std::size_t end = at + w.size();
    bool before = at == 0 || CharClass::isWhitespace(t[at - 1]);
    bool behind = end == t.size() || CharClass::isWhitespace(t[end]);
    return (before && behind) || findDelimitedWord(text, word, u'"', 0) >= 0;
}

// The result points into the caller's text and is valid as long as that text is; parseToken uses
// it to find the closing quote.
const char16_t* StrStoreW::findCharPointer(const char16_t* text, char16_t ch)
{
    std::u16string_view t = TextMatch::view(text);
    std::size_t at = t.find(ch);
    return at == std::u16string_view::npos ? nullptr : text + at;
}

int StrStoreW::findCharFrom(const char16_t* text, char16_t ch, int start)
{
    // A start behind the end of the text finds nothing and gives -1.
    std::size_t at = TextMatch::view(text).find(ch, startIndex(start));
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

// Searches the stored length, and containsChar relies on the -1 for a missing character.
int StrStoreW::findLastChar(char16_t ch) const
{
    std::size_t at = view().rfind(ch);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

const char16_t* StrStoreW::findLastCharPointer(const char16_t* text, char16_t ch)
{
    std::size_t at = TextMatch::view(text).rfind(ch);
    return at == std::u16string_view::npos ? nullptr : text + at;
}

int StrStoreW::containsChar(char16_t ch) const
{
    return findLastChar(ch) >= 0 ? 1 : 0;
}

int StrStoreW::countChar(const char16_t* text, char16_t ch)
{
    int n = 0;
    for (char16_t c : TextMatch::view(text)) n += c == ch;
    return n;
}

int StrStoreW::countWords(const char16_t* text)
{
    int words = 0;
    bool inWord = false;
    for (char16_t c : TextMatch::view(text)) {
        bool space = CharClass::isWhitespace(c);
        // A word is counted at its first character, so leading, trailing and repeated whitespace
        // adds nothing: " ab  c " has 2 words.
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

char16_t StrStoreW::lastNonSpaceChar() const
{
    // The index is compared before it is decremented, so the unsigned loop ends after character 0.
    // An empty or all-whitespace text gives 0.
    for (unsigned i = length; i-- > 0;)
        if (!CharClass::isWhitespace(getText()[i])) return getText()[i];
    return 0;
}
