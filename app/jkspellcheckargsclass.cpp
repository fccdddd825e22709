/*
 * Splits a text into the words to be spell-checked, one per call, by moving position forward.
 * After start() has set text and rules, nextWord() tests for markup, non-letters, addresses and
 * words beside digits, in that order, and stops behind the first word left. Skipped text goes
 * through passOver(), which feeds the counters when counting is on; a word skipped for its digits
 * does not. tokenEnd and closeAt keep earlier search results and hold only for the current text.
 */
#include "app/jkspellcheckargsclass.h"

#include "foundation/charclass.h"
#include "platform/spell/spellchecker.h"
#include "platform/spell/spellignore.h"

#include <new>

using namespace CharClass;

namespace {

bool isApostrophe(char16_t c)
{
    return c == u'\'' || c == u'\u2019';
}

} // namespace

int JkSpellCheckArgsClass::start(const char16_t* source, bool countCharacters, uint32_t ignoreRules)
{
    try {
        text = source ? source : u"";
    } catch (const std::bad_alloc&) {
        release();
        return -1;
    }
    started = true;
    // With tokenEnd at 0 the first word looked up is judged anew, so tokenIsAddress needs no
    // reset.
    tokenEnd = 0;
    closeAt = std::u16string::npos;
    counting = countCharacters;
    rules = ignoreRules;
    position = 0;
    joiners = 0;
    joinersBefore = 0;
    otherCharacters = 0;
    wordOffset = 0;
    return 1;
}

void JkSpellCheckArgsClass::release()
{
    started = false;
    text.clear();
    text.shrink_to_fit();
    position = 0;
}

void JkSpellCheckArgsClass::onInlineIgnore(char16_t ch)
{
    if (isBlank(ch)) {
        joiners = 0;
    } else if (!isLetter(ch)) {
        ++otherCharacters;
        if (ch == u'-' || ch == u'_') ++joiners;
    }
}

void JkSpellCheckArgsClass::passOver(std::size_t count)
{
    for (; count > 0 && position < text.size(); --count, ++position)
        if (counting) onInlineIgnore(text[position]);
}

std::size_t JkSpellCheckArgsClass::wordLength() const
{
    std::size_t end = position;
    while (end < text.size()) {
        if (isLetter(text[end])) {
            ++end;
        } else if (isApostrophe(text[end]) && end > position && end + 1 < text.size() && isLetter(text[end + 1])) {
            // The apostrophe and the letter behind it are taken together: in "don't" end goes from
            // 3 to 5, while the one closing "dogs'" stays outside and the length is 4.
            end += 2;
        } else {
            break;
        }
    }
    return end - position;
}

bool JkSpellCheckArgsClass::inInternetAddress()
{
    // Every word of a run is in the same run: it is found and judged once.
    if (position >= tokenEnd) {
        // The position may stand inside the run, behind a bracket for instance, so the search goes
        // back to the run's start as well.
        std::size_t from = position, to = position;
        while (from > 0 && !isWhitespace(text[from - 1])) --from;
        while (to < text.size() && !isWhitespace(text[to])) ++to;
        tokenEnd = to;
        tokenIsAddress = spell::isInternetAddress(std::u16string_view(text).substr(from, to - from));
    }
    return tokenIsAddress;
}

std::size_t JkSpellCheckArgsClass::markupLength()
{
    const std::u16string_view rest = std::u16string_view(text).substr(position);
    if (rest.empty() || rest[0] != u'<') return spell::markupLength(rest);
    // A tag reaches the first ">" behind its "<": where none follows, no "<"
    // further on starts one either.
    if (closeAt == std::u16string::npos || closeAt <= position) {
        closeAt = text.find(u'>', position + 1);
        if (closeAt == std::u16string::npos) closeAt = text.size();
    }
    // The size as closeAt stays above position, so later "<" characters are answered without
    // another search.
    if (closeAt == text.size()) return 0;
    return spell::markupLength(rest.substr(0, closeAt - position + 1));
}

bool JkSpellCheckArgsClass::skipsWord(std::size_t length) const
{
    if (!(rules & SpellChecker::IgnoreNumbers)) return false;
    const std::size_t end = position + length;
    return (position > 0 && isDigit(text[position - 1])) || (end < text.size() && isDigit(text[end]));
}

const char16_t* JkSpellCheckArgsClass::nextWord()
{
    otherCharacters = 0;
    // The old count is saved before the reset: with counting on, "well-known" leaves joiners at 1
    // after "known", and the next call reports that in joinersBefore.
    joinersBefore = joiners;
    joiners = 0;
    if (!started) return nullptr;
    while (position < text.size()) {
        if (rules & SpellChecker::IgnoreMarkup) {
            if (const std::size_t markup = markupLength()) {
                passOver(markup);
                continue;
            }
        }
        if (!isLetter(text[position])) {
            passOver(1);
            continue;
        }
        const std::size_t length = wordLength();
        if ((rules & SpellChecker::IgnoreInternet) && inInternetAddress()) {
            passOver(tokenEnd - position);
            continue;
        }
        if (skipsWord(length)) {
            position += length;
            continue;
        }
        word.setStringAndStringLength(text.data() + position, static_cast<int>(length));
        wordOffset = position;
        position += length;
        // The returned pointer leads into word, which the next call overwrites.
        return word.getText();
    }
    word.clear();
    wordOffset = text.size();
    return word.getText();
}
