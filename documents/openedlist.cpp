// The Opened list: its rows, icons and order.
#include "documents/openedlist.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "documents/localecompare.h"
#include "documents/sortstate.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

// Each row keeps its document's address as an integer in column 0 under this role. The row doesn't
// own the document, so the address must be replaced or the row removed before the document goes.
constexpr int DocumentRole = Qt::UserRole;

QTreeWidget* openedList()
{
    return mainWindowServices ? mainWindowServices->openedList() : nullptr;
}

// Points at the stored setting itself, so a write through it in sortOpenedList changes the
// setting. Null until the settings exist.
int* sortState()
{
    return prg && prg->interfaceSettings ? &prg->interfaceSettings->openedFilesSortBy : nullptr;
}

// The Results column: the counts of the last validation, else the address
// the document came from, else nothing.
QString resultsText(fileinfoclass* document)
{
    const char16_t* text = document->getResultSummary(0x1);
    if (!text) text = document->getResultSummary(0x10);
    return text ? toQString(std::u16string_view(text)) : QString();
}

void writeRow(QTreeWidgetItem* row, fileinfoclass* document)
{
    StrStoreW name;
    document->getName(name, 0x10);
    row->setText(OpenedColumn::Name, toQString(name));
    row->setText(OpenedColumn::Parser, toQString(std::u16string_view(document->getFileTypeName())));
    row->setText(OpenedColumn::Results, resultsText(document));
    // The same buffer is filled again with other name flags, so the Name column must be written
    // before this call.
    document->getName(name, 0x2 | 0x8);
    row->setText(OpenedColumn::FullName, toQString(name));
    document->setOpenedListIcon(row);
}

// Gives a separate vector because callers delete or rewrite rows while they walk it; deleting
// during a walk by index would shift the rows behind.
std::vector<QTreeWidgetItem*> rowsOf(QTreeWidget* list, const fileinfoclass* document)
{
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (getOpenedRowDocument(list->topLevelItem(i)) == document) rows.push_back(list->topLevelItem(i));
    return rows;
}

// Columns and sort bits aren't in the same order: Results is column 2 with bit 0x10, Full Name
// column 3 with bit 0x8. A shift of the column number would therefore mix them up.
int columnBit(int column)
{
    switch (column) {
    case OpenedColumn::Name: return OpenedSort::Name;
    case OpenedColumn::Parser: return OpenedSort::Parser;
    case OpenedColumn::Results: return OpenedSort::Results;
    case OpenedColumn::FullName: return OpenedSort::FullName;
    default: return 0;
    }
}

} // namespace

fileinfoclass* getOpenedRowDocument(const QTreeWidgetItem* row)
{
    // A row without stored data gives an integer of 0 and so a null document.
    return row ? reinterpret_cast<fileinfoclass*>(row->data(0, DocumentRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* addOpenedListRow(fileinfoclass* document, int flags)
{
    QTreeWidget* list = openedList();
    if (!list || !document) return nullptr;
    // Constructing the item with the list as parent appends it at the end and gives the list
    // ownership.
    auto* row = new QTreeWidgetItem(list);
    row->setData(0, DocumentRole, QVariant::fromValue(reinterpret_cast<quintptr>(document)));
    writeRow(row, document);
    if (flags & OpenedListResort) sortOpenedList(-1, 0);
    return row;
}

// Swaps the address in place, so the row keeps its position and its selection. With a null new
// document the rows stay but hold no document, and their texts are left alone.
void updateOpenedListData(fileinfoclass* oldDocument, fileinfoclass* newDocument, int flags)
{
    QTreeWidget* list = openedList();
    if (!list || !oldDocument) return;
    for (QTreeWidgetItem* row : rowsOf(list, oldDocument)) {
        row->setData(0, DocumentRole, QVariant::fromValue(reinterpret_cast<quintptr>(newDocument)));
        if ((flags & 1) && newDocument) writeRow(row, newDocument);
    }
}

void refreshOpenedList(int flags)
{
    QTreeWidget* list = openedList();
    // The list came from mainWindowServices, so that pointer is not null when the panel's
    // visibility is asked.
    if (!list || (!(flags & 1) && !mainWindowServices->isOpenedListVisible())) return;
    list->clear();
    if (prg && prg->runState) {
        const DocumentList* documents = GetDocumentList(*prg->runState);
        // The used range can contain empty slots, which are skipped. Rows are added without the
        // resort flag so that the list is sorted once at the end and not once per document.
        for (unsigned i = 0; i < documents->getUsedRange(); ++i)
            if (fileinfoclass* document = documents->getPointer(i)) addOpenedListRow(document, 0);
    }
    sortOpenedList(-1, 0);
}

int sortOpenedList(int column, int flags)
{
    QTreeWidget* list = openedList();
    int* state = sortState();
    if (!list || !state) return -1;
    if (flags & 1) {
        // An unknown column, such as the -1 of a plain resort, gives 0 and returns before the
        // stored state is touched.
        const int bit = columnBit(column);
        if (!bit) return -1;
        // Results starts without the ascending bit, so its first click sorts descending; the other
        // columns start ascending.
        const int first = bit == OpenedSort::Results ? bit : bit | SortAscending;
        *state = clickedSortState(*state, bit, first);
    }
    const int order = *state;
    // With no column bit set the rows keep the order in which they were added.
    if (!(order & (OpenedSort::Name | OpenedSort::Parser | OpenedSort::Results | OpenedSort::FullName))) return 0;
    // Taking rows out of the tree loses the current row, so it is remembered here and set again
    // after they are back.
    QTreeWidgetItem* current = list->currentItem();
    std::vector<QTreeWidgetItem*> rows;
    while (list->topLevelItemCount() > 0) rows.push_back(list->takeTopLevelItem(0));
    // Stable, so rows that compare equal keep their previous order and don't jump about on each
    // resort.
    std::stable_sort(rows.begin(), rows.end(),
                     [order](QTreeWidgetItem* a, QTreeWidgetItem* b) { return compareOpenedItems(a, b, order) < 0; });
    for (QTreeWidgetItem* row : rows) list->addTopLevelItem(row);
    if (current) list->setCurrentItem(current);
    return 0;
}

// Descending order swaps the two sides. With state 0x2 (name, descending), a "alpha" and b "beta",
// the call compares "beta" with "alpha", gets a positive result and b goes first. If several
// column bits are set, the first one tested decides.
int compareOpenedItems(const QTreeWidgetItem* a, const QTreeWidgetItem* b, int state)
{
    const bool ascending = state & SortAscending;
    const QTreeWidgetItem* left = ascending ? a : b;
    const QTreeWidgetItem* right = ascending ? b : a;
    auto byLocale = [&](int column) {
        return compareLocale(left->text(column), right->text(column), Qt::CaseSensitive);
    };
    if (state & OpenedSort::Name) return byLocale(OpenedColumn::Name);
    if (state & OpenedSort::Parser) return byLocale(OpenedColumn::Parser);
    if (state & OpenedSort::FullName) return byLocale(OpenedColumn::FullName);
    if (state & OpenedSort::Results)
        return compareResultTexts(left->text(OpenedColumn::Results), right->text(OpenedColumn::Results), ascending);
    return 0;
}

void fileinfoclass::setOpenedListIcon(QTreeWidgetItem* row)
{
    if (!row) return;
    QFileIconProvider provider;
    QIcon icon;
    if (hasFile && !path.isEmpty()) icon = provider.icon(QFileInfo(toQString(path)));
    // A document without a file, or one whose file yields no icon, gets the icon of a text file.
    // The name is a pattern only; no such file has to exist.
    if (icon.isNull()) icon = provider.icon(QFileInfo(QStringLiteral("*.txt")));
    row->setIcon(OpenedColumn::Name, icon);
}

// The steps run in the order add, remove, rewrite, sort, and flags can be combined.
void fileinfoclass::updateOpenedList(int flags)
{
    QTreeWidget* list = openedList();
    if (!list) return;
    // Only a record of the document list is an open document: a version kept
    // around a major change or a working copy gets no row.
    if (!documentList) flags &= 0x2;
    if (flags & 0x1) addOpenedListRow(this, 0);
    // Deleting an item also takes it out of its list.
    if (flags & 0x2)
        for (QTreeWidgetItem* row : rowsOf(list, this)) delete row;
    if (flags & 0x4) {
        const std::vector<QTreeWidgetItem*> rows = rowsOf(list, this);
        for (QTreeWidgetItem* row : rows) writeRow(row, this);
        // A rewrite that finds no row adds one and sorts the list, even if the caller didn't pass
        // the resort flag.
        if (rows.empty()) addOpenedListRow(this, OpenedListResort);
    }
    if (flags & OpenedListResort) sortOpenedList(-1, 0);
}
