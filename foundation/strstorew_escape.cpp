// StrStoreW: backslash escape letters and the byte order of UTF-16 units.
#include "foundation/strstorew.h"

// 0 means the letter is not a known escape; no accepted letter yields NUL.
char16_t StrStoreW::escapeCharValue(char16_t letter)
{
    switch (letter) {
    case u'"':
    case u'\'':
    case u'\\': return letter;
    case u'a': return 7;
    case u'b': return 8;
    case u'f': return 12;
    case u'n': return 10;
    case u'r': return 13;
    case u't': return 9;
    default: return 0;
    }
}

// A narrower set: only the quote and the backslash count.
char16_t StrStoreW::escapeCharValueQuote(char16_t letter)
{
    return letter == u'\'' || letter == u'\\' ? letter : 0;
}

char16_t* StrStoreW::swapByteOrder(char16_t* text, int count)
{
    if (!text) return text;
    // The cast drops the bits shifted above 16: 0x1234 becomes 0x3412.
    for (int i = 0; i < count; ++i) text[i] = static_cast<char16_t>((text[i] << 8) | (text[i] >> 8));
    // Returns the position after the swapped units.
    return text + (count > 0 ? count : 0);
}
