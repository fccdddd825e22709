/*
 * Hangs one event filter on a Scintilla view and corrects indicator ranges just before the
 * viewport paints. keepLineBoxUnderCaret finds or creates the filter object and registers a box
 * with it; from then on each paint event leads to settle(), which works out the wanted ranges,
 * compares them with those in the document and writes only on a difference. The look of an
 * indicator is set per view, whereas its ranges are shared through the document. Clearing a range
 * needs no filter and works on any view.
 */
#include "platform/editdoc/caretlinebox.h"

#include <Qsci/qsciscintillabase.h>

#include <QEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Sci = QsciScintillaBase;
using Range = std::pair<long, long>;   // [start, end)

// The name is the key by which the filter is found again. The cast after findChild relies on no
// other direct child of the view bearing it.
constexpr char RuleName[] = "caretLineBoxes";

long send(Sci* view, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return view->SendScintilla(message, wParam, lParam);
}

// The runs of the indicator within [from, to).
std::vector<Range> runsOf(Sci* view, int indicator, long from, long to)
{
    const auto number = static_cast<unsigned long>(indicator);
    std::vector<Range> runs;
    for (long at = from; at < to;) {
        // SCI_INDICATOREND gives the end of the stretch with one value, set or not. For [100, 140)
        // with the indicator on 110 to 120, the steps end at 110, 120 and 140, and only [110, 120)
        // is kept. An end that does not advance breaks off, or the loop would never finish.
        const long end = std::min(send(view, Sci::SCI_INDICATOREND, number, at), to);
        if (end <= at) break;
        if (send(view, Sci::SCI_INDICATORVALUEAT, number, at)) runs.emplace_back(at, end);
        at = end;
    }
    return runs;
}

// The ranges with the cut taken out.
std::vector<Range> without(const std::vector<Range>& ranges, Range cut)
{
    std::vector<Range> left;
    for (const auto& [start, end] : ranges) {
        // An empty cut must leave the range whole. A bare caret at 20 would otherwise split [10,
        // 30) into [10, 20) and [20, 30), which never equals the single run read back, so every
        // paint would write again. A real cut [15, 20) leaves [10, 15) and [20, 30).
        if (cut.second <= start || cut.first >= end || cut.first == cut.second) {
            left.emplace_back(start, end);
            continue;
        }
        if (start < cut.first) left.emplace_back(start, cut.first);
        if (cut.second < end) left.emplace_back(cut.second, end);
    }
    return left;
}

// Scintilla paints the caret line's background in a view that has the focus
// (or always, by option), unless it is drawn as a frame or see-through.
bool caretLineShows(Sci* view)
{
    return send(view, Sci::SCI_GETCARETLINEVISIBLE) &&
           (send(view, Sci::SCI_GETFOCUS) || send(view, Sci::SCI_GETCARETLINEVISIBLEALWAYS)) &&
           send(view, Sci::SCI_GETCARETLINEFRAME) == 0 &&
           send(view, Sci::SCI_GETCARETLINEBACKALPHA) == Sci::SC_ALPHA_NOALPHA;
}

// The indicator that fills and clears act on belongs to the document: it is
// given back as it was, for whoever set it.
class CurrentIndicatorKept {
public:
    explicit CurrentIndicatorKept(Sci* view) : view(view), current(send(view, Sci::SCI_GETINDICATORCURRENT)) {}
    ~CurrentIndicatorKept() { send(view, Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(current)); }
    // A copy would restore the indicator a second time, at a moment when another may be in use.
    CurrentIndicatorKept(const CurrentIndicatorKept&) = delete;
    CurrentIndicatorKept& operator=(const CurrentIndicatorKept&) = delete;

private:
    Sci* view;
    long current;
};

class CaretLineBoxes : public QObject {
public:
    // The view is the parent and deletes this object with itself, so the plain pointer to it stays
    // valid.
    explicit CaretLineBoxes(Sci* view) : QObject(view), view(view)
    {
        setObjectName(QString::fromLatin1(RuleName));
        view->viewport()->installEventFilter(this);
    }

    void keep(const LineBox& box)
    {
        std::erase_if(boxes, [&](const LineBox& kept) { return kept.marker == box.marker; });
        boxes.push_back(box);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Paint events of a scroll area arrive at its viewport. The ranges are settled before the
        // event is passed on, so this same paint already shows them.
        if (event->type() == QEvent::Paint && watched == view->viewport()) settle();
        return QObject::eventFilter(watched, event);
    }

private:
    // Each box lies where it should, or is put there: the caret line's text
    // that the marker's indicator colours, less the selection; nowhere else.
    // Nothing changes while that holds, so the redraw a change asks for ends
    // the round.
    void settle()
    {
        // While the caret line does not show, boxes stay where they were last put.
        if (boxes.empty() || !caretLineShows(view)) return;
        const long caret = send(view, Sci::SCI_GETCURRENTPOS);
        const auto line = static_cast<unsigned long>(send(view, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)));
        const long start = send(view, Sci::SCI_POSITIONFROMLINE, line);
        const long end = send(view, Sci::SCI_GETLINEENDPOSITION, line);
        const auto marks = static_cast<unsigned long>(send(view, Sci::SCI_MARKERGET, line));
        const Range selection{send(view, Sci::SCI_GETSELECTIONSTART), send(view, Sci::SCI_GETSELECTIONEND)};
        const long length = send(view, Sci::SCI_GETLENGTH);
        const CurrentIndicatorKept kept(view);
        for (const LineBox& box : boxes) {
            const auto marker = static_cast<unsigned long>(box.marker);
            std::vector<Range> wanted;
            // SCI_MARKERGET returns one bit per marker: marker 3 tests bit 8, so marks of 10
            // (markers 1 and 3) match. If the marker is absent or no longer a background, wanted
            // stays empty and an existing box is removed.
            if ((marks & (1UL << marker)) && send(view, Sci::SCI_MARKERSYMBOLDEFINED, marker) == Sci::SC_MARK_BACKGROUND)
                wanted = without(runsOf(view, box.textIndicator, start, end), selection);
            // The whole document is compared, not just this line, so a box left on the line the
            // caret came from is found and cleared.
            if (runsOf(view, box.boxIndicator, 0, length) == wanted) continue;
            send(view, Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(box.boxIndicator));
            send(view, Sci::SCI_INDICATORCLEARRANGE, 0, length);
            // Clearing and filling act on the current indicator, so that is set first. The fill
            // takes a length, not an end: [110, 120) is sent as 110 and 10.
            for (const auto& [from, to] : wanted)
                send(view, Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from), to - from);
        }
    }

    Sci* view;
    std::vector<LineBox> boxes;
};

} // namespace

void defineLineBox(QsciScintillaBase* view, int boxIndicator, const QColor& colour, bool shown)
{
    if (!view) return;
    const auto number = static_cast<unsigned long>(boxIndicator);
    // Hiding changes only the style: the ranges remain and show again once the style is a box.
    send(view, Sci::SCI_INDICSETSTYLE, number, shown ? Sci::INDIC_FULLBOX : Sci::INDIC_HIDDEN);
    // Called directly because the colour needs the QColor overload, which send() does not offer.
    view->SendScintilla(Sci::SCI_INDICSETFORE, number, colour);
    send(view, Sci::SCI_INDICSETALPHA, number, 255);
    send(view, Sci::SCI_INDICSETOUTLINEALPHA, number, 255);
    send(view, Sci::SCI_INDICSETUNDER, number, 1);
}

void keepLineBoxUnderCaret(QsciScintillaBase* view, const LineBox& box)
{
    if (!view) return;
    auto* rule = static_cast<CaretLineBoxes*>(
        view->findChild<QObject*>(QString::fromLatin1(RuleName), Qt::FindDirectChildrenOnly));
    if (!rule) rule = new CaretLineBoxes(view);
    rule->keep(box);
}

void clearLineBox(QsciScintillaBase* view, int boxIndicator, long start, long length)
{
    // An empty or negative length returns before the current indicator is touched.
    if (!view || length <= 0) return;
    const CurrentIndicatorKept kept(view);
    send(view, Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(boxIndicator));
    send(view, Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start), length);
}
