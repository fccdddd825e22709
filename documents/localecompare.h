#pragma once
// Texts of the result lists compared by the user's locale, the way the
// lists sort them.

#include <QString>

// Negative, 0 or positive as a sorts before, with or after b.
int compareLocale(const QString& a, const QString& b, Qt::CaseSensitivity caseSensitivity);
