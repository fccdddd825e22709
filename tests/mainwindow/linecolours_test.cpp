// The colours of message lines in the editor panes, and the flash over them.
#include "documentcommandsfixture.h"

#include "app/editviewcaret.h"
#include "documents/flashlineclass.h"
#include "documents/resultviews.h"
#include "mainwindow/linecolours.h"
#include "mainwindow/viewstate.h"
#include "platform/editdoc/editbookmarks.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;

// SendScintilla is overloaded, and an unsigned long argument picks the intended form. The value
// must not be negative.
unsigned long number(int n)
{
    return static_cast<unsigned long>(n);
}

// Asks the editor widget itself for its markers and indicators, so the tests check what is really
// set up for drawing. A kind is turned into marker and indicator numbers by EditBookmarks.
class LineColoursTest : public DocumentCommandsFixture {
protected:
    QsciScintilla& view() { return *window->LMDEdit1; }
    long markerSymbol(int kind)
    {
        return view().SendScintilla(Sci::SCI_MARKERSYMBOLDEFINED, number(EditBookmarks::markerNumber(kind)));
    }
    long indicatorStyle(int kind)
    {
        return view().SendScintilla(Sci::SCI_INDICGETSTYLE, number(EditBookmarks::indicatorNumber(kind)));
    }
    // Gives 0 where the indicator does not cover the position, which is how the tests tell an
    // uncoloured line.
    long indicatorAt(int kind, long position)
    {
        const unsigned long indicator = EditBookmarks::indicatorNumber(kind);
        return view().SendScintilla(Sci::SCI_INDICATORVALUEAT, indicator, position);
    }
    // Changing the option alone does not reach the view. The rebuild that follows applies it, so
    // both steps belong together.
    void highlighting(bool on)
    {
        if (on) options().optionFlags |= 0x20000000u;
        else options().optionFlags &= ~0x20000000u;
        window->RebuildMenus(Rebuild::LineHighlighting);
    }
};

TEST_F(LineColoursTest, MarkerAndTextColourPerKindWhileHighlighting)
{
    fileinfoclass* document = newDocument(u"error line\nwarning line\nmessage line\nplain");
    makeCurrent(document);
    highlighting(true);
    ASSERT_TRUE(window->lineHighlightingActive());
    for (int kind = 1; kind <= 3; ++kind) document->setLineBookmark(kind - 1, kind);
    const struct {
        int kind;
        QColor back;
        QColor text;
    } table[] = {{1, QColor(0x80, 0, 0), Qt::white},
                 {2, QColor(0xff, 0xff, 0), Qt::black},
                 {3, QColor(0, 0, 0x80), Qt::white}};
    for (const auto& row : table) {
        // Two means work together: the marker colours the background of the line and the indicator
        // colours its text. Yellow takes black text, the two dark colours take white.
        EXPECT_EQ(markerSymbol(row.kind), Sci::SC_MARK_BACKGROUND);
        EXPECT_EQ(indicatorStyle(row.kind), Sci::INDIC_TEXTFORE);
        EXPECT_EQ(EditBookmarks::background(row.kind), row.back);
        EXPECT_EQ(EditBookmarks::textColour(row.kind), row.text);
        // One past the start lies safely inside the line. For kind 2 the line starts at 11, after
        // ten characters and a line break, so position 12 is asked.
        const long lineStart = view().SendScintilla(Sci::SCI_POSITIONFROMLINE, number(row.kind - 1));
        EXPECT_EQ(indicatorAt(row.kind, lineStart + 1), 1);
    }
    EXPECT_EQ(indicatorAt(1, view().SendScintilla(Sci::SCI_POSITIONFROMLINE, 3UL)), 0);
    // No colour while highlighting is off, and none in the result views.
    highlighting(false);
    EXPECT_EQ(markerSymbol(1), Sci::SC_MARK_EMPTY);
    EXPECT_EQ(indicatorStyle(1), Sci::INDIC_HIDDEN);
    EXPECT_EQ(window->LMDStructureEdit->SendScintilla(Sci::SCI_MARKERSYMBOLDEFINED, 21UL), Sci::SC_MARK_EMPTY);
}

TEST_F(LineColoursTest, AFlashOverAMessageLine)
{
    fileinfoclass* document = newDocument(u"one\ntwo");
    makeCurrent(document);
    highlighting(true);
    document->setLineBookmark(1, 3);
    ASSERT_TRUE(FlashLineAtOffset(&view(), 5, 0x8000));
    // The flash's marker and indicator lie above the message line's.
    EXPECT_GT(FlashLineClass::Marker, EditBookmarks::markerNumber(3));
    EXPECT_GT(FlashLineClass::Indicator, EditBookmarks::indicatorNumber(3));
    const long mask = view().SendScintilla(Sci::SCI_MARKERGET, 1UL);
    EXPECT_TRUE(mask & (1L << FlashLineClass::Marker));
    EXPECT_TRUE(mask & (1L << EditBookmarks::markerNumber(3)));
}

TEST_F(LineColoursTest, ATabSwitchClearsTheMessagesHighlight)
{
    fileinfoclass* first = newDocument(u"<p>text</p>");
    fileinfoclass* second = newDocument(u"other");
    makeCurrent(first);
    // The fill works on the current indicator, so that has to be chosen first. It then covers
    // positions 0 to 4.
    view().SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(MessageHighlightIndicator));
    view().SendScintilla(Sci::SCI_INDICATORFILLRANGE, 0UL, 5L);
    makeCurrent(second);
    makeCurrent(first);
    // Position 1 was inside the filled range, so 0 here means that switching away and back removed
    // the highlight.
    EXPECT_EQ(view().SendScintilla(Sci::SCI_INDICATORVALUEAT, number(MessageHighlightIndicator), 1L), 0);
}

} // namespace
