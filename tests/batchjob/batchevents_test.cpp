// The user-function events of a run: the decisions read back, failing
// events, the `_JOB` tree, calls from two threads, and what a user function
// may not do to the window thread.
#include "batchjobfixture.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace {

using namespace ProgressFlags;

class BatchEvents : public BatchJobFixture {
protected:
    BatchEvents()
    {
        setVerbose(true);
        file("site/index.html");
        file("site/style.css", "p { color: red; }\n");
        folderTarget("site", false);
    }
    bool addedFile(const char16_t* name) const
    {
        return window.has(u"Added file target \"" + std::u16string(name) + u"\".");
    }
    bool excludedFile(const char16_t* name) const
    {
        return window.has(u"Excluding file target \"" + std::u16string(name) +
                          u"\" because the full path and filename matches an exclude string.");
    }
};

// otca_add read back by the number rule: removed is yes, "0" is no, a text
// beginning with a number other than 0 is yes, a double is truncated.
TEST_F(BatchEvents, TargetCanAddDecisions)
{
    currentListOptions->setString(batchwizclass2::ExcludeStrings, u"*.css");
    struct Case {
        const char* body;
        bool html;
        bool css;
    };
    const Case cases[] = {
        {"", true, false},
        {"unDefine('otca_add');", true, true},
        {"$otca_add = '0';", false, false},
        {"$otca_add = '5abc';", true, true},
        {"$otca_add = 2.9;", true, true},
        {"$otca_add = 0.9;", false, false},
        {"unset($otca_add);", false, false},
    };
    for (const Case& c : cases) {
        window.lines.clear();
        functions((std::string("function onTargetCanAdd() { ") + c.body + " }\n").c_str());
        run();
        EXPECT_EQ(addedFile(u"index.html"), c.html) << c.body;
        EXPECT_EQ(excludedFile(u"index.html"), !c.html) << c.body;
        EXPECT_EQ(addedFile(u"style.css"), c.css) << c.body;
    }
}

// otef_folder set to an empty text: the folder cannot be expanded.
TEST_F(BatchEvents, ExpandFolderSetToEmpty)
{
    functions("function onTargetExpandFolder() { $otef_folder = ''; }\n");
    run();
    const int line = window.find(u"Can't expand folder target \"\". Does it exist?");
    ASSERT_GE(line, 0);
    EXPECT_EQ(window.lines[static_cast<std::size_t>(line)].flags, Error);
    EXPECT_EQ(window.find(u"Added file target"), -1);
}

// A failing event writes its error line and the decision of the pattern
// lists stands.
TEST_F(BatchEvents, FailingEventKeepsTheDefaultDecision)
{
    currentListOptions->setString(batchwizclass2::ExcludeStrings, u"*.css");
    functions("function onTargetCanAdd() { $otca_add = 1; nothing(); }\n");
    run();
    const int line = window.find(u"An error occurred in the onTargetCanAdd() user function: 99121301: call to "
                                 u"undefined function 'nothing()'");
    ASSERT_GE(line, 0);
    EXPECT_EQ(window.lines[static_cast<std::size_t>(line)].flags, Error);
    EXPECT_TRUE(addedFile(u"index.html"));
    EXPECT_TRUE(excludedFile(u"style.css"));
}

// The `_JOB` tree: what the run puts there, and a user function that
// removes or replaces it costs the run nothing.
TEST_F(BatchEvents, JobTree)
{
    options().defaultReportFile.setString(path16("reports/Run.Report.htm").c_str());
    functions("function onFunctionsLoad() {\n"
              "  ProgressMessage($_JOB.report.filename + '|' + $_JOB.report.filenameext + '|' + $_JOB.report.folder);\n"
              "  ProgressMessage(isDefined('_JOB.startdate') + '' + isDefined('_JOB.linkcheck'));\n"
              "  unDefine('_JOB'); }\n"
              "function onBeforeMainStart() { $_JOB = 5; }\n");
    run();
    EXPECT_TRUE(window.has(path16("reports/Run.Report.htm") + u"|htm|" + path16("reports")));
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");

    BatchWizardJobClass job(&window);
    job.setJobStringVariable(u"a < b & \"c\"", u"text");
    job.setJobVariable(u"report", u"x", u"filename");
    StrStoreW out;
    ASSERT_TRUE(job.getJobVariable(u"report", u"filename", out));
    EXPECT_EQ(out.view(), u"x");
    EXPECT_FALSE(job.getJobStringVariable(u"missing", out));
    StrStoreW html(u"[");
    job.appendJobVariable(u"text", html);
    job.appendJobVariable(u"missing", html);
    EXPECT_EQ(html.view(), u"[a &lt; b &amp; &quot;c&quot;");
    job.setJobStringVariable(u"1", u"linkcheck");
    EXPECT_TRUE(job.isLinkCheckEnabled());
    EXPECT_EQ(job.linkCheckCopy(), 1);
}

// Events from two threads at once each see their own variables: the lock is
// held from setting them to reading them back.
TEST_F(BatchEvents, EventsFromTwoThreadsKeepTheirVariables)
{
    functions("function onTargetCanAdd() { $name = $otca_target; for ($i = 0; $i < 20; $i++) { $name = $name + ''; }\n"
              "  $otca_add = endsWithCase($name, '.html'); }\n");
    BatchWizardJobClass job(&window);
    job.process_Initialize({}, 0);
    ASSERT_TRUE(job.functionsLoaded);
    std::atomic<int> wrong{0};
    auto caller = [&](const char16_t* text, bool expected) {
        for (int i = 0; i < 200; ++i)
            if (job.onTargetCanAdd(text) != expected) ++wrong;
    };
    std::atomic<int> ended{0};
    auto thread = [&](const char16_t* text, bool expected) {
        return std::thread([&, text, expected] {
            caller(text, expected);
            ++ended;
        });
    };
    std::thread html = thread(u"/x/a.html", true);
    std::thread css = thread(u"/x/b.css", false);
    EXPECT_TRUE(pumpUntil([&] { return ended.load() == 2; }));
    html.join();
    css.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(window.find(u"An error occurred"), -1);
}

// A user function writing 40 lines hands over while it holds the interpreter
// lock; the window thread meanwhile reads the run's copy of _JOB.linkcheck,
// which follows the call.
TEST_F(BatchEvents, LinesFromAUserFunctionWhileTheWindowReadsLinkCheck)
{
    functions("function onBeforeMainStart() { $_JOB.linkcheck = 1;\n"
              "  for ($i = 0; $i < 40; $i++) { ProgressMessage('line ' + $i); } }\n");
    std::vector<int> seen;
    window.onUpdate = [&](const BatchProgressUpdate&) {
        if (window.job) seen.push_back(window.job->linkCheckCopy());
    };
    run();
    EXPECT_EQ(window.count(u"line 39"), 1);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 0);   // the hand-over in the middle of the call
    EXPECT_EQ(seen.back(), 1);
}

// setPriority in a user function changes the run's own thread, never the
// window thread's nice value.
TEST_F(BatchEvents, SetPriorityLeavesTheWindowThread)
{
    const auto mainThread = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int before = ::getpriority(PRIO_PROCESS, mainThread);
    functions("function onFunctionsLoad() { setPriority(1); }\n");
    run();
    EXPECT_EQ(::getpriority(PRIO_PROCESS, mainThread), before);
    EXPECT_EQ(window.find(u"An error occurred"), -1);

    // Asked on the window thread itself, nothing changes either.
    BatchWizardJobClass job(&window);
    job.setPriority(1);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, mainThread), before);
}

// A user function that never ends is ended by the window's Stop, the last
// event too: that one runs on after the first Stop, and a Stop pressed while
// it runs (the first or a second one) ends it. Each ended function leaves one
// line, and the run ends with "Processing complete.".
TEST_F(BatchEvents, EndlessFunctionsEndAtAStop)
{
    struct Case {
        const char* source;
        std::vector<const char16_t*> stopsAt;   // a Stop when the line shows
        std::vector<const char16_t*> ended;
    };
    const Case cases[] = {
        {"function onProcessingComplete() { ProgressMessage('looping'); while (1) { $i++; } }\n",
         {u"looping"},
         {u"onProcessingComplete"}},
        {"function onBeforeMainStart() { ProgressMessage('main'); while (1) { $i++; } }\n"
         "function onProcessingComplete() { ProgressMessage('looping'); for ($j = 0; 1; $j++) { $k = $j; } }\n",
         {u"main", u"looping"},
         {u"onBeforeMainStart", u"onProcessingComplete"}},
        {"function onTargetCanAdd() { ProgressMessage('adding'); do { $i++; } while (1); }\n"
         "function onProcessingComplete() { ProgressMessage('completion ran'); }\n",
         {u"adding"},
         {u"onTargetCanAdd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        window.lines.clear();
        functions(c.source);
        std::size_t pressed = 0;
        std::chrono::steady_clock::time_point lastPress;
        // The window's timer takes the lines; its Stop command sets the bit
        // and tells the run.
        run(0, {}, [&] {
            if (!window.job) return;
            window.job->takeProgress();
            if (pressed < c.stopsAt.size() && window.has(c.stopsAt[pressed])) {
                window.control.fetch_or(ControlBits::Stop);
                window.job->stopProcessing();
                lastPress = std::chrono::steady_clock::now();
                ++pressed;
            }
        });
        EXPECT_EQ(pressed, c.stopsAt.size());
        EXPECT_LT(std::chrono::steady_clock::now() - lastPress, std::chrono::seconds(10));
        for (const char16_t* name : c.ended) {
            const std::u16string line = u"An error occurred in the " + std::u16string(name) +
                                        u"() user function: 2026121603: user function ended by a stop request";
            int count = 0;
            for (const RunWindow::Line& l : window.lines) count += l.text.starts_with(line);
            EXPECT_EQ(count, 1) << toUtf8(name);
        }
        ASSERT_FALSE(window.lines.empty());
        EXPECT_EQ(window.lines.back().text, u"Processing complete.");
    }
    EXPECT_TRUE(window.has(u"completion ran"));
}

} // namespace
