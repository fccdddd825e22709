/*
 * Saves and restores a view's selection, first visible line and horizontal scroll as a list of
 * numbers in a dynamic property of the document. The property name contains the view's address, so
 * one document holds a separate place for each view. RememberViewPlace has to run before the view
 * is detached and RestoreViewPlace after it is attached, as both do nothing for a view that is not
 * attached.
 */
#include "app/editviewplace.h"

#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

// One place, by line and the byte within it so that edits elsewhere in the
// document do not move it.
enum Field { AnchorLine, AnchorByte, CaretLine, CaretByte, TopLine, XOffset, FieldCount };

QByteArray propertyName(const QsciScintilla* view)
{
    return QByteArrayLiteral("zorpViewPlace:") + QByteArray::number(reinterpret_cast<quintptr>(view), 16);
}

long lineOf(QsciScintilla* view, long position)
{
    return view->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
}

long lineStart(QsciScintilla* view, long line)
{
    return view->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

// The position of a byte of a line, both cut to what the document holds now.
long positionOf(QsciScintilla* view, long line, long byte)
{
    const long lines = view->SendScintilla(Sci::SCI_GETLINECOUNT);
    line = std::clamp(line, 0L, std::max(0L, lines - 1));
    const long end = view->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // The line end position lies before the line break, so a byte beyond a shortened line lands
    // after its last character: start 100, end 105 and byte 9 give 105.
    return std::min(lineStart(view, line) + std::max(0L, byte), end);
}

} // namespace

void RememberViewPlace(QsciScintilla* view, EditDocument* document)
{
    if (!view || !document || !document->isAttached(view)) return;
    const long anchor = view->SendScintilla(Sci::SCI_GETANCHOR);
    const long caret = view->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long anchorLine = lineOf(view, anchor);
    const long caretLine = lineOf(view, caret);
    // Scintilla reports a display line, whose number shifts with folding and wrapping, so the
    // document line is stored instead.
    const long top = view->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE,
                                         static_cast<unsigned long>(view->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE)));
    QList<qlonglong> place(FieldCount);
    place[AnchorLine] = anchorLine;
    // Anchor 120 on a line that starts at 100 is stored as byte 20.
    place[AnchorByte] = anchor - lineStart(view, anchorLine);
    place[CaretLine] = caretLine;
    place[CaretByte] = caret - lineStart(view, caretLine);
    place[TopLine] = top;
    place[XOffset] = view->SendScintilla(Sci::SCI_GETXOFFSET);
    document->setProperty(propertyName(view).constData(), QVariant::fromValue(place));
}

void RestoreViewPlace(QsciScintilla* view, EditDocument* document)
{
    if (!view || !document || !document->isAttached(view)) return;
    const QVariant stored = document->property(propertyName(view).constData());
    if (!stored.isValid()) return;
    const QList<qlonglong> place = stored.value<QList<qlonglong>>();
    // The fields below index the list directly, so a list of another length, or an empty one from
    // a failed conversion, must not get past here.
    if (place.size() != FieldCount) return;
    const long anchor = positionOf(view, static_cast<long>(place[AnchorLine]), static_cast<long>(place[AnchorByte]));
    const long caret = positionOf(view, static_cast<long>(place[CaretLine]), static_cast<long>(place[CaretByte]));
    // The selection comes before the scrolling, because SCI_SETSEL scrolls the caret into view and
    // would otherwise move the restored first line.
    view->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    const long lines = view->SendScintilla(Sci::SCI_GETLINECOUNT);
    const long top = std::clamp(static_cast<long>(place[TopLine]), 0L, std::max(0L, lines - 1));
    // The document line is turned back into a display line under the view's present folding and
    // wrapping.
    view->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE,
                        static_cast<unsigned long>(view->SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE,
                                                                       static_cast<unsigned long>(top))));
    view->SendScintilla(Sci::SCI_SETXOFFSET, static_cast<unsigned long>(place[XOffset]));
}
