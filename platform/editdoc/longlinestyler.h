#pragma once
// The colouring of lines longer than the longest line to parse: before a view
// paints, the lexer styles the text up to the view's last visible line with
// each long line cut at the limit, and the rest of such a line keeps the
// default style. Lines within the limit are the lexer's alone, so styling for
// the screen never reads a long line's tail; a shown long line that was
// styled whole by another road (styling or wrapping while the program waits,
// printing) has its tail made plain again before it shows.

#include <QObject>

class QsciScintilla;

// Styles `view` up to its last visible line so; a limit of 0 or less, or a
// view without a lexer, leaves everything to the lexer.
void styleLongLines(QsciScintilla& view, int limit);

// Watches the viewports of the views it is installed in (installOn) and
// styles a view before each of its paints with the limit `limit()` answers.
class LongLineStyler : public QObject {
    Q_OBJECT

public:
    explicit LongLineStyler(const int& limit, QObject* parent = nullptr) : QObject(parent), limit(limit) {}
    void installOn(QsciScintilla& view);
    void removeFrom(QsciScintilla& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const int& limit;
};
