#pragma once
// Test fixture part: keys as a keyboard sends them. QTest presses each
// modifier (a key event of its own, typing nothing) before the key and lets
// it go after; that last release still reports the modifier held, so it is
// let go once more without it, as a hand leaves the keyboard.

#include <QTest>

#include <string_view>

namespace keyboard {

inline void letGo(QWidget* widget, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ShiftModifier) QTest::keyRelease(widget, Qt::Key_Shift);
    if (modifiers & Qt::ControlModifier) QTest::keyRelease(widget, Qt::Key_Control);
    if (modifiers & Qt::AltModifier) QTest::keyRelease(widget, Qt::Key_Alt);
}

// The key pressed and released with the modifiers held.
inline void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
    letGo(widget, modifiers);
}

// Types the text key by key; each character of `shifted` is typed with
// Shift, as the keyboard's layout asks (">" on most, "/" on some).
inline void type(QWidget* widget, std::string_view text, std::string_view shifted = {})
{
    for (const char c : text) {
        const Qt::KeyboardModifiers modifiers =
            shifted.find(c) != std::string_view::npos ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(widget, c, modifiers);
        letGo(widget, modifiers);
    }
}

} // namespace keyboard
