// Requests, responses and redirects against a local server.
#include "clientfixture.h"

#include "foundation/exception.h"
#include "platform/http/httpbodysink.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Runs the client against a local server and checks both sides of each exchange. The fixture
// registers the answers, a chain of redirects among them, and starts the server; a test then
// records the client's events into the log, fetches an address and waits for the done event. What
// the client reported is read from the log and the client itself, and what the server received
// from the list of seen requests. A log used for a second fetch must be reset first, since the
// wait ends as soon as its done count is above zero. The last test needs no server and writes to a
// memory sink directly.
class Requests : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-One", "1");
            res.set_header("X-Two", "2");
            res.set_content("Hello, world", "text/plain; charset=utf-8");
        });
        server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/html");
        });
        server.server().Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            seen.add(req);
            res.set_content("ok", "text/plain");
        });
        // Hops 0, 1 and 2 redirect to the next number, and from 3 on the answer is final. So
        // /hop/0 takes four requests and /hop/1 three.
        server.server().Get(R"(/hop/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            seen.add(req);
            const int hop = std::stoi(req.matches[1]);
            // One status for each redirecting hop: 302 from 0, 301 from 1 and 307 from 2. The
            // index stays in range because it is used just for hops below 3.
            static const int statuses[] = {302, 301, 307};
            // Set on the final answer as well, so cookies are reported from redirects and from the
            // end of the chain.
            res.set_header("Set-Cookie", "hop" + std::to_string(hop) + "=1");
            if (hop < 3) {
                // Relative, absolute and relative again.
                const std::string next = "/hop/" + std::to_string(hop + 1);
                res.set_redirect(hop == 1 ? server.url(next) : next, statuses[hop]);
                // Redirects have a body of their own, so that a test can tell whether it leaks
                // into the sink.
                res.set_content("moved", "text/plain");
            } else {
                res.set_content("arrived", "text/plain");
            }
        });
        server.server().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.server().Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/file");
        });
        server.start();
    }

    LocalHttpServer server;
    SeenRequests seen;
    CurlHttpClient client;
    EventLog log;
};

// Reads in binary mode, so the bytes are compared as they were stored. A file that cannot be
// opened gives an empty text.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses the same client twice, first with a memory sink and then with a file sink, so the second
// request also shows that status and reason are replaced by the new answer.
TEST_F(Requests, BodyGoesIntoMemoryOrIntoAFile)
{
    const auto memory = fetchIntoMemory(client, log, server.url("/hello"));
    ASSERT_EQ(log.doneCount, 1);
    EXPECT_EQ(log.error, 0);
    EXPECT_EQ(client.statusCode(), 200);
    EXPECT_EQ(client.reasonPhrase(), u"OK");
    EXPECT_EQ(client.contentType(), u"text/plain; charset=utf-8");
    EXPECT_EQ(client.state(), CurlHttpClient::State::Ready);
    EXPECT_EQ(memory->data(), "Hello, world");

    std::u16string error;
    const std::string path = std::string(std::getenv("ZORP_TEST_TMP") ? std::getenv("ZORP_TEST_TMP") : "/tmp") + "/body.txt";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes the file at the end of this statement, before the sink opens it.
    // Any old bytes left behind the 12 new ones would show in the comparison below.
    std::ofstream(path) << "old content that is longer than the new body";
    auto file = FileBodySink::create(path, error);
    ASSERT_TRUE(file) << utf8(error);
    client.setBodySink(file);
    // Clears the done count of the first request; with it still at 1, the wait would return before
    // the second had ended.
    log = {};
    record(client, log);
    ASSERT_TRUE(fetch(client, log, server.url("/missing")));
    EXPECT_EQ(log.error, 0);   // an HTTP error status is still a finished request
    EXPECT_EQ(client.statusCode(), 404);
    EXPECT_EQ(client.reasonPhrase(), u"Not Found");
    // Detaching hands back the same sink and leaves the client without one.
    EXPECT_EQ(client.detachBodySink(), file);
    EXPECT_EQ(client.bodySink(), nullptr);
    // Closed before reading, so that the whole body is in the file.
    file->close();
    EXPECT_EQ(fileText(path), "nothing here");
    std::filesystem::remove(path);
}

TEST_F(Requests, HeaderLinesArriveInOrderBeforeTheEnd)
{
    record(client, log);
    ASSERT_TRUE(fetch(client, log, server.url("/hello")));
    const std::vector<std::string> headers = log.only("header ");
    // The status line is reported as a header too, so it and the two X- lines make at least three.
    ASSERT_GE(headers.size(), 3u);
    EXPECT_EQ(headers[0], "header HTTP/1.1 200 OK");
    // A missing event yields the size of the list, behind all real positions. A missing X-One or
    // X-Two therefore fails the comparison in which it should come first; the count of end events
    // below covers that one.
    auto position = [&](const std::string& event) {
        return std::find(log.events.begin(), log.events.end(), event) - log.events.begin();
    };
    EXPECT_LT(position("header X-One: 1"), position("header X-Two: 2"));
    EXPECT_LT(position("header X-Two: 2"), position("end"));
    EXPECT_EQ(log.events.front(), "begin");
    EXPECT_EQ(log.events[1], "command GET /hello HTTP/1.1");
    EXPECT_EQ(log.events.back(), "done 0");
    EXPECT_EQ(log.only("end").size(), 1u);
}

// Follows 0 to 3 and expects begin and command anew for each hop, a location between two hops, and
// one done event for the whole chain.
TEST_F(Requests, ThreeRedirectsAreFollowedHopByHop)
{
    record(client, log);
    auto body = std::make_shared<MemoryBodySink>();
    client.setBodySink(body);
    // Each hop carries the Cookie its begin event sets.
    int hop = 0;
    // Replaces the recording handler, so it logs the begin itself. The counter is raised before
    // use, so the hops send n=1 to n=4, and a cookie set here must still make it into the request
    // that is about to go out.
    client.onRequestHeaderBegin = [&](CurlHttpClient& c) {
        log.add("begin");
        c.setCookie(u"n=" + utf16(std::to_string(++hop)));
    };
    ASSERT_TRUE(fetch(client, log, server.url("/hop/0")));
    EXPECT_EQ(log.error, 0);
    const std::vector<std::string> expected = {
        "begin", "command GET /hop/0 HTTP/1.1", "location " + server.url("/hop/1"),
        "begin", "command GET /hop/1 HTTP/1.1", "location " + server.url("/hop/2"),
        "begin", "command GET /hop/2 HTTP/1.1", "location " + server.url("/hop/3"),
        "begin", "command GET /hop/3 HTTP/1.1", "done 0"};
    // Keeps four kinds of event and drops headers, cookies and ends, so the order of the hops can
    // be compared as one list.
    std::vector<std::string> flow;
    for (const std::string& e : log.events)
        if (e.rfind("begin", 0) == 0 || e.rfind("command", 0) == 0 || e.rfind("location", 0) == 0 || e.rfind("done", 0) == 0)
            flow.push_back(e);
    EXPECT_EQ(flow, expected);
    // Each hop reports its own status line and its own end of headers, redirects included.
    EXPECT_EQ(log.only("header HTTP/").size(), 4u);
    EXPECT_EQ(log.only("end").size(), 4u);
    EXPECT_EQ(client.statusCode(), 200);
    // After the chain the location is the address that gave the final answer.
    EXPECT_EQ(client.location(), utf16(server.url("/hop/3")));
    EXPECT_EQ(body->data(), "arrived");   // the redirect bodies are dropped

    const std::vector<httplib::Request> requests = seen.all();
    ASSERT_EQ(requests.size(), 4u);
    // Index 0 is the first hop, which sent n=1.
    for (std::size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].get_header_value("Cookie"), "n=" + std::to_string(i + 1));
}

// The address in the event is that of the response that set the cookie, not the target of its
// redirect: hop1 comes from /hop/1 although that answer points to /hop/2.
TEST_F(Requests, SetCookieCarriesTheAddressOfItsResponse)
{
    record(client, log);
    ASSERT_TRUE(fetch(client, log, server.url("/hop/1")));
    const std::vector<std::string> expected = {
        "cookie hop1=1 from " + server.url("/hop/1"),
        "cookie hop2=1 from " + server.url("/hop/2"),
        "cookie hop3=1 from " + server.url("/hop/3"),
    };
    EXPECT_EQ(log.only("cookie "), expected);
}

// A redirect that may not be followed ends the request with one done event. In the loop the first
// request and 20 followed redirects make 21 begins; the ftp target is turned down before a hop
// begins, which leaves 1.
TEST_F(Requests, RedirectsEndAsFailures)
{
    struct Case {
        const char* path;
        int error;
        int requests;
    };
    for (const Case& c : {Case{"/loop", CurlHttpClient::ErrorTooManyRedirects, 21},
                          Case{"/to-ftp", CurlHttpClient::ErrorUnsupportedScheme, 1}}) {
        SCOPED_TRACE(c.path);
        // The client and the log serve both cases, so the counts of the first must go.
        log = {};
        record(client, log);
        ASSERT_TRUE(fetch(client, log, server.url(c.path)));
        EXPECT_EQ(log.error, c.error);
        EXPECT_EQ(log.doneCount, 1);
        EXPECT_FALSE(client.reasonPhrase().empty());
        EXPECT_EQ(static_cast<int>(log.only("begin").size()), c.requests);
    }
}

TEST_F(Requests, HeadersFollowTheSettings)
{
    // One row: a change made to a client, and the header the server should then see.
    struct Case {
        const char* name;
        std::function<void(CurlHttpClient&)> set;
        const char* header;
        const char* value;   // null: the header is absent
    };
    const Case cases[] = {
        {"no agent", [](CurlHttpClient& c) { c.setAgent(u""); }, "User-Agent", nullptr},
        {"agent", [](CurlHttpClient& c) { c.setAgent(u"Zorp Test Agent"); }, "User-Agent", "Zorp Test Agent"},
        {"no language", [](CurlHttpClient& c) { c.setAcceptLanguage(u""); }, "Accept-Language", nullptr},
        {"language", [](CurlHttpClient& c) { c.setAcceptLanguage(u"de-DE, en;q=0.5"); }, "Accept-Language", "de-DE, en;q=0.5"},
        {"referrer", [](CurlHttpClient& c) { c.setReferrer(u"http://127.0.0.1/page"); }, "Referer", "http://127.0.0.1/page"},
        {"connection", [](CurlHttpClient& c) { c.setConnection(u"close"); }, "Connection", "close"},
        {"modified since", [](CurlHttpClient& c) { c.setModifiedSince(784111777); }, "If-Modified-Since",
         "Sun, 06 Nov 1994 08:49:37 GMT"},
        {"no cookie", [](CurlHttpClient& c) { c.setCookie(u""); }, "Cookie", nullptr},
        {"encodings", [](CurlHttpClient&) {}, "Accept-Encoding", "gzip, deflate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A client of its own for each row, so that no setting reaches the next one. The row that
        // changes nothing therefore shows the client's default encodings.
        CurlHttpClient fresh;
        EventLog freshLog;
        record(fresh, freshLog);
        c.set(fresh);
        // The list belongs to the fixture and still holds the request of the row before, which
        // would spoil the count of one below.
        seen.requests.clear();
        ASSERT_TRUE(fetch(fresh, freshLog, server.url("/echo")));
        ASSERT_EQ(seen.all().size(), 1u);
        const httplib::Request request = seen.all().front();
        // Presence is compared in both directions, so a header that should be missing fails the
        // row when it is sent.
        EXPECT_EQ(request.has_header(c.header), c.value != nullptr);
        if (c.value) {
            EXPECT_EQ(request.get_header_value(c.header), c.value);
        }
    }
}

// The version is checked in the client's own report and in what the server parsed.
TEST_F(Requests, Http10RequestLine)
{
    record(client, log);
    client.setRequestVersion(CurlHttpClient::RequestVersion::Http10);
    ASSERT_TRUE(fetch(client, log, server.url("/echo")));
    EXPECT_TRUE(log.has("command GET /echo HTTP/1.0"));
    ASSERT_EQ(seen.all().size(), 1u);
    EXPECT_EQ(seen.all().front().version, "HTTP/1.0");
}

// The line break would end the Cookie line and make the rest a header of its own. Such a value
// does not make start throw: the failure comes as a done event, and the server sees no request.
TEST_F(Requests, HeaderValueWithLineBreakFailsTheRequest)
{
    record(client, log);
    client.setCookie(u"a=1\r\nX-Injected: yes");
    ASSERT_TRUE(fetch(client, log, server.url("/echo")));
    EXPECT_EQ(log.error, CurlHttpClient::ErrorBadHeader);
    EXPECT_TRUE(seen.all().empty());
}

// A refused start throws at once instead of sending a done event. It leaves a reason to read and a
// client that is still ready, so the next address can be tried on the same one.
TEST_F(Requests, StartRefusesWhatItCannotFetch)
{
    record(client, log);
    for (const char* url : {"ftp://127.0.0.1/file", "file:///etc/passwd", "no address", ""}) {
        client.setUrl(utf16(url));
        EXPECT_THROW(client.start(), Exception) << url;
        EXPECT_FALSE(client.reasonPhrase().empty());
        EXPECT_EQ(client.state(), CurlHttpClient::State::Ready);
    }
    client.setUrl(utf16(server.url("/hello")));
    client.start();
    // The refusal must not disturb the request that is running, which goes on to its normal end.
    EXPECT_THROW(client.start(), Exception);   // busy
    ASSERT_TRUE(waitForDone(log));
    // One in total, so neither the four refused addresses nor the second start added a done event.
    EXPECT_EQ(log.doneCount, 1);
    EXPECT_TRUE(log.only("cookie").empty());
}

} // namespace

// Room made for an announced body changes nothing of what the sink keeps:
// an announcement past the limit is ignored, and a body longer than
// announced is kept whole.
TEST(MemoryBodySinkRoom, AnAnnouncementKeepsTheLimitAndTheBytes)
{
    // With a limit of 10, the first 8 bytes fit and 5 more would make 13. The second write is
    // refused as a whole: two of its bytes would still fit, but the data stays at 8.
    MemoryBodySink limited(10);
    limited.expect(1000);
    EXPECT_TRUE(limited.write("12345678", 8));
    EXPECT_FALSE(limited.write("12345", 5));
    EXPECT_TRUE(limited.overflowed());
    EXPECT_EQ(limited.data(), "12345678");

    // Built without a limit. Five bytes are announced and 8 arrive, then 2 more, and all 10 are
    // kept in order.
    MemoryBodySink open;
    open.expect(5);
    EXPECT_TRUE(open.write("abcdefgh", 8));
    open.expect(100);   // once bytes came, too late to matter
    EXPECT_TRUE(open.write("ij", 2));
    EXPECT_EQ(open.take(), "abcdefghij");
}
