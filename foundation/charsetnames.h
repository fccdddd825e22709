#pragma once
// Charset names of the web and the Windows code pages they stand for.

struct CharsetCodePage {
    const char16_t* name;   // null in the end row
    int codePage;           // -1 in the end row
};

// Looked up from the first row, names compared without case. A plain
// "utf-16" or "utf-32" is big-endian.
extern const CharsetCodePage charsetCodePageTable[29];
