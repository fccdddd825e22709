#pragma once
// StatusLineRelease: what keeps the status line's text true after the moment
// it was written.
// - A hint covers the text under it; when the pointer leaves its item, the
//   covered text comes back with its colour, unless another notice was
//   written meanwhile (that one stays).
// - A notice that a coloured notice's hold keeps back is not lost: the last
//   one kept back shows when the hold ends, unless a newer notice was written
//   first.
// - A step's own text ("Finishing up...") goes when the step is done, if the
//   line still shows it.
// The window's status writer tells it what it writes and what it keeps back.

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QTimer;

class StatusLineRelease : public QObject {
public:
    // Writes a notice again (hint: as a hint); answers as the writer does.
    using Writer = std::function<int(const char16_t* text, int flags, bool hint)>;
    StatusLineRelease(QLabel* field, Writer writer);

    // The writer wrote a notice (a hint or not) or cleared the line.
    void written(bool hint);
    // The writer kept a notice back for the rest of the hold.
    void keptBack(const char16_t* text, int flags, bool hint, int64_t holdLeftMs);

    // A hint is about to be written over the line: what it shows now is kept
    // (once for a row of hints), with the writer's last flag word.
    void coverBy(uint32_t lastFlags);
    void hintWritten(bool shown);
    // The pointer left the hint's item: the covered text is back (true) and
    // its flag word in lastFlags; a hint still kept back is dropped.
    bool uncover(uint32_t& lastFlags);

    // The line lets go of a step's text; true when it showed it (and is now
    // empty). The step's text kept back or covered by a hint goes too.
    bool release(const QString& text);

    // The end of the hold: the notice kept back shows.
    void showKeptBack();
    QTimer* holdTimer() const { return timer; }

private:
    struct Covered {
        QString text;
        QPalette palette;
        QFont font;
        uint32_t flags = 0;
    };
    QLabel* field;
    Writer writer;
    QTimer* timer;
    bool covering = false;    // a hint shows over `covered`
    bool coverPending = false;
    Covered covered;
    Covered candidate;        // what a hint about to be written would cover
    bool waiting = false;     // a notice was kept back
    std::u16string waitingText;
    int waitingFlags = 0;
    bool waitingHint = false;
};
