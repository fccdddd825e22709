#pragma once
// The result lists (Message, Line, Links, tag counts): a QTreeView over a
// table model whose rows each hold a record, an image of the results image
// list and one text per column. The view's Tag is the document it shows (null
// for none); filling sets it last, a forced refresh clears it first.
//
// Sorting reorders the model's rows in place: the rows (and the selection)
// stay, only their order changes.

#include <QAbstractTableModel>
#include <QStringList>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

class fileinfoclass;

struct ResultRow {
    const void* record = nullptr;   // the row's data; not owned
    int image = -1;                 // -1 none
    QStringList texts;              // caption, then one text per further column
};

class ResultListModel : public QAbstractTableModel {
public:
    // The row's image index (an int) under this role.
    static constexpr int ImageRole = Qt::UserRole + 1;

    explicit ResultListModel(QStringList columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const ResultRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(rows_.size()); }
    QString text(int row, int column) const;
    // Replaces every row at once.
    void setRows(std::vector<ResultRow> rows);
    void clear() { setRows({}); }
    // Orders the rows by the comparison (negative: a before b); rows that
    // compare equal keep their order.
    void sortRows(const std::function<int(const ResultRow& a, const ResultRow& b)>& compare);

private:
    QStringList columns;
    std::vector<ResultRow> rows_;
};

class ResultListView : public QTreeView {
public:
    ResultListView(QStringList columns, QWidget* parent = nullptr);

    ResultListModel* rows() const { return model_; }
    void empty() { model_->clear(); }
    // The record of the current row, null when none.
    const void* currentRecord() const;

    fileinfoclass* tag = nullptr;   // the document shown; not owned

private:
    ResultListModel* model_;
};
