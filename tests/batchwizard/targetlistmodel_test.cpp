/*
 * Tests a Qt item model that shows batch wizard targets as rows, along with the functions that
 * refresh, sort and clear it. The tests put targets into the list with add, change their fields,
 * then push the changes into rows through updateListItem for one target or updateTargetListView
 * for the whole list, and read the cells back through the model. Target and row are tied together
 * by the pointers in the target's extra data, which must be cleared when either side goes away.
 * The sort order is one shared mode in the program's batchWizardOptions, so a test can set it
 * directly or through sortTargetListView.
 */
#include "batchwizardfixture.h"

#include "app/volatileclass.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/targetlistview.h"
#include "foundation_qt/qtext.h"

#include <QIcon>

namespace {

using T = BatchWizTargetClass;
using Model = ::TargetListModel;

// Returns an owning copy, so a temporary QString such as the one column passes may die right after
// the call.
std::u16string fromQString(const QString& text)
{
    return std::u16string(viewOf(text));
}

// The suite is named after the model it tests.
class TargetListModel : public BatchWizardFixture {
protected:
    TargetListModel()
    {
        // Inside this class the name TargetListModel means the suite, so the signal is reached
        // through the alias Model, which names the global class.
        QObject::connect(&model, &Model::showListPage, [this] { ++pageRequests; });
    }

    // Collects one column's texts from top to bottom in the current row order, so one comparison
    // checks both the cell texts and the sorting.
    std::vector<std::u16string> column(int c) const
    {
        std::vector<std::u16string> texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.push_back(fromQString(model.data(model.index(row, c), Qt::DisplayRole).toString()));
        return texts;
    }

    // Hands out a reference, so a test can set the starting mode as well as check what a click
    // left there.
    uint32_t& sortMode() { return prg->batchWizardOptions->sortMode; }

    int pageRequests = 0;
};

TEST_F(TargetListModel, RowsAndColumns)
{
    T* page = add(u"http://x.org/docs/page.html", T::Url);
    T* folder = add(u"/srv/site", T::Folder | T::WithSubfolders);
    T* file = add(u"/srv/site/index.html", T::File);
    file->errors = 1, file->warnings = 2, file->badLinks = 0;
    // The other two targets show Yes although their add calls don't name Process, so clearing the
    // bit here is what yields the single No.
    file->flags &= ~T::Process;
    EXPECT_EQ(updateTargetListView(list, model, RefreshAllRows), 0);

    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
    std::vector<std::u16string> headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers.push_back(fromQString(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
    EXPECT_EQ(headers, (std::vector<std::u16string>{u"Target", u"Proc", u"Flags", u"Results", u"Full Target"}));
    // Sorted by the default mode, the order of the target list.
    EXPECT_EQ(model.targetAt(0), page);
    EXPECT_EQ(model.targetAt(1), folder);
    EXPECT_EQ(model.targetAt(2), file);
    EXPECT_EQ(column(Model::TargetColumn), (std::vector<std::u16string>{u"page.html", u"site", u"index.html"}));
    EXPECT_EQ(column(Model::ProcColumn), (std::vector<std::u16string>{u"Yes", u"Yes", u"No"}));
    EXPECT_EQ(column(Model::FlagsColumn), (std::vector<std::u16string>{u"U", u"DI", u"F"}));
    // Targets whose counts were never set get an empty cell; the third prints errors 1, warnings 2
    // and bad links 0 as two-digit numbers.
    EXPECT_EQ(column(Model::ResultsColumn), (std::vector<std::u16string>{u"", u"", u"01e,02w,00b,00m"}));
    EXPECT_EQ(column(Model::FullTargetColumn),
              (std::vector<std::u16string>{u"http://x.org/docs/page.html", u"/srv/site", u"/srv/site/index.html"}));
    EXPECT_EQ(page->extra->row, model.rowAt(0));
    EXPECT_EQ(page->extra->model, &model);
    // A row past the end gives null, and a role the model doesn't serve gives an invalid QVariant.
    EXPECT_EQ(model.targetAt(3), nullptr);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::UserRole).isValid());
}

// A row holds the texts its target's last update wrote: each part bit
// rewrites only its own column.
TEST_F(TargetListModel, RowsHoldTheTextsOfTheLastUpdate)
{
    T* target = add(u"/a/x.htm", T::File);
    target->updateListItem(T::RowCreate | T::RowNoPage);
    ASSERT_EQ(model.rowCount(), 1);
    // Writing the fields directly leaves the row stale, which lets the next steps see which column
    // each part bit brings up to date.
    target->flags = (target->flags & ~T::Process) | T::NeverValidate;
    target->errors = 3, target->warnings = 0;

    target->updateListItem(T::RowFlags | T::RowNoPage);
    EXPECT_EQ(column(Model::FlagsColumn)[0], u"FN");
    EXPECT_EQ(column(Model::ProcColumn)[0], u"Yes") << "not asked for";
    EXPECT_EQ(column(Model::ResultsColumn)[0], u"");
    target->updateListItem(T::RowResults | T::RowNoPage);
    EXPECT_EQ(column(Model::ResultsColumn)[0], u"03e,00w,00b,00m");
    EXPECT_EQ(column(Model::ProcColumn)[0], u"Yes");
    // setIntAux refreshes the Proc column when the process bit changes.
    target->setIntAux(&list, static_cast<int32_t>(target->flags | T::Process), T::SetFlags);
    // The bit was clear while the cell still said Yes, so this call changes no text; the next one
    // shows that the cell really follows the bit.
    EXPECT_EQ(column(Model::ProcColumn)[0], u"Yes");
    target->setIntAux(&list, static_cast<int32_t>(target->flags & ~T::Process), T::SetFlags);
    EXPECT_EQ(column(Model::ProcColumn)[0], u"No");
    target->setStringAux(u"/b/y.htm", T::SetText);
    // The target already holds the new path, but the row keeps its old text until a refresh is
    // asked for.
    EXPECT_EQ(column(Model::TargetColumn)[0], u"x.htm");
    target->updateListItem(T::RowRefresh | T::RowNoPage);
    EXPECT_EQ(column(Model::TargetColumn)[0], u"y.htm");
    EXPECT_EQ(model.rowCount(), 1) << "a refresh keeps the row";

    target->updateListItem(T::RowDelete | T::RowNoPage);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(target->extra->row, nullptr);
    // The row pointer is null by now, and unlike RowCreate or RowRefresh this bit doesn't bring a
    // row back.
    target->updateListItem(T::RowProc | T::RowNoPage);
    EXPECT_EQ(model.rowCount(), 0) << "a part alone makes no row";
}

// Showing the list's page: every update unless 0x40, and a refresh that has
// to make the row always.
TEST_F(TargetListModel, PageRequests)
{
    T* target = add(u"/a/x.htm", T::File);
    target->updateListItem(T::RowRefresh | T::RowNoPage);
    EXPECT_EQ(model.rowCount(), 1) << "the refresh made the missing row";
    EXPECT_EQ(pageRequests, 1) << "making it shows the page";
    target->updateListItem(T::RowRefresh | T::RowNoPage);
    EXPECT_EQ(pageRequests, 1);
    target->updateListItem(T::RowResults);
    EXPECT_EQ(pageRequests, 2);

    pageRequests = 0;
    add(u"/b/y.htm", T::File);
    add(u"/c/z.htm", T::File);
    // x.htm still has its row from above, so three targets lead to only two new rows and two
    // requests.
    updateTargetListView(list, model, RefreshAllRows);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(pageRequests, 2) << "once per row made";
}

// One model reset per whole-list refresh; a results refresh changes the
// Results cells in one change.
TEST_F(TargetListModel, WholeListRefreshResetsOnce)
{
    for (int i = 0; i < 5; ++i) add(u"/f/" + fromUtf8(std::to_string(i)) + u".htm", T::File);
    int resets = 0, inserts = 0, changes = 0, layouts = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
    updateTargetListView(list, model, RefreshAllRows);
    // All five rows are made inside the reset, so views get no separate insert signals.
    EXPECT_EQ(std::vector<int>({resets, inserts, changes, layouts}), std::vector<int>({1, 0, 0, 0}));
    updateTargetListView(list, model, RefreshAllRows);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(model.rowCount(), 5);

    list.getPointer(2)->errors = 1;
    QModelIndex first, last;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
        first = a, last = b;
    });
    updateTargetListView(list, model, RefreshResults);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(changes, 1);
    // The range spans rows 0 to 4 of the Results column, although only the target at index 2 has
    // changed.
    EXPECT_EQ(std::vector<int>({first.row(), first.column(), last.row(), last.column()}),
              std::vector<int>({0, Model::ResultsColumn, 4, Model::ResultsColumn}));
    EXPECT_EQ(layouts, 0) << "not sorted by results";
    // Only errors was written, so the untouched warnings count appears as -1.
    EXPECT_EQ(column(Model::ResultsColumn)[2], u"01e,-1w,00b,00m");
    // With this mode the refreshed values can change the order, so the same results refresh now
    // also sorts and reports a layout change.
    sortMode() = TargetSort::Results;
    updateTargetListView(list, model, RefreshResults);
    EXPECT_EQ(layouts, 1);

    // Deleting the targets inside one update leaves no row.
    model.beginUpdate();
    list.clearArray();
    model.endUpdate();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(TargetListModel, ResultsClicks)
{
    const struct {
        const char16_t* text;
        int32_t errors;
    } targets[] = {{u"/a/1.htm", 5}, {u"/a/2.htm", -1}, {u"/a/3.htm", 0}, {u"/a/4.htm", -1}, {u"/a/5.htm", 12}};
    for (const auto& t : targets) add(t.text, T::File)->errors = t.errors;
    // Equal warnings leave the errors as the only difference between the targets.
    for (unsigned i = 0; i < list.getCount(); ++i) list.getPointer(i)->warnings = 0;
    updateTargetListView(list, model, RefreshAllRows);

    EXPECT_EQ(sortTargetListView(Model::ResultsColumn, 1), 0);
    EXPECT_EQ(sortMode(), 16u) << "first click: descending";
    // The errors now run 12, 5, 0, -1, -1, without any refresh after the click.
    EXPECT_EQ(column(Model::FullTargetColumn),
              (std::vector<std::u16string>{u"/a/5.htm", u"/a/1.htm", u"/a/3.htm", u"/a/2.htm", u"/a/4.htm"}));
    sortTargetListView(Model::ResultsColumn, 1);
    EXPECT_EQ(sortMode(), 17u);
    // The errors run 0, 5, 12, -1, -1, where a plain ascending sort would start with -1. The two
    // equal targets keep their order, 2 before 4, in both directions.
    EXPECT_EQ(column(Model::FullTargetColumn),
              (std::vector<std::u16string>{u"/a/3.htm", u"/a/1.htm", u"/a/5.htm", u"/a/2.htm", u"/a/4.htm"}))
        << "unprocessed targets last both ways";
}

TEST_F(TargetListModel, TargetClicks)
{
    add(u"/z/file.htm", T::File);
    add(u"/a/folder", T::Folder);
    add(u"http://x.org/b.html", T::Url);
    add(u"/a/a.htm", T::File);
    updateTargetListView(list, model, RefreshAllRows);

    sortTargetListView(Model::TargetColumn, 1);
    EXPECT_EQ(sortMode(), 3u);
    // The kind decides before the name: URL, folder, then files. By name alone a.htm would come
    // first. The second click gives the exact reverse.
    EXPECT_EQ(column(Model::TargetColumn),
              (std::vector<std::u16string>{u"b.html", u"folder", u"a.htm", u"file.htm"}));
    sortTargetListView(Model::TargetColumn, 1);
    EXPECT_EQ(sortMode(), 2u);
    EXPECT_EQ(column(Model::TargetColumn),
              (std::vector<std::u16string>{u"file.htm", u"a.htm", u"folder", u"b.html"}));
}

TEST_F(TargetListModel, ColumnModes)
{
    struct Case {
        uint32_t before;
        int column;
        int options;
        int result;
        uint32_t after;
    };
    // A click on a column that isn't the current sort column sets its first mode, such as 4, 9 or
    // 33; another click flips the lowest bit, giving 5, 8 or 32. Column 5, just past the last,
    // changes nothing and returns 0, while -1 returns -1. With options 0 a valid column leaves the
    // mode alone too.
    const Case cases[] = {
        {33, Model::ProcColumn, 1, 0, 4},    {4, Model::ProcColumn, 1, 0, 5},
        {33, Model::FlagsColumn, 1, 0, 9},   {9, Model::FlagsColumn, 1, 0, 8},
        {3, Model::FullTargetColumn, 1, 0, 33}, {33, Model::FullTargetColumn, 1, 0, 32},
        {16, 5, 1, 0, 16},                             {16, -1, 1, -1, 16},
        {16, Model::TargetColumn, 0, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.before << ", column " << c.column);
        // Each case sets its own starting mode, so none depends on the one before it.
        sortMode() = c.before;
        EXPECT_EQ(sortTargetListView(c.column, c.options), c.result);
        EXPECT_EQ(sortMode(), c.after);
    }
}

// Selections follow their rows through a sort.
TEST_F(TargetListModel, SortKeepsPersistentIndexes)
{
    add(u"/a/1.htm", T::File)->errors = 0;
    T* second = add(u"/a/2.htm", T::File);
    second->errors = 9;
    add(u"/a/3.htm", T::File)->errors = 3;
    updateTargetListView(list, model, RefreshAllRows);
    // Taken before the sort, while the target with 9 errors is at row 1. Descending order 9, 3, 0
    // moves it to row 0, and the model has to move the persistent index along; a plain QModelIndex
    // would still say 1.
    const QPersistentModelIndex kept(model.index(1, Model::ResultsColumn));
    sortTargetListView(Model::ResultsColumn, 1);
    EXPECT_EQ(kept.row(), 0);
    EXPECT_EQ(model.targetAt(kept.row()), second);
    EXPECT_EQ(kept.column(), Model::ResultsColumn);
}

TEST_F(TargetListModel, Images)
{
    const std::u16string one = file("one.html", "<p>");
    const std::u16string two = file("sub/two.html", "<p>");
    const std::u16string folder = subfolder("site");
    T* a = add(one, T::File);
    T* b = add(two, T::File);
    T* dir = add(folder, T::Folder);
    T* missing = add(file("gone.html"), T::File);
    // The query after the question mark must not count as part of the extension.
    T* page = add(u"http://x.org/a/page.html?q=1", T::Url);
    T* bare = add(u"http://x.org/a/", T::Url);
    T* unknown = add(u"http://x.org/a/file.zzqqyy", T::Url);
    T* noKind = add(u"/a/b", 0);

    const int html = a->getIntAux(T::IntImageIndex);
    EXPECT_GE(html, 0);
    EXPECT_EQ(b->getIntAux(T::IntImageIndex), html) << "equal types share an entry";
    EXPECT_GE(dir->getIntAux(T::IntImageIndex), 0);
    EXPECT_NE(dir->getIntAux(T::IntImageIndex), html);
    EXPECT_EQ(missing->getIntAux(T::IntImageIndex), -1);
    EXPECT_EQ(page->getIntAux(T::IntImageIndex), html);
    EXPECT_EQ(bare->getIntAux(T::IntImageIndex), html) << "no extension: as x.html";
    EXPECT_EQ(unknown->getIntAux(T::IntImageIndex), -1);
    EXPECT_EQ(noKind->getIntAux(T::IntImageIndex), -1);
    // The four html targets share one entry and the folder has the other; lookups that gave -1 add
    // none.
    EXPECT_EQ(model.images().count(), 2);

    // Looked up once: a file made later keeps the cached -1, until its text changes.
    file("gone.html", "<p>");
    EXPECT_EQ(missing->getIntAux(T::IntImageIndex), -1);
    missing->setStringAux(two.c_str(), T::SetText);
    EXPECT_EQ(missing->getIntAux(T::IntImageIndex), html);

    updateTargetListView(list, model, RefreshAllRows);
    for (int row = 0; row < model.rowCount(); ++row) {
        const QVariant decoration = model.data(model.index(row, Model::TargetColumn), Qt::DecorationRole);
        // Of the eight rows, only those of unknown and noKind lack an icon by now, since missing
        // has received an image above.
        EXPECT_EQ(decoration.isValid(), model.rowAt(row)->image >= 0) << row;
    }
}

// The rows go with their targets, except while the program closes; dropped
// rows leave their targets free of the model.
TEST_F(TargetListModel, RowsGoWithTheirTargets)
{
    T* first = add(u"/a/1.htm", T::File);
    add(u"/a/2.htm", T::File);
    add(u"/a/3.htm", T::File);
    updateTargetListView(list, model, RefreshAllRows);
    list.deletePointer(first);
    EXPECT_EQ(model.rowCount(), 2);
    // Removing the first row must renumber those after it, so the former second row now holds
    // position 0.
    EXPECT_EQ(model.rowAt(0)->position, 0);

    clearTargetListItems(list);
    EXPECT_EQ(model.rowCount(), 0);
    for (unsigned i = 0; i < list.getCount(); ++i) {
        // Clearing drops the rows but keeps the targets in the list, with both pointers reset so
        // that nothing leads back to the model.
        EXPECT_EQ(list.getPointer(i)->extra->row, nullptr);
        EXPECT_EQ(list.getPointer(i)->extra->model, nullptr);
    }

    updateTargetListView(list, model, RefreshAllRows);
    EXPECT_EQ(model.rowCount(), 0) << "targets without model get no row";

    T* shown = add(u"/b/1.htm", T::File);
    shown->updateListItem(T::RowCreate | T::RowNoPage);
    ASSERT_EQ(model.rowCount(), 1);
    prg->runState->closing = 1;
    list.deletePointer(shown);
    // The row that stays belongs to a target no longer in the list, so only the count is read
    // here.
    EXPECT_EQ(model.rowCount(), 1) << "while closing the model is left alone";
    prg->runState->closing = 0;

    // A model that goes away first leaves its targets without model.
    auto other = std::make_unique<Model>();
    T* elsewhere = add(u"/c/1.htm", T::File);
    // The model has to be set before RowCreate, because the row is made in whichever model the
    // target points to.
    elsewhere->extra->model = other.get();
    elsewhere->updateListItem(T::RowCreate | T::RowNoPage);
    ASSERT_EQ(other->rowCount(), 1);
    other.reset();
    EXPECT_EQ(elsewhere->extra->model, nullptr);
    // The closing flag is 0 again, so this deletion would go to the target's model; the null
    // pointer keeps it from reaching the destroyed one.
    list.deletePointer(elsewhere);
}

} // namespace
