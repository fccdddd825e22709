#pragma once
// The window's image list: each index stands for one image of the menus,
// toolbars and popups, taken from the desktop's icon theme, else one of Qt's
// own standard images.

#include <QIcon>

namespace EditorImage {
inline constexpr int None = -1;
inline constexpr int New = 0;
inline constexpr int Open = 1;
inline constexpr int Save = 2;
inline constexpr int SaveAll = 3;
inline constexpr int Refresh = 4;
inline constexpr int Close = 5;
inline constexpr int Print = 6;
inline constexpr int PrintPreview = 7;
inline constexpr int Undo = 8;
inline constexpr int Redo = 9;
inline constexpr int Cut = 10;
inline constexpr int Copy = 11;
inline constexpr int Paste = 12;
inline constexpr int Find = 13;
inline constexpr int Replace = 14;
inline constexpr int Validate = 15;
inline constexpr int SpellCheck = 16;
inline constexpr int Exit = 17;
inline constexpr int FullScreen = 18;
inline constexpr int WebBrowser = 19;
inline constexpr int OpenFromWeb = 20;
inline constexpr int Indent = 21;
inline constexpr int Unindent = 22;
inline constexpr int NextMessage = 23;
inline constexpr int PreviousMessage = 24;
inline constexpr int NextPage = 25;
inline constexpr int PreviousPage = 26;
inline constexpr int FirstDocument = 27;
inline constexpr int LastDocument = 28;
inline constexpr int Options = 29;
inline constexpr int About = 30;
inline constexpr int LineNumbers = 31;
inline constexpr int WordWrap = 32;
inline constexpr int SpecialSymbols = 33;
inline constexpr int SplitView = 34;
inline constexpr int HorizontalSplit = 35;
inline constexpr int LineHighlight = 36;
inline constexpr int ExternalViewer = 37;
inline constexpr int Shell = 38;
inline constexpr int Tidy = 39;
inline constexpr int Stop = 40;
inline constexpr int CheckLinks = 41;
inline constexpr int TopStyle = 42;
inline constexpr int NetworkOptions = 43;
inline constexpr int Clear = 44;
inline constexpr int SelectAll = 45;
inline constexpr int GoToLine = 46;
inline constexpr int Bookmark = 47;
inline constexpr int Update = 48;
inline constexpr int Export = 49;
inline constexpr int ResultsWindow = 50;
inline constexpr int Error = 51;
inline constexpr int Warning = 52;
inline constexpr int Message = 53;
inline constexpr int Comment = 54;
inline constexpr int Folder = 55;
inline constexpr int Tag = 56;
inline constexpr int Color = 57;
inline constexpr int DateTime = 58;
inline constexpr int Wizard = 67;
inline constexpr int LinkCheckOnly = 69;
inline constexpr int Help = 73;
} // namespace EditorImage

// The image of that index; a null icon for None or an index the list does not hold.
QIcon editorIcon(int index);
