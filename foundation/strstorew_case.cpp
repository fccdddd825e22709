// StrStoreW: case changes and character filters.
#include "foundation/strstorew.h"

#include "foundation/charclass.h"

using CharClass::CaseChange;
using CharClass::setCodePoint;

namespace {

// Keeps the code points that pass `keep`, in place; a surrogate pair stays whole.
template <typename Keep>
void filterText(StrStoreW& s, Keep keep)
{
    // Compacts in place. The write index never passes the read position, because no more units are
    // kept than were read, so no unread unit is overwritten. A string without a buffer is left
    // alone.
    char16_t* b = s.getBuffer();
    if (!b) return;
    std::size_t out = 0;
    CharClass::forEachCodePoint(b, s.length, [&](char32_t c, std::size_t units, std::size_t at) {
        if (!keep(c)) return;
        for (std::size_t k = 0; k < units; ++k) b[out++] = b[at + k];
    });
    s.length = static_cast<unsigned>(out);
    // Nothing is reallocated: the kept text is at most as long as the old one, so the NUL always
    // fits.
    b[out] = 0;
}

// Both ends of the range are included. The two keep filters accept these code points in addition
// to what isLetter passes.
bool isLatinExtra(char32_t c)
{
    return c >= 0xC0 && c <= 0x17F;
}

} // namespace

// Returns what changeCase reports, or 0 without a buffer. length is not updated here, so the case
// change must keep the number of units; the same holds for toUpperCase and swapCase.
int StrStoreW::toLowerCase()
{
    return buffer ? static_cast<int>(CharClass::changeCase(buffer, length, CaseChange::Lower)) : 0;
}

int StrStoreW::toUpperCase()
{
    return buffer ? static_cast<int>(CharClass::changeCase(buffer, length, CaseChange::Upper)) : 0;
}

int StrStoreW::swapCase()
{
    return buffer ? static_cast<int>(CharClass::changeCase(buffer, length, CaseChange::Swap)) : 0;
}

// The first character after whitespace decides the whole word. A letter is raised and the later
// letters lowered; anything else leaves the word untouched, so "hELLO 3RD" becomes "Hello 3RD".
// Punctuation does not end a word: "o'NEIL" becomes "O'neil".
void StrStoreW::capitalizeWords(char16_t* text)
{
    if (!text) return;
    enum { Between, Capitalizing, Skipping } state = Between;
    CharClass::forEachCodePoint(text, std::u16string_view(text).size(), [&](char32_t c, std::size_t units,
                                                                             std::size_t at) {
        if (CharClass::isWhitespace(c)) {
            state = Between;
        } else if (state == Between) {
            state = CharClass::isLetter(c) ? Capitalizing : Skipping;
            if (state == Capitalizing) setCodePoint(text, at, units, CharClass::toUpper(c));
        } else if (state == Capitalizing && CharClass::isLetter(c)) {
            setCodePoint(text, at, units, CharClass::toLower(c));
        }
    });
}

// Returns true whether or not characters were dropped, as do the two keep filters below.
bool StrStoreW::removeNonPrintable()
{
    filterText(*this, CharClass::isPrintable);
    return true;
}

bool StrStoreW::keepLetters()
{
    filterText(*this, [](char32_t c) { return CharClass::isLetter(c) || isLatinExtra(c); });
    return true;
}

bool StrStoreW::keepLettersAndDigits()
{
    filterText(*this, [](char32_t c) { return CharClass::isLetter(c) || CharClass::isDigit(c) || isLatinExtra(c); });
    return true;
}
