#include "platform/editdoc/longlinestyler.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>

#include <algorithm>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

long send(QsciScintilla& view, unsigned int message, unsigned long w = 0, long l = 0)
{
    return view.SendScintilla(message, w, l);
}

// Whether any character from `from` up to `to` has a style other than 0.
bool tailColoured(QsciScintilla& view, long from, long to)
{
    // Character and style bytes in turn, and two zero bytes at the end.
    std::vector<char> styled(static_cast<std::size_t>(2 * (to - from) + 2));
    view.SendScintilla(Sci::SCI_GETSTYLEDTEXT, from, to, styled.data());
    for (std::size_t i = 1; i + 2 < styled.size(); i += 2)
        if (styled[i] != 0) return true;
    return false;
}

} // namespace

void styleLongLines(QsciScintilla& view, int limit)
{
    if (limit <= 0 || !view.lexer()) return;
    const long lines = send(view, Sci::SCI_GETLINECOUNT);
    const long firstShown = send(view, Sci::SCI_GETFIRSTVISIBLELINE);
    const long first = send(view, Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstShown));
    const long last = std::min(
        lines - 1, send(view, Sci::SCI_DOCLINEFROMVISIBLE,
                        static_cast<unsigned long>(firstShown + send(view, Sci::SCI_LINESONSCREEN))));
    const long length = send(view, Sci::SCI_GETLENGTH);
    const long styledLine = send(view, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(send(view, Sci::SCI_GETENDSTYLED)));
    for (long line = std::min(first, styledLine); line <= last; ++line) {
        const long start = send(view, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = send(view, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        // A line's bytes are at least its UTF-16 units: only longer lines may pass the limit.
        if (end - start <= limit) continue;
        const long cut = send(view, Sci::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(start), limit);
        if (cut <= start || cut >= end) continue;
        const long next = line + 1 < lines ? send(view, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1)) : length;
        const long endStyled = send(view, Sci::SCI_GETENDSTYLED);
        if (endStyled <= cut) {
            const long from = send(view, Sci::SCI_POSITIONFROMLINE,
                                   static_cast<unsigned long>(send(view, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(endStyled))));
            send(view, Sci::SCI_COLOURISE, static_cast<unsigned long>(from), cut);
        } else if (endStyled >= next) {
            // Styled past the line by another road (styling or wrapping while
            // the program waits, printing): cut again only a shown line whose
            // tail was coloured.
            if (line < first || !tailColoured(view, cut, next)) continue;
        }
        send(view, Sci::SCI_STARTSTYLING, static_cast<unsigned long>(cut), 0);
        send(view, Sci::SCI_SETSTYLING, static_cast<unsigned long>(next - cut), 0);
    }
}

void LongLineStyler::installOn(QsciScintilla& view)
{
    view.viewport()->installEventFilter(this);
}

void LongLineStyler::removeFrom(QsciScintilla& view)
{
    view.viewport()->removeEventFilter(this);
}

bool LongLineStyler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        if (auto* view = qobject_cast<QsciScintilla*>(watched->parent())) styleLongLines(*view, limit);
    return false;
}
