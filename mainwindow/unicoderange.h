#pragma once
// The developer command that turns a Unicode character database file
// ("UnicodeData.txt") into a table of code-point ranges, one " {first, last},"
// line (decimal) per run of consecutive code points. Control characters are
// left out; a block the file gives by its first and last line is one run; the
// walk ends at U+F0000.

#include "foundation/strstorew.h"

#include <string>
#include <vector>

// The table of the database's lines.
std::vector<std::u16string> unicodeRangeTable(const std::vector<std::u16string>& database);

// "UnicodeData.txt" of the folder into "UnicodeDataOut.txt" beside it: 0
// written, -1 the database could not be read, -2 the table could not be written.
int convertUnicodeDataFile(const StrStoreW& folder);
