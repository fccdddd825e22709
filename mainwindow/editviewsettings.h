#pragma once
// EditViewSettings: the view options of the two editor panes on QScintilla:
// the right margin line, backspace unindents, virtual space, tab characters,
// automatic indent, the caret's line, trailing blanks, word wrap and the
// gutter bars. Scintilla wraps only at the window's edge: to wrap at the
// right margin line the view's right margin is sized on every resize, so
// that lines break at the margin's column.

#include <QObject>

class QsciScintilla;

class EditViewSettings : public QObject {
public:
    // Watches the views' text areas for their size, and typed line breaks.
    EditViewSettings(QsciScintilla* first, QsciScintilla* second);

    // Applies the options to both views.
    void apply();
    // Whether the view wraps at the right margin line.
    static bool wrapsAtMargin();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(QsciScintilla* view);
    // The right margin that leaves the margin's column of text (1 when the
    // view is narrower than that).
    static void sizeWrapMargin(QsciScintilla* view);
    // The view's right margin in pixels, set only when it differs.
    static void setRightMargin(QsciScintilla* view, int pixels);
    // With "keep trailing blanks" off, a new line drops the blanks that the
    // caret leaves behind on the line above.
    static void dropTrailingBlanks(QsciScintilla* view, int character);

    QsciScintilla* views[2];
};
