/*
 * Finds the word for dynamic help by walking outward from the caret and testing one character at a
 * time. searchHelpWord tracks which separators each direction has crossed and passes them as flags
 * to findHelpWordAt, which reads a property leftward from ":" or a tag rightward from "<". A word
 * counts only when accepted, and the result is written only then, so failed attempts leave no
 * trace.
 */
#include "mainwindow/helpwordsearch.h"

#include "foundation/charclass.h"

namespace {

// The engine's look-up ids.
constexpr int32_t CssPropertyLookup = 21006;
constexpr int32_t OtherCssPropertyLookup = 21008;
constexpr int32_t ElementLookup = 21007;

bool isNameCharacter(char16_t c)
{
    // Holds just what both kinds of word share; the property scan adds "-" and the tag scan adds
    // ":".
    return CharClass::isLetter(c) || CharClass::isDigit(c);
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (CharClass::foldNoCase(a[i]) != CharClass::foldNoCase(b[i])) return false;
    return true;
}

// The CSS property before the ":" at index.
bool propertyBeforeColon(std::u16string_view line, std::size_t index, const HelpWordLookup& known, HelpWordFind& found)
{
    // A ":" at the line's start has nothing before it.
    if (index == 0) return false;
    // In "color :" the colon is at 6, so end moves from 5 back to 4 and start runs down to 0,
    // giving "color". With only spaces before the colon the word comes out empty.
    std::size_t end = index - 1;
    while (end > 0 && CharClass::isWhitespace(line[end])) --end;
    std::size_t start = end + 1;
    while (start > 0 && (isNameCharacter(line[start - 1]) || line[start - 1] == u'-')) --start;
    const std::u16string_view word = line.substr(start, end + 1 - start);
    if (word.empty()) return false;
    int32_t kind = HelpWordKind::None;
    // A word in both lists is reported as the first kind.
    if (known(CssPropertyLookup, word)) kind = HelpWordKind::CssProperty;
    else if (known(OtherCssPropertyLookup, word)) kind = HelpWordKind::OtherCssProperty;
    else return false;
    found.word.assign(word);
    found.kind = kind;
    return true;
}

// The tag name after the "<" at index.
bool tagAfterOpening(std::u16string_view line, std::size_t index, const HelpWordLookup& known, HelpWordFind& found)
{
    std::size_t at = index + 1;
    while (at < line.size() && CharClass::isWhitespace(line[at])) ++at;
    if (at >= line.size()) return false;
    // Skipped before the start is taken, so "</p>" gives "p" just as "<p>" does.
    if (line[at] == u'/') ++at;
    const std::size_t start = at;
    // The "!" and its dashes belong to the word: "<!-- " gives "!--".
    if (at < line.size() && line[at] == u'!') {
        ++at;
        while (at < line.size() && line[at] == u'-') ++at;
    }
    while (at < line.size() && (isNameCharacter(line[at]) || line[at] == u':')) ++at;
    const std::u16string_view word = line.substr(start, at - start);
    if (word.empty()) return false;
    // Document types, in any letter case, and comments are accepted even when the engine's element
    // list lacks them.
    if (!known(ElementLookup, word) && !equalsNoCase(word, u"!DOCTYPE") && word != u"!--") return false;
    found.word.assign(word);
    found.kind = HelpWordKind::Element;
    return true;
}

} // namespace

bool findHelpWordAt(std::u16string_view line, int index, int flags, const HelpWordLookup& known, HelpWordFind& found)
{
    // Tested before the cast, since a negative index would turn into a huge one. It also lets the
    // search pass a caret at the line's end.
    if (index < 0 || static_cast<std::size_t>(index) >= line.size()) return false;
    const auto at = static_cast<std::size_t>(index);
    switch (line[at]) {
    case u':': return !(flags & HelpPastSemicolon) && propertyBeforeColon(line, at, known, found);
    case u'<': return !(flags & HelpPastTagEnd) && tagAfterOpening(line, at, known, found);
    default: return false;
    }
}

bool searchHelpWord(std::u16string_view line, int caret, const HelpWordLookup& known, HelpWordFind& found)
{
    const int length = static_cast<int>(line.size());
    // With the caret on the first ">" of "<p><b>", the "<" one step ahead is blocked and "p" is
    // found two steps back; without the flag "b" would win.
    int forwardFlags = caret >= 0 && caret < length && line[caret] == u'>' ? HelpPastTagEnd : 0;
    int backwardFlags = 0;
    if (findHelpWordAt(line, caret, 0, known, found)) return true;
    for (int step = 1;; ++step) {
        const int back = caret - step, ahead = caret + step;
        if (back < 0 && ahead >= length) return false;
        if (back >= 0 && back < length) {
            // Going back, a ";" closes the earlier declaration, so its ":" is ignored, but a "<"
            // further back still counts.
            if (line[back] == u';') backwardFlags = HelpPastSemicolon;
            // Back is tried first, so at equal distance the word on the left wins.
            if (findHelpWordAt(line, back, backwardFlags, known, found)) return true;
        }
        if (ahead >= 0 && ahead < length) {
            // Flags are set before the character is tested and stay set: from the start of
            // "a;color:red" the ":" is never used.
            if (line[ahead] == u';') forwardFlags |= HelpPastSemicolon;
            if (line[ahead] == u'>') forwardFlags |= HelpPastTagEnd;
            if (findHelpWordAt(line, ahead, forwardFlags, known, found)) return true;
        }
    }
}
