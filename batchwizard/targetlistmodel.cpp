/*
 * Holds the rows of the target list and reports their changes to Qt's views. The model owns the
 * rows, and each notes its position, which appending, deleting and sorting keep in step with its
 * place in the array. Between beginUpdate and endUpdate the single signals are left out and one
 * model reset covers the changes; rows deleted meanwhile leave empty slots, closed up before the
 * next append or sort, or at the end. A cell update instead gathers the changed cells into one
 * signal.
 */
#include "batchwizard/targetlistmodel.h"


#include <algorithm>

namespace {

const char* const ColumnCaptions[TargetListModel::ColumnCount] = {"Target", "Proc", "Flags", "Results",
                                                                  "Full Target"};

} // namespace

TargetListModel::TargetListModel(QObject* parent) : QAbstractTableModel(parent) {}

TargetListModel::~TargetListModel()
{
    // Another model may have become the window's by now, so the pointer is cleared only when it
    // means this one.
    if (windowTargetListModel == this) windowTargetListModel = nullptr;
}

int TargetListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int TargetListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TargetListModel::data(const QModelIndex& index, int role) const
{
    const TargetListRow* row = rowAt(index.row());
    if (!row || index.column() < 0 || index.column() >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return row->texts[static_cast<std::size_t>(index.column())];
    if (role == Qt::DecorationRole && index.column() == TargetColumn && row->image >= 0)
        return imageList.icon(row->image);
    return {};
}

QVariant TargetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
    return QString::fromLatin1(ColumnCaptions[section]);
}

// Null also for a slot that deleteRow emptied during an update, so callers must test the result.
const TargetListRow* TargetListModel::rowAt(int position) const
{
    return position >= 0 && position < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(position)].get()
                                                                      : nullptr;
}

BatchWizTargetClass* TargetListModel::targetAt(int position) const
{
    const TargetListRow* row = rowAt(position);
    return row ? row->target : nullptr;
}

TargetListRow* TargetListModel::appendRow(BatchWizTargetClass* target, const std::array<QString, 5>& texts, int image)
{
    // Gaps are closed first so that the new row's position counts real rows only.
    if (rowsRemoved) compactRows();
    auto row = std::make_unique<TargetListRow>();
    row->target = target;
    row->texts = texts;
    row->image = image;
    row->position = static_cast<int>(rows.size());
    if (updateDepth == 0) beginInsertRows(QModelIndex(), row->position, row->position);
    rows.push_back(std::move(row));
    if (updateDepth == 0) endInsertRows();
    return rows.back().get();
}

void TargetListModel::setCells(TargetListRow* row, unsigned parts, const std::array<QString, 5>& texts, int image)
{
    // These start values leave last below first when parts names nothing, and then no signal goes
    // out.
    int first = ColumnCount;
    int last = -1;
    for (int column = 0; column < ColumnCount; ++column) {
        if (!(parts & (1u << column))) continue;
        row->texts[static_cast<std::size_t>(column)] = texts[static_cast<std::size_t>(column)];
        first = std::min(first, column);
        last = std::max(last, column);
    }
    if (parts & ImagePart) {
        row->image = image;
        first = TargetColumn;
        last = std::max(last, static_cast<int>(TargetColumn));
    }
    if (updateDepth > 0 || last < first) return;
    if (cellUpdateDepth == 0) {
        emit dataChanged(index(row->position, first), index(row->position, last));
        return;
    }
    // Widens the remembered rectangle: cell (2, 1) followed by cell (5, 3) gives rows 2 to 5 and
    // columns 1 to 3, so unchanged cells in between are reported too.
    const int top = changedFirst.isValid() ? std::min(changedFirst.row(), row->position) : row->position;
    const int left = changedFirst.isValid() ? std::min(changedFirst.column(), first) : first;
    const int bottom = changedLast.isValid() ? std::max(changedLast.row(), row->position) : row->position;
    const int right = changedLast.isValid() ? std::max(changedLast.column(), last) : last;
    changedFirst = index(top, left);
    changedLast = index(bottom, right);
}

void TargetListModel::deleteRow(TargetListRow* row)
{
    const int position = row->position;
    // A row that is not found at its own position is not one of this model's and is left alone.
    if (position < 0 || position >= static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(position)].get() != row)
        return;
    if (updateDepth > 0) {
        // Closed up once when the update ends.
        rows[static_cast<std::size_t>(position)].reset();
        rowsRemoved = true;
        return;
    }
    beginRemoveRows(QModelIndex(), position, position);
    rows.erase(rows.begin() + position);
    // Deleting position 1 of five moves the rows at 2, 3 and 4 to 1, 2 and 3. Their positions must
    // be right before endRemoveRows, when views may read the model again.
    for (std::size_t i = static_cast<std::size_t>(position); i < rows.size(); ++i) rows[i]->position = static_cast<int>(i);
    endRemoveRows();
}

void TargetListModel::sortRows(const std::function<int(const TargetListRow*, const TargetListRow*)>& compare)
{
    if (rowsRemoved) compactRows();
    if (updateDepth == 0) emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The comparison gets both rows without a null test, which is why gaps were closed above. Rows
    // that compare equal keep their order.
    std::stable_sort(rows.begin(), rows.end(),
                     [&compare](const std::unique_ptr<TargetListRow>& a, const std::unique_ptr<TargetListRow>& b) {
                         return compare(a.get(), b.get()) < 0;
                     });
    // Maps old positions to new ones: A, B, C sorted to C, A, B gives 1, 2, 0. The old position
    // has to be read before it is overwritten.
    std::vector<int> moved(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        moved[static_cast<std::size_t>(rows[i]->position)] = static_cast<int>(i);
        rows[i]->position = static_cast<int>(i);
    }
    // During an update the reset at its end drops the persistent indexes, so there is nothing to
    // remap.
    if (updateDepth > 0) return;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) after.append(index(moved[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TargetListModel::beginUpdate()
{
    if (updateDepth++ == 0) beginResetModel();
}

void TargetListModel::endUpdate()
{
    // An end without a begin is ignored, and in nested updates only the outermost end goes on.
    if (updateDepth == 0 || --updateDepth > 0) return;
    // Must precede endResetModel: views then ask for the rows again, and rowCount would still
    // count the empty slots.
    if (rowsRemoved) compactRows();
    endResetModel();
}

void TargetListModel::compactRows()
{
    std::erase(rows, nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->position = static_cast<int>(i);
    rowsRemoved = false;
}

void TargetListModel::beginCellUpdate()
{
    ++cellUpdateDepth;
}

void TargetListModel::endCellUpdate()
{
    if (cellUpdateDepth == 0 || --cellUpdateDepth > 0) return;
    if (changedFirst.isValid() && changedLast.isValid()) emit dataChanged(changedFirst, changedLast);
    changedFirst = changedLast = QModelIndex();
}
