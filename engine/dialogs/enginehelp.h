#pragma once
// The engine's help: pages of the "Documentation" folder beside the engine,
// and addresses or files, shown with the desktop's programs (through
// QDesktopServices, so a URL handler set there receives them).

#include <QString>

#include <cstdint>

class QWidget;

// 35002: the help topic `page` (a file name of the Documentation folder).
// 1 when it was handed to the browser, -1 for a name that is no topic.
int32_t showHelpTopic(const QString& page, QWidget* owner);
// 35001: an address or a file; flags 0 = the browser, 16 = the program the
// desktop assigns to the file's type (both go to the desktop's handler); with
// 0x100 a failure shows no box, the answer alone tells (-1).
inline constexpr int32_t QuietAddressFlag = 0x100;
int32_t showAddress(const QString& address, int32_t flags, QWidget* owner);
// 35000: help on the numbered configuration flag.
int32_t showFlagHelp(int32_t number, QWidget* owner);
