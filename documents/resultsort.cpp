// The result lists' orders and the documents' sort of their lists.
#include "documents/resultsort.h"

#include "documents/fileinfoclass.h"
#include "documents/localecompare.h"
#include "documents/resultimages.h"
#include "documents/resultviews.h"
#include "documents/resultviewset.h"
#include "documents/sortstate.h"

#include <array>

namespace {

// Columns serve as indexes into both arrays, so the arrays must follow the list's column order.
// The state's bits have an order of their own.
template <std::size_t N>
int clicked(int state, int column, const std::array<int, N>& bits, const std::array<int, N>& firstClick)
{
    if (column < 0 || column >= static_cast<int>(N)) return state;
    return clickedSortState(state, bits[static_cast<std::size_t>(column)], firstClick[static_cast<std::size_t>(column)]);
}

// Compares rather than subtracts, so distant values cannot overflow into the wrong sign.
int compareIntegers(long long a, long long b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// The whole trimmed text has to be a number: " 12 " gives 12, while "12 KB" or an empty text gives
// the fallback.
int integerOr(const QString& text, int otherwise)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : otherwise;
}

double numberOr(const QString& text, double otherwise)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : otherwise;
}

// Status images ranked bad, warning, not checked, good; other 0.
int statusRank(int image)
{
    switch (image) {
    case ResultImage::Error: return 1;
    case ResultImage::Warning: return 2;
    case ResultImage::Message: return 3;
    case ResultImage::Comment: return 4;
    default: return 0;
    }
}

// Without case; an empty text after every other whichever the direction.
int compareEmptyLast(const QString& a, const QString& b, bool ascending)
{
    // Empty texts are settled before the direction is applied. With a empty and b "x" the answer
    // is 1 both ascending and descending, so callers must pass a and b unswapped.
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty() ? 0 : a.isEmpty() ? 1 : -1;
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    return ascending ? order : -order;
}

} // namespace

int clickedLinksSortState(int state, int column)
{
    using namespace LinksSort;
    // In LinksColumn order, not by bit value: Type is bit 0x4 but column 4, after Status with bit
    // 0x20.
    constexpr std::array<int, 8> bits{Order, Link, AbsoluteUrl, Status, Type, Bytes, ContentType, Comment};
    // Bytes alone lacks the ascending bit, so its first-click state puts the largest sizes on top.
    constexpr std::array<int, 8> first{Order | 1, Link | 1, AbsoluteUrl | 1, Status | 1,
                                       Type | 1,  Bytes,    ContentType | 1, Comment | 1};
    return clicked(state, column, bits, first);
}

int clickedMessagesSortState(int state, int column)
{
    using namespace MessagesSort;
    constexpr std::array<int, 3> bits{Type, Line, Message};
    // Each first-click state carries Chosen, since sortMessages leaves the list alone while that
    // bit is missing.
    constexpr std::array<int, 3> first{Type | Chosen | 1, Line | Chosen | 1, Message | Chosen | 1};
    return clicked(state, column, bits, first);
}

int clickedTagCountSortState(int state, int column)
{
    using namespace TagCountSort;
    constexpr std::array<int, 5> bits{Element, Used, Start, End, Percent};
    // The element name starts ascending; the numeric columns start descending, with the highest
    // values first.
    constexpr std::array<int, 5> first{Element | 1, Used, Start, End, Percent};
    return clicked(state, column, bits, first);
}

int compareLinkItems(const ResultRow& a, const ResultRow& b, int state)
{
    using namespace LinksSort;
    // Descending order comes from swapping the operands, not from negating the result. Equal rows
    // still compare as 0, so the stable sort leaves them as they stood.
    const bool ascending = state & SortAscending;
    const ResultRow& left = ascending ? a : b;
    const ResultRow& right = ascending ? b : a;
    // A row may have fewer texts than the list has columns; a missing text counts as empty.
    auto text = [](const ResultRow& row, int column) { return column < row.texts.size() ? row.texts[column] : QString(); };
    auto byLocale = [&](int column) { return compareLocale(text(left, column), text(right, column), Qt::CaseSensitive); };
    auto order = [&](const ResultRow& x, const ResultRow& y) {
        return compareIntegers(integerOr(text(x, LinksColumn::Order), 0), integerOr(text(y, LinksColumn::Order), 0));
    };
    // The column bits are tested in a fixed sequence, so if a state held several, the first one
    // tested would decide.
    if (state & Order) return order(left, right);
    if (state & Link) return byLocale(LinksColumn::Link);
    if (state & AbsoluteUrl) return byLocale(LinksColumn::AbsoluteUrl);
    if (state & Type) return byLocale(LinksColumn::Type);
    if (state & Status) {
        // The image rank decides first and the status text second. Ascending, an error image (1)
        // comes before a comment image (4), and images without a rank (0) come before both.
        if (const int rank = compareIntegers(statusRank(left.image), statusRank(right.image))) return rank;
        if (const int status = byLocale(LinksColumn::Status)) return status;
        // Takes a and b rather than left and right, so links with equal status stay in rising
        // Order even when the status sort is descending.
        return order(a, b);
    }
    // A size that is no number counts as -1, which places it below a real size of 0: first when
    // ascending, last when descending.
    if (state & Bytes)
        return compareIntegers(integerOr(text(left, LinksColumn::Bytes), -1), integerOr(text(right, LinksColumn::Bytes), -1));
    // Gets the unswapped rows and the direction separately, because swapped operands would bring
    // the empty texts to the top in descending order.
    if (state & ContentType)
        return compareEmptyLast(text(a, LinksColumn::ContentType), text(b, LinksColumn::ContentType), ascending);
    if (state & Comment) return compareEmptyLast(text(a, LinksColumn::Comment), text(b, LinksColumn::Comment), ascending);
    return 0;
}

// Unknown types rank -1 and so sort ahead of "Error" when ascending.
int getMessageTypeOrder(const QString& type)
{
    static const QString types[] = {QStringLiteral("Error"), QStringLiteral("Warning"), QStringLiteral("Message"),
                                    QStringLiteral("Comment")};
    for (int i = 0; i < 4; ++i)
        if (type.compare(types[i], Qt::CaseInsensitive) == 0) return i + 1;
    return -1;
}

int compareMessageLineNumbers(const QString& a, const QString& b)
{
    auto line = [](const QString& text) { return text.isEmpty() ? 999999999 : integerOr(text, 0); };
    return compareIntegers(line(a), line(b));
}

int compareMessageItems(const ResultRow& a, const ResultRow& b, int state)
{
    using namespace MessagesSort;
    const bool ascending = state & SortAscending;
    const ResultRow& left = ascending ? a : b;
    const ResultRow& right = ascending ? b : a;
    auto text = [](const ResultRow& row, int column) { return column < row.texts.size() ? row.texts[column] : QString(); };
    if (state & Type)
        return compareIntegers(getMessageTypeOrder(text(left, MessagesColumn::Type)),
                               getMessageTypeOrder(text(right, MessagesColumn::Type)));
    if (state & Message) {
        if (const int order = compareLocale(text(left, MessagesColumn::Message), text(right, MessagesColumn::Message),
                                            Qt::CaseInsensitive))
            return order;
        // Messages with equal text are ordered by line. Left and right are used here, so this
        // second order turns with the direction, unlike the tie-break of the links' status.
        return compareMessageLineNumbers(text(left, MessagesColumn::Line), text(right, MessagesColumn::Line));
    }
    if (state & Line) return compareMessageLineNumbers(text(left, MessagesColumn::Line), text(right, MessagesColumn::Line));
    return 0;
}

int compareTagCountItems(const ResultRow& a, const ResultRow& b, int state)
{
    using namespace TagCountSort;
    const bool ascending = state & SortAscending;
    const ResultRow& left = ascending ? a : b;
    const ResultRow& right = ascending ? b : a;
    auto text = [](const ResultRow& row, int column) { return column < row.texts.size() ? row.texts[column] : QString(); };
    auto integers = [&](int column) {
        return compareIntegers(integerOr(text(left, column), 0), integerOr(text(right, column), 0));
    };
    if (state & Element)
        return compareLocale(text(left, TagCountColumn::Element), text(right, TagCountColumn::Element), Qt::CaseSensitive);
    if (state & Used) return integers(TagCountColumn::Used);
    if (state & Start) return integers(TagCountColumn::Start);
    if (state & End) return integers(TagCountColumn::End);
    if (state & Percent) {
        // Compared as doubles so that fractions count: 0.4 and 0.1 would tie as integers. A text
        // that is no number gives -1 and sorts below 0.
        const double l = numberOr(text(left, TagCountColumn::Percent), -1);
        const double r = numberOr(text(right, TagCountColumn::Percent), -1);
        return l < r ? -1 : l > r ? 1 : 0;
    }
    return 0;
}

namespace {

// Changes the state for a clicked column (flag 0x1), then sorts the list by
// it when the state has the required bit (0: always). -1 when flag 0x1 comes
// without a column or there is no list.
int sortList(ResultListView* list, int& state, int column, int flags, int (*clickedState)(int, int),
             int (*compare)(const ResultRow&, const ResultRow&, int), int requiredBit)
{
    // Leaves before the state is touched, so a click without a list does not change the stored
    // order.
    if (!list || ((flags & 1) && column < 0)) return -1;
    // The state is a reference to the document's own sort word, so the clicked order is kept for
    // later calls without flag 0x1, which sort by it again. A column past the last one leaves the
    // state as it was, and the list is sorted by that.
    if (flags & 1) state = clickedState(state, column);
    // A state without the required bit is not a failure: the answer is 0 and the rows stay in
    // place.
    if (requiredBit && !(state & requiredBit)) return 0;
    const int order = state;
    list->rows()->sortRows([&](const ResultRow& a, const ResultRow& b) { return compare(a, b, order); });
    return 0;
}

} // namespace

int fileinfoclass::sortLinks(int column, int flags)
{
    // The required bit is 0, so the links are sorted on each call that finds a list, clicked or
    // not.
    return sortList(resultListOf(linksList, &ResultViewSet::linksList), linksSortState, column, flags,
                    clickedLinksSortState, compareLinkItems, 0);
}

int fileinfoclass::sortMessages(int column, int flags)
{
    // Requiring Chosen keeps the messages in their given order until a column is clicked: a state
    // of 0 without flag 0x1 returns before sorting.
    return sortList(resultListOf(messageList, &ResultViewSet::messageList), messageSortState, column,
                    flags, clickedMessagesSortState, compareMessageItems, MessagesSort::Chosen);
}

int fileinfoclass::sortTagCounts(int column, int flags)
{
    return sortList(resultListOf(tagCountList, &ResultViewSet::tagCountList), tagCountSortState, column,
                    flags, clickedTagCountSortState, compareTagCountItems, 0);
}
