// The program's side of the site benchmark: one headless batch run over a
// web site, as the batch wizard runs it. The target is the start address,
// following its links below the start folder; only links on the same server
// are checked. Prints one line of JSON with the wall time, the peak memory,
// the link checker's counts of listed and checked links and the report's
// file, which run.py reads for the counts.
//
// Usage: bench_batchjob_site <start address> validate|links <report folder>
#include "app/enginebinding.h"
#include "app/parserclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchjob/runsupport.h"
#include "documents/linkhandover.h"
#include "batchjob/tbatchjobthread.h"
#include "batchwizard/batchprogress.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwizclass2.h"
#include "batchwizard/batchwiztargetclass.h"
#include "batchwizard/followlinkpools.h"
#include "batchwizard/targetlist.h"
#include "foundation/char16.h"
#include "platform/memory/processmemory.h"

#include "bench/batchjob/runtoend.h"
#include "bench/documents/engineprogram.h"
#include "bench/support/peakmemory.h"
#include "tests/app/recordingbatchwizard.h"

#include <QApplication>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The batch wizard window as the run sees it: the progress goes to a log file.
struct SiteWindow : RecordingBatchWizard {
    explicit SiteWindow(const std::string& logFile) : log(logFile) {}
    std::atomic<uint32_t>* controlBits() override { return &control; }
    void setRunning(bool on) override { running = on; }
    void updateProgress(const BatchProgressUpdate& update) override
    {
        for (int i = 0; i < update.count; ++i) log << toUtf8(update.line(i).text.view()) << '\n';
    }
    int startLinkChecker(int options) override { return ::startLinkChecker(options); }

    std::atomic<uint32_t> control{0};
    std::ofstream log;
};

} // namespace

int main(int argc, char** argv)
{
    ProcessMemory::configureAllocator();
    QApplication app(argc, argv);
    if (argc != 4 || (std::string(argv[2]) != "validate" && std::string(argv[2]) != "links")) {
        std::fprintf(stderr, "usage: %s <start address> validate|links <report folder>\n", argv[0]);
        return 2;
    }
    const std::u16string start = fromUtf8(argv[1]);
    const bool validate = std::string(argv[2]) == "validate";
    const std::string reports = argv[3];
    const QUrl startUrl(QString::fromUtf8(argv[1]));
    const std::u16string server = fromUtf8((startUrl.scheme() + "://" + startUrl.authority() + "/").toStdString());
    const std::u16string folder = fromUtf8(startUrl.adjusted(QUrl::RemoveFilename).toString().toStdString());

    EngineProgram program;
    if (!program.loaded) {
        std::fprintf(stderr, "the engine did not load\n");
        return 1;
    }
    CreateDefaultParserSchemes(prg->runState->schemes.get());
    batchwizclass& options = *prg->batchWizardOptions;
    options.tool = validate ? batchwizclass::ToolValidate : batchwizclass::ToolLinkCheck;
    options.targetLimit = 9999;
    options.defaultReportFile.setString(fromUtf8(reports + "/report.html").c_str());
    uint32_t flags = options.currentFlags40() | WizardFlags40::MultipleHtmlPageReport |
                     WizardFlags40::AlwaysGenerateLinkReport | WizardFlags40::IncludeFailedLinks;
    flags &= ~(WizardFlags40::AutoDeselect | WizardFlags40::Verbose | WizardFlags40::AutoOpenHtmlReport |
               WizardFlags40::ActuallyLink | WizardFlags40::IncludePassedLinks | WizardFlags40::IncludeWarningLinks |
               WizardFlags40::IncludeNotCheckedLinks);
    if (validate) flags |= WizardFlags40::EnableLinkChecking;
    options.setCurrentFlags40(flags);
    options.flags2 |= WizardFlags2::AutoDeleteReportFiles;
    currentListOptions = std::make_unique<batchwizclass2>();
    currentListOptions->setString(batchwizclass2::CheckOnlyLinkStrings, (server + u"*").c_str());

    BatchTargetList list;
    BatchWizTargetClass* target = BatchWizTargetClass::createTarget(
        nullptr, start.c_str(), nullptr, BatchWizTargetClass::Url | BatchWizTargetClass::WithoutExtra);
    target->flags |= BatchWizTargetClass::FollowLinks;
    target->mimeTypes = FollowLinkPool::find(FollowLinkPool::MimeTypes, u"text/html");
    target->setStringAux(folder.c_str(), BatchWizTargetClass::SetLimitTo);
    insertTarget(list, target);
    windowTargetList = &list;

    SiteWindow window(reports + "/progress.log");
    const auto began = std::chrono::steady_clock::now();
    {
        TBatchJobThread thread(0, {});
        runToEnd(thread);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The link checker's list and how many of it were checked.
    int32_t listed = -1;
    int32_t checked = -1;
    zorpDll.ZorpGetInteger3(16001, &listed);
    zorpDll.ZorpGetInteger3(16012, &checked);
    windowTargetList = nullptr;
    list.clearArray();
    currentListOptions.reset();
    std::printf("{\"wall_s\": %.3f, \"peak_kB\": %.0f, \"listed\": %d, \"checked\": %d, \"report\": \"%s/report.html\"}\n",
                seconds, peakMemoryKb(), listed, checked, reports.c_str());
    return 0;
}
