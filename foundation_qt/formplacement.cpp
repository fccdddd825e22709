/*
 * Carries a form's place between runs through one text. getFormPlacementString turns the form into
 * integers, and setFormPlacementFromString reads them back and fits the rectangle to the desktop
 * before applying it. Both use the same order of integers, given by Left to Flags. The fitting
 * goes through keepRectOnDesktop, which moves a rectangle but does not resize it.
 */
#include "foundation_qt/formplacement.h"

#include "foundation/intstorew.h"
#include "foundation/strstoreexw.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <string>

namespace {

enum { Left, Top, Width, Height, Flags };

WindowStateRefreshHook& refreshHook()
{
    static WindowStateRefreshHook hook;
    return hook;
}

QRect desktopRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The virtual geometry spans the monitors joined to the primary screen, so a form on a second
    // monitor can stay there.
    return screen ? screen->availableVirtualGeometry() : QRect();
}

// The integers of a list text ("1,<count>,<v1>,...,"); empty when the text is
// not of that form.
IntStoreW readIntegerList(const char16_t* text)
{
    StrStoreExW list;
    list.setString(text);
    IntStoreW numbers;
    // A negative result discards whatever was read, so the callers need only look at the count.
    if (list.readLocationList(numbers) < 0) numbers = IntStoreW();
    return numbers;
}

void writeIntegerList(StrStoreW& text, const IntStoreW& numbers)
{
    StrStoreExW list;
    list.writeLocationList(numbers);
    text.setStringAndStringLength(list.getText(), static_cast<int>(list.length));
}

}  // namespace

bool keepRectOnDesktop(int& left, int& top, int& width, int& height, const QRect& desktop)
{
    // Computed from the width because QRect::right() lies one pixel short of this sum; the same
    // holds for bottom.
    const int right = desktop.x() + desktop.width();
    const int bottom = desktop.y() + desktop.height();
    const int oldLeft = left, oldTop = top;
    if (top < desktop.y()) top = desktop.y();
    // On a desktop 1080 high from 0, a top of 1040 is past the limit of 1030, so a form 400 high
    // moves to 680.
    if (top >= bottom - 50) top = bottom - height;
    if (left < desktop.x()) left = desktop.x();
    if (left >= right - 50) left = right - width;
    return left != oldLeft || top != oldTop;
}

bool keepRectOnDesktop(int& left, int& top, int& width, int& height)
{
    return keepRectOnDesktop(left, top, width, height, desktopRect());
}

void fitFormToDesktop(QWidget* form, const int* left, const int* top, const int* width, const int* height)
{
    if (!form) return;
    const QRect bounds = form->geometry();
    int l = left ? *left : bounds.x();
    int t = top ? *top : bounds.y();
    int w = width ? *width : bounds.width();
    int h = height ? *height : bounds.height();
    keepRectOnDesktop(l, t, w, h);
    form->setGeometry(l, t, w, h);
}

void keepFormOnDesktop(QWidget* form)
{
    if (!form) return;
    const QRect bounds = form->geometry();
    int l = bounds.x(), t = bounds.y(), w = bounds.width(), h = bounds.height();
    if (keepRectOnDesktop(l, t, w, h)) form->setGeometry(l, t, w, h);
}

int setFormPlacementFromString(const char16_t* text, QWidget* form)
{
    if (!form || !text) return 0;
    const IntStoreW v = readIntegerList(text);
    if (v.getCount() < 4) return 0;
    if (v[Width] > 0 && v[Height] > 0) {
        // A text of four integers, as centredPlacementText writes it, has no flag and leaves the
        // form unmaximised.
        const bool maximise = v.getCount() > Flags && (v[Flags] & 1);
        // A shown window takes a new normal rectangle under or into the
        // maximised state only while hidden; shown, the window system would
        // answer with the maximised rectangle later.
        const bool hideMeanwhile = form->isVisible() && (maximise || form->isMaximized());
        if (hideMeanwhile) form->hide();
        // The maximised state comes off before the rectangle is set and goes on again after it, so
        // the rectangle becomes the one the form returns to.
        form->setWindowState(form->windowState() & ~Qt::WindowMaximized);
        const int left = v[Left], top = v[Top], width = v[Width], height = v[Height];
        fitFormToDesktop(form, &left, &top, &width, &height);
        if (maximise) form->setWindowState(form->windowState() | Qt::WindowMaximized);
        if (hideMeanwhile) form->show();
    }
    return 1;
}

bool getFormPlacementString(StrStoreW& text, QWidget* form, unsigned flags)
{
    if (!form) return false;
    // Runs before any state is read, so the values below include what the hook changed.
    if (refreshHook()) refreshHook()(form);
    IntStoreW v = readIntegerList(text.getText());
    // Makes the entries up to Flags exist before they are assigned, even when the old text was
    // empty or unreadable.
    v.setLength(Flags + 1, 0);
    // Tested before the minimised state, so a form that is both is stored as maximised.
    if (form->isMaximized()) {
        // geometry() would give the maximised rectangle here.
        const QRect normal = form->normalGeometry();
        v[Left] = normal.x();
        v[Top] = normal.y();
        v[Width] = normal.width();
        v[Height] = normal.height();
        v[Flags] = 1;
    } else {
        if (!form->isMinimized()) {
            const QRect bounds = form->geometry();
            // With flag 1, a stored 40, 40, 650, 600 and a form of 700 x 500 at 90, 90 give 40,
            // 40, 700, 500.
            if (!(flags & 1)) {
                v[Left] = bounds.x();
                v[Top] = bounds.y();
            }
            v[Width] = bounds.width();
            v[Height] = bounds.height();
        }
        v[Flags] = 0;
    }
    writeIntegerList(text, v);
    return true;
}

void getDefaultDialogSize(int& width, int& height, const QSize& desktop)
{
    // One short side is enough: 1920 x 1040 counts as small, and so does the empty size when there
    // is no screen.
    const bool small = desktop.width() < 1280 || desktop.height() < 1050;
    width = small ? 750 : 850;
    height = small ? 442 : 650;
}

void getDefaultDialogSize(int& width, int& height)
{
    getDefaultDialogSize(width, height, desktopRect().size());
}

StrStoreW centredPlacementText(const QWidget* form, int width, int height)
{
    int left = 50;
    int top = 50;
    if (const QWidget* owner = form ? form->parentWidget() : nullptr) {
        const QRect frame = owner->geometry();
        // A parent at 100, 100 of 800 x 600 has its centre at 499, 399, so a form of 400 x 300
        // gives "1,4,299,249,400,300,".
        left = frame.center().x() - width / 2;
        top = frame.center().y() - height / 2;
    }
    const std::string text = "1,4," + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width)
                             + "," + std::to_string(height) + ",";
    return StrStoreW(text.c_str());
}

void setWindowStateRefreshHook(WindowStateRefreshHook hook)
{
    // An empty hook switches the refresh off.
    refreshHook() = std::move(hook);
}
