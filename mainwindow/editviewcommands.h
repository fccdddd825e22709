#pragma once
// What the folding and Go to Line commands of the current edit view
// (zorpqeform_editview.cpp) ask outside the window: the beep, and the Go To
// Line dialog. Tests hear and answer them through the hooks.

#include <functional>

class TGoToLineForm;

// Heard instead of the beep when set.
inline std::function<void()> beepHook;
void windowBeep();

// Answers the Go To Line dialog instead of showing it: fills its fields and
// returns the dialog's result (QDialog::Accepted for OK).
inline std::function<int(TGoToLineForm& form)> goToLineAnswerHook;
