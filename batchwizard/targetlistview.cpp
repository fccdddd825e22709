// The rows of the target list view: one target's row, every row, the sort.
#include "batchwizard/targetlistview.h"

#include "app/prgclass.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/targetlistmodel.h"
#include "documents/localecompare.h"
#include "documents/sortstate.h"
#include "foundation_qt/qtext.h"

namespace {

using Row = std::array<QString, TargetListModel::ColumnCount>;

// This points at the stored option itself, so sortTargetListView can change it through the
// pointer. It is null while the program object or the wizard options do not exist.
uint32_t* sortMode()
{
    return prg && prg->batchWizardOptions ? &prg->batchWizardOptions->sortMode : nullptr;
}

// Without the options the rows are sorted by Default, 0x20 | 0x1 = 33: Full Target, ascending.
int currentSortMode()
{
    const uint32_t* mode = sortMode();
    return mode ? static_cast<int>(*mode) : TargetSort::Default;
}

QString textOf(BatchWizTargetClass& target, unsigned which)
{
    StrStoreW text;
    return toQString(target.getStringAux(text, which));
}

// The texts of the columns whose bits are given.
Row rowTexts(BatchWizTargetClass& target, unsigned parts)
{
    // Columns that were not asked for stay empty. Callers must give setCells the same parts, or it
    // would write those empty texts over good ones.
    Row texts;
    if (parts & (1u << TargetListModel::TargetColumn))
        texts[TargetListModel::TargetColumn] = textOf(target, BatchWizTargetClass::TargetColumn);
    if (parts & (1u << TargetListModel::ProcColumn))
        texts[TargetListModel::ProcColumn] = textOf(target, BatchWizTargetClass::ProcText);
    if (parts & (1u << TargetListModel::FlagsColumn))
        texts[TargetListModel::FlagsColumn] = textOf(target, BatchWizTargetClass::FlagLetters);
    if (parts & (1u << TargetListModel::ResultsColumn))
        texts[TargetListModel::ResultsColumn] = textOf(target, BatchWizTargetClass::Results);
    if (parts & (1u << TargetListModel::FullTargetColumn))
        texts[TargetListModel::FullTargetColumn] = textOf(target, BatchWizTargetClass::DisplayName);
    return texts;
}

// Five columns give 0x1F. ImagePart is 0x20, the next bit, so a sixth column would collide with
// it.
constexpr unsigned AllColumns = (1u << TargetListModel::ColumnCount) - 1;

void sortModel(TargetListModel& model, int mode)
{
    model.sortRows([mode](const TargetListRow* a, const TargetListRow* b) { return compareTargetListItems(a, b, mode); });
}

} // namespace

// The parts of how are handled in a fixed order: create, delete, refresh, then single columns. The
// extra's row is set to null whenever the model frees the row, so it never points to a freed one.
void BatchWizTargetClass::updateListItem(unsigned how)
{
    if (!extra) return;
    if (!extra->model) {
        extra->row = nullptr;   // a model that went away took its rows along
        return;
    }
    TargetListModel& model = *extra->model;
    if (!(how & RowNoPage)) model.requestListPage();
    if (how & RowCreate) {
        // A target has at most one row, so an existing one is removed before the new one is
        // appended.
        if (extra->row) model.deleteRow(extra->row);
        extra->row = nullptr;
        const int image = getIntAux(IntImageIndex);
        extra->row = model.appendRow(this, rowTexts(*this, AllColumns), image);
        if (how & RowSort) sortModel(model, currentSortMode());
    }
    if (how & RowDelete) {
        if (extra->row) model.deleteRow(extra->row);
        extra->row = nullptr;
    }
    if (how & RowRefresh) {
        if (extra->row) {
            model.setCells(extra->row, AllColumns | TargetListModel::ImagePart, rowTexts(*this, AllColumns),
                           getIntAux(IntImageIndex));
        } else if (how & RowCreateUnsorted) {
            // The inner call does not pass RowNoPage on, so making a missing row asks for the
            // list's page even when the outer call suppressed it.
            updateListItem(RowCreate);
            if (how & RowSort) sortModel(model, currentSortMode());
        } else {
            updateListItem(RowCreate | RowSort);
        }
    }
    // Single columns are written only to a row that exists; none is made for them. The image -1 is
    // not used because ImagePart is not among the parts.
    unsigned parts = 0;
    if (how & RowProc) parts |= 1u << TargetListModel::ProcColumn;
    if (how & RowFlags) parts |= 1u << TargetListModel::FlagsColumn;
    if (how & RowResults) parts |= 1u << TargetListModel::ResultsColumn;
    if (parts && extra->row) model.setCells(extra->row, parts, rowTexts(*this, parts), -1);
}

int updateTargetListView(BatchTargetList& list, TargetListModel& model, int how)
{
    const unsigned n = list.getUsedRange();
    if (how == RefreshAllRows) {
        // The sort lies inside the update too, so the view sees one reset for the new texts and
        // the new order together.
        model.beginUpdate();
        for (unsigned i = 0; i < n; ++i)
            if (BatchWizTargetClass* target = list.getPointer(i))
                target->updateListItem(BatchWizTargetClass::RowCreateUnsorted | BatchWizTargetClass::RowNoPage |
                                       BatchWizTargetClass::RowRefresh);
        sortModel(model, currentSortMode());
        model.endUpdate();
    } else if (how == RefreshResults) {
        // RowCreateUnsorted is looked at only together with RowRefresh, so targets without a row
        // get none here.
        model.beginCellUpdate();
        for (unsigned i = 0; i < n; ++i)
            if (BatchWizTargetClass* target = list.getPointer(i))
                target->updateListItem(BatchWizTargetClass::RowResults | BatchWizTargetClass::RowCreateUnsorted |
                                       BatchWizTargetClass::RowNoPage);
        model.endCellUpdate();
        const int mode = currentSortMode();
        // The direction bit is masked out: 16 and 17 both mean Results and sort again, while 33
        // gives 32 and leaves the order alone.
        if ((mode & ~TargetSort::Ascending) == TargetSort::Results) sortModel(model, mode);
    }
    return 0;
}

void clearTargetListItems(BatchTargetList& list)
{
    // The model whose update is open. Neighbouring targets of one model share an update; when the
    // model changes, the old update is closed before the next one opens, and the last one is
    // closed behind the loop.
    TargetListModel* updating = nullptr;
    for (unsigned i = 0, n = list.getUsedRange(); i < n; ++i) {
        BatchWizTargetClass* target = list.getPointer(i);
        if (!target || !target->extra || !target->extra->row || !target->extra->model) continue;
        batchwiztargetextraclass& extra = *target->extra;
        if (extra.model != updating) {
            if (updating) updating->endUpdate();
            updating = extra.model;
            updating->beginUpdate();
        }
        extra.model->deleteRow(extra.row);
        extra.row = nullptr;
        extra.model = nullptr;
    }
    if (updating) updating->endUpdate();
}

int sortTargetListView(int column, int options)
{
    uint32_t* mode = sortMode();
    if (options & 1) {
        if (column < 0) return -1;
        // The entries follow the order of TargetListModel::Column. Proc and Results lack the
        // Ascending bit, so a first click sorts them descending.
        static constexpr int ColumnModes[] = {TargetSort::Target | TargetSort::Ascending, TargetSort::Proc,
                                              TargetSort::Flags | TargetSort::Ascending, TargetSort::Results,
                                              TargetSort::FullTarget | TargetSort::Ascending};
        if (mode && column < TargetListModel::ColumnCount) {
            const int bit = ColumnModes[column] & ~TargetSort::Ascending;
            *mode = static_cast<uint32_t>(clickedSortState(static_cast<int>(*mode), bit, ColumnModes[column]));
        }
    }
    // The new mode is already stored here. Without a view the call returns -1, but the next sort
    // uses that mode.
    if (!mode || !windowTargetListModel) return -1;
    sortModel(*windowTargetListModel, static_cast<int>(*mode));
    return 0;
}

// Descending order swaps the two sides instead of negating the result, so equal rows give 0 either
// way and sortRows keeps their order. The bits are tested from Target on, and the first one set
// decides.
int compareTargetListItems(const TargetListRow* a, const TargetListRow* b, int mode)
{
    const bool ascending = mode & TargetSort::Ascending;
    const TargetListRow* left = ascending ? a : b;
    const TargetListRow* right = ascending ? b : a;
    auto byLocale = [&](int column) {
        return compareLocale(left->texts[static_cast<std::size_t>(column)],
                             right->texts[static_cast<std::size_t>(column)], Qt::CaseSensitive);
    };
    if (mode & TargetSort::Target) {
        // Kinds go before captions, and both turn round when descending. The row's target is read
        // here, so it must still be alive during a sort.
        const int kinds = left->target->getKindOrder() - right->target->getKindOrder();
        return kinds != 0 ? kinds : byLocale(TargetListModel::TargetColumn);
    }
    if (mode & TargetSort::Proc) return byLocale(TargetListModel::ProcColumn);
    if (mode & TargetSort::Flags) return byLocale(TargetListModel::FlagsColumn);
    // The direction is passed along although the sides are already swapped, because unprocessed
    // targets go last in both directions.
    if (mode & TargetSort::Results)
        return compareResultTexts(left->texts[TargetListModel::ResultsColumn],
                                  right->texts[TargetListModel::ResultsColumn], ascending);
    // This compares the targets themselves, not the texts shown in the column.
    if (mode & TargetSort::FullTarget) return BatchWizTargetClass::compare(left->target, right->target, 0);
    return 0;
}
