// StrStoreExW: reading the text at the read cursor.

#include "foundation/strstoreexw.h"

#include "foundation/exceptionchain.h"

#include <string_view>

int StrStoreExW::getNextLine(StrStoreW& dest, int* endKind)
{
    return withPlace(u"20110411118", [&] {
        dest.clear();
        if (length == 0 || readCursor >= length) return 0;
        std::u16string_view s = view();
        const unsigned start = readCursor;
        std::size_t stop = s.find_first_of(u"\r\n", start);
        if (stop == std::u16string_view::npos) {
            stop = length;
            readCursor = length;
        } else if (s[stop] == u'\r' && stop + 1 < length && s[stop + 1] == u'\n') {
            if (endKind) *endKind = 3;
            readCursor = static_cast<unsigned>(stop) + 2;
        } else {
            if (endKind) *endKind = s[stop] == u'\r' ? 1 : 2;
            readCursor = static_cast<unsigned>(stop) + 1;
        }
        dest.setStringAndStringLength(s.data() + start, static_cast<int>(stop - start));
        return 1;
    });
}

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
                readCursor = length;
                break;
            }
            readCursor = static_cast<unsigned>(close) + 1;
            state &= ~3;
        }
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
