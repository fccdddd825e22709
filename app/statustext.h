#pragma once
// The start-up and status text.

// Nothing for a null text. The splash window, while it exists, shows the
// text in its status line. Once the main window exists and start-up has
// finished, its status line shows the text in green; flag 1 also puts the
// text into the window's caption.
void SetStatusText(const char16_t* text, int flags);
