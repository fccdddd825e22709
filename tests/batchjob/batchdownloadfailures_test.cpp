// Downloads that fail: transient failures are retried with a growing pause
// up to three tries, others end their target at once with a clear line; the
// run goes on with its other targets and ends normally. Credentials never
// follow a redirect to another origin.
#include "batchdownloadfixture.h"

#include "documents/fileinfoextraclass.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <thread>

namespace {

// Each test adds its routes before serve(), lists the failing address and then a good page as URL
// targets, and calls run(), which returns once the run has ended. The outcome is then read from
// the lines the window gathered, from the pauses the fixture recorded and from what the handlers
// noted. Every test closes with expectRunWentOn(), so a failure that stopped the whole run shows
// up even when the failing target's own lines are right.
constexpr const char* GoodPage =
    "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>t</title></head><body><p>x</p></body>"
    "</html>\n";

// A server on 127.0.0.1 that resets each connection once the request came in.
class ResettingServer {
public:
    ResettingServer()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in the address is left at 0, so bind() lets the system pick a free one;
        // getsockname() then writes the chosen port back into the same structure. All of this
        // precedes the thread, so url() is valid as soon as the constructor returns.
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 8) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no port on 127.0.0.1");
        port = ntohs(address.sin_port);
        thread = std::thread([this] {
            for (;;) {
                const int connection = ::accept(listener, nullptr, nullptr);
                // The only way out of the loop: accept() fails once the destructor has shut the
                // listener down.
                if (connection < 0) return;
                char buffer[4096];
                // Waits until request bytes have arrived, so that the reset hits a client already
                // waiting for its response. What was received does not matter.
                [[maybe_unused]] const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
                // Lingering switched on with a time of 0 makes close() drop the connection with a
                // reset; an ordinary close would look like an orderly end without a response.
                const linger reset{1, 0};
                ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                ::close(connection);
                ++connections;
            }
        });
    }
    // The order matters: shutdown() wakes the thread blocked in accept(), join() waits for it to
    // leave, and only then is the descriptor closed, so the thread never uses a closed or reused
    // number.
    ~ResettingServer()
    {
        ::shutdown(listener, SHUT_RDWR);
        thread.join();
        ::close(listener);
    }
    std::u16string url(const char* path) const
    {
        return fromUtf8("http://127.0.0.1:" + std::to_string(port) + path);
    }

    // Atomic because the server's thread counts while the test's thread reads.
    std::atomic<int> connections{0};

private:
    int listener = -1;
    int port = 0;
    std::thread thread;
};

class BatchDownloadFailures : public BatchDownloadFixture {
protected:
    BatchDownloadFailures()
    {
        server.server().Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(GoodPage, "text/html");
        });
    }
    // The run went on after the failures: the good page was validated and the
    // run ended normally.
    void expectRunWentOn()
    {
        EXPECT_TRUE(window.has(u"Completed request for \"" + url("/page.html") + u"\". Status: 200, Reason: OK."));
        EXPECT_TRUE(window.has(u"Validating: \"" + url("/page.html") + u"\"..."));
        EXPECT_EQ(window.lines.back().text, u"Processing complete.");
    }
};

// Status 500 is retried twice, after pauses of one and two units; the third
// failure ends the target.
TEST_F(BatchDownloadFailures, Status500IsRetried)
{
    std::atomic<int> hits{0};
    server.server().Get("/e500", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    serve();
    urlTarget(url("/e500"));
    urlTarget(url("/page.html"));
    run();
    const std::u16string failed = u"An error occurred for the request \"" + url("/e500") +
                                  u"\". Failed Count: ";
    EXPECT_TRUE(window.has(failed + u"1, Error: 0, Status: 500, Reason: Internal Server Error. Will retry up to 3 times."));
    EXPECT_TRUE(window.has(failed + u"2, Error: 0, Status: 500, Reason: Internal Server Error. Will retry up to 3 times."));
    EXPECT_TRUE(window.has(failed + u"3, Error: 0, Status: 500, Reason: Internal Server Error. This target will not be "
                                    u"processed (tried 3 times)."));
    EXPECT_TRUE(window.has(u"Requested (Try #3): \"" + url("/e500") + u"\"."));
    EXPECT_EQ(hits.load(), 3);
    // The record may hold other waits too, so the pauses are searched for: 1000 ms after the first
    // failure, then 2000 ms somewhere behind it. The absence of 3000 shows that no further pause
    // follows the third failure.
    const std::vector<int> seen = recordedWaits();
    const auto first = std::find(seen.begin(), seen.end(), 1000);
    ASSERT_NE(first, seen.end());
    EXPECT_NE(std::find(first, seen.end(), 2000), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), 3000), seen.end());
    const RunWindow::Line* retry = lineContaining(u"Will retry");
    ASSERT_NE(retry, nullptr);
    // Compared for equality, so a retry line carrying any further flag, such as Important, fails
    // here.
    EXPECT_EQ(retry->flags, ProgressFlags::ErrorLine | ProgressFlags::NotImportant);
    expectRunWentOn();
}

// A server that stalls: the run's own time-out aborts each try.
TEST_F(BatchDownloadFailures, StalledServerTimesOut)
{
    // Shared with the handler by value, because a handler may still be waiting when the test's
    // body has ended.
    const auto gate = std::make_shared<HandlerGate>();
    server.server().Get("/slow", [gate](const httplib::Request&, httplib::Response& res) {
        gate->wait();
        res.set_content(GoodPage, "text/html");
    });
    serve();
    // Replaces the fixture's 60, so that each try ends long before the gate's own limit of 30 s
    // would let the handler answer.
    options().urlTimeout = 1;
    urlTarget(url("/slow"));
    urlTarget(url("/page.html"));
    run();
    // Releases the handlers of the aborted tries at once; otherwise they would hold server threads
    // until the gate's limit ran out.
    gate->open();
    // Only the stalled address's lines count: on a loaded machine the good
    // page may time out once too, and is then retried.
    const std::u16string slow = u"s) for the request \"" + url("/slow") + u"\". Failed Count: ";
    // Counts the time-out lines of the stalled address that also contain the reason. The total of
    // 3 is made up of 2 retry lines and 1 final line.
    auto timeouts = [&](const std::u16string& reason) {
        return std::count_if(window.lines.begin(), window.lines.end(), [&](const RunWindow::Line& l) {
            return l.text.starts_with(u"A timeout occurred (in ") && l.text.find(slow) != std::u16string::npos &&
                   l.text.find(reason) != std::u16string::npos;
        });
    };
    EXPECT_EQ(timeouts(u""), 3);
    EXPECT_EQ(timeouts(u"Reason: Connection aborted due to timeout. Will retry up to 3 times."), 2);
    EXPECT_EQ(timeouts(u"Reason: Connection aborted due to timeout. This target will not be processed (tried 3 times)."),
              1);
    expectRunWentOn();
}

// A connection reset by the server counts as an aborted connection and is
// retried.
TEST_F(BatchDownloadFailures, ResetConnectionIsRetried)
{
    ResettingServer resetting;
    serve();
    urlTarget(resetting.url("/reset.html"));
    urlTarget(url("/page.html"));
    run();
    // Serves as the required beginning of a line, which keeps the numbered repeats at the end of
    // the run out of the counts.
    const std::u16string failed = u"An error occurred for the request \"" + resetting.url("/reset.html") + u"\".";
    EXPECT_EQ(countContaining(u"Error: 10053", failed), 3);
    EXPECT_EQ(countContaining(u"Will retry up to 3 times.", failed), 2);
    EXPECT_EQ(countContaining(u"This target will not be processed (tried 3 times).", failed), 1);
    EXPECT_EQ(resetting.connections.load(), 3);
    expectRunWentOn();
}

// A redirect loop, a certificate that does not verify and a body beyond
// what the engine takes each end their target at the first try.
TEST_F(BatchDownloadFailures, PermanentFailuresAreNotRetried)
{
    server.server().Get("/loop", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/loop");
    });
    // 104857600 bytes, well above the 67108864 named in the expected line.
    constexpr std::size_t HugeBody = 100u * 1024 * 1024;
    server.server().Get("/huge.html", [](const httplib::Request&, httplib::Response& res) {
        // The body is produced in pieces of at most 65536 bytes, 1600 or more in all, so it is
        // never held whole. The inner minimum keeps the last piece within HugeBody, and a failed
        // write returns false, which ends the response.
        res.set_content_provider(HugeBody, "text/html", [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'x');
            return sink.write(chunk.data(), std::min(length, std::min(chunk.size(), HugeBody - offset)));
        });
    });
    // The CA file made here is not handed to the engine's SSL context, so the certificate cannot
    // be verified. The handshake fails before any response, hence status 0 in the expected reason.
    const TestCertificates files = TestCertificates::make(folder);
    LocalHttpServer untrusted(files.certFile, files.keyFile);
    untrusted.server().Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(GoodPage, "text/html");
    });
    untrusted.start();
    serve();
    const std::u16string secure = fromUtf8(untrusted.url("/page.html"));
    const struct {
        std::u16string address;
        std::u16string reason;
    } cases[] = {
        {url("/loop"), u"Error: 47, Status: 302, Reason: Redirect loop or too many redirects (20 followed). This target"},
        {secure, u"Error: 60, Status: 0, Reason: SSL certificate problem"},
        {url("/huge.html"), u"Reason: The response is larger than 67108864 bytes, more than can be validated; no more "
                            u"of it was kept. This target will not be processed (tried 1 time)."},
    };
    for (const auto& c : cases) urlTarget(c.address);
    urlTarget(url("/page.html"));
    run();
    for (const auto& c : cases) {
        // Takes the first line about the address. Had the target been retried, that would be a
        // "Will retry" line, and the check for "tried 1 time" would fail.
        const RunWindow::Line* line = lineContaining(u"An error occurred for the request \"" + c.address + u"\".");
        ASSERT_NE(line, nullptr) << toUtf8(c.address);
        EXPECT_NE(line->text.find(c.reason), std::u16string::npos) << toUtf8(line->text);
        EXPECT_NE(line->text.find(u"This target will not be processed (tried 1 time)."), std::u16string::npos)
            << toUtf8(line->text);
    }
    EXPECT_EQ(countContaining(u"Will retry"), 0);
    expectRunWentOn();
}

// Credentials go to the target's own origin only: the server a redirect
// leads to on another port sees none.
TEST_F(BatchDownloadFailures, CredentialsStayWithTheirOrigin)
{
    // Same host as the fixture's server but another port, which alone makes it a different origin.
    LocalHttpServer other;
    // Starts as "none" to tell two cases apart: get_header_value() gives an empty text for a
    // missing header, so the empty text expected below also proves that the redirect arrived here.
    std::string otherAuthorization = "none";
    other.server().Get("/landing.html", [&](const httplib::Request& req, httplib::Response& res) {
        otherAuthorization = req.get_header_value("Authorization");
        res.set_content(GoodPage, "text/html");
    });
    other.start();
    std::string ownAuthorization;
    const std::string landing = other.url("/landing.html");
    server.server().Get("/private", [&](const httplib::Request& req, httplib::Response& res) {
        ownAuthorization = req.get_header_value("Authorization");
        res.status = 302;
        res.set_header("Location", landing);
    });
    serve();
    BatchWizTargetClass* secret = urlTarget(url("/private"));
    secret->request->userName.setString(u"user");
    secret->request->password.setString(u"secret");
    secret->request->flags |= fileinfoextraclass::SendCredentials;
    urlTarget(url("/page.html"));
    run();
    // The Basic scheme sends user name, colon and password in Base64. This shows the credentials
    // did go out to their own origin, without which the next check would prove little.
    EXPECT_EQ(ownAuthorization, "Basic dXNlcjpzZWNyZXQ=");
    EXPECT_EQ(otherAuthorization, "");
    // The line names the address first asked for, but the status is that of the landing page, not
    // the 302.
    EXPECT_TRUE(window.has(u"Completed request for \"" + url("/private") + u"\". Status: 200, Reason: OK."));
    expectRunWentOn();
}

} // namespace
