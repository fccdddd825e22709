// The result lists' sort states and comparators.
#include "documents/resultsort.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds a row without a record. The image matters to the Status comparison alone, so other tests
// leave it at -1.
ResultRow row(QStringList texts, int image = -1)
{
    return {nullptr, image, std::move(texts)};
}

// The first column of the rows after sorting them by the state.
QStringList sorted(std::vector<ResultRow> rows, int (*compare)(const ResultRow&, const ResultRow&, int), int state)
{
    // The rows arrive by value, so sorting leaves the caller's table as it was. The sort has to be
    // stable: rows that compare equal keep their given order, and several expected lists depend on
    // that.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const ResultRow& a, const ResultRow& b) { return compare(a, b, state) < 0; });
    QStringList first;
    for (const ResultRow& r : rows) first << r.texts[0];
    return first;
}

} // namespace

// Bit 0 of a state means ascending and the higher bits name the column. A click on the same column
// flips bit 0, so 0x3 becomes 0x2; a click on another column replaces the column bit and takes
// that column's first direction.
TEST(ResultSorting, FirstClickAndFlipPerList)
{
    // Holding the click function as a pointer lets one loop cover the three lists, though their
    // column numbers and bits differ.
    struct Case {
        const char* list;
        int (*clicked)(int, int);
        int before;
        int column;
        int after;
    };
    // Bytes and Used start descending, so their first click leaves bit 0 clear (0x80, 0x20). The
    // messages list also carries 0x4 once a column was clicked: 0x7 to 0xd drops 0x2, adds 0x8 and
    // keeps 0x4. A column number the list lacks leaves the state unchanged.
    const Case cases[] = {
        {"links Order", clickedLinksSortState, LinksSort::Initial, LinksColumn::Order, 0x3},
        {"links Order again", clickedLinksSortState, 0x3, LinksColumn::Order, 0x2},
        {"links Bytes first descending", clickedLinksSortState, LinksSort::Initial, LinksColumn::Bytes, 0x80},
        {"links Bytes again", clickedLinksSortState, 0x80, LinksColumn::Bytes, 0x81},
        {"links Status flips", clickedLinksSortState, LinksSort::Initial, LinksColumn::Status, 0x20},
        {"links Comment", clickedLinksSortState, 0x80, LinksColumn::Comment, 0x41},
        {"links Content-Type", clickedLinksSortState, 0x80, LinksColumn::ContentType, 0x101},
        {"links Type", clickedLinksSortState, 0x80, LinksColumn::Type, 0x5},
        {"links Absolute URL", clickedLinksSortState, 0x80, LinksColumn::AbsoluteUrl, 0x11},
        {"links Link", clickedLinksSortState, 0x80, LinksColumn::Link, 0x9},
        {"messages Type from unsorted", clickedMessagesSortState, 0, MessagesColumn::Type, 0x7},
        {"messages Type flips keeping 0x4", clickedMessagesSortState, 0x7, MessagesColumn::Type, 0x6},
        {"messages Line", clickedMessagesSortState, 0x7, MessagesColumn::Line, 0xd},
        {"messages Message", clickedMessagesSortState, 0xd, MessagesColumn::Message, 0x15},
        {"tag counts Element", clickedTagCountSortState, 0x20, TagCountColumn::Element, 0x3},
        {"tag counts Element flips", clickedTagCountSortState, TagCountSort::Initial, TagCountColumn::Element, 0x2},
        {"tag counts Used descending", clickedTagCountSortState, 0x3, TagCountColumn::Used, 0x20},
        {"tag counts Start", clickedTagCountSortState, 0x3, TagCountColumn::Start, 0x4},
        {"tag counts End", clickedTagCountSortState, 0x3, TagCountColumn::End, 0x8},
        {"tag counts Percent again", clickedTagCountSortState, 0x10, TagCountColumn::Percent, 0x11},
        {"a column the list has not", clickedTagCountSortState, 0x3, 9, 0x3},
    };
    for (const Case& c : cases) EXPECT_EQ(c.clicked(c.before, c.column), c.after) << c.list;
}

TEST(ResultSorting, LinkComparators)
{
    using namespace LinksSort;
    // Order, Link, Absolute URL, Status, Type, Bytes, Content-Type, Comment.
    const std::vector<ResultRow> links{
        row({"1", "a", "http://x/a", "OK", "a", "120", "text/html", ""}, 3),
        row({"2", "b", "http://x/b", "Not Found", "img", "-", "", "moved"}, 0),
        row({"3", "c", "http://x/c", "Not checked", "a", "9", "image/png", "Alpha"}, 2),
        row({"4", "d", "http://x/d", "Gone", "a", "x", "", ""}, 0),
        row({"5", "e", "http://x/e", "Redirect", "a", "4000", "Text/CSS", ""}, 1),
        row({"10", "f", "http://x/f", "Not Found", "a", "1", "", ""}, 0),
    };
    struct Case {
        const char* what;
        int state;
        QStringList order;
    };
    // Status sorts by the row's image, then its text, then Order. Images 0 belong to rows 2, 4 and
    // 10; "Gone" comes before "Not Found", so ascending starts 4, 2, 10. Descending turns image
    // and text round but not Order, which is why 2 still stands before 10. Empty Content-Type and
    // Comment cells stay last in either direction.
    const Case cases[] = {
        {"Order as numbers", Order | 1, {"1", "2", "3", "4", "5", "10"}},
        {"Order descending", Order, {"10", "5", "4", "3", "2", "1"}},
        {"Status: bad, warning, not checked, good; then text; then Order", Status | 1, {"4", "2", "10", "5", "3", "1"}},
        {"Status descending: Order still ascending within", Status, {"1", "3", "5", "2", "10", "4"}},
        {"Bytes largest first, '-' and text as -1", Bytes, {"5", "1", "3", "10", "2", "4"}},
        {"Bytes ascending", Bytes | 1, {"2", "4", "10", "3", "1", "5"}},
        {"Content-Type without case, empty last", ContentType | 1, {"3", "5", "1", "2", "4", "10"}},
        {"Content-Type descending, empty still last", ContentType, {"1", "5", "3", "2", "4", "10"}},
        {"Comment descending, empty last", Comment, {"2", "3", "1", "4", "5", "10"}},
        {"Type by locale", Type, {"2", "1", "3", "4", "5", "10"}},
        {"no column keeps the order", 1, {"1", "2", "3", "4", "5", "10"}},
    };
    // Every case sorts a fresh copy of the table, so no case depends on the order left by the one
    // before.
    for (const Case& c : cases) EXPECT_EQ(sorted(links, compareLinkItems, c.state), c.order) << c.what;
}

TEST(ResultSorting, MessageAndTagCountComparators)
{
    using namespace MessagesSort;
    // The rows mix upper and lower case, an empty line and a line that is no number. Their Line
    // texts are all different, so that column can identify the rows after sorting.
    const std::vector<ResultRow> messages{
        row({"Warning", "12", "beta"}),  row({"error", "3", "Alpha"}), row({"Comment", "", "alpha"}),
        row({"Other", "x", "gamma"}),    row({"Message", "7", "beta"}),
    };
    struct Case {
        const char* what;
        int state;
        QStringList lines;   // the Line column after sorting
    };
    // Does the work of sorted() but returns the second column, because the message texts and types
    // would not show clearly which row went where.
    auto lines = [&](int state) {
        std::vector<ResultRow> rows = messages;
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const ResultRow& a, const ResultRow& b) { return compareMessageItems(a, b, state) < 0; });
        QStringList out;
        for (const ResultRow& r : rows) out << r.texts[1];
        return out;
    };
    // An empty line counts as the largest number, so descending puts it first, unlike the empty
    // cells of the links list. "Alpha" and "alpha" tie without case and their lines decide: 3
    // comes before the empty one.
    const Case cases[] = {
        {"Type rank, other first", Type | Chosen | 1, {"x", "3", "12", "7", ""}},
        {"Type rank descending", Type | Chosen, {"", "7", "12", "3", "x"}},
        {"Line: empty last, no number as 0", Line | Chosen | 1, {"x", "3", "7", "12", ""}},
        {"Line descending", Line | Chosen, {"", "12", "7", "3", "x"}},
        {"Message without case, then line", Message | Chosen | 1, {"3", "", "7", "12", "x"}},
        {"no column keeps the order", Chosen | 1, {"12", "3", "", "x", "7"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.state), c.lines) << c.what;
    EXPECT_EQ(getMessageTypeOrder("WARNING"), 2);
    // An unknown type ranks -1, below the known ones, which is why "Other" leads the ascending
    // Type order above.
    EXPECT_EQ(getMessageTypeOrder("Notice"), -1);
    // Pins down how far the empty line reaches: it compares greater even than 999999998.
    EXPECT_EQ(compareMessageLineNumbers("", "999999998"), 1);

    using namespace TagCountSort;
    // The columns are Element, Used, Start, End and Percent. For "a", 11 end tags to 12 start tags
    // give 91.67; "span" has no start tag and shows a dash.
    const std::vector<ResultRow> counts{
        row({"p", "3", "3", "3", "100.00"}), row({"span", "1", "0", "1", "-"}), row({"a", "12", "12", "11", "91.67"}),
        row({"b", "2", "2", "2", "100.00"}),
    };
    EXPECT_EQ(sorted(counts, compareTagCountItems, Element | 1), (QStringList{"a", "b", "p", "span"}));
    // Numbers are compared by value: as text, "12" would fall between "1" and "2".
    EXPECT_EQ(sorted(counts, compareTagCountItems, Used), (QStringList{"a", "p", "b", "span"}));
    EXPECT_EQ(sorted(counts, compareTagCountItems, Start | 1), (QStringList{"span", "b", "p", "a"}));
    EXPECT_EQ(sorted(counts, compareTagCountItems, End | 1), (QStringList{"span", "b", "p", "a"}));
    // The dash sorts below the numbers. "p" and "b" tie at 100.00 and keep their given order, so
    // no second column breaks the tie.
    EXPECT_EQ(sorted(counts, compareTagCountItems, Percent | 1), (QStringList{"span", "a", "p", "b"}));
}

TEST(ResultSorting, ModelSortsRowsInPlaceKeepingTheSelection)
{
    ResultListView view(QStringList{"Order", "Link"});
    std::vector<ResultRow> rows;
    // Only the addresses of these are used, as identities for the rows; their values are not read.
    int records[3];
    // Order runs 3, 2, 1, so the ascending sort has to turn the rows round completely.
    for (int i = 0; i < 3; ++i) rows.push_back({&records[i], -1, {QString::number(3 - i), "l"}});
    view.rows()->setRows(std::move(rows));
    view.setCurrentIndex(view.rows()->index(0, 0));
    ASSERT_EQ(view.currentRecord(), &records[0]);
    view.rows()->sortRows([](const ResultRow& a, const ResultRow& b) { return compareLinkItems(a, b, LinksSort::Order | 1); });
    EXPECT_EQ(view.rows()->text(0, 0), "1");
    EXPECT_EQ(view.rows()->row(2).record, &records[0]);
    // The current index follows the record and not the row number: record 0 carried Order 3 and
    // moves from row 0 to row 2.
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(view.currentRecord(), &records[0]);
}
