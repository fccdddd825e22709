/*
 * One function scans a word to decide whether it needs quotes and doubles those inside it; the
 * other walks the text with a flag for being inside quotes and undoes both.
 */
#include "app/commandwords.h"

#include "foundation/charclass.h"

#include <algorithm>

void AppendCommandWord(std::u16string& line, std::u16string_view word)
{
    if (!line.empty()) line += u' ';
    // An empty word is quoted too, or it would vanish between the spaces.
    const bool quote = word.empty() || std::any_of(word.begin(), word.end(), [](char16_t c) {
                           return c == u'"' || CharClass::isWhitespace(c);
                       });
    if (!quote) {
        line += word;
        return;
    }
    line += u'"';
    for (const char16_t c : word) {
        if (c == u'"') line += u'"';
        line += c;
    }
    line += u'"';
}

StrStoreW TakeCommandWord(StrStoreW& rest)
{
    const std::u16string_view text = rest.view();
    std::size_t i = 0;
    while (i < text.size() && CharClass::isWhitespace(text[i])) ++i;
    std::u16string word;
    bool quoted = false;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'"') {
            // Inside quotes a pair stands for one quote character: "a""b" gives a"b. Any other
            // quote only switches the flag.
            if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
                word += u'"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (!quoted && CharClass::isWhitespace(c)) break;
        word += c;
        ++i;
    }
    rest = StrStoreW(text.substr(i));
    return StrStoreW(std::u16string_view(word));
}
