// The end of a run: the wait for the engine's link checker against a local
// server, the merge into the window's list, process No for clean targets,
// the files opened in the editor and the report pages.
#include "batchjobfixture.h"

#include "support/localhttpserver.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace {

class BatchRunEnd : public BatchJobFixture {
protected:
    BatchRunEnd()
    {
        setVerbose(true);
        options().setCurrentFlags40(options().currentFlags40() | WizardFlags40::EnableLinkChecking);
        server.server().Get("/ok", [this](const httplib::Request&, httplib::Response& response) {
            count("/ok");
            response.set_content("<p>ok</p>", "text/html");
        });
        server.server().Get("/missing", [this](const httplib::Request&, httplib::Response& response) {
            count("/missing");
            response.status = 404;
        });
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // The window's Stop arrives while the checker waits for this answer.
            window.control.fetch_or(ControlBits::Stop);
            std::unique_lock lock(slowLock);
            slowEnded.wait_for(lock, std::chrono::seconds(20), [this] { return released; });
            response.set_content("<p>late</p>", "text/html");
        });
        server.start();
    }
    ~BatchRunEnd() override { release(); }

    void count(const std::string& path)
    {
        std::lock_guard lock(slowLock);
        ++requests[path];
    }
    int requested(const std::string& path)
    {
        std::lock_guard lock(slowLock);
        return requests[path];
    }
    void release()
    {
        std::lock_guard lock(slowLock);
        released = true;
        slowEnded.notify_all();
    }
    // A page of the window's list linking to the server's paths.
    BatchWizTargetClass* linkingPage(const std::string& name, const std::vector<std::string>& paths)
    {
        std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
        for (const std::string& path : paths) html += "<p><a href=\"" + server.url(path) + "\">x</a></p>\n";
        html += "</body></html>\n";
        return target(file(name, html.c_str()), BatchWizTargetClass::File);
    }

    std::mutex slowLock;
    std::condition_variable slowEnded;
    bool released = false;
    std::map<std::string, int> requests;
    // Last, so that it stops (and its handlers end) before the state they use goes.
    LocalHttpServer server;
};

// The engine checks the links of the pages; each page's bad links come back
// into the window's list.
TEST_F(BatchRunEnd, LinksCheckedByTheEngine)
{
    BatchWizTargetClass* both = linkingPage("both.html", {"/ok", "/missing"});
    BatchWizTargetClass* good = linkingPage("good.html", {"/ok"});
    run();
    EXPECT_TRUE(window.has(u"Waiting for the link checker to finish (this could take awhile)..."));
    EXPECT_GE(window.find(u"Finished link checking in "), 0);
    EXPECT_GE(window.linkCheckerStarts, 1);
    EXPECT_EQ(both->badLinks, 1);
    EXPECT_EQ(good->badLinks, 0);
    EXPECT_GE(requested("/missing"), 1);
    EXPECT_FALSE(window.control.load() & ControlBits::LinkCheckWait);
}

// An exclude link string and a user function each keep a link from the checker.
TEST_F(BatchRunEnd, RefusedLinksAreNotChecked)
{
    BatchWizTargetClass* page = linkingPage("page.html", {"/ok", "/missing"});
    currentListOptions->setString(batchwizclass2::ExcludeLinkStrings, u"*/missing");
    run();
    EXPECT_EQ(page->badLinks, 0);
    EXPECT_EQ(requested("/missing"), 0);
    EXPECT_EQ(requested("/ok"), 1);

    currentListOptions->setString(batchwizclass2::ExcludeLinkStrings, u"");
    functions("function onLinkCanLinkCheck() { if (endsWithCase($olclc_link, '/missing')) { $olclc_check = 0; } }\n");
    page->flags |= BatchWizTargetClass::Process;
    run();
    EXPECT_EQ(page->badLinks, 0);
    EXPECT_EQ(requested("/missing"), 0);
    EXPECT_EQ(window.find(u"An error occurred"), -1);
}

// Stop during the wait: the engine is told to stop, no result is read and
// nothing is merged.
TEST_F(BatchRunEnd, StopDuringTheWait)
{
    BatchWizTargetClass* page = linkingPage("page.html", {"/slow"});
    run();
    release();
    EXPECT_TRUE(window.has(BatchWizardJobClass::AbortLine));
    EXPECT_EQ(window.find(u"Finished link checking in "), -1);
    EXPECT_EQ(page->errors, -1);
    EXPECT_TRUE(pumpUntil([] { return engineInteger(16002) == 0; }));
}

// A folder target shows the sums of its files' counts; the files are not in
// the window's list.
TEST_F(BatchRunEnd, FolderTargetSumsItsFiles)
{
    options().setCurrentFlags40(options().currentFlags40() & ~WizardFlags40::EnableLinkChecking);
    const char* faulty = "<html><body><p>one<p>two</b></body></html>\n";
    file("site/a.html", faulty);
    file("site/b.html", faulty);
    BatchWizTargetClass* folder = folderTarget("site", false);
    run();
    EXPECT_EQ(list.getCount(), 1u);
    ASSERT_GT(folder->errors + folder->warnings, 0);
    const int32_t errors = folder->errors;
    list.clearArray();
    BatchWizTargetClass* a = target(path16("site/a.html"), BatchWizTargetClass::File);
    BatchWizTargetClass* b = target(path16("site/b.html"), BatchWizTargetClass::File);
    run();
    EXPECT_EQ(a->errors + b->errors, errors);
}

// A stopped run merges nothing: the targets keep their previous results.
TEST_F(BatchRunEnd, StoppedRunMergesNothing)
{
    options().setCurrentFlags40(options().currentFlags40() & ~WizardFlags40::AutoDeselect);
    BatchWizTargetClass* page = target(file("page.html", "<p>one<p>two</b>\n"), BatchWizTargetClass::File);
    run();
    const int32_t errors = page->errors;
    ASSERT_GE(errors, 0);
    window.percentages.clear();
    runTestHook = [this](RunHookPoint point, BatchWizTargetClass&) {
        if (point == RunHookPoint::TargetWork) window.control.fetch_or(ControlBits::Stop);
    };
    run();
    EXPECT_EQ(page->errors, errors);
    EXPECT_EQ(std::count(window.percentages.begin(), window.percentages.end(), 98), 0);
}

// Memory running low ends the intake; the merge still runs, and a target
// never processed shows -1 and keeps process Yes.
TEST_F(BatchRunEnd, LowMemoryEndStillMerges)
{
    target(path16("missing.html"), BatchWizTargetClass::File);
    BatchWizTargetClass* later = target(file("z.html"), BatchWizTargetClass::File);
    memoryAvailableReading = [] { return int64_t{1024}; };
    run();
    EXPECT_GE(window.find(u"Memory is low. Attempting to minimize memory usage."), 0);
    EXPECT_GE(window.find(u"Memory is too low. Assuming that the maximum number of targets has been reached;"), 0);
    EXPECT_EQ(later->errors, -1);
    EXPECT_TRUE(later->flags & BatchWizTargetClass::Process);
    EXPECT_EQ(std::count(window.percentages.begin(), window.percentages.end(), 98), 1);
}

// A second start within 60 seconds does nothing unless forced.
TEST_F(BatchRunEnd, LinkCheckerRestartRule)
{
    BatchWizardJobClass job(&window);
    job.startLinkChecker(false);
    job.startLinkChecker(false);
    EXPECT_EQ(window.linkCheckerStarts, 1);
    job.startLinkChecker(true);
    EXPECT_EQ(window.linkCheckerStarts, 2);
}

// The links of the targets become one shared record per distinct link: an
// entry equal to a record of an earlier target or of its own store takes that
// record; the shared store stays sorted and owns every record once.
TEST_F(BatchRunEnd, TargetsShareOneRecordPerDistinctLink)
{
    BatchWizardJobClass job(&window);
    EditorLinkStoreSupport pools;
    const StrStoreW* image = EditorLinkStoreSupport::pool(pools.linkTypePool, u"img src");
    struct Link {
        const char16_t* url;
        const char16_t* text;
        bool local = false;
        bool imageType = false;
        const char16_t* user = nullptr;   // sends credentials when given
    };
    auto pageWith = [&](const std::vector<Link>& links) {
        auto page = std::make_unique<BatchWizTargetClass>(&job);
        page->linkStore = std::make_unique<DocumentLinkStore>();
        for (const Link& link : links) {
            auto record = std::make_unique<EditorLinkStore_Main>();
            record->absoluteUrl.setString(link.url);
            if (link.text) record->linkText = std::make_unique<StrStoreW>(link.text);
            record->isLocal = link.local;
            if (link.imageType) record->linkType = image;
            if (link.user) {
                record->flags |= EditorLinkStore_Main::SendsCredentials;
                record->userName = std::make_unique<StrStoreW>(link.user);
            }
            auto entry = std::make_unique<EditorLinkStore_Loc>();
            entry->main = record.release();
            page->linkStore->addPointer(entry.release());
        }
        return page;
    };
    auto record = [](const std::unique_ptr<BatchWizTargetClass>& page, unsigned i) {
        return page->linkStore->getPointer(i)->main;
    };

    // Each row of a page differs from every other row in one thing the record order reads.
    auto first = pageWith({{u"http://h/a", u"x"},
                           {u"http://h/b", u"x"},
                           {u"http://h/a", u"x"},   // repeats row 0 in its own page
                           {u"http://h/a", u"y"},
                           {u"http://h/a", nullptr},
                           {u"http://h/a", u"", true},
                           {u"http://h/a", u"x", false, true},
                           {u"http://h/a", u"x", false, false, u"u"},
                           {u"http://h/a", u"x", false, false, u"v"},
                           {u"http://h/\xD83D\xDE00", u"x"},
                           {u"http://h/\xFFFD", u"x"}});
    job.shareTargetLinks(first.get());
    auto second = pageWith({{u"http://h/\xFFFD", u"x"}, {u"http://h/a", u"x", false, false, u"v"}, {u"http://h/a", u""},
                            {u"http://h/b", u"x"}, {u"http://h/c", u"x"}});
    job.shareTargetLinks(second.get());

    EXPECT_EQ(record(first, 2), record(first, 0));
    EXPECT_EQ(record(first, 4), record(second, 2)) << "a missing link text is an empty one";
    // Second's row, first's row.
    for (auto [mine, theirs] : {std::pair{0u, 10u}, std::pair{1u, 8u}, std::pair{3u, 1u}})
        EXPECT_EQ(record(second, mine), record(first, theirs)) << mine;
    // Each distinct record once (a surrogate pair and U+FFFD apart), in the
    // order the pages first named it.
    std::vector<EditorLinkStore_Main*> kept;
    for (unsigned row : {0u, 1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) kept.push_back(record(first, row));
    kept.push_back(record(second, 4));
    ASSERT_EQ(job.sharedLinks->getCount(), kept.size());
    for (unsigned i = 0; i < kept.size(); ++i) EXPECT_EQ(job.sharedLinks->getPointer(i), kept[i]) << i;

    // Thousands of links, the second page naming the first one's again in reverse.
    std::vector<std::u16string> urls;
    for (int i = 0; i < 5000; ++i) urls.push_back(u"http://h/many/" + formatInt(i));
    std::vector<Link> forward, backward;
    for (const std::u16string& url : urls) forward.push_back({url.c_str(), u"t"});
    backward.assign(forward.rbegin(), forward.rend());
    auto many = pageWith(forward);
    auto again = pageWith(backward);
    job.shareTargetLinks(many.get());
    job.shareTargetLinks(again.get());
    for (unsigned i = 0; i < urls.size(); ++i) ASSERT_EQ(record(again, i), record(many, 4999 - i)) << i;
    EXPECT_EQ(job.sharedLinks->getCount(), 5011u);
    EXPECT_EQ(job.sharedLinkIndex.size(), 5011u);
    for (const auto* page : {&first, &second, &many, &again})
        for (unsigned i = 0; i < (*page)->linkStore->getCount(); ++i) EXPECT_EQ((*page)->linkStore->getPointer(i)->owns, 0);
}

// _JOB.openineditor: the non-empty texts are numbered among themselves and
// wait among the window's held commands until the run has ended.
TEST_F(BatchRunEnd, OpenInEditor)
{
    target(file("page.html"), BatchWizTargetClass::File);
    functions("function onBeforeMainStart() { $_JOB.openineditor[] = 'one.html'; $_JOB.openineditor[] = '';\n"
              "  $_JOB.openineditor[] = 'my \"two\".html'; }\n");
    run();
    EXPECT_TRUE(window.has(u"Opening in editor (#1 of 3): \"one.html\""));
    EXPECT_TRUE(window.has(u"Opening in editor (#2 of 3): \"my \"two\".html\""));
    // The engine's link checker posts its own commands beside them; each file
    // is one word of its command, quoted where it must be.
    auto opened = [this] {
        std::vector<std::u16string> texts;
        for (unsigned i = 0; i < window.held.getCount(); ++i)
            if (!window.held.getPointer(i)->view().starts_with(u"-")) texts.emplace_back(window.held.getPointer(i)->view());
        return texts;
    };
    ASSERT_TRUE(pumpUntil([&] { return opened().size() == 2; }));
    EXPECT_EQ(opened(), (std::vector<std::u16string>{u"one.html", u"\"my \"\"two\"\".html\""}));
}

// Report pages: 10 per page, 25 reports make 4 pages (the summary and three),
// the 11th report on page 2.
TEST_F(BatchRunEnd, ReportPages)
{
    BatchWizardJobClass job(&window);
    job.flags40 |= WizardFlags40::MultipleHtmlPageReport;
    job.countReportPages();
    EXPECT_EQ(job.reportPageCount, 1);
    std::vector<std::unique_ptr<BatchWizTargetClass>> targets;
    for (int i = 0; i < 25; ++i) {
        targets.push_back(std::make_unique<BatchWizTargetClass>(&job));
        job.assignReportPage(targets.back().get());
    }
    job.assignReportPage(targets[0].get());
    EXPECT_EQ(job.reportCount, 25);
    EXPECT_EQ(targets[9]->reportPage, 1);
    EXPECT_EQ(targets[10]->reportPage, 2);
    EXPECT_EQ(targets[24]->reportPage, 3);
    job.countReportPages();
    EXPECT_EQ(job.reportPageCount, 4);
    EXPECT_EQ(job.addPageVariable(targets[0].get())->target, targets[0].get());
}

} // namespace
