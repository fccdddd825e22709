#pragma once
// The captions of a document tab row. A tab shows its document's display
// name (with "**" while it is modified). Documents of the same name, such as a
// local file and its copy from the web, are told apart by where they come
// from: the folder the file lies in or the host of the address, in
// parentheses after the name; where that is the same too, the whole folder or
// the address without its last part.

class QTabBar;

void CaptionTabs(QTabBar* tabs);
