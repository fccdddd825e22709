#pragma once
// The Opened list: one row per open document with the icon of its file and
// the columns Name, Parser, Results and Full Name. The list is the main
// window's (MainWindowServices::openedList); nothing happens without one.
// Its sort state is the interface setting "OpenedFilesSortBy": bit 0x1
// ascending, one column bit (OpenedSort).
//
// fileinfoclass::updateOpenedList and fileinfoclass::setOpenedListIcon keep
// a document's own rows; a record outside the document list gets none.

class QTreeWidgetItem;
class fileinfoclass;

namespace OpenedSort {
constexpr int Ascending = 0x1;
constexpr int Name = 0x2;
constexpr int Parser = 0x4;
constexpr int FullName = 0x8;
constexpr int Results = 0x10;
} // namespace OpenedSort

// Columns of the list.
namespace OpenedColumn {
constexpr int Name = 0;
constexpr int Parser = 1;
constexpr int Results = 2;
constexpr int FullName = 3;
} // namespace OpenedColumn

// Flag of addOpenedListRow and of fileinfoclass::updateOpenedList.
constexpr int OpenedListResort = 0x8;

// The document of a row, null for none.
fileinfoclass* getOpenedRowDocument(const QTreeWidgetItem* row);
// Adds the document's row; OpenedListResort sorts the list afterwards.
// The new row, null without a list or document.
QTreeWidgetItem* addOpenedListRow(fileinfoclass* document, int flags);
// The rows of the old document now hold the new one; flag 0x1 rewrites them.
void updateOpenedListData(fileinfoclass* oldDocument, fileinfoclass* newDocument, int flags);
// A row per document of the run-time state's list in its order, sorted.
// Nothing while the list's panel is hidden, unless flag 0x1.
void refreshOpenedList(int flags);
// With flag 0x1 and a column (OpenedColumn) the sort state changes as a click
// on that column does: a first click sets the column ascending (Results:
// descending), a click on the sorted column reverses it. Then the rows are
// sorted by the state. -1 when flag 0x1 comes without a column or there is
// no list, else 0.
int sortOpenedList(int column, int flags);
// The rows' order by the state: negative when a goes first.
int compareOpenedItems(const QTreeWidgetItem* a, const QTreeWidgetItem* b, int state);
