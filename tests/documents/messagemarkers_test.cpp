// Message markers, moved lines written back, and the line highlight.
#include "resultfixture.h"

#include "app/prgconfigclass.h"
#include "platform/editdoc/editdocument.h"
#include "platform/editdoc/editmarkerset.h"

namespace {

class MessageMarkers : public ResultFixture {
protected:
    // A record with the faults page read, every message on its own line.
    void loadFaults(fileinfoclass& r)
    {
        load(r, "faults.html", PageWithFaults);
        // A failed assert leaves only this helper, so the calling test still runs on.
        ASSERT_EQ(r.getResultsFromDLL(8), 0);
        ASSERT_GE(r.messages->getCount(), 2u);
    }
    static msginfoclass& message(fileinfoclass& r, unsigned i) { return *r.messages->getPointer(i); }
    // Markers are found by name, so number 0 is looked up as "mark0"; -1 means there is no such
    // marker.
    static int markerOffset(fileinfoclass& r, int n)
    {
        const EditMarkerSet::Marker* m = r.messageMarkers->find(u"mark" + fromUtf8(std::to_string(n)));
        return m ? m->offset() : -1;
    }
};

} // namespace

TEST_F(MessageMarkers, PlacedAtTheCharacterCutAtTheLineEndNoneWithoutALine)
{
    fileinfoclass r(nullptr);
    loadFaults(r);
    int placed = 0;
    for (unsigned i = 0; i < r.messages->getCount(); ++i) {
        const msginfoclass& m = message(r, i);
        if (m.line < 1) {
            EXPECT_EQ(m.markerNumber, -1);
            continue;
        }
        // Numbers run without gaps in message order: a message without a line takes -1 and uses up
        // no number.
        EXPECT_EQ(m.markerNumber, placed++);
        EXPECT_EQ(r.getMessageMarkLine(r.editDocument.get(), m.markerNumber, 0), m.line);
    }
    EXPECT_EQ(r.messageMarkers->count(), static_cast<std::size_t>(placed));

    message(r, 0).line = 3;
    message(r, 0).character = 999;
    message(r, 1).line = 0;
    r.setMessageMarks();
    EXPECT_EQ(markerOffset(r, 0), r.editDocument->lineStartOffset(2) + r.editDocument->lineLength(2));
    EXPECT_EQ(message(r, 1).markerNumber, -1);
    message(r, 0).line = 9999;
    r.setMessageMarks();
    EXPECT_EQ(message(r, 0).markerNumber, -1) << "a line outside the text";

    // Destroying the records takes their markers out.
    r.clearResults(1);
    EXPECT_EQ(r.getResultsFromDLL(8), 4);
    EXPECT_EQ(r.messageMarkers->count(), 0u);
}

TEST_F(MessageMarkers, LinesInsertedAboveAreWrittenBackToTheEngine)
{
    fileinfoclass r(nullptr);
    loadFaults(r);
    msginfoclass* last = nullptr;
    // Any message with a marker would do; the loop ends with the last one in the list.
    for (unsigned i = 0; i < r.messages->getCount(); ++i)
        if (message(r, i).markerNumber >= 0) last = &message(r, i);
    ASSERT_NE(last, nullptr);
    const int line = last->line;
    r.editDocument->insertText(0, u"<!-- one -->\n<!-- two -->\n");
    EXPECT_EQ(r.getMessageMarkLine(r.editDocument.get(), last->markerNumber, 0), line + 2);
    EXPECT_EQ(last->line, line) << "the record learns the line when asked to sync";
    EXPECT_EQ(r.syncMessageLines(), 0);
    EXPECT_EQ(last->line, line + 2);
    EXPECT_EQ(std::u16string(last->lineText.view()), fromUtf8(std::to_string(line + 2)));
    // The engine is asked by the message's own number, not by its index in the list.
    EXPECT_EQ(zorpDll.ZorpGetInteger2EZ(r.resultHandle, 15001, last->number), line + 2);
    std::u16string exported;
    // The engine's strings are read from index 0 until it returns null.
    for (int i = 0; const char16_t* l = zorpDll.ZorpGetString2W(r.resultHandle, 12005, i); ++i) exported += l;
    EXPECT_NE(exported.find(fromUtf8(std::to_string(line + 2))), std::u16string::npos);

    // A deletion that swallows the marker leaves the line as it was.
    r.editDocument->deleteText(0, r.editDocument->length());
    EXPECT_EQ(r.getMessageMarkLine(r.editDocument.get(), last->markerNumber, 0), -1);
    EXPECT_EQ(r.syncMessageLines(), 0);
    EXPECT_EQ(last->line, line + 2);
    // A record without results has nothing to sync and returns -1, unlike the 0 for a lost marker.
    fileinfoclass none(nullptr);
    EXPECT_EQ(none.syncMessageLines(), -1);
}

TEST_F(MessageMarkers, ErrorLineWinsInEitherOrderCommentsNeverMark)
{
    fileinfoclass r(nullptr);
    loadFaults(r);
    const unsigned n = r.messages->getCount();
    // With every line at 0 no message marks anything, so only the two set below count.
    for (unsigned i = 0; i < n; ++i) message(r, i).line = 0;
    for (const auto& order : {std::pair{1, 2}, std::pair{2, 1}, std::pair{4, 2}, std::pair{2, 4}}) {
        message(r, 0).line = message(r, 1).line = 2;
        message(r, 0).type = order.first;
        message(r, 1).type = order.second;
        // Each pass must replace the marks of the last one: after {2, 1} gives 1, {4, 2} has to
        // give 2 on the same line.
        EXPECT_EQ(r.updateLineMarks(), 0);
        EXPECT_EQ(r.getBookmarkLine(1), std::min(order.first, order.second) == 1 ? 1 : 2)
            << order.first << "," << order.second;
    }
    message(r, 0).type = 4;
    message(r, 1).type = 3;
    message(r, 1).line = 3;
    r.updateLineMarks();
    // Type 4 alone gives mark 3, which loses to the 2 of type 2 in the pairs above.
    EXPECT_EQ(r.getBookmarkLine(1), 3);
    EXPECT_EQ(r.getBookmarkLine(2), 0) << "a comment";

    prg->editorOptions->optionFlags &= ~0x20000000u;
    EXPECT_EQ(r.updateLineMarks(), 0);
    EXPECT_EQ(r.editDocument->bookmarks().count(), 0u) << "highlighting off";
    prg->editorOptions->optionFlags |= 0x20000000u;
    r.messages->ownerWord1 = 0;
    EXPECT_EQ(r.updateLineMarks(), 3);
}

TEST_F(MessageMarkers, AtMost32769MarkersAndOneNotice)
{
    fileinfoclass r(nullptr);
    r.editDocument->setText(u"line\n");
    constexpr int n = 32771;
    // No engine result fills this list, so the header is made by hand with the same count as the
    // messages added.
    r.messages->header = std::make_unique<IntStoreW>(MessageCounts::Size, 0);
    (*r.messages->header)[0] = n;
    for (int i = 1; i <= n; ++i) {
        auto* m = new msginfoclass;
        m->owner = &r;
        m->number = i;
        m->line = 1;
        m->type = 4;
        r.messages->addPointer(m);
    }
    EXPECT_EQ(r.setMessageMarks(), 0);
    EXPECT_EQ(r.messageMarkers->count(), 32769u);
    // Numbers start at 0, so the 32769th marker is number 32768 and the next message gets none.
    EXPECT_EQ(message(r, 32768).markerNumber, 32768);
    EXPECT_EQ(message(r, 32769).markerNumber, -1);
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].caption, u"Zorp: Maximum Number of Bookmarks Exceeded");
    EXPECT_EQ(window.dialogs[0].flags, 0x102);
    r.setMessageMarks();
    EXPECT_EQ(window.dialogs.size(), 1u) << "once per process";
    r.messages->clearArray();
    EXPECT_EQ(r.messageMarkers->count(), 0u);
}
