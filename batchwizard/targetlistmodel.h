#pragma once
// The target list view's model: one row per shown target with the columns
// Target, Proc, Flags, Results and Full Target. A row holds the texts and the
// image index its target's updateListItem set last (targetlistview.h); the
// target's extra holds the row and the model. Rows are in the order of the
// last sort.
//
// Between beginUpdate and endUpdate (nested) rows change without a signal of
// their own; the end resets the model once. Between beginCellUpdate and
// endCellUpdate the cells of existing rows change quietly and the end
// reports them in one change. The model owns its image list; its rows never
// own their targets.

#include "batchwizard/targetimages.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class BatchWizTargetClass;

struct TargetListRow {
    BatchWizTargetClass* target = nullptr;
    std::array<QString, 5> texts;
    int image = -1;
    int position = 0;   // the row's number in the model
};

class TargetListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { TargetColumn, ProcColumn, FlagsColumn, ResultsColumn, FullTargetColumn, ColumnCount };
    // Parts of setCells besides the columns' bits (1 << column).
    static constexpr unsigned ImagePart = 0x20;

    explicit TargetListModel(QObject* parent = nullptr);
    ~TargetListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The row at the position; null outside the rows.
    const TargetListRow* rowAt(int position) const;
    BatchWizTargetClass* targetAt(int position) const;
    TargetImageList& images() { return imageList; }

    // Adds a row behind the last one; the model owns it.
    TargetListRow* appendRow(BatchWizTargetClass* target, const std::array<QString, 5>& texts, int image);
    // Sets the texts of the columns whose bits are given, and the image with ImagePart.
    void setCells(TargetListRow* row, unsigned parts, const std::array<QString, 5>& texts, int image);
    // Removes and frees the row.
    void deleteRow(TargetListRow* row);
    // Puts the rows in the order of the comparator (negative: the first goes
    // first); equal rows keep their order. Selections follow their rows.
    void sortRows(const std::function<int(const TargetListRow*, const TargetListRow*)>& compare);

    void beginUpdate();
    void endUpdate();
    void beginCellUpdate();
    void endCellUpdate();

    // Asks the window to show the page that holds the list view.
    void requestListPage() { emit showListPage(); }

signals:
    void showListPage();

private:
    void compactRows();

    std::vector<std::unique_ptr<TargetListRow>> rows;
    int updateDepth = 0;
    bool rowsRemoved = false;   // rows left empty slots during an update
    int cellUpdateDepth = 0;
    QModelIndex changedFirst;   // the cells changed during a cell update
    QModelIndex changedLast;
    TargetImageList imageList;
};

// The model of the window's target list view; null while the window has
// none. Its owner sets it; new targets' extras name it.
inline TargetListModel* windowTargetListModel = nullptr;
