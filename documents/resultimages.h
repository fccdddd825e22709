#pragma once
// The results image list: the small pictures of result rows, tree nodes and
// tabs, by index. 0 an error or bad link, 1 a warning, 2 a message or a link
// not checked, 3 a comment or good link, 4 nothing to show, 5 a modified
// document. Any other index has no picture.

#include <QIcon>

namespace ResultImage {
constexpr int Error = 0;
constexpr int Warning = 1;
constexpr int Message = 2;
constexpr int Comment = 3;
constexpr int Nothing = 4;
constexpr int Modified = 5;
constexpr int None = -1;
} // namespace ResultImage

// The picture of the index (a null icon outside 0 .. 5). Made on first use;
// needs the application object.
QIcon resultImage(int index);
