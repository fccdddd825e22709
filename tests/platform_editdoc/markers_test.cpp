// Named markers at character offsets and line bookmarks, following edits.
#include "platform/editdoc/editdocument.h"

#include "foundation/numberformat.h"

#include <Qsci/qsciscintilla.h>

namespace {

// Checks that positions in a document stay on their text while the text around them changes. Each
// test builds a document, places named markers or bookmarks, edits through the document or an
// attached editor view, and then looks the name up again to compare offset, line or kind. Offsets
// count UTF-16 units, so a character outside the BMP takes two. Marker sets come from the
// document, which also takes them back, while bookmarks are one collection belonging to the
// document. The first test runs from a table in which each row is a single edit.
struct EditCase {
    const char* what;
    const char16_t* inserted;   // null: delete
    int offset;
    int length;                 // of the deletion
    int expectedOffset;         // of the marker that stood at 4
    bool expectedValid;
};

} // namespace

TEST(EditMarkers, FollowInsertionsAndDeletionsAroundThem)
{
    // The marker sits at 4 ("c"), behind a character outside the BMP.
    const std::u16string text = u"ab\U0001F600cdefgh";
    // The units are a 0, b 1, the emoji 2 and 3, c 4, d 5. Two units put in at 1 move the marker
    // to 6, and so does text put in exactly at 4. Deleting 2 and 3 ends right before the marker,
    // so it moves to 2 and stays valid; deleting 4 and 5 starts at it and leaves it in place. It
    // turns invalid when the deletion begins before it and ends behind it, as 2 to 5 does, and
    // then rests at the start of the gap.
    const EditCase cases[] = {
        {"insert before", u"\U0001F601", 1, 0, 6, true},
        {"insert at", u"xy", 4, 0, 6, true},
        {"insert after", u"xy", 5, 0, 4, true},
        {"delete before, up to it", nullptr, 2, 2, 2, true},
        {"delete starting at it", nullptr, 4, 2, 4, true},
        {"delete covering it", nullptr, 2, 4, 2, false},
        {"delete after", nullptr, 5, 2, 4, true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each row, so that the offsets of one edit do not carry into the next.
        EditDocument doc;
        doc.setText(text);
        EditMarkerSet* set = doc.createMarkerSet();
        int data = 7;
        set->add(u"mark0", 4, &data);
        if (c.inserted)
            doc.insertText(c.offset, c.inserted);
        else
            doc.deleteText(c.offset, c.length);
        const EditMarkerSet::Marker* m = set->find(u"mark0");
        // An invalid marker must still be found by its name, so this holds for the covering
        // deletion too.
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->offset(), c.expectedOffset);
        EXPECT_EQ(m->isValid(), c.expectedValid);
        EXPECT_EQ(m->data(), &data);
    }
}

// The marker starts at 4, goes to 6 with "xy", to 5 with the deletion and to 7 with the emoji. The
// emoji is four bytes for the view but counts as two units here. Undo takes back just that last
// insertion, which gives 5 again.
TEST(EditMarkers, FollowEditsOneAfterAnotherThroughAView)
{
    EditDocument doc;
    doc.setText(u"abcdefgh");
    QsciScintilla view;
    doc.attachView(&view);
    EditMarkerSet* set = doc.createMarkerSet();
    set->add(u"mark0", 4, nullptr);
    // Typed, then deleted and typed again before the marker is asked for.
    view.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "xy");
    doc.deleteText(0, 1);
    view.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "\xF0\x9F\x98\x80");   // U+1F600: two units
    EXPECT_EQ(set->find(u"mark0")->offset(), 7);
    view.SendScintilla(QsciScintillaBase::SCI_UNDO);
    EXPECT_EQ(set->find(u"mark0")->offset(), 5);
    // The view is declared after the document and is destroyed before it, so the link is ended
    // while both exist.
    doc.detachView(&view);
}

TEST(EditMarkers, NamesAreFoundReplacedAndRemovedAndSetsAreIndependent)
{
    EditDocument doc;
    doc.setText(u"line one\nline two\nline three");
    EditMarkerSet* messages = doc.createMarkerSet();
    EditMarkerSet* other = doc.createMarkerSet();
    messages->add(u"mark0", 12, nullptr);
    messages->add(u"mark1", 2, nullptr);
    other->add(u"mark0", 20, nullptr);
    EXPECT_EQ(doc.markerLine(*messages->find(u"mark0")), 1);
    messages->add(u"mark0", 25, nullptr);   // replaced
    EXPECT_EQ(messages->count(), 2u);
    EXPECT_EQ(doc.markerLine(*messages->find(u"mark0")), 2);
    EXPECT_TRUE(messages->remove(u"mark1"));
    EXPECT_FALSE(messages->remove(u"mark1"));
    EXPECT_EQ(messages->find(u"mark1"), nullptr);
    doc.insertText(0, u"new\n");
    EXPECT_EQ(messages->find(u"mark0")->offset(), 29);
    EXPECT_EQ(other->find(u"mark0")->offset(), 24);
    doc.deleteMarkerSet(other);
    doc.insertText(0, u"x");   // the deleted set is no longer shifted
    EXPECT_EQ(messages->find(u"mark0")->offset(), 30);
}

TEST(EditMarkers, ADocumentHoldsTheMessageMarkersOfAFullResult)
{
    EditDocument doc;
    std::u16string text;
    for (int i = 0; i < 1000; ++i) text += u"<p>a line of text</p>\n";
    doc.setText(text);
    EditMarkerSet* set = doc.createMarkerSet();
    constexpr int Markers = 32769;
    // The text is 1000 lines of 22 units, 22000 in all, so the offsets wrap around and some
    // markers share one: mark0 and mark22000 both stand at 0.
    for (int i = 0; i < Markers; ++i) set->add(u"mark" + formatInt(i), (i * 7) % doc.length(), nullptr);
    EXPECT_EQ(set->count(), static_cast<std::size_t>(Markers));
    doc.insertText(0, u"<!-- -->");
    EXPECT_EQ(set->find(u"mark1")->offset(), 15);
    // The even numbers from 0 to 32768 are 16385 names, which leaves 16384, the rounded-down half
    // of 32769.
    for (int i = 0; i < Markers; i += 2) set->remove(u"mark" + formatInt(i));
    EXPECT_EQ(set->count(), static_cast<std::size_t>(Markers / 2));
    doc.deleteText(0, 8);
    EXPECT_EQ(set->find(u"mark1")->offset(), 7);
    // The deletion took back the eight inserted units, so the length is 22000 again and the marker
    // is at 229369 % 22000 = 9369.
    EXPECT_EQ(set->find(u"mark32767")->offset(), (32767 * 7) % doc.length());
}

TEST(EditBookmarks, FollowInsertedLinesAndAreReplacedByName)
{
    EditDocument doc;
    doc.setText(u"zero\none\ntwo\nthree");
    EditBookmarks& marks = doc.bookmarks();
    EXPECT_TRUE(marks.add(u"line1", 1, 1));
    EXPECT_TRUE(marks.add(u"line3", 3, 3));
    EXPECT_FALSE(marks.add(u"line9", 9, 1));
    EXPECT_FALSE(marks.add(u"line2", 2, 4));
    EXPECT_EQ(marks.kindAtLine(1), 1);
    EXPECT_EQ(marks.kindAtLine(2), 0);

    // Two whole lines go in at the top, which moves the bookmarks from 1 and 3 to 3 and 5.
    doc.insertText(0, u"new\nnewer\n");
    EXPECT_EQ(marks.line(u"line1"), 3);
    EXPECT_EQ(marks.line(u"line3"), 5);
    EXPECT_EQ(marks.kindAtLine(3), 1);
    EXPECT_EQ(marks.kindAtLine(1), 0);

    EXPECT_TRUE(marks.add(u"line1", 3, 2));   // replaced: one marker on the line
    EXPECT_EQ(marks.kindAtLine(3), 2);
    EXPECT_EQ(marks.count(), 2u);
    EXPECT_TRUE(marks.remove(u"line3"));
    EXPECT_EQ(marks.kindAtLine(5), 0);
    EXPECT_EQ(marks.line(u"line3"), -1);
    marks.clear();
    EXPECT_EQ(marks.kindAtLine(3), 0);
}
