#pragma once
// The value of one hexadecimal digit.

// 0..15 for '0'..'9', 'A'..'F' and 'a'..'f'; -1 for anything else.
inline int hexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}
