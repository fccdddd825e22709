#pragma once
// The words of a command text (the command line, a text handed over by
// another start, a queued command): separated by white space; a word that
// holds white space or a double quote, or is empty, stands in double quotes,
// and a double quote inside them is written twice. Splitting a joined text
// gives back every word as it was, quotes included.

#include "foundation/strstorew.h"

#include <string>
#include <string_view>

// Appends the word to the line, behind a space when the line is not empty.
void AppendCommandWord(std::u16string& line, std::u16string_view word);

// Takes the first word off `rest` (white space before it skipped), its quotes
// removed; `rest` keeps what follows the word. Empty when no word is left,
// and for a word written as "".
StrStoreW TakeCommandWord(StrStoreW& rest);
