#pragma once
// Setting up the program's open and save dialogs.

class QObject;

// For a file dialog: the file name becomes the path's last component and the
// start folder the path without it; an empty or null path empties both. Any
// other dialog is left alone.
void setupFileDialog(QObject* dialog, const char16_t* path);
