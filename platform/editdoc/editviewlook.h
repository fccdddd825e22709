#pragma once
// The look a view was given: its font, text colour and background. QScintilla
// forgets a look set while a lexer is on and falls back to its own default
// font when the lexer goes, so the look is kept with the view and applied
// again whenever a document's schemes give the view a lexer or none.

#include <QColor>
#include <QFont>

class QsciLexer;
class QsciScintilla;

// Sets the view's font and text colour now and keeps them; the same again
// changes nothing.
void setViewFont(QsciScintilla& view, const QFont& font, const QColor& colour);
// Sets the view's background now and keeps it; the same again changes nothing.
void setViewPaper(QsciScintilla& view, const QColor& paper);

struct EditViewLook {
    QFont font;
    QColor colour;
    QColor paper;
};
// The kept look; what the view shows now where nothing was kept.
EditViewLook viewLook(const QsciScintilla& view);
// The kept look applied to the view without a lexer, or as the lexer's
// default font and background for every style.
void applyViewLook(QsciScintilla& view, QsciLexer* lexer);
