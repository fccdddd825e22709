#pragma once
// Coloured lines keep their colours under the caret line. A line coloured by
// a background marker (a validation message line, an error line of the batch
// progress, a flash) has its text coloured by an indicator to match (white on
// dark red). Scintilla paints the caret line's background over every
// marker's, which would leave that white text on the pale caret-line colour.
// So on the caret line, the text the indicator colours gets a box in the
// marker's colour drawn under it: the text keeps its colours, the rest of the
// line shows the caret line. A selection is left out of the box, so that it
// stays visible.
//
// The box is set before each paint of a view whose caret line shows (the
// focused one): caret moves, jumps, undo, reloads and new marks all take it.
// It is a range of the document, so other views of the document see it too,
// but only ever on text their same marker colours: it draws nothing new
// there. Whoever takes a line's marker away clears the line's box with it.
// Changing ranges costs a redraw of the line, never a new layout of the view.

#include <QColor>

class QsciScintillaBase;

struct LineBox {
    int marker;          // a background marker of the view
    int textIndicator;   // the indicator that colours the marked line's text
    int boxIndicator;    // the box under that text on the caret line
};

// Defines the box indicator in the view: a box in the colour under the text,
// or nothing when not shown.
void defineLineBox(QsciScintillaBase* view, int boxIndicator, const QColor& colour, bool shown);
// The view keeps the box of the marker under its caret line from now on; a
// second call for the same marker replaces the first.
void keepLineBoxUnderCaret(QsciScintillaBase* view, const LineBox& box);
// Clears the box indicator from the range; the document keeps its current
// indicator (the one fills act on).
void clearLineBox(QsciScintillaBase* view, int boxIndicator, long start, long length);
