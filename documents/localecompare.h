#pragma once
// Texts of the result lists compared by the user's locale, the way the
// lists sort them.

#include <QString>

// Negative, 0 or positive as a sorts before, with or after b.
int compareLocale(const QString& a, const QString& b, Qt::CaseSensitivity caseSensitivity);

// Two Results texts, already in the order of the direction sorted (the
// operands swapped for descending), compared without case; an empty text
// reads as "zzzzzz" ascending and "000000" descending, so rows without
// results come last both ways.
int compareResultTexts(const QString& left, const QString& right, bool ascending);
