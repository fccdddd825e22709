#pragma once
// Setting up the program's other controls the way its windows use them: the
// document tab row, the folder tree and file list, the results trees, the
// menu-bar toolbar, plus the texts of empty results views and the list of
// templates. The windows attach their own menus and handlers.

#include "foundation/pointerarraymanagert.h"
#include "foundation/strstoreexw.h"
#include "foundation/strstorew.h"

class QAbstractItemView;
class QTabBar;
class QToolBar;
class QTreeView;
class QTreeWidgetItem;
class QWidget;

// Flags of SetupDocumentTabControl and SetTabControlStyle.
inline constexpr int TabFirstSetup = 0x1;   // implies TabRows
inline constexpr int TabRows = 0x2;
inline constexpr int TabOnTop = 0x8;
inline constexpr int TabSlanted = 0x10;

// TabFirstSetup empties the row and sets tabs below, no focus, scroll
// buttons, expanding off, texts shortened in the middle; TabRows the
// background.
void SetupDocumentTabControl(QTabBar* tabs, int flags);
// -1 for null, else 0: TabOnTop puts the tabs on top; TabOnTop or TabSlanted
// set the highlighted background and slanted (TabSlanted) or rounded tabs.
int SetTabControlStyle(QTabBar* tabs, int flags);

// The folder tree and the file list: filling the parent, no frame, hidden
// files shown, no focus by Tab; the list in report form with several rows
// selectable.
void SetupShellTree(QTreeView* tree);
void SetupShellList(QTreeView* list);
// The sort column (1-based, negative descending, 0 none), -1, -1 and each
// column's width, as a location list.
void SaveColumnWidths(const QTreeView* list, StrStoreExW& text);
// With at least 5 integers and more than 3 columns: a sort column within the
// column count, and widths greater than 5 and less than 1024.
void RestoreColumnWidths(QTreeView* list, const StrStoreExW& text);

// -1 for null, else 0. Row selection, single selection, no auto-expand, no
// hover, indentation 19, the item height (18 when not positive), the
// selection kept visible without the focus; flag 4 also no root decoration
// and "Courier New" 10 points in navy.
int SetupResultsTreeView(QTreeView* tree, int flags, int itemHeight);
// -1 for null; else the caption "A problem occurred." (flag 2) or
// "Validating...", painted at once; 1.
int SetResultsPanelsCaption(QWidget* panel, int flags);
// With flag 1 and an item: the text of its second sub-item (column 2; empty
// when missing).
void GetListItemSecondSubItem(StrStoreW& text, const QTreeWidgetItem* item, int flags);
// 1 messages, 2 links, 3 structure; any other kind an empty text.
const char16_t* GetEmptyResultsHint(int kind);

// With flag 1 or 2: a toolbar holding the menu bar: not floatable, movable,
// text-only buttons.
void SetupMenuBarToolbar(QToolBar* toolbar, int flags);
void DisableHotTrack(QAbstractItemView* view);

// Every file (not folder) the pattern ("folder/*.txt") finds whose name ends
// in ".txt" (no case), without that ending, in ascending order without case.
void ListTemplateFiles(PointerArrayManagerT<StrStoreExW>& list, const char16_t* pattern);
