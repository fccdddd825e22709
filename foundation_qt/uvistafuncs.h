#pragma once
// Fonts and themes of newer desktops. The user-interface and content fonts
// are taken only where they are installed.

class QFont;
class QWidget;

// Whether the font functions below apply their fonts; they do on every
// desktop this program runs on.
bool IsWindowsVista();
// When false, the font functions apply their fonts whatever IsWindowsVista says.
extern bool CheckOSVerForFonts;

// The tree's native look; trees take it from the desktop style already.
void SetVistaTreeView(QWidget* tree);
// A form font other than "Segoe UI" becomes "Segoe UI" one point larger, when installed.
void SetVistaFonts(QWidget* form);
// A font other than "Calibri" becomes "Calibri" two points larger, when installed.
void SetVistaContentFonts(QFont& font);
// The desktop's icon-title font, else its general font.
void SetDesktopIconFonts(QFont& font);
// Whether the desktop composes windows: not reported here, so false.
bool CompositingEnabled();
