/*
 * Captures cursor shapes and text when a scope object is made, and its destructor writes back what
 * the flags chose. The screen cursor is Qt's application-wide override stack, which the helpers
 * treat as one current shape, so nested scopes must end in reverse order for the earlier shape to
 * return.
 */
#include "foundation_qt/windowcontrol.h"

#include "foundation_qt/qtext.h"

#include <QGuiApplication>
#include <QVariant>

Qt::CursorShape screenCursor()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

void setScreenCursor(Qt::CursorShape shape)
{
    // The arrow stands for no override: the whole stack is emptied, so widgets show their own
    // cursors again.
    if (shape == Qt::ArrowCursor) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        // Replacing the top entry keeps the stack from growing with each call.
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
}

StrStoreW controlText(const QWidget* control)
{
    const QVariant text = control->property("text");
    const QString value = text.isValid() ? text.toString() : control->windowTitle();
    return StrStoreW(viewOf(value));
}

void setControlText(QWidget* control, const StrStoreW& text)
{
    const QString value = toQString(text);
    if (control->property("text").isValid())
        control->setProperty("text", value);
    else
        control->setWindowTitle(value);
}

WindowControl::WindowControl(unsigned flags, QWidget* form) : WindowControl(flags, form, nullptr) {}

WindowControl::WindowControl(unsigned flags, QWidget* control, QAction* toolbarItem)
    : control(control), toolbarItem(toolbarItem), flags(flags)
{
    const Qt::CursorShape screen = screenCursor();
    for (Qt::CursorShape& c : screenCursors) c = screen;
    const Qt::CursorShape own = control ? control->cursor().shape() : Qt::ArrowCursor;
    for (Qt::CursorShape& c : controlCursors) c = own;
    if (control && (flags & KeepControlText)) savedText = controlText(control);
}

WindowControl::~WindowControl()
{
    // Needs no control, so it comes before the null check.
    if (flags & KeepScreenCursor) setScreenCursor(screenCursors[0]);
    if (!control) return;
    if (flags & KeepControlText) setControlText(control, savedText);
    if (flags & KeepControlCursor) control->setCursor(controlCursors[0]);
}

void WindowControl::setBusyCursor()
{
    // Slot 2 starts as the shape found at construction, so a scope nested in a busy one changes
    // nothing here.
    if (screenCursors[2] == Qt::WaitCursor) return;
    setScreenCursor(Qt::WaitCursor);
    screenCursors[2] = Qt::WaitCursor;
}
