#pragma once
// WindowControl: the busy state of a command, as a scope. It records what its
// flags ask for when made and puts it back when it ends: 0x1 the screen
// cursor, 0x2 the control's text, 0x8 the control's cursor.
//
//     WindowControl busy(WindowControl::KeepScreenCursor, form);
//     busy.setBusyCursor();

#include "foundation/strstorew.h"

#include <QPointer>
#include <QWidget>

class QAction;

// The cursor the whole program shows: the arrow unless something set another.
Qt::CursorShape screenCursor();
void setScreenCursor(Qt::CursorShape shape);

class WindowControl {
public:
    static constexpr unsigned KeepScreenCursor = 0x1;
    static constexpr unsigned KeepControlText = 0x2;
    static constexpr unsigned KeepControlCursor = 0x8;

    WindowControl(unsigned flags, QWidget* form);
    // The toolbar item is kept but not used.
    WindowControl(unsigned flags, QWidget* control, QAction* toolbarItem);
    ~WindowControl();
    WindowControl(const WindowControl&) = delete;
    WindowControl& operator=(const WindowControl&) = delete;

    // The hourglass as screen cursor, unless this scope already set it.
    void setBusyCursor();

private:
    QPointer<QWidget> control;      // may be null, or go away while the scope lives
    QAction* toolbarItem = nullptr;
    unsigned flags;
    StrStoreW savedText;
    StrStoreW secondText;
    Qt::CursorShape screenCursors[3];   // to put back, spare, currently set through this scope
    Qt::CursorShape controlCursors[3];
};

// A control's text: the "text" property where it has one, else its window title.
StrStoreW controlText(const QWidget* control);
void setControlText(QWidget* control, const StrStoreW& text);
