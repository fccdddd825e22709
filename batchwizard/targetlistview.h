#pragma once
// The target list view's rows as a whole: refreshing every row, dropping the
// rows when the window goes away, and sorting by column. A single target's
// row is BatchWizTargetClass::updateListItem.
//
// Sort modes (the wizard option kept in batchwizclass::sortMode): bit 0x1
// ascending, else descending; 0x2 Target (kind order, then caption), 0x4
// Proc, 0x8 Flags, 0x10 Results (unprocessed targets last both ways), 0x20
// Full Target (the order of the target list). A click on a column gives its
// mode (3, 4, 9, 16, 33), a click on the sorted column reverses it.

#include "batchwizard/targetlist.h"

class TargetListModel;
struct TargetListRow;

namespace TargetSort {
constexpr int Ascending = 0x1;
constexpr int Target = 0x2;
constexpr int Proc = 0x4;
constexpr int Flags = 0x8;
constexpr int Results = 0x10;
constexpr int FullTarget = 0x20;
constexpr int Default = FullTarget | Ascending;
} // namespace TargetSort

// How of updateTargetListView.
constexpr int RefreshAllRows = 1;
constexpr int RefreshResults = 2;

// RefreshAllRows: every target's row is written again in one model update (a
// missing row is made, which asks for the list's page), then the rows are
// sorted once. RefreshResults: every row's Results column in one change of
// the model (rows and selections stay), sorted again only while the view is
// sorted by results. Returns 0.
int updateTargetListView(BatchTargetList& list, TargetListModel& model, int how);
// Frees the rows of the list's targets; their extras then have no row and no model.
void clearTargetListItems(BatchTargetList& list);
// With option bit 1 the column (0 to 4) changes the sort mode as a click on
// it does (-1 when no column is given; 5 or more changes nothing); then the
// window's view is sorted by the mode. Returns 0, -1 without a column or
// without the window's view or the wizard options.
int sortTargetListView(int column, int options);
// The rows' order by the mode: negative when a goes first.
int compareTargetListItems(const TargetListRow* a, const TargetListRow* b, int mode);
