#pragma once
// LiveSpelling: misspelled words of an edit view marked with a squiggle while
// the user works. Only the lines on screen are checked: again a moment after
// each edit or scroll (one timer, restarted by every change; far below the
// coloured text once the view is coloured up to them, a slice at a time),
// and at once when asked. No marks are shown while the checker's
// live-spelling option is off or when the view's document is of a type
// without live spelling.

#include <QObject>

#include <functional>
#include <utility>

class QsciScintilla;
class QTimer;
class SpellChecker;

class LiveSpelling : public QObject {
public:
    // The indicator of the marks.
    static constexpr int Indicator = 26;
    // How long after the last edit or scroll the lines are checked.
    static constexpr int DelayMs = 300;
    // The most text the view is coloured by at a time before a check.
    static constexpr long ColourSliceBytes = 256 * 1024;

    // `documentAllows` tells whether the document the view shows now is of a
    // type with live spelling.
    LiveSpelling(QsciScintilla* view, SpellChecker& checker, std::function<bool()> documentAllows);

    // Checks the lines on screen now (or takes every mark away when live
    // spelling does not apply).
    void checkNow();
    // A check is waiting for its moment.
    bool isPending() const;
    // Checks soon.
    void schedule();

private:
    bool applies() const;
    // The byte range of the lines on screen.
    std::pair<long, long> shownRange() const;
    // The moment after an edit or scroll: the lines are checked once the
    // view is coloured up to them.
    void checkWhenColoured();

    QsciScintilla* view_;
    SpellChecker& checker_;
    std::function<bool()> documentAllows_;
    QTimer* timer_;
};
