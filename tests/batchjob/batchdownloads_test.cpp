// Runs with URL targets against a server on 127.0.0.1: the pages are
// downloaded and validated by the real engine, by their media type; the
// "Requested" lines, redirects, the limits of concurrency, of the wait before
// a request and of the bytes of a pass; media types refused for followed
// links; HTTPS with a trusted test CA and without TLS.
#include "batchdownloadfixture.h"

#include "batchwizard/followlinkpools.h"
#include "documents/fileinfoextraclass.h"
#include "platform/http/httpsslcontext.h"

#include <atomic>

namespace {

constexpr const char* BadPage = "<!DOCTYPE html><html><head><title>t</title></head><body><p><b>x</p></body></html>\n";
constexpr const char* GoodPage =
    "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>t</title></head><body><p>x</p></body>"
    "</html>\n";

class BatchDownloads : public BatchDownloadFixture {
protected:
    void page(const std::string& path, const char* body, const char* type = "text/html")
    {
        server.server().Get(path, [body, type](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, type);
        });
    }
};

// An HTML page, a style sheet served as plain text and a script: each is
// validated by its own kind, with the engine's counts.
TEST_F(BatchDownloads, PagesAreValidatedByMediaType)
{
    page("/page.html", BadPage);
    page("/good.html", GoodPage);
    page("/style.css", "body { color: red; }\n", "text/plain");
    page("/code.js", "var x = 1;\n", "text/javascript");
    serve();
    BatchWizTargetClass* bad = urlTarget(url("/page.html"));
    BatchWizTargetClass* good = urlTarget(url("/good.html"));
    BatchWizTargetClass* css = urlTarget(url("/style.css"));
    BatchWizTargetClass* script = urlTarget(url("/code.js"));
    run();
    EXPECT_TRUE(window.has(u"Initiating HTTP downloads for URL targets..."));
    EXPECT_TRUE(window.has(u"Requested: \"" + url("/page.html") + u"\"."));
    EXPECT_TRUE(window.has(u"Initiated a total of 4 URL downloads."));
    EXPECT_TRUE(window.has(u"Completed request for \"" + url("/code.js") + u"\". Status: 200, Reason: OK."));
    EXPECT_GT(bad->errors, 0);
    EXPECT_EQ(good->errors, 0);
    EXPECT_EQ(css->errors, 0);
    EXPECT_EQ(script->errors, 0);
    EXPECT_EQ(window.find(u"*** A problem occurred"), -1);
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// A space is sent as "%20" and the "Requested" line, with its note, is
// recorded as important.
TEST_F(BatchDownloads, SpaceIsEncoded)
{
    page("/a b.html", GoodPage);
    serve();
    BatchWizTargetClass* spaced = urlTarget(url("/a b.html"));
    run();
    const RunWindow::Line* requested = lineContaining(u"Requested: ");
    ASSERT_NE(requested, nullptr);
    EXPECT_EQ(requested->text, u"Requested: \"" + url("/a%20b.html") +
                                   u"\". IMPORTANT: Encoded one or more space characters as %20 (URLs cannot "
                                   u"contain spaces).");
    EXPECT_TRUE(requested->flags & ProgressFlags::Important);
    EXPECT_EQ(spaced->errors, 0);
}

// A 302 is followed and succeeds: the redirect line, and the location is the
// target's name; a 301 without a location fails.
TEST_F(BatchDownloads, RedirectsAndStatus301)
{
    page("/page.html", GoodPage);
    server.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/page.html");
    });
    server.server().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 301; });
    serve();
    functions("function onTargetProcessed() { ProgressMessage('name ' + CurrentTargetWithRedirect); }\n");
    urlTarget(url("/moved"));
    urlTarget(url("/gone"));
    run();
    const std::u16string redirect =
        u"The request for \"" + url("/moved") + u"\" was redirected to \"" + url("/page.html") + u"\".";
    const RunWindow::Line* line = lineContaining(redirect);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->flags, ProgressFlags::ImportantHighlighted);
    EXPECT_TRUE(window.has(u"name " + url("/page.html")));
    EXPECT_TRUE(window.has(u"An error occurred for the request \"" + url("/gone") +
                           u"\". Failed Count: 1, Error: 0, Status: 301, Reason: Moved Permanently. This target "
                           u"will not be processed (tried 1 time)."));
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// With one request at a time the server never sees two at once, and the
// limit line is written. The first page is held until the window shows that
// line: a request that ends before the next is asked for would never meet
// the limit.
TEST_F(BatchDownloads, ConcurrencyLimit)
{
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    const auto gate = std::make_shared<HandlerGate>();
    server.server().Get(R"(/p\d\.html)", [&running, &most, gate](const httplib::Request& req, httplib::Response& res) {
        const int now = ++running;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        if (req.path == "/p1.html") gate->wait();
        res.set_content(GoodPage, "text/html");
        --running;
    });
    serve();
    for (const char* path : {"/p1.html", "/p2.html", "/p3.html"}) urlTarget(url(path));
    options().maxHttpRequests = 1;
    const std::u16string limit =
        u"Maximum concurrent HTTP request limit reached (1). Waiting for one or more previous requests to complete...";
    // The window's timer takes the lines.
    run(0, {}, [&] {
        if (window.job) window.job->takeProgress();
        if (window.has(limit)) gate->open();
    });
    EXPECT_TRUE(window.has(limit));
    EXPECT_EQ(most.load(), 1);
    EXPECT_EQ(countContaining(u"Completed request for"), 3);
}

// The wait before a request: two steps of 200 ms and the remaining 100 ms;
// a stop during the steps ends it at once.
TEST_F(BatchDownloads, PreRequestWait)
{
    page("/page.html", GoodPage);
    serve();
    BatchWizTargetClass* page = urlTarget(url("/page.html"));
    options().preRequestWait = 500;
    run();
    EXPECT_TRUE(window.has(u"Waiting 500 milliseconds before next URL request..."));
    std::vector<int> seen = recordedWaits();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 3), (std::vector<int>{200, 200, 100}));

    window.lines.clear();
    waits.clear();
    page->flags |= BatchWizTargetClass::Process;
    runWaitObserver = [this](int milliseconds) {
        std::lock_guard lock(waitsLock);
        waits.push_back(milliseconds);
        window.control |= ControlBits::Stop;
    };
    run();
    seen = recordedWaits();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 200);

    EXPECT_TRUE(seen.size() == 1 || seen[1] != 200);
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// More than 1,000,000 bytes end the sweep; the rest is fetched in a later pass.
TEST_F(BatchDownloads, DownloadLimitPerPass)
{
    const std::string big = std::string(GoodPage) + "<!--" + std::string(1200000, 'x') + "-->\n";
    server.server().Get("/a-big.html", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "text/html");
    });
    page("/b.html", GoodPage);
    page("/c.html", GoodPage);
    serve();
    for (const char* path : {"/a-big.html", "/b.html", "/c.html"}) urlTarget(url(path));
    options().maxHttpRequests = 1;
    run();
    const int limit = window.find(u"Download limit of 1000000 bytes reached. Remaining HTTP downloads will be "
                                  u"completed later.");
    ASSERT_GE(limit, 0);
    const int later = window.find(u"Requested: \"" + url("/c.html") + u"\".");
    EXPECT_GT(later, limit);
    EXPECT_EQ(countContaining(u"Completed request for"), 3);
    for (unsigned i = 0; i < list.getUsedRange(); ++i) EXPECT_EQ(list.getPointer(i)->errors, 0) << i;
}

// A followed link whose response is of a media type the parent does not
// allow is dropped without a failure line; one that redirects to an allowed
// type is followed.
TEST_F(BatchDownloads, RefusedMediaTypeIsDropped)
{
    page("/index.html",
         "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>t</title></head><body>"
         "<p><a href=\"/picture\">p</a> <a href=\"/moved\">m</a></p></body></html>\n");
    page("/picture", "\x89PNG", "image/png");
    page("/good.html", GoodPage);
    server.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/good.html");
        res.set_content("moved", "application/octet-stream");
    });
    serve();
    BatchWizTargetClass* index = urlTarget(url("/index.html"));
    index->flags |= BatchWizTargetClass::FollowLinks;
    index->mimeTypes = FollowLinkPool::find(FollowLinkPool::MimeTypes, u"text/html");
    run();
    EXPECT_TRUE(window.has(u"Cannot follow Internet media type (MIME type) \"image/png\" so aborting request for \"" +
                           url("/picture") + u"\"."));
    EXPECT_TRUE(window.has(u"Validating: \"" + url("/moved") + u"\"..."));
    EXPECT_TRUE(window.has(u"The request for \"" + url("/moved") + u"\" was redirected to \"" + url("/good.html") +
                           u"\". The parent target is \"" + url("/index.html") + u"\"."));
    EXPECT_EQ(countContaining(u"Cannot follow"), 1);
    EXPECT_EQ(countContaining(u"An error occurred"), 0);
    EXPECT_EQ(countContaining(u"will not be processed"), 0);
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// HTTPS against the test server's throw-away CA; without TLS an https target
// is not requested.
TEST_F(BatchDownloads, Https)
{
    const TestCertificates files = TestCertificates::make(folder);
    LocalHttpServer secure(files.certFile, files.keyFile);
    secure.server().Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(GoodPage, "text/html");
    });
    secure.start();
    GetSslContext()->setCaFile(files.caFile);
    const std::u16string address = fromUtf8(secure.url("/page.html"));
    BatchWizTargetClass* page = urlTarget(address);
    run();
    GetSslContext()->setCaFile({});
    EXPECT_TRUE(window.has(u"Completed request for \"" + address + u"\". Status: 200, Reason: OK."));
    EXPECT_EQ(page->errors, 0);

    window.lines.clear();
    page->flags |= BatchWizTargetClass::Process;
    fileinfoextraclass::sslAvailable = [] { return false; };
    run();
    fileinfoextraclass::sslAvailable = IsSslAvailable;
    EXPECT_TRUE(window.has(u"Cannot open \"" + address +
                           u"\" because the required encryption libraries do not appear to be available. See the "
                           u"documentation for how to obtain the required libraries needed for HTTPS support."));
    EXPECT_EQ(countContaining(u"Requested"), 0);
}

} // namespace
