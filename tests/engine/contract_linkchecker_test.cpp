#include "tests/engine/linkcheckfixture.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace {

class LinkChecker : public LinkCheckContract {};

const std::string page = "<!DOCTYPE html><html><head><title>t</title></head><body>"
                         "<h2 id=\"part\">Part</h2><a name=\"old\"></a><p id=\"caf%C3%A9\">x</p></body></html>";

} // namespace

TEST_F(LinkChecker, StatusesRedirectsAndHeadRefusals)
{
    auto& s = server.server();
    s.Get("/good", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    s.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/r1", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/r2", 302); });
    s.Get("/r2", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/good", 302); });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/good", 301); });
    s.Get("/loopA", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loopB", 302); });
    s.Get("/loopB", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loopA", 302); });
    s.Get("/far0", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/far1", 302); });
    s.Get(R"(/far(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect("/far" + std::to_string(std::stoi(req.matches[1]) + 1), 307);
    });
    // "/hopKofN" redirects to "/hop(K+1)ofN" until K reaches N.
    s.Get(R"(/hop(\d+)of(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const int k = std::stoi(req.matches[1]), n = std::stoi(req.matches[2]);
        if (k < n) res.set_redirect("/hop" + std::to_string(k + 1) + "of" + std::to_string(n), 302);
        else res.set_content("hello", "text/plain");
    });
    std::atomic<int> heads{0};
    s.Get("/nohead", [&](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "HEAD") {
            ++heads;
            res.status = 405;
            return;
        }
        res.set_content("<p>only GET</p>", "text/html; charset=utf-8");
    });
    server.start();

    struct Case {
        std::string path;
        int32_t status;
        std::string text, commentPart;
    } cases[] = {
        {"/good", 2, "200 OK", ""},
        {"/missing", 3, "404 Not Found", ""},
        {"/error", 3, "500 Internal Server Error", ""},
        {"/r1", 2, "200 OK", "Redirected (302) to " + server.url("/r2") + "; redirected (302) to " + server.url("/good")},
        {"/moved", 4, "200 OK", "moved permanently"},
        {"/loopA", 3, "Redirect loop", "redirected (302) to " + server.url("/loopA")},
        {"/far0", 3, "Too many redirects", "More than 10 redirects"},
        {"/hop0of10", 2, "200 OK", "redirected (302) to " + server.url("/hop10of10")},
        {"/hop0of11", 3, "Too many redirects", "More than 10 redirects"},
        {"/nohead", 2, "200 OK", ""},
    };
    for (const auto& c : cases) ASSERT_GE(registerLink(server.url(c.path)), 0) << c.path;
    checkAll();
    for (const auto& c : cases) {
        LinkResult r = resultOf(server.url(c.path));
        EXPECT_EQ(r.status, c.status) << c.path << ": " << r.text << " / " << r.comment;
        EXPECT_EQ(r.text, c.text) << c.path;
        EXPECT_NE(r.comment.find(c.commentPart), std::string::npos) << c.path << ": " << r.comment;
    }
    EXPECT_EQ(heads.load(), 1);
    EXPECT_EQ(resultOf(server.url("/good")).bytes, 5);
    EXPECT_EQ(resultOf(server.url("/good")).contentType, "text/plain");
    EXPECT_EQ(resultOf(server.url("/nohead")).contentType, "text/html; charset=utf-8");
}

// Links that differ only in their fragment are answered from one fetch of
// their page, each with its own result; a link to the page itself asks for
// no head of its own when such a fetch is queued or going on.
TEST_F(LinkChecker, LinksIntoOnePageShareOneFetch)
{
    std::mutex lock;
    std::map<std::string, int> requests;   // "METHOD path agent"
    auto count = [&](const httplib::Request& req) {
        std::lock_guard guard(lock);
        ++requests[req.method + " " + req.path + " " + req.get_header_value("User-Agent")];
    };
    std::string anchored = page;
    for (int i = 0; i < 20; ++i) anchored += "<p id=\"a" + std::to_string(i) + "\">";
    server.server().Get("/page.html", [&](const httplib::Request& req, httplib::Response& res) {
        count(req);
        res.set_content(anchored, "text/html");
    });
    server.server().Get("/gone.html", [&](const httplib::Request& req, httplib::Response& res) {
        count(req);
        res.status = 404;
    });
    server.server().Get("/moved.html", [&](const httplib::Request& req, httplib::Response& res) {
        count(req);
        res.set_redirect("/page.html#old", 302);
    });
    server.start();

    struct Case {
        std::string path, agent;
        int32_t status;
        std::string text, commentPart;
    };
    std::vector<Case> cases = {
        {"/page.html#part", "", 2, "200 OK", ""},
        {"/page.html#old", "", 2, "200 OK", ""},
        {"/page.html#caf%C3%A9", "", 2, "200 OK", ""},
        {"/page.html#nowhere", "", 4, "200 OK", "The fragment \"#nowhere\" was not found in the page."},
        {"/page.html#Part", "Other/1", 4, "200 OK", "\"#Part\" was not found"},   // fetched for its own agent
        {"/page.html", "", 2, "200 OK", ""},   // waits for the fetch of the links above
        {"/gone.html", "", 3, "404 Not Found", ""},   // its head, still queued, becomes the page's fetch
        {"/gone.html#a", "", 3, "404 Not Found", ""},
        {"/gone.html#b", "", 3, "404 Not Found", ""},
        // The redirect's fragment stands for each link's own.
        {"/moved.html#x", "", 2, "200 OK", "Redirected (302) to " + server.url("/page.html#old")},
        {"/moved.html#y", "", 2, "200 OK", "Redirected (302) to " + server.url("/page.html#old")},
    };
    for (int i = 0; i < 40; ++i)
        cases.push_back({"/page.html#a" + std::to_string(i), "", i < 20 ? 2 : 4, "200 OK",
                         i < 20 ? "" : "\"#a" + std::to_string(i) + "\" was not found"});
    for (const auto& c : cases) ASSERT_GE(registerLink(server.url(c.path), c.agent), 0) << c.path;
    checkAll();
    for (const auto& c : cases) {
        LinkResult r = resultOf(server.url(c.path));
        EXPECT_EQ(r.status, c.status) << c.path << ": " << r.text << " / " << r.comment;
        EXPECT_EQ(r.text, c.text) << c.path;
        EXPECT_NE(r.comment.find(c.commentPart), std::string::npos) << c.path << ": " << r.comment;
        if (c.status != 3) {
            EXPECT_EQ(r.contentType, "text/html") << c.path;
            EXPECT_EQ(r.bytes, static_cast<int32_t>(anchored.size())) << c.path;
        }
    }
    const std::string agent = "ZorpValidator/14.05 (link checker)";
    std::map<std::string, int> expected = {
        {"GET /page.html " + agent, 2},        // the links with fragments, and the redirected ones
        {"GET /page.html Other/1", 1},
        {"GET /gone.html " + agent, 1},
        {"GET /moved.html " + agent, 1},
    };
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(requests, expected);
    }

    // Later links into the pages are answered from their fetches, kept with
    // the list: no request, until a recheck of the bad links fetches the bad
    // page again.
    ASSERT_GE(registerLink(server.url("/page.html#a3")), 0);   // answered already
    ASSERT_GE(registerLink(server.url("/page.html#later")), 0);
    ASSERT_GE(registerLink(server.url("/page.html#a7")), 0);
    ASSERT_GE(registerLink(server.url("/gone.html#later")), 0);
    ASSERT_GE(registerLink(server.url("/gone.html")), 0);   // no head asked for either
    checkAll();
    EXPECT_EQ(resultOf(server.url("/page.html#later")).status, 4);
    EXPECT_EQ(resultOf(server.url("/page.html#a7")).status, 2);
    EXPECT_EQ(resultOf(server.url("/gone.html#later")).text, "404 Not Found");
    EXPECT_EQ(resultOf(server.url("/gone.html")).text, "404 Not Found");
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(requests, expected);
    }
    ASSERT_EQ(e.ZorpSetFlag(cfg, 1033, 0x20, 1), 0);   // recheck bad links
    checkAll();
    e.ZorpSetFlag(cfg, 1033, 0x20, 0);
    std::lock_guard guard(lock);
    // The gone page and the links into it share one fetch again.
    EXPECT_EQ(requests["GET /gone.html " + agent], 2);
    EXPECT_EQ(requests["HEAD /gone.html " + agent], 0);
    EXPECT_EQ(requests["GET /page.html " + agent], 2);
}

// A head whose texts change while it waits is checked with the new ones, and
// is the page's fetch for no link with a fragment that comes with the old
// ones, whether it was taken before that link came or still waits.
TEST_F(LinkChecker, AHeadWithChangedTextsIsNoFetchForLinksWithTheOldOnes)
{
    std::mutex lock;
    std::vector<std::string> requests;   // "METHOD path agent"
    server.server().Get(R"(/\w+\.html)", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard guard(lock);
        requests.push_back(req.method + " " + req.path + " " + req.get_header_value("User-Agent"));
        res.set_content(page + "<p id=\"a1\">", "text/html");
    });
    server.start();
    for (const bool takenFirst : {true, false}) {
        const std::string path = takenFirst ? "/taken.html" : "/waiting.html";
        // The threads of the last run wait for links handed over later and
        // would take the head at once: sent away, they leave it waiting.
        ASSERT_EQ(e.ZorpSetFlag2(26000, 0x1, 1), 0);
        ASSERT_GE(registerLink(server.url(path)), 0);
        ASSERT_GE(registerLink(server.url(path), "Other/1"), 0);   // while it waits
        if (takenFirst) checkAll();
        ASSERT_GE(registerLink(server.url(path + "#a1")), 0);
        checkAll();
        EXPECT_EQ(resultOf(server.url(path)).status, 2) << path;
        EXPECT_EQ(resultOf(server.url(path + "#a1")).status, 2) << path;
    }
    const std::string agent = "ZorpValidator/14.05 (link checker)";
    const std::vector<std::string> expected = {"GET /taken.html " + agent, "GET /waiting.html " + agent,
                                               "HEAD /taken.html Other/1", "HEAD /waiting.html Other/1"};
    std::lock_guard guard(lock);
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, expected);
}

// A stop while the page is being fetched leaves every link into it to be
// checked, and the next run answers them all from one fetch.
TEST_F(LinkChecker, LinksWaitingForAStoppedFetchAreCheckedByTheNextRun)
{
    auto fetches = std::make_shared<std::atomic<int>>(0);   // outlives the server
    server.server().Get("/slow.html", [this, fetches](const httplib::Request&, httplib::Response& res) {
        if (++*fetches == 1) gate.wait();
        res.set_content(page, "text/html");
    });
    server.start();
    e.ZorpSetInteger(cfg, 4022, 60000);   // only the stop ends the first fetch
    for (const char* fragment : {"#part", "#old", "#missing"}) ASSERT_GE(registerLink(server.url("/slow.html") + fragment), 0);
    ASSERT_GE(startRun(), 0);
    ASSERT_TRUE(gate.waitForArrivals(1));
    ASSERT_EQ(e.ZorpSetFlag2(26000, 0x1, 1), 0);
    ASSERT_TRUE(ProgressRecorder::instance().waitForEnd());
    for (const char* fragment : {"#part", "#old", "#missing"}) EXPECT_EQ(resultOf(server.url("/slow.html") + fragment).status, 1);
    EXPECT_EQ(e.ZorpGetInteger3EZ(16012), 0);

    checkAll();
    EXPECT_EQ(resultOf(server.url("/slow.html#part")).status, 2);
    EXPECT_EQ(resultOf(server.url("/slow.html#old")).status, 2);
    EXPECT_EQ(resultOf(server.url("/slow.html#missing")).status, 4);
    EXPECT_EQ(e.ZorpGetInteger3EZ(16012), 3);
    EXPECT_EQ(fetches->load(), 2);
}

// After a stop, a link handed over while the run's threads leave is left for
// the next start: the program sees no checker at work, and so starts one.
TEST_F(LinkChecker, ALinkHandedOverAfterAStopWaitsForTheNextStart)
{
    server.server().Get(R"(/\w+)", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.start();
    ASSERT_GE(registerLink(server.url("/first")), 0);
    checkAll();   // its threads now wait for links handed over later
    ASSERT_EQ(e.ZorpSetFlag2(26000, 0x1, 1), 0);
    ASSERT_GE(registerLink(server.url("/second")), 0);
    EXPECT_EQ(e.ZorpGetInteger3EZ(16002), 0);
    EXPECT_EQ(resultOf(server.url("/second")).status, 1);
    checkAll();
    EXPECT_EQ(resultOf(server.url("/second")).status, 2);
}

TEST_F(LinkChecker, FileLinksAreCheckedOnDisk)
{
    std::string present = writeTempFile("linked page.html", page);
    std::string folder = present.substr(0, present.rfind('/'));
    std::string url = "file://" + folder + "/linked%20page.html";
    struct Case {
        std::string url;
        int32_t status;
        std::string text;
    } cases[] = {{url, 2, "OK"},
                 {url + "#part", 2, "OK"},
                 {url + "#gone", 4, "OK"},
                 {"file://" + folder + "/", 2, "OK (folder)"},
                 {"file://" + folder + "/absent.html", 3, "File not found"},
                 {"file://otherhost/etc/hosts", 3, "Not a local file"}};
    for (const auto& c : cases) ASSERT_GE(registerLink(c.url), 0) << c.url;
    checkAll();
    for (const auto& c : cases) {
        LinkResult r = resultOf(c.url);
        EXPECT_EQ(r.status, c.status) << c.url << ": " << r.comment;
        EXPECT_EQ(r.text, c.text) << c.url;
    }
    EXPECT_EQ(resultOf(url).bytes, static_cast<int32_t>(page.size()));
}

TEST_F(LinkChecker, AgentLanguageCookiesAndCredentialsOnlyToTheirOrigin)
{
    LocalHttpServer other;
    std::mutex lock;
    std::vector<std::string> seen;   // what each request carried
    std::string ownCookie;
    auto record = [&](const std::string& where) {
        return [&, where](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard guard(lock);
            seen.push_back(where + " " + req.method + " agent=" + req.get_header_value("User-Agent") +
                           " lang=" + req.get_header_value("Accept-Language") +
                           " auth=" + req.get_header_value("Authorization"));
            if (where == "own") ownCookie = req.get_header_value("Cookie");
            res.set_header("Set-Cookie", "seen=" + where + "; Path=/");
            res.set_content("ok", "text/plain");
        };
    };
    other.server().Get("/auth", record("other"));
    other.start();
    server.server().Get("/auth", record("own"));
    server.server().Get("/away", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(other.url("/auth"), 302);
    });
    server.start();
    ASSERT_EQ(e.ZorpSetCookie(u"session=42", u16(server.url("/")).c_str()), 0);

    registerLink(server.url("/auth"), "TestAgent/1", "de-CH", "user", "secret");
    registerLink(server.url("/away"), "TestAgent/1", "", "user", "secret");
    checkAll();
    EXPECT_EQ(resultOf(server.url("/auth")).status, 2);
    EXPECT_EQ(resultOf(server.url("/away")).status, 2);
    std::lock_guard guard(lock);
    ASSERT_EQ(seen.size(), 2u);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen[0], "other HEAD agent=TestAgent/1 lang= auth=") << "credentials went to another port";
    EXPECT_EQ(seen[1], "own HEAD agent=TestAgent/1 lang=de-CH auth=Basic dXNlcjpzZWNyZXQ=");
    EXPECT_NE(ownCookie.find("session=42"), std::string::npos) << ownCookie;
    // Cookies the checked servers set are kept in the engine's store.
    ZorpCookies* cookies = e.ZorpGetCookies(u16(other.url("/x")).c_str());
    ASSERT_NE(cookies, nullptr);
    EXPECT_NE(text(cookies->text).find("seen="), std::string::npos) << text(cookies->text);
    e.ZorpFreeObject(cookies);
}

TEST_F(LinkChecker, TextsRegisteredAgainForOneLinkLeaveTheOthersAlike)
{
    std::mutex lock;
    std::map<std::string, std::string> seen;   // path -> what its request carried
    server.server().Get(R"(/\w)", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard guard(lock);
        seen[req.path] = req.get_header_value("User-Agent") + " " + req.get_header_value("Accept-Language") + " " +
                         req.get_header_value("Authorization");
        res.set_content("ok", "text/plain");
    });
    server.start();
    for (const char* path : {"/a", "/b", "/c"}) registerLink(server.url(path), "Shared/1", "en", "user", "secret");
    registerLink(server.url("/b"), "Own/2", "fr");
    registerLink(server.url("/c"), "Shared/1", "en", "user", "secret");
    checkAll();
    const std::string shared = "Shared/1 en Basic dXNlcjpzZWNyZXQ=";
    std::lock_guard guard(lock);
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"/a", shared}, {"/b", "Own/2 fr "}, {"/c", shared}}));
}

TEST_F(LinkChecker, BadServersEndBadWithinTheTimeOut)
{
    // Room for reading the first 4 MB of "/huge" on a busy machine or under
    // AddressSanitizer; far too short for all of it.
    e.ZorpSetInteger(cfg, 4022, 2000);
    auto& s = server.server();
    s.Get("/silent", [&](const httplib::Request&, httplib::Response& res) {
        gate.wait();
        res.set_content("late", "text/plain");
    });
    // Headers at once, then one byte of the page at a time, each after a wait
    // the test ends only by opening the gate.
    s.Get("/trickle", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/html", [&](size_t offset, httplib::DataSink& sink) {
            if (offset >= 200) {
                sink.done();
                return true;
            }
            if (offset > 0) gate.wait();
            return sink.write("<", 1);
        });
    });
    // A page far larger than anything the checker keeps.
    s.Get("/huge", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(512u << 20, "text/html", [](size_t offset, size_t length, httplib::DataSink& sink) {
            static const std::string block(64 * 1024, 'a');
            return sink.write(block.data(), std::min(length, block.size()));
        });
    });
    server.start();
    RawTcpServer garbage("SPEAKING NONSENSE\r\n\r\n", false);
    RawTcpServer reset("", true);
    RawTcpServer cut("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nContent-Type: text/html\r\n\r\n<p>", false);

    struct Case {
        std::string url;
        int32_t status;
        std::vector<std::string> texts;
    } cases[] = {
        {server.url("/silent"), 3, {"Time-out"}},
        {server.url("/trickle#x"), 3, {"Time-out"}},
        {server.url("/huge"), 2, {"200 OK"}},
        {server.url("/huge#x"), 4, {"200 OK"}},
        {garbage.url("/"), 3, {"Bad response"}},
        {reset.url("/"), 3, {"Connection reset", "No response"}},
        {cut.url("/page#x"), 3, {"Bad response", "Connection reset"}},
        {"http://127.0.0.1:1/", 3, {"Connection failed"}},
    };
    for (const auto& c : cases) ASSERT_GE(registerLink(c.url), 0) << c.url;
    auto begin = std::chrono::steady_clock::now();
    checkAll();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
    for (const auto& c : cases) {
        LinkResult r = resultOf(c.url);
        EXPECT_EQ(r.status, c.status) << c.url << ": " << r.text << " / " << r.comment;
        EXPECT_NE(std::find(c.texts.begin(), c.texts.end(), r.text), c.texts.end()) << c.url << ": " << r.text;
        if (c.status == 3) {
            EXPECT_NE(r.comment, "") << c.url;
        }
    }
    EXPECT_NE(resultOf(server.url("/huge#x")).comment.find("first 4 MB"), std::string::npos);
    EXPECT_EQ(resultOf(server.url("/huge")).bytes, 512 << 20);
}

TEST_F(LinkChecker, OfflineModeStartsNothing)
{
    ASSERT_EQ(e.ZorpSetFlag(cfg, 1004, 0x20000, 1), 0);
    registerLink("http://127.0.0.1:1/");
    EXPECT_EQ(startRun(), -10);
    EXPECT_EQ(e.ZorpGetInteger3EZ(16002), 0);
    EXPECT_EQ(resultOf("http://127.0.0.1:1/").status, 1);
}

TEST_F(LinkChecker, RequestsGoThroughTheConfiguredProxy)
{
    // The proxy answers every request itself: the linked host is never looked up.
    RawTcpServer proxy("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\nyes", false);
    std::string port = proxy.url("").substr(std::string("http://127.0.0.1:").size());
    ASSERT_EQ(e.ZorpSetInteger(cfg, 4003, 0x1), 0);
    ASSERT_EQ(e.ZorpSetStringW(cfg, 7002, u"127.0.0.1"), 0);
    ASSERT_EQ(e.ZorpSetStringW(cfg, 7003, u16(port).c_str()), 0);
    registerLink("http://linked.example/page");
    checkAll();
    LinkResult r = resultOf("http://linked.example/page");
    EXPECT_EQ(r.status, 2) << r.text << " / " << r.comment;
    EXPECT_EQ(r.bytes, 3);
}

TEST_F(LinkChecker, BadLinksAreCheckedAgainOnlyWhenAsked)
{
    std::atomic<int> calls{0};
    server.server().Get("/flaky", [&](const httplib::Request& req, httplib::Response& res) {
        // Down for its first HEAD and GET, up from then on.
        if (++calls <= 2) res.status = 503;
        else res.set_content("up", "text/plain");
    });
    server.start();
    registerLink(server.url("/flaky"));
    checkAll();
    ASSERT_EQ(resultOf(server.url("/flaky")).status, 3);
    registerLink(server.url("/flaky"));
    checkAll();
    EXPECT_EQ(resultOf(server.url("/flaky")).status, 3) << "a checked link comes from the cache";
    EXPECT_EQ(calls.load(), 2);
    ASSERT_EQ(e.ZorpSetFlag(cfg, 1033, 0x20, 1), 0);   // recheck bad links
    checkAll();
    EXPECT_EQ(resultOf(server.url("/flaky")).status, 2);
    EXPECT_EQ(e.ZorpGetInteger3EZ(16012), 1);
}

// A batch run is a round: its links are checked during it, whatever the
// checker answered before (an earlier run's links, the editor's), once each,
// and pages fetched before it answer none of its links. Its counts are its own.
TEST_F(LinkChecker, LinksOfARoundAreCheckedInTheRound)
{
    std::atomic<bool> created{false};
    std::mutex lock;
    std::map<std::string, int> requests;   // "METHOD path"
    auto count = [&](const httplib::Request& req) {
        std::lock_guard guard(lock);
        ++requests[req.method + " " + req.path];
    };
    // Once later.html is created, the answers wait at the gate: the threads
    // of the first run, waiting for links, take the round's links at once.
    server.server().Get("/later.html", [&](const httplib::Request& req, httplib::Response& res) {
        count(req);
        if (created) gate.wait();
        if (created) res.set_content("here", "text/html");
        else res.status = 404;
    });
    server.server().Get("/page.html", [&](const httplib::Request& req, httplib::Response& res) {
        count(req);
        if (created) gate.wait();
        res.set_content(page, "text/html");
    });
    server.start();
    auto registerForRound = [&](const std::string& url) {
        const int32_t entry = e.ZorpSetString3W(17009, u16(url).c_str());
        ASSERT_GE(entry, 0) << url;
        e.ZorpSetString7W(28003, entry, u"");
        e.ZorpSetString7W(28000, entry, u"");
        e.ZorpSetFlag6(39000, entry, 0x1000, 1);
        e.ZorpSetFlag6(39000, entry, 0x800, 0);
    };
    auto requestCount = [&](const std::string& key) {
        std::lock_guard guard(lock);
        return requests[key];
    };
    auto roundCounts = [&] { return std::make_pair(e.ZorpGetInteger3EZ(16030), e.ZorpGetInteger3EZ(16031)); };

    registerLink(server.url("/later.html"));
    registerLink(server.url("/page.html#part"));
    checkAll();
    ASSERT_EQ(resultOf(server.url("/later.html")).status, 3);
    ASSERT_EQ(requestCount("GET /page.html"), 1);
    const int laterRequests = requestCount("HEAD /later.html") + requestCount("GET /later.html");

    created = true;
    ASSERT_EQ(e.ZorpSetInteger3(16030, 0), 0);
    EXPECT_EQ(roundCounts(), std::make_pair(0, 0));
    for (const char* path : {"/later.html", "/page.html#part", "/page.html#old"}) registerForRound(server.url(path));
    EXPECT_EQ(roundCounts(), std::make_pair(3, 0)) << "no answer from before the round counts";
    EXPECT_EQ(resultOf(server.url("/later.html")).status, 3) << "the old answer stays until the new one comes";
    gate.open();
    checkAll();
    EXPECT_EQ(resultOf(server.url("/later.html")).status, 2);
    EXPECT_EQ(resultOf(server.url("/page.html#old")).status, 2);
    EXPECT_EQ(roundCounts(), std::make_pair(3, 3));
    EXPECT_EQ(requestCount("HEAD /later.html") + requestCount("GET /later.html"), laterRequests + 1);
    EXPECT_EQ(requestCount("GET /page.html"), 2) << "one fetch of the page for the round's links into it";

    // Answered in the round: not checked again, counted once; a registration
    // outside the round keeps the answer as it is.
    registerForRound(server.url("/later.html"));
    registerLink(server.url("/page.html#part"));
    checkAll();
    EXPECT_EQ(roundCounts(), std::make_pair(3, 3));
    EXPECT_EQ(requestCount("HEAD /later.html") + requestCount("GET /later.html"), laterRequests + 1);
    EXPECT_EQ(requestCount("GET /page.html"), 2);
    EXPECT_EQ(e.ZorpSetInteger3(16030, 1), -1);
    EXPECT_EQ(e.ZorpSetInteger3(16031, 0), -1);
}

// What may not stand in a request target goes out percent-encoded, as a
// browser sends it; escapes already there stay.
TEST_F(LinkChecker, RequestTargetsAreEncoded)
{
    std::mutex lock;
    std::vector<std::string> targets;
    server.server().Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard guard(lock);
        targets.push_back(req.target);
        res.set_content("x", "text/plain");
    });
    server.start();
    registerLink(server.url("/x\"><script>a b</script>?q=<1>&r=%41"));
    checkAll();
    std::lock_guard guard(lock);
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) EXPECT_EQ(target, "/x%22%3E%3Cscript%3Ea%20b%3C/script%3E?q=%3C1%3E&r=%41");
}

TEST_F(LinkChecker, CertificatesAreVerified)
{
    std::string folder = writeTempFile("linkcheck-tls.keep", "");
    folder.resize(folder.rfind('/'));
    folder += "/linkcheck-tls";
    std::filesystem::create_directories(folder);
    TestCertificates certificates = TestCertificates::make(folder);
    LocalHttpServer secure(certificates.certFile, certificates.keyFile);
    secure.server().Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    secure.start();
    // The refusal comes at once; the time-out only leaves room for loading the
    // system's certificates, which takes seconds under AddressSanitizer.
    e.ZorpSetInteger(cfg, 4022, 30000);
    registerLink(secure.url("/"));
    checkAll();
    LinkResult r = resultOf(secure.url("/"));
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.text, "TLS error") << r.comment;
}
