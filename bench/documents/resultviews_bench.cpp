// The Message list filled from 5,000 messages and the Links list from 5,000
// links of a real validation, each then sorted by a column click.
#include "app/interfaceclass.h"
#include "documents/editorlinkstore.h"
#include "documents/fileinfoclass.h"
#include "documents/resultlistview.h"
#include "documents/resultsort.h"
#include "documents/resultviewset.h"
#include "tests/app/recordingmainwindow.h"
#include "tests/documents/validatefile.h"

#include "engineprogram.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

class BenchWindow : public RecordingMainWindow {
public:
    // The set holds plain pointers to the two lists, filled in here once all members exist. As set
    // is declared last, it is also destroyed before the lists it points to.
    BenchWindow()
    {
        set.messageList = &messages;
        set.linksList = &links;
    }
    ResultViewSet* resultViews() override { return &set; }

    ResultListView messages{messageColumns()};
    ResultListView links{linksColumns()};
    ResultViewSet set;
};

// A validated page of 5,000 unknown elements (one message each) and 5,000 links.
struct ValidatedPage {
    ValidatedPage()
    {
        if (prg) {
            prg->interfaceSettings->flags2V45 |= 0x10;        // grouped messages are listed too
            prg->interfaceSettings->flags4 &= ~0x40000u;      // every link, not only the bad ones
        }
        const std::string path = program.file("many.html");
        {
            std::ofstream out(path, std::ios::binary);
            out << "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
            for (int i = 0; i < 5000; ++i) out << "<zorpx>" << i << "</zorpx>\n";
            // 7919 and 5000 share no factor, so the 5,000 addresses are all different but out of
            // order (0, 2919, 838 and so on), which leaves the sort real work to do. The largest
            // product, 39,587,081, fits an int.
            for (int i = 0; i < 5000; ++i) out << "<a href=\"page" << (i * 7919) % 5000 << ".html\">link " << i << "</a>\n";
            out << "</body></html>\n";
        }
        const std::u16string file = fromUtf8(path);
        record.path.setString(file.c_str());
        record.hasFile = 1;
        // The file is loaded only when the engine is there, and a negative result handle clears ok
        // as well, so the cases have one flag to check instead of each step.
        ok = program.loaded && record.loadFile(file.c_str()) == 0;
        record.setHandle(validateFile(path), 0);
        ok = ok && record.resultHandle >= 0;
    }
    ~ValidatedPage() { record.clearResults(1); }

    // The order matters: members are destroyed from the last to the first, so record goes while
    // the window and the program object still exist.
    EngineProgram program;
    BenchWindow window;
    fileinfoclass record{nullptr};
    bool ok = false;
};

void BM_FillAndSortMessageList(benchmark::State& state)
{
    ValidatedPage page;
    if (!page.ok) state.SkipWithError("the page was not validated");
    page.record.messageSortState = 0;
    for (auto _ : state) {
        // The list is refilled before each sort, so the reported time is that of fill and sort
        // together.
        page.record.updateMessageResults(fileinfoclass::ResultsForce);
        page.record.sortMessages(MessagesColumn::Message, 1);
        benchmark::DoNotOptimize(page.window.messages.rows()->count());
    }
    state.counters["rows"] = page.window.messages.rows()->count();
}
BENCHMARK(BM_FillAndSortMessageList)->Unit(benchmark::kMillisecond);

void BM_FillAndSortLinksList(benchmark::State& state)
{
    ValidatedPage page;
    if (!page.ok) state.SkipWithError("the page was not validated");
    for (auto _ : state) {
        page.record.updateLinksResults(fileinfoclass::ResultsForce);
        page.record.sortLinks(LinksColumn::Link, 1);
        benchmark::DoNotOptimize(page.window.links.rows()->count());
    }
    // Read from the list itself after the loop, so a fill that brought fewer rows than expected
    // shows in the counter.
    state.counters["rows"] = page.window.links.rows()->count();
}
BENCHMARK(BM_FillAndSortLinksList)->Unit(benchmark::kMillisecond);

} // namespace
