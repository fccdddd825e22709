// The batch wizard's target list at 10,000 targets: 5,000 files in 100
// folders (real files, so their pictures are looked up) and 5,000 web
// addresses. Creating the targets and inserting each at its sorted place;
// making every row of the view (texts and pictures); sorting the rows by
// each column. Writing the list to a file in the XML form, and reading it.
#include "app/prgclass.h"
#include "batchwizard/batchwiztargetclass.h"
#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/targetlist.h"
#include "batchwizard/targetlistfile.h"
#include "batchwizard/targetlistmodel.h"
#include "batchwizard/targetlistview.h"
#include "foundation/char16.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Folders = 100;
constexpr int FilesPerFolder = 50;
constexpr int Addresses = 5000;

// The program object with its settings in a temporary folder that also holds
// the files; removed at the end.
class BenchProgram {
public:
    BenchProgram()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorp-batchbench-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
        setenv("ZORP_CONFIG_HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        program = std::make_unique<prgclass>();
        for (int f = 0; f < Folders; ++f) {
            const std::filesystem::path sub = std::filesystem::path(folder) / ("site" + std::to_string(f));
            std::filesystem::create_directories(sub);
            for (int i = 0; i < FilesPerFolder; ++i) {
                const std::filesystem::path path = sub / ("page" + std::to_string(i) + (i % 5 ? ".html" : ".css"));
                std::ofstream(path) << "<p>";
                texts.push_back({fromUtf8(path.string()), BatchWizTargetClass::File});
            }
        }
        for (int i = 0; i < Addresses; ++i)
            texts.push_back({u"https://www.example.org/section" + fromUtf8(std::to_string(i % 40)) + u"/doc" +
                                 fromUtf8(std::to_string(i)) + (i % 3 ? u".html" : u"/"),
                             BatchWizTargetClass::Url});
    }
    ~BenchProgram()
    {
        program.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void fill(BatchTargetList& list) const
    {
        for (const auto& [text, how] : texts)
            insertTarget(list, BatchWizTargetClass::createTarget(nullptr, text.c_str(), nullptr, how));
    }

    std::string folder;
    std::unique_ptr<prgclass> program;
    std::vector<std::pair<std::u16string, unsigned>> texts;
};

void BM_CreateAndInsertSorted(benchmark::State& state)
{
    const BenchProgram setup;
    for (auto _ : state) {
        BatchTargetList list;
        setup.fill(list);
        benchmark::DoNotOptimize(list.getCount());
        state.PauseTiming();
        list.clearArray();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(setup.texts.size()));
}
BENCHMARK(BM_CreateAndInsertSorted)->Unit(benchmark::kMillisecond);

// Every row made in one update, the pictures looked up afresh.
void BM_BuildRows(benchmark::State& state)
{
    const BenchProgram setup;
    BatchTargetList list;
    setup.fill(list);
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<TargetListModel>();
        for (unsigned i = 0; i < list.getCount(); ++i) {
            batchwiztargetextraclass& extra = *list.getPointer(i)->extra;
            extra.model = model.get();
            extra.row = nullptr;
            extra.imageKnown = 0;
        }
        state.ResumeTiming();
        updateTargetListView(list, *model, RefreshAllRows);
        benchmark::DoNotOptimize(model->rowCount());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.getCount()));
    list.clearArray();
}
BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond);

// A click on the column: each run reverses the order of the one before.
void BM_SortByColumn(benchmark::State& state)
{
    const BenchProgram setup;
    BatchTargetList list;
    setup.fill(list);
    TargetListModel model;
    for (unsigned i = 0; i < list.getCount(); ++i) list.getPointer(i)->extra->model = &model;
    int n = 0;
    for (unsigned i = 0; i < list.getCount(); ++i) {
        BatchWizTargetClass& target = *list.getPointer(i);
        if (++n % 4 == 0) continue;   // unprocessed
        target.errors = n % 7;
        target.warnings = n % 13;
        target.badLinks = n % 3;
    }
    updateTargetListView(list, model, RefreshAllRows);
    windowTargetListModel = &model;
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) sortTargetListView(column, 1);
    windowTargetListModel = nullptr;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.getCount()));
    state.SetLabel(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    list.clearArray();
}
BENCHMARK(BM_SortByColumn)->DenseRange(0, TargetListModel::ColumnCount - 1)->Unit(benchmark::kMillisecond);

// The whole list as a ".lst" file: each web address with its request node.
void BM_WriteTargetList(benchmark::State& state)
{
    const BenchProgram setup;
    BatchTargetList list;
    setup.fill(list);
    const std::u16string path = fromUtf8(setup.folder + "/list.lst");
    for (auto _ : state)
        if (writeTargetListNodes(list, path.c_str()) != 0) state.SkipWithError("the list was not written");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.getCount()));
    list.clearArray();
}
BENCHMARK(BM_WriteTargetList)->Unit(benchmark::kMillisecond);

// Reading it back: the list emptied, every target made and inserted sorted.
void BM_ReadTargetList(benchmark::State& state)
{
    const BenchProgram setup;
    BatchTargetList list;
    setup.fill(list);
    const std::u16string path = fromUtf8(setup.folder + "/list.lst");
    writeTargetListNodes(list, path.c_str());
    TargetListModel model;
    for (auto _ : state)
        if (readTargetList(list, path.c_str(), &model, nullptr) != 0) state.SkipWithError("the list was not read");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.getCount()));
    list.clearArray();
}
BENCHMARK(BM_ReadTargetList)->Unit(benchmark::kMillisecond);

} // namespace
