/*
 * Shows a run's progress in a read-only Scintilla editor, one coloured line per message. addLine
 * returns the number of the line it wrote, which setLineMark then takes to colour it; trimHistory
 * shifts these numbers when it drops the oldest lines. Each change of the text lifts the read-only
 * state for its duration and restores it afterwards, because Scintilla refuses edits while it is
 * set. Positions and lengths are UTF-8 bytes, not characters.
 */
#include "batchwizard/batchprogressview.h"

#include "platform/editdoc/caretlinebox.h"

#include <QColor>

#include <utility>

namespace {

bool holdsPercentage(const QString& line)
{
    return line.contains(QLatin1String("% complete"), Qt::CaseInsensitive);
}

} // namespace

BatchProgressView::BatchProgressView(QWidget* parent) : QsciScintilla(parent)
{
    setReadOnly(true);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    // No modification notifications: the view has no listener for them, and
    // the widget answers each one for accessibility by counting the characters
    // up to the change, a scan of the whole text per appended line.
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    setMarginType(0, NumberMargin);
    setMarginWidth(0, QStringLiteral("000000"));
    setMarginWidth(1, 0);
    setUtf8(true);
    textIndicator = indicatorDefine(TextColorIndicator);
    setIndicatorForegroundColor(Qt::white, textIndicator);
    // Each mark gets a background marker and a box indicator of its own colour; the white text
    // indicator is shared by both.
    for (const auto& [mark, colour] : {std::pair{ErrorMark, QColor(128, 0, 0)}, std::pair{HighlightMark, QColor(0, 0, 128)}}) {
        markerDefine(Background, mark);
        setMarkerBackgroundColor(colour, mark);
        const int box = indicatorDefine(FullBoxIndicator);
        defineLineBox(this, box, colour, true);
        keepLineBoxUnderCaret(this, {mark, textIndicator, box});
        boxIndicators.push_back(box);
    }
}

void BatchProgressView::clearProgress()
{
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    clear();
    markerDeleteAll();
    setReadOnly(readOnly);
}

int BatchProgressView::lineTotal()
{
    return static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
}

void BatchProgressView::setLineText(int line, const QString& text)
{
    // The range stops before the line's end characters, so replacing the text leaves the number of
    // lines as it was. The length passed on is that of the UTF-8 bytes.
    const int start = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    const int end = static_cast<int>(SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(start));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(end));
    const QByteArray bytes = text.toUtf8();
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

int BatchProgressView::addLine(const QString& text, bool replacePercentage)
{
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    int line = -1;
    if (replacePercentage) {
        // Walks up past empty lines and judges only the last line with text; a percentage line
        // further up stays. The `this->` is needed because the parameter hides the editor's own
        // text function.
        for (int i = lineTotal() - 1; i >= 0; --i) {
            const QString existing = this->text(i).trimmed();
            if (existing.isEmpty()) continue;
            if (holdsPercentage(existing)) {
                setLineText(i, text);
                line = i;
            }
            break;
        }
    }
    if (line < 0) {
        const bool empty = SendScintilla(SCI_GETLENGTH) == 0;
        const QByteArray bytes = (empty ? text : QLatin1Char('\n') + text).toUtf8();
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
        line = lineTotal() - 1;
    }
    setReadOnly(readOnly);
    return line;
}

void BatchProgressView::setLineMark(int line, int kind)
{
    // Everything either mark may have left is removed first, so a line never shows both and an
    // unknown kind simply clears it.
    markerDelete(line, ErrorMark);
    markerDelete(line, HighlightMark);
    const int start = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    const int end = static_cast<int>(SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    for (int box : boxIndicators) clearLineBox(this, box, start, end - start);
    SendScintilla(SCI_SETINDICATORCURRENT, static_cast<unsigned long>(textIndicator));
    SendScintilla(SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start), static_cast<long>(end - start));
    if (kind != ErrorMark && kind != HighlightMark) return;
    markerAdd(line, kind);
    SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), static_cast<long>(end - start));
}

int BatchProgressView::lineMark(int line)
{
    // The editor returns one bit per marker number: ErrorMark 1 is 0x2, HighlightMark 3 is 0x8.
    const unsigned mask = markersAtLine(line);
    if (mask & (1u << ErrorMark)) return ErrorMark;
    if (mask & (1u << HighlightMark)) return HighlightMark;
    return 0;
}

bool BatchProgressView::trimHistory()
{
    if (lineTotal() <= MaxLines) return false;
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    const long end = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(DroppedLines));
    SendScintilla(SCI_DELETERANGE, 0UL, end);
    setReadOnly(readOnly);
    // Added after the read-only state is restored, since addLine lifts it for itself.
    addLine(QStringLiteral("Deleted first 1000 lines of progress history."), false);
    return true;
}

void BatchProgressView::scrollToLastLine()
{
    const int last = lineTotal() - 1;
    setCursorPosition(last, 0);
    ensureLineVisible(last);
}
