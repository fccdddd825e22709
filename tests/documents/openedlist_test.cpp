// The Opened list: its rows, the refresh and the order.
#include "viewwindow.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"

namespace {

// Exercises the tree that lists the open documents: how rows come, change and go, and how they are
// sorted. Records are put in the window's document list first and have no row until
// updateOpenedList, a refresh or addOpenedListRow makes one. A row leads back to its record
// through getOpenedRowDocument. The sort order is one number in the program's settings, which the
// tests set before they refresh or sort.
class OpenedList : public DocumentFixture {
protected:
    // The record is handed to the window's document list, and the tests never delete it
    // themselves. Path and file flag are set by hand, without loading anything.
    fileinfoclass* open(const char16_t* path)
    {
        auto* record = new fileinfoclass(&window.documents);
        record->path.setString(path);
        record->hasFile = 1;
        window.documents.addPointer(record);
        return record;
    }
    // Reads one column from top to bottom, so a single comparison checks both the texts and the
    // row order.
    QStringList column(int index) const
    {
        QStringList texts;
        for (int i = 0; i < window.opened.topLevelItemCount(); ++i) texts << window.opened.topLevelItem(i)->text(index);
        return texts;
    }
    // Returns a reference, so tests can assign to the setting as well as read it.
    int& sortState() { return prg->interfaceSettings->openedFilesSortBy; }

    ViewWindow window;
};

} // namespace

TEST_F(OpenedList, RowsFollowTheDocuments)
{
    fileinfoclass* page = open(u"/srv/site/page.html");
    // Bit 0x1 adds a row, 0x2 takes it out, and 0x4 refreshes it or adds it when missing.
    page->updateOpenedList(0x1);
    ASSERT_EQ(window.opened.topLevelItemCount(), 1);
    QTreeWidgetItem* row = window.opened.topLevelItem(0);
    EXPECT_EQ(getOpenedRowDocument(row), page);
    EXPECT_EQ(row->text(OpenedColumn::Name), "page.html");
    EXPECT_EQ(row->text(OpenedColumn::Parser), QString::fromUtf16(page->getFileTypeName()));
    EXPECT_FALSE(row->text(OpenedColumn::Parser).isEmpty());
    EXPECT_EQ(row->text(OpenedColumn::Results), "");
    EXPECT_EQ(row->text(OpenedColumn::FullName), "/srv/site/page.html");

    // Refreshing the document's rows: a changed name shows; a document
    // without a row gets one.
    page->editDocument->setText(u"x");
    page->updateOpenedList(0x4);
    // The same row item is updated in place, and the changed text puts "**" after the name.
    EXPECT_EQ(row->text(OpenedColumn::Name), "page.html**");
    fileinfoclass* style = open(u"/srv/site/style.css");
    style->updateOpenedList(0x4);
    EXPECT_EQ(window.opened.topLevelItemCount(), 2);

    page->updateOpenedList(0x2);
    ASSERT_EQ(window.opened.topLevelItemCount(), 1);
    EXPECT_EQ(getOpenedRowDocument(window.opened.topLevelItem(0)), style);
    // A closed document takes its row with it.
    window.documents.deletePointer(style);
    EXPECT_EQ(window.opened.topLevelItemCount(), 0);

    // Detecting the file type refreshes the row, adding it when missing; a
    // record outside the document list gets none.
    page->updateFileType();
    // The page lost its row above but is still in the document list, so it can get a new one.
    ASSERT_EQ(window.opened.topLevelItemCount(), 1);
    EXPECT_EQ(window.opened.topLevelItem(0)->text(OpenedColumn::Parser), QString::fromUtf16(page->getFileTypeName()));
    fileinfoclass loose(nullptr);
    loose.updateOpenedList(0x1 | 0x4);
    EXPECT_EQ(window.opened.topLevelItemCount(), 1);
}

TEST_F(OpenedList, RefreshRebuildsOnlyWhileShownUnlessForced)
{
    open(u"/w/b.html");
    open(u"/w/a.html");
    sortState() = 0;   // list order
    window.openedVisible = false;
    refreshOpenedList(0);
    // Neither document has a row yet, so 0 rows shows that the call did no rebuild.
    EXPECT_EQ(window.opened.topLevelItemCount(), 0);
    refreshOpenedList(1);
    EXPECT_EQ(column(OpenedColumn::Name), (QStringList{"b.html", "a.html"}));
    window.openedVisible = true;
    sortState() = OpenedSort::Name | OpenedSort::Ascending;
    refreshOpenedList(0);
    // The setting alone does not reorder rows; the rebuild applies it, turning b, a into a, b.
    EXPECT_EQ(column(OpenedColumn::Name), (QStringList{"a.html", "b.html"}));
}

TEST_F(OpenedList, ClickedColumnsSetTheSortState)
{
    struct Case {
        int before;
        int column;
        int after;
    };
    // Bit 0x1 is ascending and the higher bits pick the column. Clicking the current column flips
    // 0x1, as 0x10 to 0x11; another column replaces the whole state, as 0x10 to 0x3 for Name.
    const Case cases[] = {
        {0x3, OpenedColumn::Results, 0x10},   // Results first sorts descending
        {0x10, OpenedColumn::Results, 0x11},
        {0x11, OpenedColumn::Results, 0x10},
        {0x10, OpenedColumn::Name, 0x3},
        {0x3, OpenedColumn::Name, 0x2},
        {0x10, OpenedColumn::Parser, 0x5},
        {0x10, OpenedColumn::FullName, 0x9},
    };
    for (const Case& c : cases) {
        sortState() = c.before;
        EXPECT_EQ(sortOpenedList(c.column, 1), 0);
        EXPECT_EQ(sortState(), c.after) << c.before << " " << c.column;
    }
    // A column below 0 is refused with -1.
    EXPECT_EQ(sortOpenedList(-1, 1), -1);
}

TEST_F(OpenedList, ResultsSortKeepsRowsWithoutResultsLast)
{
    const char16_t* names[] = {u"/w/none1.html", u"/w/r2.html", u"/w/none2.html", u"/w/r1.html"};
    const char* results[] = {"", "03e,01w", "", "00e,02w"};
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem* row = addOpenedListRow(open(names[i]), 0);
        // The result text is written straight into the row, so no validation is needed.
        row->setText(OpenedColumn::Results, QString::fromLatin1(results[i]));
    }
    // Starting from the Name order makes the first Results click a change of column, which sorts
    // descending; the second click flips it.
    sortState() = 0x3;
    sortOpenedList(OpenedColumn::Results, 1);
    EXPECT_EQ(column(OpenedColumn::Results), (QStringList{"03e,01w", "00e,02w", "", ""}));
    EXPECT_EQ(column(OpenedColumn::Name), (QStringList{"r2.html", "r1.html", "none1.html", "none2.html"}));
    sortOpenedList(OpenedColumn::Results, 1);
    // A plain ascending sort would put empty texts first, but they stay at the end in both
    // directions.
    EXPECT_EQ(column(OpenedColumn::Results), (QStringList{"00e,02w", "03e,01w", "", ""}));
    // The rows are the same items, moved.
    EXPECT_EQ(getOpenedRowDocument(window.opened.topLevelItem(0))->path.view(), u"/w/r1.html");
}
