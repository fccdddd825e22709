// StrStoreW: the syntax of names (identifiers and words of names).
#include "foundation/strstorew.h"

#include "foundation/charclass.h"

namespace {

bool isNameChar(char16_t c)
{
    return CharClass::isAsciiAlnum(c) || c == u'-';
}

// Kind 1 (and 3 with blanks allowed): a letter, then name characters.
bool breaksName(const char16_t* p, bool blanksAllowed)
{
    if (!CharClass::isLetter(*p)) return true;
    for (++p; *p; ++p)
        if (!isNameChar(*p) && !(blanksAllowed && CharClass::isBlank(*p))) return true;
    return false;
}

// Kind 4: words of the kind 1 form separated by runs of blanks.
bool breaksWords(const char16_t* p)
{
    for (;;) {
        if (!CharClass::isLetter(*p)) return true;
        for (++p; isNameChar(*p); ++p) {}
        if (!*p) return false;
        if (!CharClass::isBlank(*p)) return true;
        while (CharClass::isBlank(*p)) ++p;
    }
}

} // namespace

bool StrStoreW::checkNameSyntax(const char16_t* text, int kind)
{
    if (!text) return false;
    switch (kind) {
    case 1: return breaksName(text, false);
    case 2: return isAllDigits(text);
    case 3: return breaksName(text, true);
    case 4: return breaksWords(text);
    default: return false;
    }
}
