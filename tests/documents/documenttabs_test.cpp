// The document tab rows: adding, deleting with the re-selection, replacing a
// record, and the captions, colours and modified image of a tab.
#include "viewwindow.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/resultimages.h"
#include "foundation/exception.h"

#include <QImage>

namespace {

// Drives the tab functions on a window whose two tab rows show the same document list. A document
// goes into the list first, and AddNewTabNew then gives it a tab in both rows. The window records
// the selections it is asked to make and the switching of change handling, and the tests read
// those records together with the rows. The list owns the documents, while docs keeps plain
// pointers to them, which become stale when the list or a test deletes a document.
class DocumentTabs : public DocumentFixture {
protected:
    fileinfoclass* open(const char16_t* path)
    {
        auto* record = new fileinfoclass(&window.documents);
        record->path.setString(path);
        record->hasFile = 1;
        window.documents.addPointer(record);
        EXPECT_EQ(tabinfoclass::AddNewTabNew(window.records(), &window.documents, record), 0);
        return record;
    }
    // Four documents a, b, c, d in both rows.
    void openFour()
    {
        // On an empty window, docs[i] is also entry i of the list and tab i of both rows; the
        // tests count on these matching numbers.
        for (const char16_t* path : {u"/w/a.html", u"/w/b.html", u"/w/c.html", u"/w/d.html"}) docs.push_back(open(path));
    }

    ViewWindow window;
    std::vector<fileinfoclass*> docs;
};

} // namespace

TEST_F(DocumentTabs, AddNewTabNewAddsTheDocumentToEveryBoundRow)
{
    fileinfoclass* page = open(u"/home/ann/site/page.html");
    for (DocumentTabBar& row : window.rows) {
        ASSERT_EQ(row.count(), 1);
        EXPECT_EQ(row.tabText(0), "page.html");
        EXPECT_EQ(row.tabToolTip(0), "/home/ann/site/page.html");
        EXPECT_EQ(getTabDocument(&row, 0), page);
        // Index -1 stands for the current tab.
        EXPECT_EQ(getTabDocument(&row, -1), page);
        EXPECT_EQ(row.currentIndex(), 0);
        // The pointer difference is the row's own index, so each row must carry the tab record
        // with the same number.
        EXPECT_EQ(row.tag, window.records()->getPointer(&row - window.rows));
    }
    EXPECT_EQ(findTabIndex(&window.rows[0], page), 0);
    // A null document gives 0 here, while a document without a tab gives -1.
    EXPECT_EQ(findTabIndex(&window.rows[0], nullptr), 0);
    fileinfoclass other(nullptr);
    EXPECT_EQ(findTabIndex(&window.rows[0], &other), -1);
    EXPECT_EQ(getTabDocument(&window.rows[0], 1), nullptr);

    EXPECT_EQ(tabinfoclass::AddNewTabNew(nullptr, &window.documents, page), -2);
    EXPECT_EQ(tabinfoclass::AddNewTabNew(window.records(), &window.documents, nullptr), -2);
    // A record bound to the list without a row.
    auto* rowless = new tabinfoclass;
    rowless->bind(&window.documents, nullptr);
    window.records()->addPointer(rowless);
    // The row count stays at 1, so adding a document that already has a tab does not make a second
    // one.
    EXPECT_EQ(tabinfoclass::AddNewTabNew(window.records(), &window.documents, page), 3);
    EXPECT_EQ(window.rows[0].count(), 1);
}

TEST_F(DocumentTabs, DeleteTabSelectsTheExpectedTab)
{
    struct Case {
        const char* what;
        int selected;
        int removed;
        int expectedIndex;
        int expectedDocument;   // of a, b, c, d
    };
    // The columns are selected, removed, expected index and expected document. With c selected at
    // 2, removing a moves c to index 1 and it stays selected. Removing the selected b leaves index
    // 1 to c. Removing the selected last tab d moves the selection back to c at index 2.
    const Case cases[] = {
        {"left of the selected: the same document", 2, 0, 1, 2},
        {"right of the selected: the same document", 1, 3, 1, 1},
        {"the selected: the one that took its place", 1, 1, 1, 2},
        {"the selected last tab: the new last tab", 3, 3, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from empty rows and a new list. The old pointers in docs are stale
        // after clearArray, so they are dropped before openFour fills it again.
        window.documents.clearArray();
        for (DocumentTabBar& row : window.rows) while (row.count() > 0) row.removeTab(0);
        docs.clear();
        openFour();
        for (DocumentTabBar& row : window.rows) row.setCurrentIndex(c.selected);
        // Cleared after the current tab is set, so that just the requests made by DeleteTab are
        // counted.
        window.selections.clear();
        window.switches.clear();
        fileinfoclass* expected = docs[c.expectedDocument];
        tabinfoclass::DeleteTab(window.records(), docs[c.removed], &window.documents, 0);
        ASSERT_EQ(window.selections.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(window.selections[i].tabs, &window.rows[i]);
            EXPECT_EQ(window.selections[i].index, c.expectedIndex);
            EXPECT_EQ(window.selections[i].document, expected);
            // The selection option is 64 when the caller passes no flags.
            EXPECT_EQ(window.selections[i].flags, 64);
            EXPECT_EQ(window.rows[i].count(), 3);
            EXPECT_EQ(getTabDocument(&window.rows[i], -1), expected);
        }
        // Handling off for the whole operation, then back on; the record stays.
        EXPECT_EQ(window.switches, (std::vector<bool>{false, true}));
        EXPECT_TRUE(window.changeHandling);
        EXPECT_TRUE(window.selectionEnabled);
        // With flags 0 just the tabs go; the document keeps its place in the list.
        EXPECT_EQ(window.documents.findIndex(docs[c.removed]), c.removed);
    }
}

TEST_F(DocumentTabs, DeleteTabFlags)
{
    openFour();
    window.rows[0].setCurrentIndex(1);
    // Option 68 and the caller's bits 0xF000 go to the selection.
    tabinfoclass::DeleteTab(window.records(), docs[3], &window.documents,
                            tabinfoclass::SelectOption68 | 0x1000 | 0x10000);
    ASSERT_FALSE(window.selections.empty());
    EXPECT_EQ(window.selections[0].flags, 68 | 0x1000);

    // No selection afterwards; the document leaves the list and is deleted.
    window.selections.clear();
    // Kept as an address to look up afterwards; the record is deleted by the call and must not be
    // read.
    fileinfoclass* a = docs[0];
    tabinfoclass::DeleteTab(window.records(), a, &window.documents,
                            tabinfoclass::SelectNone | tabinfoclass::DeleteDocument);
    EXPECT_TRUE(window.selections.empty());
    EXPECT_EQ(window.documents.findIndex(a), -1);
    EXPECT_EQ(window.rows[0].count(), 2);
    EXPECT_TRUE(window.selectionEnabled);

    // The last tab of a row: nothing is left to select.
    tabinfoclass::DeleteTab(window.records(), docs[1], &window.documents, 0);
    window.selections.clear();
    tabinfoclass::DeleteTab(window.records(), docs[2], &window.documents, 0);
    EXPECT_TRUE(window.selections.empty());
    EXPECT_EQ(window.rows[1].count(), 0);

    // Null arguments throw here, whereas AddNewTabNew answers them with -2.
    EXPECT_THROW(tabinfoclass::DeleteTab(window.records(), nullptr, &window.documents, 0), Exception);
    EXPECT_THROW(tabinfoclass::DeleteTab(nullptr, docs[1], &window.documents, 0), Exception);
}

TEST_F(DocumentTabs, UpdateForFileInfoChangePutsTheNewRecordInPlace)
{
    openFour();
    auto* fresh = new fileinfoclass(&window.documents);
    fresh->path.setString(u"/w/fresh.html");
    fresh->hasFile = 1;
    // Gives the old record a row in the list of opened documents, so the test can see that row
    // move to the new record.
    addOpenedListRow(docs[1], 0);

    EXPECT_EQ(tabinfoclass::UpdateForFileInfoChange(window.records(), fresh, docs[1], &window.documents, 0x1 | 0x2 | 0x4),
              0);
    EXPECT_EQ(window.documents.getPointer(1), fresh);
    for (DocumentTabBar& row : window.rows) {
        EXPECT_EQ(getTabDocument(&row, 1), fresh);
        EXPECT_EQ(row.tabText(1), "fresh.html");
    }
    ASSERT_EQ(window.selections.size(), 2u);
    EXPECT_EQ(window.selections[0].document, fresh);
    EXPECT_EQ(window.selections[0].flags, 1);
    ASSERT_EQ(window.opened.topLevelItemCount(), 1);
    EXPECT_EQ(getOpenedRowDocument(window.opened.topLevelItem(0)), fresh);
    EXPECT_EQ(window.opened.topLevelItem(0)->text(OpenedColumn::Name), "fresh.html");
    // Replacing the list entry does not delete the old record. The test takes it over here, and
    // the list now owns fresh.
    std::unique_ptr<fileinfoclass> old(docs[1]);   // no longer in the list

    // Flag 0x8: no selection; without flag 0x1 the list keeps its record.
    window.selections.clear();
    fileinfoclass other(nullptr);
    EXPECT_EQ(tabinfoclass::UpdateForFileInfoChange(window.records(), &other, docs[2], &window.documents, 0x8), 0);
    EXPECT_TRUE(window.selections.empty());
    EXPECT_EQ(getTabDocument(&window.rows[0], 2), &other);
    EXPECT_EQ(window.documents.getPointer(2), docs[2]);
    // The tabs point at a local variable after the last call. The listed record is put back so
    // that no tab refers to it once it is destroyed.
    setTabDocument(&window.rows[0], 2, docs[2]);
    setTabDocument(&window.rows[1], 2, docs[2]);

    // The old record given here is not in the list, so there is no entry for flag 0x1 to replace.
    EXPECT_THROW(tabinfoclass::UpdateForFileInfoChange(window.records(), fresh, &other, &window.documents, 0x1),
                 Exception);
    EXPECT_EQ(tabinfoclass::UpdateForFileInfoChange(window.records(), nullptr, docs[2], &window.documents, 0), -2);
    auto* rowless = new tabinfoclass;
    rowless->bind(&window.documents, nullptr);
    window.records()->addPointer(rowless);
    // A tab record without a row gives -3, even when the old and the new document are the same.
    EXPECT_EQ(tabinfoclass::UpdateForFileInfoChange(window.records(), docs[3], docs[3], &window.documents, 0), -3);
}

TEST_F(DocumentTabs, CaptionColourAndModifiedImage)
{
    fileinfoclass* page = open(u"/w/page.html");
    DocumentTabBar& row = window.rows[0];
    EXPECT_EQ(getTabImage(&row, 0), ResultImage::None);
    EXPECT_EQ(getTabColour(&row, 0), fileinfoclass::ButtonFace);

    page->editDocument->setText(u"<p>changed</p>");
    // The low byte is red, so 0x0000ff is painted as QColor(255, 0, 0).
    page->colour = 0x0000ff;   // red
    EXPECT_EQ(tabinfoclass::UpdateTabCaptions(window.records(), page, &window.documents, 0), 0);
    EXPECT_EQ(row.tabText(0), "page.html**");
    EXPECT_EQ(getTabImage(&row, 0), ResultImage::Modified);
    EXPECT_FALSE(row.tabIcon(0).isNull());
    EXPECT_EQ(getTabColour(&row, 0), 0x0000ffu);

    // The row paints the tab in its colour.
    row.resize(row.sizeHint());
    const QImage painted = row.grab().toImage();
    const QRect tab = row.tabRect(0);
    EXPECT_EQ(painted.pixelColor(tab.left() + 3, tab.bottom() - 3), QColor(255, 0, 0));

    // Saved: the modified image and the stars go (through the record's own refresh).
    page->setModified(true);
    EXPECT_EQ(row.tabText(0), "page.html");
    EXPECT_EQ(getTabImage(&row, 0), ResultImage::None);
    EXPECT_TRUE(window.rows[1].tabIcon(0).isNull());

    EXPECT_EQ(tabinfoclass::UpdateTabCaptions(nullptr, page, &window.documents, 0), -2);
    // A null document is an error with flags 0 but is accepted with flag 1, which returns 1.
    EXPECT_EQ(tabinfoclass::UpdateTabCaptions(window.records(), nullptr, &window.documents, 0), -4);
    EXPECT_EQ(tabinfoclass::UpdateTabCaptions(window.records(), nullptr, &window.documents, 1), 1);
}

// Wrapped into rows, a hidden tab takes no room and no click; the tab after
// it takes its place.
TEST_F(DocumentTabs, AHiddenTabTakesNoRoomInRows)
{
    openFour();
    DocumentTabBar& row = window.rows[0];
    // Wide enough for the four tabs to fit in one row, so a change of position comes from hiding
    // and not from wrapping.
    row.resize(2000, 200);
    row.setWrapping(true);
    // Taken before the tab is hidden, to show that the third tab moves left.
    const QRect third = row.tabPlace(2);
    row.setTabVisible(1, false);
    EXPECT_TRUE(row.tabPlace(1).isEmpty());
    // QRect::right() is the last pixel inside the rectangle, so + 1 means that the two tabs touch
    // without a gap.
    EXPECT_EQ(row.tabPlace(2).left(), row.tabPlace(0).right() + 1);
    EXPECT_LT(row.tabPlace(2).left(), third.left());
    EXPECT_EQ(row.tabIndexAt(row.tabPlace(2).center()), 2);
    EXPECT_EQ(row.heightForWidth(2000), row.tabPlace(0).height()) << "one row";
}

// Documents deleted while their tabs show (the program's exit deletes every
// open document) take their tabs with them: no row keeps a tab of a freed
// document for the next caption pass to read.
TEST_F(DocumentTabs, DeletedDocumentsLeaveNoTabsBehind)
{
    openFour();
    // Taking the record out of the list does not delete it, so the test does that itself. The tabs
    // must go at that deletion.
    window.documents.removePointer(docs[1]);
    delete docs[1];
    for (DocumentTabBar& row : window.rows) {
        ASSERT_EQ(row.count(), 3);
        // The deleted pointer serves as an address to compare. With a, c and d left, d has moved
        // from index 3 to 2.
        EXPECT_EQ(findTabIndex(&row, docs[1]), -1);
        EXPECT_EQ(row.tabText(2), "d.html");
    }
    prg->runState->deleteDocuments(volatileclass::DeleteOpenDocuments);
    for (DocumentTabBar& row : window.rows) EXPECT_EQ(row.count(), 0);
}
