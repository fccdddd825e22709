// The batch wizard's progress view under a long run: 50,000 lines, every
// tenth with an error mark and every tenth (shifted) with a highlight mark,
// added in batches of 30 as a run hands them over, through the 11,000-line
// cap that drops the oldest 1,000 lines at a time.
#include "batchwizard/batchprogressview.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 50000;
constexpr int Batch = 30;

void BM_AddProgressLines(benchmark::State& state)
{
    for (auto _ : state) {
        BatchProgressView view;
        for (int i = 0; i < Lines; i += Batch) {
            for (int j = i; j < i + Batch && j < Lines; ++j) {
                const int line = view.addLine(QStringLiteral("Validating target %1 of %2...").arg(j).arg(Lines), false);
                if (j % 10 == 0) view.setLineMark(line, BatchProgressView::ErrorMark);
                else if (j % 10 == 5) view.setLineMark(line, BatchProgressView::HighlightMark);
            }
            view.trimHistory();
        }
        benchmark::DoNotOptimize(view.lineTotal());
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_AddProgressLines)->Unit(benchmark::kMillisecond);

} // namespace
