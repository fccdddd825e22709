// Whole runs through their phases: the report file, the functions file, the
// run over open documents, stops, percentages, exceptions and many runs.
#include "batchjobfixture.h"

#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"

#include <QCoreApplication>

namespace {

using namespace ProgressFlags;

class BatchRunPhases : public BatchJobFixture {};

// A report name ending in ".XML" is tested and used as ".html".
TEST_F(BatchRunPhases, XmlReportNameBecomesHtml)
{
    setVerbose(true);
    options().defaultReportFile.setString(path16("reports/Site.XML").c_str());
    run();
    const std::u16string html = path16("reports/Site.html");
    const int line = window.find(u"Report file is \"" + html + u"\".");
    ASSERT_GE(line, 0);
    EXPECT_EQ(window.lines[static_cast<std::size_t>(line)].flags, ImportantLine);
    EXPECT_TRUE(window.has(u"Successfully verified write access to the report file \"" + html + u"\"."));
    EXPECT_TRUE(std::filesystem::exists(toUtf8(html)));
    EXPECT_FALSE(std::filesystem::exists(path("reports/Site.XML")));
    // The stylesheet goes beside it, named after its base.
    EXPECT_TRUE(std::filesystem::exists(path("reports/Site.css")));
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// An address as the report name is refused with its own reason, never tried
// as a file; the run still ends normally. A folder that does not exist gives
// the other reason.
TEST_F(BatchRunPhases, ReportFileThatCannotBeWritten)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"HTTP://www.example.com/report.html", u"The report file must be a file. It cannot be an HTTP link."},
        {path16("nowhere/report.html"),
         u"Does the folder path exist? Do you have permission to write to the report file and folder?"},
    };
    folderTarget("site", false);
    file("site/a.html");
    for (const auto& [name, reason] : cases) {
        window.lines.clear();
        options().defaultReportFile.setString(name.c_str());
        run();
        EXPECT_TRUE(window.has(u"Cannot write to the report file \"" + name + u"\". " + reason + u" Aborting..."))
            << toUtf8(name);
        EXPECT_EQ(window.control.load() & (ControlBits::Stop | ControlBits::SkipReport),
                  ControlBits::Stop | ControlBits::SkipReport);
        EXPECT_EQ(window.find(u"Expanding"), -1);
        EXPECT_EQ(window.count(BatchWizardJobClass::AbortLine), 1);
        EXPECT_EQ(window.lines.back().text, u"Processing complete.");
    }
    EXPECT_FALSE(std::filesystem::exists("HTTP:"));
}

// A functions file that does not tokenize stops the run after its two error
// lines; the report file was tested before.
TEST_F(BatchRunPhases, FunctionsFileWithSyntaxError)
{
    setVerbose(true);
    functions("function onFunctionsLoad() { ProgressMessage('never'); \n");
    run();
    const std::u16string name = currentListOptions->functionsFile.getText();
    const int first = window.find(u"Cannot properly initialize the functions file \"" + name + u"\". Aborting...");
    ASSERT_GE(first, 0);
    EXPECT_GT(first, window.find(u"Report file is "));
    const RunWindow::Line& error = window.lines[static_cast<std::size_t>(first) + 1];
    EXPECT_TRUE(error.text.starts_with(u"ERROR: ")) << toUtf8(error.text);
    EXPECT_EQ(error.flags, Error);
    EXPECT_FALSE(window.has(u"never"));
    EXPECT_NE(window.control.load() & ControlBits::SkipReport, 0u);
    EXPECT_EQ(window.find(u"Successfully loaded the functions file"), -1);
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// A run over open documents reads no functions file and copies no targets
// of the list; a document closed after the hand-over is left out.
TEST_F(BatchRunPhases, RunOverOpenDocuments)
{
    setVerbose(true);
    functions("function onFunctionsLoad() { ProgressMessage('loaded'); }\n");
    folderTarget("site", true);
    DocumentList* documents = GetDocumentList(*prg->runState);
    std::vector<fileinfoclass*> open;
    for (const char16_t* name : {u"/w/one.html", u"/w/two.html"}) {
        auto* document = new fileinfoclass(documents);
        document->path.setString(name);
        documents->addPointer(document);
        open.push_back(document);
    }
    // Closed before the run starts: out of the list and deleted.
    documents->removePointer(open[1], nullptr);
    delete open[1];

    run(BatchWizardJobClass::RunOverDocuments, open);
    EXPECT_FALSE(window.has(u"User: loaded"));
    EXPECT_FALSE(window.has(u"loaded"));
    EXPECT_EQ(window.find(u"Successfully loaded"), -1);
    EXPECT_TRUE(window.has(u"2 initial targets to process."));
    EXPECT_TRUE(window.has(u"1 active target added to the temporary list."));
    EXPECT_EQ(window.find(u"Adding targets with process"), -1);
    EXPECT_EQ(window.find(u"Expanding"), -1);
    EXPECT_EQ(window.attached, 1);
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// A stop during the first phase skips the rest of it; onProcessingComplete
// still runs and the run ends with "Processing complete.".
TEST_F(BatchRunPhases, StopInFirstPhaseStillCompletes)
{
    folderTarget("site", false);
    file("site/a.html");
    functions("function onFunctionsLoad() { for ($i = 0; $i < 30; $i++) { ProgressMessage('filler'); } }\n"
              "function onProcessingComplete() { ProgressMessage('completion ran'); }\n");
    window.onUpdate = [&](const BatchProgressUpdate&) { window.control.fetch_or(ControlBits::Stop); };
    run();
    EXPECT_EQ(window.find(u"1 initial target"), -1);
    EXPECT_EQ(window.find(u"Expanding"), -1);
    const int completion = window.find(u"completion ran");
    ASSERT_GT(completion, window.find(BatchWizardJobClass::AbortLine));
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
    EXPECT_EQ(window.lines.back().flags, OrdinaryNow);
}

// The window is told 3, 10, 15, 95 (the report), 98 (the merge) and 100 percent in this order (each taken
// with the lines of a hand-over), and "Processing complete." as the status.
TEST_F(BatchRunPhases, PercentagesInOrder)
{
    folderTarget("site", false);
    file("site/a.html");
    functions("function onBeforeMainStart() { for ($i = 0; $i < 30; $i++) { ProgressMessage('filler'); } }\n"
              "function onTargetExpandFolder() { for ($i = 0; $i < 30; $i++) { ProgressMessage('more'); } }\n");
    run();
    EXPECT_EQ(window.percentages, (std::vector<int>{3, 10, 15, 95, 98, 100}));
    EXPECT_EQ(window.statuses, (std::vector<int>{ProgressStatus::Complete}));
    EXPECT_FALSE(window.offThread);
}

// An exception in a phase writes its place line, shows the box on the window
// thread and the run still completes.
TEST_F(BatchRunPhases, PhaseExceptionShowsItsBox)
{
    functions("function onBeforeMainStart()");
    bool onWindowThread = false;
    boxes.onShow = [&](const TaskDialogRequest&) {
        onWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    run();
    const int line = window.find(u"*** An exception occurred (2011061702): ");
    ASSERT_GE(line, 0);
    EXPECT_EQ(window.lines[static_cast<std::size_t>(line)].flags, ErrorNow);
    EXPECT_TRUE(window.lines[static_cast<std::size_t>(line)].text.ends_with(u". ***"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Batch Wizard Job Exception (v14.0500)");
    // The phase raises the exception again as it came: the box shows its message.
    EXPECT_TRUE(boxes.last().content.starts_with(u"2011031502: 2011041240: ")) << toUtf8(boxes.last().content);
    EXPECT_TRUE(onWindowThread);
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// Short runs one after the other: each publishes its job and lets go of it
// (and of the running bit) before it is deleted.
TEST_F(BatchRunPhases, ManyShortRunsBackToBack)
{
    folderTarget("site", false);
    file("site/a.html");
    std::vector<BatchRun*> published;
    for (int i = 0; i < 20; ++i) {
        window.lines.clear();
        window.onUpdate = [&](const BatchProgressUpdate&) {
            if (window.job) published.push_back(window.job);
            if (window.job) window.job->linkCheckCopy();
        };
        run();
        EXPECT_EQ(window.lines.back().text, u"Processing complete.");
        EXPECT_EQ(window.job, nullptr);
        EXPECT_FALSE(window.running);
    }
    EXPECT_FALSE(published.empty());
}

} // namespace
