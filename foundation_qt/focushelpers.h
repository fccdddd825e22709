#pragma once
// Showing, focusing and letting waiting events run.

class QWidget;

// Shows the window without activating it.
void showNoActivate(QWidget* window);
// Gives the control the keyboard focus when the program is not ending and the
// control is visible, enabled and takes the focus; a failure is ignored.
void safeSetFocus(QWidget* control);
// True when the widget with the keyboard focus is the control or lies inside it.
bool isFocusInside(const QWidget* control);
// Runs every event waiting for this thread. An Exception raised by a handler
// is raised again with the place 2012113001.
void pumpMessages();
