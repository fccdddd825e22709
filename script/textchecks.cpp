// The text checks of checkString and checkStringEx.

#include "script/textchecks.h"

#include "foundation/charclass.h"
#include "foundation/hexdigitvalue.h"
#include "foundation/textmatch.h"
#include "script/interpreterw.h"
#include "script/scripthost.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

using View = std::u16string_view;

bool isBlank(char16_t c)
{
    return CharClass::isBlank(c);
}

bool isSpace(char16_t c)
{
    return CharClass::isWhitespace(c);
}

bool isLowerAscii(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Returns a view into the same characters, empty when all of them pass the test. Nothing is
// copied, so the text behind t must outlive the result. skipTrailing() works the same way.
View skipLeading(View t, bool (*test)(char16_t))
{
    std::size_t i = 0;
    while (i < t.size() && test(t[i])) ++i;
    return t.substr(i);
}

View skipTrailing(View t, bool (*test)(char16_t))
{
    std::size_t n = t.size();
    while (n > 0 && test(t[n - 1])) --n;
    return t.substr(0, n);
}

std::size_t count(View t, char16_t c)
{
    std::size_t n = 0;
    for (char16_t x : t) n += x == c;
    return n;
}

// Hands a finding over to a named symbol, which is created when it does not exist yet. The size
// goes along because a view need not end in a zero.
void setText(SymbolValueStoreW& symbols, const char16_t* name, View text)
{
    symbols.findOrAddSymbol(name)->setString(text.data(), static_cast<int>(text.size()));
}

// checkString 0x4 on the decoded copy: 0 or 1 to end the built-in, -1 to go on.
int checkDomain(SymbolValueStoreW& symbols, const StrStoreW& text)
{
    // Decoding changes the text, so it is done on a copy. The view v below points into this copy.
    StrStoreW copy(text.view());
    copy.decodeCharacterReferences(nullptr, nullptr, 0);
    std::u16string decoded;
    const View v = copy.view();
    for (std::size_t i = 0; i < v.size(); ++i) {
        // "%2E" becomes 2 * 16 + 14 = 46, a point. A "%" without two hex digits behind it is kept
        // as it is. Decoded characters are not decoded again, so "%252E" gives "%2E".
        if (v[i] == u'%' && i + 2 < v.size() && hexDigitValue(v[i + 1]) >= 0 && hexDigitValue(v[i + 2]) >= 0) {
            decoded += static_cast<char16_t>(hexDigitValue(v[i + 1]) * 16 + hexDigitValue(v[i + 2]));
            // Together with the loop's own increment this passes all three characters.
            i += 2;
        } else {
            decoded += v[i];
        }
    }
    std::size_t n = 0;
    while (n < decoded.size() && (CharClass::isAsciiAlnum(decoded[n]) || decoded[n] == u'.' || decoded[n] == u'-')) ++n;
    // The leading run of ASCII letters, digits, points and hyphens; a slash, colon or space ends
    // it. For "page.html?x" the run is "page.html" and the part after its last point is "html",
    // which ends the check with 0.
    const View run = View(decoded).substr(0, n);
    const std::size_t dot = run.rfind(u'.');
    // No point, or a point at the very end, leaves no ending to judge.
    if (dot == View::npos || dot + 1 == run.size()) return 0;
    const View top = run.substr(dot + 1);
    // File endings are compared with case, so "HTML" is not caught here and falls through to -1.
    // The domain endings below ignore case.
    for (View name : {u"html", u"htm", u"jpg", u"gif", u"pl"})
        if (top == name) return 0;
    for (View name : {u"com", u"org", u"net", u"edu"})
        if (TextMatch::equal(top, name, true)) {
            setText(symbols, u"checkstring4domain", top);
            return 1;
        }
    // An unknown ending decides nothing, so the caller goes on with its other bits.
    return -1;
}

bool oneHash(View t)
{
    return count(t, u'#') == 1;
}

// Accepts lower-case letters, digits, backslashes, underscores and at most one colon and one
// point. One upper-case letter is allowed, at the start and directly before a colon:
// "C:\dir\a.txt" passes, "Dir" does not. An empty text passes.
bool replaceBits2000(View t)
{
    std::size_t colons = 0, points = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (c == u':') ++colons;
        else if (c == u'.') ++points;
        else if (!(isLowerAscii(c) || isAsciiDigit(c) || c == u'\\' || c == u'_' ||
                   (i == 0 && c >= u'A' && c <= u'Z' && t.size() > 1 && t[1] == u':')))
            return false;
    }
    return colons <= 1 && points <= 1;
}

// Stricter than replaceBits2000(): no colon, backslash or upper-case letter. "a_1.gif" passes,
// while "a-1.gif" and "a.b.gif" do not. An empty text passes.
bool replaceBits4000(View t)
{
    std::size_t points = 0;
    for (char16_t c : t) {
        if (c == u'.') ++points;
        else if (!(isLowerAscii(c) || isAsciiDigit(c) || c == u'_')) return false;
    }
    return points <= 1;
}

// True when some "%" is not followed by two hex digits. "50%" and "%2" are bad, since i + 2
// reaches the size; "%20" is not.
bool badPercent(View t)
{
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == u'%' && (i + 2 >= t.size() || hexDigitValue(t[i + 1]) < 0 || hexDigitValue(t[i + 2]) < 0))
            return true;
    return false;
}

// The words are views into t. A run of separators counts as one, and separators at either end
// yield no empty word.
std::vector<View> words(View t, bool (*space)(char16_t))
{
    std::vector<View> list;
    std::size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && space(t[i])) ++i;
        const std::size_t start = i;
        while (i < t.size() && !space(t[i])) ++i;
        if (i > start) list.push_back(t.substr(start, i - start));
    }
    return list;
}

// Returns how many different items occur more than once. "a, b,,A" has one empty item and one
// repeated item, so numemptywords becomes 1, repeatedlist becomes "A" (2x) and the answer is 1.
std::int32_t repeatedItems(SymbolValueStoreW& symbols, View t)
{
    t = skipLeading(t, isBlank);
    std::vector<View> items;
    for (std::size_t start = 0;;) {
        const std::size_t comma = t.find(u',', start);
        items.push_back(skipTrailing(skipLeading(t.substr(start, comma == View::npos ? View::npos : comma - start),
                                                 isSpace),
                                     isSpace));
        // The test follows the push, so the part behind the last comma counts too. An empty text
        // therefore gives one empty item.
        if (comma == View::npos) break;
        start = comma + 1;
    }
    std::int32_t empty = 0;
    std::vector<View> repeated;   // each at its second occurrence
    std::unordered_map<std::u16string, std::int32_t> times;
    for (View item : items) {
        if (item.empty()) {
            ++empty;
            continue;
        }
        // Compared with exactly 2, so an item is listed once however often it occurs, in the
        // spelling of its second occurrence.
        if (++times[textKey(item, true)] == 2) repeated.push_back(item);
    }
    symbols.findOrAddSymbol(u"numemptywords")->setInt(empty);
    // repeatedlist is not touched without repeats and keeps what it held before; numemptywords is
    // set on every call.
    if (repeated.empty()) return 0;
    std::u16string list;
    for (View r : repeated) {
        if (!list.empty()) list += u", ";
        // Looked up after all items were counted, so the number includes the occurrences behind
        // the second.
        const std::string number = std::to_string(times[textKey(r, true)]);
        list += u"\"" + std::u16string(r) + u"\" (" + std::u16string(number.begin(), number.end()) + u"x)";
    }
    setText(symbols, u"repeatedlist", list);
    return static_cast<std::int32_t>(repeated.size());
}

bool endsWithNoCase(View t, View end)
{
    return TextMatch::endsWith(t, end, true);
}

// The document name must be the whole text or follow a slash. "docs/index.htm" recommends "docs/"
// and "index.php" recommends "./", while "myindex.htm" leaves "my" and answers 0. The symbols are
// written only with flag 0x1.
std::int32_t defaultDocument(SymbolValueStoreW& symbols, std::int32_t flags, View t)
{
    for (View name : {u"index.htm", u"index.html", u"index.asp", u"index.php", u"index.jsp", u"index.wml",
                      u"default.htm"}) {
        if (!endsWithNoCase(t, name)) continue;
        const View rest = t.substr(0, t.size() - name.size());
        View recommended;
        if (rest.empty()) recommended = u"./";
        else if (rest.back() == u'/') recommended = rest;
        else return 0;
        if (flags & 0x1) {
            setText(symbols, u"checkstringex12docname", name);
            setText(symbols, u"checkstringex12recommendedurl", recommended);
        }
        return 1;
    }
    return 0;
}

// Turns the negative "not found" of TextMatch::find() into npos, so that callers can compare
// positions as unsigned numbers.
std::size_t findNoCase(View t, View what, std::size_t from)
{
    const int at = TextMatch::find(t, what, from, true);
    return at < 0 ? View::npos : static_cast<std::size_t>(at);
}

// Answers 1 for a "//" that belongs neither to a scheme nor to a query. In "a//b" the search
// starts at 1, finds the slashes there with "a" before them, and answers 1.
std::int32_t doubleSlash(View t)
{
    if (TextMatch::startsWith(t, u"javascript:", true)) return 0;
    std::size_t start;
    if (TextMatch::startsWith(t, u"file:", true)) {
        // Behind "file:" any number of slashes is accepted.
        start = 5;
        while (start < t.size() && t[start] == u'/') ++start;
    } else {
        const std::size_t scheme = t.find(u"://");
        // Starts at the second slash of "://", so a third slash still counts as a double one. The
        // scheme must begin early, at index 18 or below. Otherwise the search starts at 1, which
        // lets a text begin with "//".
        start = scheme != View::npos && scheme + 2 < 21 ? scheme + 2 : 1;
    }
    for (;;) {
        const std::size_t slashes = findNoCase(t, u"//", start);
        if (slashes == View::npos) return 0;
        const std::size_t question = t.find(u'?', start);
        // Slashes behind a question mark are part of the query and do not count.
        if (question != View::npos && question < slashes) return 0;
        // A "//" right after a colon belongs to a further scheme inside the text, so the search
        // goes on behind it.
        if (slashes > 0 && t[slashes - 1] == u':') {
            start = slashes + 2;
            continue;
        }
        return 1;
    }
}

// Two numbers around the first "x" or "X", each without a leading zero. "16x16" passes; "016x16",
// "0x16", "16x" and "16x16x16" fail, the last because its second part contains another "x".
bool isSize(View w)
{
    const std::size_t x = w.find_first_of(u"xX");
    if (x == View::npos) return false;
    auto number = [](View n) {
        if (n.empty() || n[0] < u'1' || n[0] > u'9') return false;
        for (char16_t c : n)
            if (!isAsciiDigit(c)) return false;
        return true;
    };
    return number(w.substr(0, x)) && number(w.substr(x + 1));
}

std::int32_t iconSizes(SymbolValueStoreW& symbols, View t)
{
    const std::vector<View> list = words(t, isBlank);
    // No sizes at all is accepted, as is "any" standing alone. Next to other sizes "any" fails
    // isSize() and lands on the bad list.
    if (list.empty()) return 1;
    if (list.size() == 1 && TextMatch::equal(list[0], u"any", true)) return 1;
    std::vector<std::u16string> bad;
    for (View w : list)
        if (!isSize(w)) bad.emplace_back(w);
    if (!bad.empty()) {
        setText(symbols, u"checkstringex37badlist", quotedList(bad));
        return 0;
    }
    int duplicates = 0;
    std::unordered_set<std::u16string> seen;
    // Each occurrence after the first counts, ignoring case: "16x16 16X16 16x16" has 2 duplicates.
    // Their message goes into the same symbol as the list of bad sizes.
    for (View w : list)
        if (!seen.insert(textKey(w, true)).second) ++duplicates;
    if (duplicates == 0) return 1;
    const std::string number = std::to_string(duplicates);
    setText(symbols, u"checkstringex37badlist",
            std::u16string(number.begin(), number.end()) + (duplicates == 1 ? u" duplicate size" : u" duplicate sizes") +
                u"; each size should be unique");
    return 0;
}

// Accepts a number alone, or a number, ";", at least one blank, "URL=" and an unquoted target. For
// "5; URL=a" the digits end at i = 1, the blank is at 2 and the rest from i + 2 = 3 is "URL=a".
// "5;URL=a" fails for want of the blank.
std::int32_t refreshContent(SymbolValueStoreW& symbols, View t)
{
    t = skipLeading(t, isBlank);
    std::size_t i = 0;
    std::int64_t seconds = 0;
    while (i < t.size() && isAsciiDigit(t[i])) {
        if (seconds < 1000000000) seconds = seconds * 10 + (t[i] - u'0');
        ++i;
    }
    if (i == 0) return 0;
    // Set as soon as there are digits, so the symbol holds the time even when the remaining text
    // is refused.
    symbols.findOrAddSymbol(u"checkstringex44time")->setInt(static_cast<std::int32_t>(seconds));
    if (i == t.size()) return 1;
    if (t[i] != u';' || i + 1 >= t.size() || !isBlank(t[i + 1])) return 0;
    View rest = skipLeading(t.substr(i + 2), isBlank);
    if (!TextMatch::startsWith(rest, u"URL=", true)) return 0;
    rest = skipLeading(rest.substr(4), isBlank);
    return !rest.empty() && rest[0] != u'\'' && rest[0] != u'"' ? 1 : 0;
}

// Check 13: addresses joined by ";" instead of ",".
std::int32_t joinedBySemicolon(View t)
{
    // Without a "?" the position is npos and the whole text is taken.
    const std::size_t question = t.find(u'?');
    const View head = t.substr(0, question);
    std::size_t first = head.find(u'@');
    while (first != View::npos) {
        const std::size_t second = head.find(u'@', first + 1);
        if (second == View::npos) return 0;
        const std::size_t semicolon = head.find(u';', first);
        const std::size_t point = head.find(u'.', first);
        const std::size_t comma = head.find(u',', first);
        // Looks at the stretch between two neighbouring "@": it must hold a ";" and a "." but no
        // ",". With "@" at 1 and 7, "." at 3, ";" at 5 and no comma between them, the answer is 1.
        // Otherwise the next pair is tried.
        if (semicolon != View::npos && semicolon < second && point != View::npos && point < second &&
            (comma == View::npos || comma > second))
            return 1;
        first = second;
    }
    return 0;
}

// True when the last quotation is still open at the end. The other kind of quote is plain text
// inside a quotation, so "it's" in double quotes is closed, while a bare it's opens at the
// apostrophe.
bool openQuotation(View t)
{
    char16_t open = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (!open) {
            if (c == u'"' || c == u'\'') open = c;
        } else if (c == u'\\') {
            // Skips the escaped character. Outside a quotation a backslash has no effect.
            ++i;
        } else if (c == open) {
            open = 0;
        }
    }
    return open != 0;
}

} // namespace

// Joins for reading: two items give "a" and "b", three give "a", "b", and "c". No items give an
// empty text.
std::u16string quotedList(const std::vector<std::u16string>& items)
{
    std::u16string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) list += items.size() == 2 ? u" and " : (i + 1 == items.size() ? u", and " : u", ");
        list += u"\"" + items[i] + u"\"";
    }
    return list;
}

// Several bits may be set at once. Tests made through hit() can only raise the answer to 1, while
// direct assignments replace what earlier bits found, so the order of the tests is part of the
// result.
std::int32_t InterpreterW::checkStringRP(std::int32_t flags, const StrStoreW& text)
{
    const View t = text.view();
    std::int32_t answer = 0;
    auto hit = [&](std::int32_t bit, bool test) {
        if ((flags & bit) && test) answer = 1;
    };
    hit(0x1, !t.empty() && isBlank(t.front()));
    hit(0x2, !t.empty() && isBlank(t.back()));
    if (flags & 0x4) {
        const int domain = checkDomain(symbols, text);
        // A decided domain check ends the call at once, dropping hits of the bits before it.
        if (domain >= 0) return domain;
    }
    hit(0x10, !t.empty() && CharClass::isLetter(t.front()));
    // Exactly one "#" also guarantees a character that is not whitespace, without which back() and
    // front() below would be called on empty views.
    if (oneHash(t)) {
        const std::size_t hash = t.find(u'#');
        hit(0x40, skipTrailing(t, isSpace).back() == u'#');
        hit(0x80, (hash > 0 && isSpace(t[hash - 1])) || (hash + 1 < t.size() && isSpace(t[hash + 1])));
        const View lead = skipLeading(t, isSpace);
        hit(0x100, lead.front() == u'#' && lead.size() > 1);
    }
    hit(0x800, t.find(u' ') != View::npos);
    hit(0x1000, badPercent(t));
    // Assigned and not raised, so a failed test clears earlier hits. With both bits set, 0x4000
    // has the last word over 0x2000.
    if (flags & 0x2000) answer = replaceBits2000(t) ? 1 : 0;
    if (flags & 0x4000) answer = replaceBits4000(t) ? 1 : 0;
    {
        const View lead = skipLeading(t, isBlank);
        hit(0x20000, !lead.empty() && lead.front() != u'_');
    }
    // This check needs the job; without one it answers 0 and also clears earlier hits.
    if (flags & 0x40000) answer = job ? job->checkText(25012, text.getText()) : 0;
    hit(0x80000, skipLeading(t, isSpace).size() > 0);
    // Skips blanks, zeros and blanks again and then wants a ";". "00 ;x" and ";" answer 1, "10;"
    // answers 0. Being the last test, it overrules all the others.
    if (flags & 0x100000) {
        View rest = skipLeading(t, isBlank);
        rest = skipLeading(rest, [](char16_t c) { return c == u'0'; });
        rest = skipLeading(rest, isBlank);
        answer = !rest.empty() && rest.front() == u';' ? 1 : 0;
    }
    return answer;
}

// Here n selects a single check and flags only refine some of them. Checks 7, 8 and 18 return
// counts and the others seen here mostly 0 or 1; an unlisted n answers 0.
std::int32_t InterpreterW::checkStringExRP(std::int32_t flags, std::int32_t n, const StrStoreW& text)
{
    const View t = text.view();
    auto answer = [](bool test) -> std::int32_t { return test ? 1 : 0; };
    switch (n) {
    case 2: {
        const View v = skipTrailing(t, isBlank);
        return answer(!v.empty() && v.back() == u',');
    }
    case 4: {
        const View v = skipLeading(t, isBlank);
        return answer(!v.empty() && v.front() == u'#');
    }
    case 6:
        // Both parts are needed: "a-- " answers 1, while "a--" lacks the blank at the end.
        return answer(!t.empty() && isBlank(t.back()) && TextMatch::endsWith(skipTrailing(t, isSpace), u"--", false));
    case 7:
        return static_cast<std::int32_t>(words(t, isSpace).size());
    case 8:
        return repeatedItems(symbols, t);
    case 9: {
        const View v = skipTrailing(skipLeading(t, isSpace), isSpace);
        // The length test refuses a lone "%", so at least one digit must stand before it.
        if (v.size() < 2 || v.back() != u'%') return 0;
        for (char16_t c : v.substr(0, v.size() - 1))
            if (!isAsciiDigit(c)) return 0;
        return 1;
    }
    case 10:
        return StrStoreW::checkNumberFormat(text.getText(), static_cast<StrStoreW::flags_t>(flags), nullptr);
    case 11:
        // Only whitespace, but not empty. Check 33 accepts the empty text as well, and check 42
        // also counts the no-break space 0x00A0.
        return answer(!t.empty() && skipLeading(t, isSpace).empty());
    case 12:
        return defaultDocument(symbols, flags, t);
    case 13:
        return joinedBySemicolon(t);
    case 14: {
        // Digits and whitespace in any mix may stand before the unit, or nothing at all. Only two
        // characters are compared, so "12 px" stores "px". "12.5px" answers 0, because the
        // skipping stops at the point.
        View v = skipLeading(t, isSpace);
        v = skipLeading(v, [](char16_t c) { return isAsciiDigit(c) || CharClass::isWhitespace(c); });
        if (v.size() < 2 || !CharClass::isLetter(v[0])) return 0;
        const View unit = v.substr(0, 2);
        for (View u : {u"em", u"ex", u"px", u"in", u"cm", u"mm", u"pt", u"pc"})
            if (TextMatch::equal(unit, u, true)) {
                setText(symbols, u"checkstringex14unit", unit);
                return 1;
            }
        return 0;
    }
    case 15:
        // With flag 0x1 a text of more than 100 characters is not examined.
        if ((flags & 0x1) && t.size() > 100) return 0;
        return answer(openQuotation(t));
    case 16:
        if (TextMatch::startsWith(t, u"javascript:", true) || t.find(u'\\') == View::npos) return 0;
        // A text starting with a letter, a colon and a backslash is taken as a drive path, where
        // backslashes are expected.
        return answer(!(t.size() >= 3 && CharClass::isLetter(t[0]) && t[1] == u':' && t[2] == u'\\'));
    case 17:
        return doubleSlash(t);
    case 18:
        return static_cast<std::int32_t>(count(t, u','));
    case 23: {
        const View v = skipLeading(t, isBlank);
        for (View scheme : {u"http:", u"https:", u"mailto:", u"ftp:", u"mms:", u"rtsp:", u"telnet:", u"gopher:"})
            if (TextMatch::startsWith(v, scheme, true)) return 1;
        return 0;
    }
    case 30:
        return answer(t.find_first_of(u"\n\r") != View::npos);
    case 31: {
        // Skips the first word and its surrounding blanks; anything left over is a second word. "a
        // b" answers 1, " a " answers 0.
        View v = skipLeading(t, isBlank);
        v = skipLeading(v, [](char16_t c) { return !CharClass::isBlank(c); });
        if (v.empty()) return 0;
        return answer(!skipLeading(v, isBlank).empty());
    }
    case 33:
        return answer(skipLeading(t, isSpace).empty());
    case 35:
        return answer(!t.empty() && t.find_first_of(u"\t\n\f\r ") == View::npos);
    case 36: {
        if (t.empty() || !CharClass::isLetter(t[0])) return 0;
        for (char16_t c : t.substr(1))
            if (!(CharClass::isLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'_')) return 0;
        return 1;
    }
    case 37:
        return iconSizes(symbols, t);
    case 38:
        return answer(t.find(u"document.") != View::npos &&
                      (t.find(u"document.write(") != View::npos || t.find(u"document.writeln(") != View::npos));
    case 42:
        return answer(skipLeading(t, [](char16_t c) { return isSpace(c) || c == 0x00A0; }).empty());
    case 43: {
        if (!TextMatch::startsWith(t, u"text/html;", true)) return 0;
        // "text/html;" has 10 characters and "charset=" has 8, so a size above 8 demands at least
        // one character of value.
        const View v = skipLeading(t.substr(10), isBlank);
        return answer(TextMatch::startsWith(v, u"charset=", true) && v.size() > 8);
    }
    case 44:
        return refreshContent(symbols, t);
    case 64: {
        if (TextMatch::equal(t, u"googlebot", true) || TextMatch::startsWith(t, u"googlebot-", true)) return 1;
        for (View name : {u"mediapartners-google", u"adsbot-google", u"mediapartners"})
            if (TextMatch::equal(t, name, true)) return 1;
        // Flag 0x1 limits the check to the names tested above; the names below count only without
        // it.
        if (flags & 0x1) return 0;
        for (View name : {u"robots", u"slurp", u"msnbot", u"teoma"})
            if (TextMatch::equal(t, name, true)) return 1;
        return 0;
    }
    default:
        return 0;
    }
}
