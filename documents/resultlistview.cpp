/*
 * Shows a flat table of result rows in a tree widget without branches. The view creates its own
 * model, and rows arrive in one batch through a model reset. Reordering goes through a layout
 * change instead, so the selection and the current row survive a sort but not a refill. The
 * current record is looked up by the current index's row, so it stays right after either.
 */
#include "documents/resultlistview.h"

#include "documents/resultimages.h"

#include <QHeaderView>

ResultListModel::ResultListModel(QStringList columns, QObject* parent)
    : QAbstractTableModel(parent), columns(std::move(columns))
{
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent gets 0; otherwise the tree view would nest the
    // whole list under each row.
    return parent.isValid() ? 0 : count();
}

int ResultListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
}

QString ResultListModel::text(int row, int column) const
{
    if (row < 0 || row >= count()) return {};
    const QStringList& texts = rows_[static_cast<std::size_t>(row)].texts;
    return column >= 0 && column < texts.size() ? texts[column] : QString();
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    // The row is checked here because row() indexes the vector without a bounds check.
    if (!index.isValid() || index.row() >= count()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(index.row(), index.column());
    case Qt::DecorationRole:
        if (index.column() == 0) return resultImage(row(index.row()).image);
        return {};
    case ImageRole:
        return row(index.row()).image;
    default:
        return {};
    }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns.size())
        return columns[section];
    return {};
}

void ResultListModel::setRows(std::vector<ResultRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ResultListModel::sortRows(const std::function<int(const ResultRow& a, const ResultRow& b)>& compare)
{
    // Row numbers are sorted rather than rows, so the comparison reads the rows unmoved and the
    // old positions remain known for the index mapping below.
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(rows_[static_cast<std::size_t>(a)], rows_[static_cast<std::size_t>(b)]) < 0; });
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<ResultRow> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newPlace(rows_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The inverse of order: with order {2, 0, 1}, newPlace becomes {1, 2, 0}, so a selection
        // on old row 0 moves to row 1.
        newPlace[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        sorted.push_back(std::move(rows_[static_cast<std::size_t>(order[i])]));
    }
    rows_ = std::move(sorted);
    // The selection and the current row follow their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newPlace[static_cast<std::size_t>(index.row())], index.column()));
    // The persistent indexes still carry old row numbers until this call, which has to come before
    // layoutChanged.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ResultListView::ResultListView(QStringList columns, QWidget* parent)
    : QTreeView(parent), model_(new ResultListModel(std::move(columns), this))
{
    setModel(model_);
    setRootIsDecorated(false);
    // Spares the view from measuring each row, which matters for long lists.
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
}

const void* ResultListView::currentRecord() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? model_->row(current.row()).record : nullptr;
}
