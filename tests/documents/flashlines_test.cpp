// Line flashing after a jump: one flash per view and key, its end on the
// timer, and its removal with a reload or a view's change of document.
#include "documentfixture.h"

#include "app/editviewcaret.h"
#include "app/editviewsetup.h"
#include "app/interfaceclass.h"
#include "app/prgconfigclass.h"
#include "documents/viewrecords.h"

#include <QTimer>

namespace {

using Sci = QsciScintillaBase;

// Both views of the window show one document, so whatever differs between them comes from the view
// and not from the text. The window is declared before the record and is therefore destroyed after
// it.
class FlashLines : public DocumentFixture {
protected:
    FlashLines()
    {
        prg->interfaceSettings->flags4 |= 0x400000;   // flash the target line
        // An unusual duration, so that a timer interval of 321 in the first test can be traced to
        // this option.
        prg->editorOptions->focusTime = 321;
        list = GetFlashLines(*prg->runState);
        writeBytes(file("page.html"), "<p>one</p>\n<p>two</p>\n<p>three</p>\n");
        record.path = StrStoreW(std::u16string_view(file16("page.html")));
        record.hasFile = 1;
        EXPECT_EQ(record.loadFile(record.path.getText()), 0);
        SetViewDocument(&window.views[0], record.editDocument.get());
        SetViewDocument(&window.views[1], record.editDocument.get());
    }

    // Scintilla returns a bit mask of the markers on a line; shifting by the marker number leaves
    // the flash bit lowest. Markers belong to the document, so both views give the same answer
    // while they share it.
    static bool marked(QsciScintilla& view, int line)
    {
        return (view.SendScintilla(Sci::SCI_MARKERGET, static_cast<unsigned long>(line)) >> FlashLineClass::Marker) & 1;
    }
    // The symbol drawn for a marker is set per view, which is how one view can colour a line that
    // is marked for both.
    static long symbol(QsciScintilla& view)
    {
        return view.SendScintilla(Sci::SCI_MARKERSYMBOLDEFINED, static_cast<unsigned long>(FlashLineClass::Marker));
    }

    DocumentWindow window;
    fileinfoclass record{nullptr};
    FlashLineList* list = nullptr;
};

} // namespace

TEST_F(FlashLines, TwoJumpsToOneOffsetLeaveOneFlash)
{
    QsciScintilla& view = window.views[0];
    const int offset = record.editDocument->lineStartOffset(1) + 2;
    ASSERT_TRUE(GotoOffset(&view, offset, GotoFlash));
    ASSERT_TRUE(GotoOffset(&view, offset, GotoFlash));
    ASSERT_EQ(list->getCount(), 1u);
    FlashLineClass* flash = findFlashLine(list, &view, offset);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(findFlashLineAtLine(list, &view, 1), flash);
    EXPECT_EQ(findFlashLineAtLine(list, &view, 0), nullptr);
    EXPECT_EQ(findFlashLineAtLine(list, &window.views[1], 1), nullptr);
    EXPECT_EQ(flash->backColor, prg->editorOptions->focusLineBgColor);
    ASSERT_TRUE(flash->timer);
    EXPECT_EQ(flash->timer->interval(), 321);
    EXPECT_TRUE(flash->timer->isActive());

    // The line is marked in the document; only the flashing view colours it.
    EXPECT_TRUE(marked(view, 1));
    EXPECT_FALSE(marked(view, 0));
    EXPECT_EQ(symbol(view), Sci::SC_MARK_BACKGROUND);
    EXPECT_EQ(symbol(window.views[1]), Sci::SC_MARK_EMPTY);

    // Another offset of the view is a flash of its own; without the option nothing flashes.
    ASSERT_TRUE(GotoOffset(&view, 0, GotoFlash));
    EXPECT_EQ(list->getCount(), 2u);
    prg->interfaceSettings->flags4 &= ~0x400000u;
    ASSERT_TRUE(GotoOffset(&view, 5, GotoFlash));
    EXPECT_EQ(list->getCount(), 2u);
    EXPECT_TRUE(FlashLineAtOffset(&view, 5, 0x0000ff));
    EXPECT_EQ(list->getCount(), 3u);
    EXPECT_FALSE(FlashLineAtOffset(nullptr, 5, 0x0000ff));
}

TEST_F(FlashLines, TheFlashEndsWithItsTimer)
{
    QsciScintilla& view = window.views[0];
    ASSERT_TRUE(GotoOffset(&view, record.editDocument->lineStartOffset(2), GotoFlash));
    FlashLineClass* flash = list->getPointer(0);
    ASSERT_NE(flash, nullptr);
    // Calling the handler directly ends the flash without waiting for an event loop.
    flash->onTimer();
    EXPECT_EQ(flash->finished, 1);
    EXPECT_FALSE(marked(view, 2));
    EXPECT_EQ(symbol(view), Sci::SC_MARK_EMPTY);
    // The next lookup drops it.
    EXPECT_EQ(list->getCount(), 1u);
    EXPECT_EQ(findFlashLineAtLine(list, &view, 2), nullptr);
    EXPECT_EQ(list->getCount(), 0u);
}

TEST_F(FlashLines, AViewShowingAnotherDocumentIsNotRepainted)
{
    QsciScintilla& view = window.views[0];
    ASSERT_TRUE(GotoOffset(&view, record.editDocument->lineStartOffset(1), GotoFlash));
    FlashLineClass* flash = list->getPointer(0);
    // The view shows another document (without telling the flash list).
    EditDocument other;
    other.setText(u"a\nb\nc\n");
    // Attaching directly bypasses SetViewDocument, so the entry stays in the list although its
    // view has moved on.
    other.attachView(&view);
    flash->onTimer();
    EXPECT_EQ(flash->finished, 1);
    EXPECT_EQ(symbol(view), Sci::SC_MARK_BACKGROUND) << "the view is left as it is";
    EXPECT_FALSE(marked(view, 1)) << "the other document carries no mark";
    EXPECT_FALSE(marked(window.views[1], 1)) << "the flash's document is plain again";
    EXPECT_EQ(findFlashLine(list, &view, record.editDocument->lineStartOffset(1)), nullptr);
    EXPECT_EQ(list->getCount(), 0u);
    // The view must leave the local document before that is destroyed at the end of the test.
    record.editDocument->attachView(&view);
}

TEST_F(FlashLines, ReloadAndViewChangeRemoveTheEntries)
{
    ASSERT_TRUE(GotoOffset(&window.views[0], 1, GotoFlash));
    // The same offset in another view is a separate entry, since the view is part of the key.
    ASSERT_TRUE(GotoOffset(&window.views[1], 1, GotoFlash));
    ASSERT_EQ(list->getCount(), 2u);
    EXPECT_EQ(record.reload(), 1);
    EXPECT_EQ(list->getCount(), 0u);
    EXPECT_FALSE(marked(window.views[0], 0));

    ASSERT_TRUE(GotoOffset(&window.views[0], 1, GotoFlash));
    ASSERT_TRUE(GotoOffset(&window.views[1], 1, GotoFlash));
    EditDocument other;
    // Changing the document through SetViewDocument removes the entries of this view and leaves
    // those of the other one.
    SetViewDocument(&window.views[0], &other);
    ASSERT_EQ(list->getCount(), 1u);
    EXPECT_EQ(list->getPointer(0)->view, &window.views[1]);
    // The removal functions report whether they removed something, so the second call returns
    // false. The document has no entries left by then either.
    EXPECT_TRUE(removeFlashLinesOfView(list, &window.views[1]));
    EXPECT_FALSE(removeFlashLinesOfView(list, &window.views[1]));
    EXPECT_FALSE(removeFlashLinesOfDocument(list, record.editDocument.get()));
    EXPECT_FALSE(addFlashLine(list, nullptr));
    SetViewDocument(&window.views[0], record.editDocument.get());
}
