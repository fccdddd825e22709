#include "foundation_qt/formplacement.h"

#include "foundation/numberformat.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <charconv>
#include <string>
#include <vector>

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
    return screen ? screen->availableVirtualGeometry() : QRect();
}

// The integers of a list text "1,<count>,<v1>,<v2>,...," ; empty when the text
// is not of that form.
std::vector<int> readIntegerList(std::u16string_view text)
{
    std::string bytes(text.begin(), text.end());
    std::vector<int> numbers;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    auto next = [&](int& value) {
        const auto [after, error] = std::from_chars(p, end, value);
        if (error != std::errc() || after == end || *after != ',') return false;
        p = after + 1;
        return true;
    };
    int form = 0, count = 0;
    if (!next(form) || form != 1 || !next(count) || count < 0) return {};
    for (int i = 0, value = 0; i < count; ++i) {
        if (!next(value)) return {};
        numbers.push_back(value);
    }
    return numbers;
}

void writeIntegerList(StrStoreW& text, const std::vector<int>& numbers)
{
    std::u16string out = u"1," + formatInt(static_cast<std::int64_t>(numbers.size())) + u",";
    for (int n : numbers) out += formatInt(n) + u",";
    text.setStringAndStringLength(out.c_str(), static_cast<int>(out.size()));
}

}  // namespace

bool keepRectOnDesktop(int& left, int& top, int& width, int& height, const QRect& desktop)
{
    const int right = desktop.x() + desktop.width();
    const int bottom = desktop.y() + desktop.height();
    const int oldLeft = left, oldTop = top;
    if (top < desktop.y()) top = desktop.y();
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
    const std::vector<int> v = readIntegerList(text);
    if (v.size() < 4) return 0;
    if (v[Width] > 0 && v[Height] > 0) {
        const bool maximise = v.size() > Flags && (v[Flags] & 1);
        // A shown window takes a new normal rectangle under or into the
        // maximised state only while hidden; shown, the window system would
        // answer with the maximised rectangle later.
        const bool hideMeanwhile = form->isVisible() && (maximise || form->isMaximized());
        if (hideMeanwhile) form->hide();
        form->setWindowState(form->windowState() & ~Qt::WindowMaximized);
        fitFormToDesktop(form, &v[Left], &v[Top], &v[Width], &v[Height]);
        if (maximise) form->setWindowState(form->windowState() | Qt::WindowMaximized);
        if (hideMeanwhile) form->show();
    }
    return 1;
}

bool getFormPlacementString(StrStoreW& text, QWidget* form, unsigned flags)
{
    if (!form) return false;
    if (refreshHook()) refreshHook()(form);
    std::vector<int> v = readIntegerList(text.view());
    if (v.size() < 5) v.resize(5, 0);
    if (form->isMaximized()) {
        const QRect normal = form->normalGeometry();
        v[Left] = normal.x();
        v[Top] = normal.y();
        v[Width] = normal.width();
        v[Height] = normal.height();
        v[Flags] = 1;
    } else {
        if (!form->isMinimized()) {
            const QRect bounds = form->geometry();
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
    const bool small = desktop.width() < 1280 || desktop.height() < 1050;
    width = small ? 750 : 850;
    height = small ? 442 : 650;
}

void getDefaultDialogSize(int& width, int& height)
{
    getDefaultDialogSize(width, height, desktopRect().size());
}

void setWindowStateRefreshHook(WindowStateRefreshHook hook)
{
    refreshHook() = std::move(hook);
}
