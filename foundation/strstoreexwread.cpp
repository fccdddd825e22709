// StrStoreExW: reading the text at the read cursor.

#include "foundation/strstoreexw.h"

#include "foundation/exceptionchain.h"

#include <string_view>

// For "ab\r\ncd" read from 0, stop is 2, the cursor goes to 4 and endKind becomes 3; a second call
// stops at 6, the length, and leaves endKind alone.
unsigned StrStoreExW::passLine(int* endKind)
{
    const char16_t* text = getText();
    unsigned stop = readCursor;
    while (stop < length && text[stop] != u'\n' && text[stop] != u'\r') ++stop;
    if (stop == length) {
        readCursor = length;
    } else if (text[stop] == u'\r' && stop + 1 < length && text[stop + 1] == u'\n') {
        if (endKind) *endKind = 3;
        readCursor = stop + 2;
    } else {
        if (endKind) *endKind = text[stop] == u'\r' ? 1 : 2;
        readCursor = stop + 1;
    }
    return stop;
}

int StrStoreExW::getNextLine(StrStoreW& dest, int* endKind)
{
    return withPlace(u"20110411118", [&] {
        dest.clear();
        if (length == 0 || readCursor >= length) return 0;
        const unsigned start = readCursor;
        const unsigned stop = passLine(endKind);
        dest.setStringAndStringLength(getText() + start, static_cast<int>(stop - start));
        return 1;
    });
}

const char16_t* StrStoreExW::cutNextLine()
{
    if (length == 0 || readCursor >= length) return nullptr;
    const unsigned start = readCursor;
    char16_t* text = getBuffer();
    // For CR LF the NUL replaces the CR and the LF stays, but the cursor is already behind both.
    // The length is unchanged, so later lines can still be read.
    text[passLine(nullptr)] = 0;   // the line break, or the text's own NUL
    return text + start;
}

// With a comma as ch and the text a'b,c',d read from 0, the quote at 1 is closed at 5, so the
// comma at 3 is passed over; the result is 6 and the cursor 7.
int StrStoreExW::findCharOutsideQuotes(char16_t ch, int* quoteState)
{
    int state = quoteState ? *quoteState : 0;
    std::u16string_view s = view();
    const char16_t stops[] = {u'\'', u'"', ch, 0};
    int found = -1;
    for (;;) {
        if (state & 3) {
            std::size_t close = s.find((state & 1) ? u'\'' : u'"', readCursor);
            if (close == std::u16string_view::npos) {
                // The state bit stays set, so a caller that passes quoteState learns that the
                // quotes are still open.
                readCursor = length;
                break;
            }
            readCursor = static_cast<unsigned>(close) + 1;
            state &= ~3;
        }
        // With ch 0 the search is for quotes alone, so the call runs to the end and returns -1
        // while still tracking the quote state.
        std::size_t at = s.find_first_of(std::u16string_view(stops, ch ? 3 : 2), readCursor);
        if (at == std::u16string_view::npos) {
            readCursor = length;
            break;
        }
        readCursor = static_cast<unsigned>(at) + 1;
        if (s[at] == u'\'') {
            state |= 1;
        } else if (s[at] == u'"') {
            state |= 2;
        } else {
            found = static_cast<int>(at);
            break;
        }
    }
    if (quoteState) *quoteState = state;
    return found;
}
