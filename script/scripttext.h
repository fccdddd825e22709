#pragma once
// Text helpers of the interpreter: source excerpts, printable text, trimming,
// case mapping and the white-space tests of the value methods.

#include "foundation/strstorew.h"

// The excerpt of source around the `length` characters from `position`: up to
// 40 characters before, " [[[ ", the characters, " ]]] " and 40 characters
// after, each line break as one space and every non-printable character
// removed; appended to dest.
void appendSourceExcerpt(StrStoreW& dest, const StrStoreW& source, unsigned position, unsigned length);

// Keeps only printable characters (TAB and the other controls go).
void removeNonPrintable(StrStoreW& text);

// Removes TAB, LF, FF, CR and space at the start (mode 1), the end (mode 2)
// or both ends (mode 0).
void trimFiveSpaces(StrStoreW& text, int mode);

// Simple (one to one) Unicode case mapping of every character.
void mapCase(StrStoreW& text, bool upper);

// True when the text is empty or holds only white space and no-break spaces.
bool isBlankText(const StrStoreW& text);
