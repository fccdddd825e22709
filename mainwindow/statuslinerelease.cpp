/*
 * Two things are remembered beside the label: what a hint covers, and the one notice the hold kept
 * back. The writer calls coverBy before a hint and hintWritten after it, and reports through
 * written or keptBack what became of a notice. When the timer ends, the kept notice goes through
 * the writer again.
 */
#include "mainwindow/statuslinerelease.h"

#include "mainwindow/mainwindowservices.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int64_t HoldMilliseconds = 2000;

// The field's plain look: the window-text colour, not bold.
void makePlain(QLabel* field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette(field).color(QPalette::WindowText));
    field->setPalette(palette);
    QFont font = field->font();
    font.setBold(false);
    field->setFont(font);
}

} // namespace

StatusLineRelease::StatusLineRelease(QLabel* statusField, Writer write)
    : QObject(statusField), field(statusField), writer(std::move(write)), timer(new QTimer(this))
{
    timer->setObjectName(QStringLiteral("statusHoldTimer"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &StatusLineRelease::showKeptBack);
}

void StatusLineRelease::written(bool hint)
{
    // A plain notice replaces the line for good, so the text under an earlier hint must not come
    // back over it.
    if (!hint) covering = false;
    waiting = false;
    timer->stop();
}

void StatusLineRelease::keptBack(const char16_t* text, int flags, bool hint, int64_t holdLeftMs)
{
    waiting = true;
    waitingText = text ? text : u"";
    waitingFlags = flags & ~MainWindowServices::StatusBeep;   // a late beep tells nothing
    waitingHint = hint;
    // One millisecond more than the hold has left, so the hold is over when the timer fires: 1500
    // left waits 1501, and a negative rest waits 1.
    timer->start(static_cast<int>(std::clamp<int64_t>(holdLeftMs + 1, 1, HoldMilliseconds + 1)));
}

void StatusLineRelease::coverBy(uint32_t lastFlags)
{
    // While a hint already covers the line, the field shows that hint; taking it as the candidate
    // would lose the real text beneath.
    coverPending = !covering;
    if (coverPending) candidate = {field->text(), field->palette(), field->font(), lastFlags};
}

void StatusLineRelease::hintWritten(bool shown)
{
    if (shown && coverPending) {
        covered = candidate;
        covering = true;
    }
    coverPending = false;
}

bool StatusLineRelease::uncover(uint32_t& lastFlags)
{
    if (waiting && waitingHint) {
        waiting = false;
        timer->stop();
    }
    if (!covering) return false;
    covering = false;
    field->setText(covered.text);
    field->setPalette(covered.palette);
    field->setFont(covered.font);
    lastFlags = covered.flags;
    field->repaint();
    return true;
}

bool StatusLineRelease::release(const QString& text)
{
    // Kept back and done before it could show: it never will.
    if (waiting && QString::fromStdU16String(waitingText) == text) {
        waiting = false;
        timer->stop();
    }
    if (covering) {
        if (covered.text == text) {
            // The covered text is emptied but stays covered, so uncover later brings back a blank,
            // plain line.
            covered.text.clear();
            covered.flags = 0;
            covered.palette.setColor(QPalette::WindowText, QApplication::palette(field).color(QPalette::WindowText));
            covered.font.setBold(false);
        }
        return false;
    }
    if (field->text() != text) return false;
    field->clear();
    makePlain(field);
    field->repaint();
    return true;
}

void StatusLineRelease::showKeptBack()
{
    if (!waiting) return;
    waiting = false;
    timer->stop();
    // Copied, with the waiting mark already cleared, because the writer may call keptBack again
    // and overwrite waitingText while the text is in use.
    const std::u16string text = waitingText;
    writer(text.empty() ? nullptr : text.c_str(), waitingFlags, waitingHint);
}
