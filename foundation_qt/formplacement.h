#pragma once
// Keeping a form's position, size and maximised state between runs as a text
// of integers ("1,5,40,40,650,600,0," for left 40, top 40, width 650, height
// 600, not maximised), and keeping forms on the desktop. The rectangles are
// those of the form's inside (without the window frame), which the window
// system keeps exactly, so a text read back places the form where it was.

#include "foundation/strstorew.h"

#include <functional>

class QRect;
class QSize;
class QWidget;

// Places the form from the text. Answers 1 when the text held at least four
// integers, else 0 (a null form: 0); the rectangle is applied only when width
// and height are both positive, and a fifth integer with bit 0 set maximises
// the form over that normal rectangle.
int setFormPlacementFromString(const char16_t* text, QWidget* form);
// Writes the form's normal rectangle and maximised flag into the text, keeping
// integers of the text that are not replaced. Flag 1 keeps the stored left and
// top. A minimised form keeps the stored rectangle. False for a null form.
bool getFormPlacementString(StrStoreW& text, QWidget* form, unsigned flags = 0);

// Moves the rectangle back onto the desktop: a top above it to its top, a top
// within 50 pixels of its bottom (or below) to bottom - height, a left left of
// it to its left, a left within 50 pixels of its right (or beyond) to
// right - width. True when something moved.
bool keepRectOnDesktop(int& left, int& top, int& width, int& height);
bool keepRectOnDesktop(int& left, int& top, int& width, int& height, const QRect& desktop);
void keepFormOnDesktop(QWidget* form);
// Sets the form's bounds to the rectangle kept on the desktop; a null value
// stands for the form's own.
void fitFormToDesktop(QWidget* form, const int* left, const int* top, const int* width, const int* height);

// 750 x 442 on a desktop narrower than 1280 or lower than 1050 pixels, else 850 x 650.
void getDefaultDialogSize(int& width, int& height);
void getDefaultDialogSize(int& width, int& height, const QSize& desktop);
// The placement text "1,4,left,top,width,height," of a form of that size
// centred on its parent widget; left and top 50 without a parent.
StrStoreW centredPlacementText(const QWidget* form, int width, int height);

// Set by the batch wizard: brings its window's state up to date before it is read.
using WindowStateRefreshHook = std::function<void(QWidget* form)>;
void setWindowStateRefreshHook(WindowStateRefreshHook hook);
