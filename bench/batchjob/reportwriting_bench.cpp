// Writing the report of a 1,000-target validation run with link checking:
// every target has a messages table and a link table. The run's targets and
// sections are prepared untimed; createReport is timed, multi-page and
// one-page. Peak memory is the process's high-water mark while the case
// runs (prepared run included), set back at the start of each case.
#include "app/prgclass.h"
#include "batchjob/batchwizardjobclass.h"
#include "batchjob/reportsections.h"
#include "batchwizard/batchwizclass.h"
#include "documents/editorlinkstore.h"
#include "foundation/char16.h"

#include "bench/documents/engineprogram.h"
#include "bench/support/peakmemory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// These counts set the size of a run: 1,000 targets with 10 message rows and 10 links each make
// 10,000 rows and 10,000 link entries. MessagesPerTarget is halved for the error and warning
// counts, so keep it even.
constexpr int Targets = 1000;
constexpr int MessagesPerTarget = 10;
constexpr int LinksPerTarget = 10;

// The link records the run's targets share: some bad, some good.
struct SharedLinks {
    SharedLinks()
    {
        // Every fifth record is bad: 0, 5, 10 and so on up to 45, which makes 10 bad and 40 good
        // ones.
        for (int i = 0; i < 50; ++i) {
            auto link = std::make_unique<EditorLinkStore_Main>();
            link->absoluteUrl.setString(fromUtf8("https://site.example/page" + std::to_string(i) + ".html").c_str());
            link->status = i % 5 == 0 ? EditorLinkStore_Main::Bad : EditorLinkStore_Main::Good;
            // The texts are pointers into this same object, not copies, so a record is valid only
            // as long as its SharedLinks stays alive and in place; hence it is handed on by
            // reference.
            link->statusText = i % 5 == 0 ? &notFound : &ok;
            link->linkType = &anchor;
            link->flags = EditorLinkStore_Main::BatchAllowed;
            link->bytes = 1000 + i;
            records.push_back(std::move(link));
        }
    }
    StrStoreW notFound = StrStoreW(u"404 Not Found");
    StrStoreW ok = StrStoreW(u"200 OK");
    StrStoreW anchor = StrStoreW(u"a href");
    std::vector<std::unique_ptr<EditorLinkStore_Main>> records;
};

// A run as the main phase leaves it: handled targets with their sections
// and link stores.
std::unique_ptr<BatchWizardJobClass> preparedRun(const std::string& report, bool multiPage, SharedLinks& links)
{
    auto job = std::make_unique<BatchWizardJobClass>(nullptr);
    uint32_t flags40 = WizardFlags40::IncludeErrors | WizardFlags40::IncludeWarnings | WizardFlags40::EnableLinkChecking |
                       WizardFlags40::IncludeFailedLinks | WizardFlags40::IncludePassedLinks |
                       WizardFlags40::IncludeGrandTotalReport | WizardFlags40::ActuallyLink;
    if (multiPage) flags40 |= WizardFlags40::MultipleHtmlPageReport;
    job->setOptionFlags(flags40, WizardFlags2::MasterLinkReport | WizardFlags2::IncludeImportantMessages |
                                     WizardFlags2::IncludeLineCharColumn | WizardFlags2::IncludeBytesColumn);
    job->setJobVariable(nullptr, u"1", u"linkcheck");
    job->setReportFilename(StrStoreW(fromUtf8(report).c_str()));
    job->masterLinkData = std::make_unique<BatchWizardJobClass::MLRDataClass>();
    const std::u16string source =
        u"<p>Some <b>text<p>and <a href=\"page.html\">a link</a> with a few more words to show in the excerpt</p>";
    TargetReport::RowOptions row;
    row.wizardFlags40 = WizardFlags40::IncludeErrors | WizardFlags40::IncludeWarnings;
    for (int t = 0; t < Targets; ++t) {
        const std::u16string name = fromUtf8("/site/folder/page" + std::to_string(t) + ".html");
        BatchWizTargetClass* target = BatchWizTargetClass::createTarget(
            job.get(), name.c_str(), nullptr, BatchWizTargetClass::File | BatchWizTargetClass::WithoutExtra);
        job->insertTarget(*job->tempList, target);
        target->flags |= BatchWizTargetClass::Handled;
        // No validation runs here, so the counts are set by hand to match the rows made below: odd
        // m gives an error and even m a warning, 5 of each for m from 1 to 10.
        target->errors = MessagesPerTarget / 2;
        target->warnings = MessagesPerTarget / 2;
        TargetReport::report_Prepare(target);
        std::u16string table = u"  <table class=\"validatormsgs\">\n   <tbody>\n";
        for (int m = 1; m <= MessagesPerTarget; ++m) {
            TargetReport::MessageValues message{m % 2 ? 1 : 2, 0, m, 12, 3, -1, u"", m % 2 ? u"Error" : u"Warning", u"",
                                               u"The \"b\" element is not closed; see https://site.example/help.",
                                               source};
            table += TargetReport::messageRow(message, row);
        }
        StrStoreW* text = new StrStoreW(std::u16string_view(table + u"   </tbody>\n  </table>\n"));
        target->reportLines->addString(&text, 0);
        target->linkStore = std::make_unique<DocumentLinkStore>();
        for (int l = 0; l < LinksPerTarget; ++l) {
            auto* entry = new EditorLinkStore_Loc;
            // The step of 7 shares no factor with 50, so a target's 10 links are different
            // records: target 0 gets 0, 7, 14, 21, 28, 35, 42, 49, 6 and 13. Of these 0 and 35 are
            // bad, and the pattern gives exactly 2 bad links whatever t is.
            entry->main = links.records[static_cast<std::size_t>((t + l * 7) % links.records.size())].get();
            // The record belongs to the unique_ptr in SharedLinks and is used by 200 entries of
            // the run, so an entry must not count as its owner.
            entry->owns = 0;
            entry->line = l + 1;
            entry->character = 5;
            target->linkStore->addPointer(entry);
            if (entry->main->status == EditorLinkStore_Main::Bad) ++target->badLinks;
        }
    }
    job->processedCount = Targets;
    job->targetsWithErrors = Targets;
    return job;
}

void writeReport(benchmark::State& state, bool multiPage)
{
    EngineProgram program;
    // Changed in the program's own options, not in the job's flags, so it has to come after
    // EngineProgram has made the program object.
    prg->batchWizardOptions->setCurrentFlags40(prg->batchWizardOptions->currentFlags40() &
                                               ~WizardFlags40::AutoOpenHtmlReport);
    // Made once and outside the loop, so it outlives each job, whose link entries point into it.
    SharedLinks links;
    const std::string report = program.file("report.html");
    resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BatchWizardJobClass> job = preparedRun(report, multiPage, links);
        state.ResumeTiming();
        job->createReport();
        state.PauseTiming();
        // Left to the end of the loop body, the job's destruction would fall into the timed part.
        job.reset();
        state.ResumeTiming();
    }
    state.counters["targets"] = Targets;
    state.counters["peak_kB"] = peakMemoryKb();
}

void BM_WriteReport1000(benchmark::State& state)
{
    writeReport(state, state.range(0) != 0);
}
// The argument is the multi-page switch, 1 first and then 0. With the count fixed at 3, the
// untimed preparation is done 3 times for each argument, however short the timed part is.
BENCHMARK(BM_WriteReport1000)->Arg(1)->Arg(0)->ArgNames({"multipage"})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
