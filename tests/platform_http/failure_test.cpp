// Time-outs, broken and aborted transfers, and clients deleted in their events.
#include "clientfixture.h"

#include "foundation/racehandover.h"
#include "platform/http/httpbodysink.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// A server that accepts connections (the kernel does) and never answers.
class SilentServer {
public:
    // Binds to port 0, so the kernel picks a free port, and reads the choice back with
    // getsockname. As accept is not called, a connection completes in the kernel's queue and the
    // client can send its request, but no byte comes back. A failed socket call leaves -1, which
    // bind refuses, so it ends in the same exception.
    SilentServer()
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("silent server");
        // The port comes back in network byte order and must be turned before it goes into the
        // address text.
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// 5004 bytes that compress well. The different ending shows that the decoded body was not cut
// short.
const std::string kPlainBody = std::string(5000, 'z') + " end";

// Packs the text in one go. The output is sized from deflateBound before the call, so a single
// deflate with Z_FINISH has room for the whole stream.
std::string gzipped(const std::string& text)
{
    z_stream stream{};
    // 15 is the largest window; the added 16 asks zlib for a gzip header and trailer instead of
    // its own format.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to what was written. The count is read
    // before deflateEnd ends the stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Gives each test one server with the answers below, one that stays silent, and a client with its
// log. The client is declared after both servers and so is destroyed before them.
class Failures : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.server().Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // The answer announces 100000 bytes. The first call, at offset 0, delivers 1000; the
            // next comes with offset 1000 and gives up.
            res.set_content_provider(100000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;   // closes the connection mid-body
                const std::string part(1000, 'x');
                sink.write(part.data(), part.size());
                return true;
            });
        });
        server.server().Get("/gzip", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(gzipped(kPlainBody), "application/octet-stream");
        });
        server.server().Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/gzip");
        });
        server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(200000, 'b'), "application/octet-stream");
        });
        // The handlers are in place before the server starts to take requests.
        server.start();
    }

    LocalHttpServer server;
    SilentServer silent;
    CurlHttpClient client;
    EventLog log;
};

// No status line ever comes, so the status code stays 0 while the error and the reason tell of the
// time-out. Events are drained afterwards so that a second done event would show in the count.
TEST_F(Failures, SilentServerEndsByTheTimeOut)
{
    record(client, log);
    client.setTransferTimeout(300);
    ASSERT_TRUE(fetch(client, log, silent.url()));
    EXPECT_EQ(log.error, CurlHttpClient::ErrorTimedOut);
    EXPECT_NE(client.reasonPhrase().find(u"timed out"), std::u16string::npos);
    EXPECT_EQ(client.statusCode(), 0);
    drainEvents();
    EXPECT_EQ(log.doneCount, 1);
}

// The headers had arrived before the break, so the status is still 200. A caller must look at the
// error as well as the status to know that the body is complete.
TEST_F(Failures, ServerClosingMidBodyEndsWithAnError)
{
    const auto body = fetchIntoMemory(client, log, server.url("/cut"));
    ASSERT_EQ(log.doneCount, 1);
    EXPECT_NE(log.error, 0);
    EXPECT_FALSE(client.reasonPhrase().empty());
    EXPECT_EQ(client.statusCode(), 200);
    EXPECT_LT(body->size(), 100000u);
}

TEST_F(Failures, GzipBodyArrivesDecoded)
{
    const auto body = fetchIntoMemory(client, log, server.url("/gzip"));
    ASSERT_EQ(log.doneCount, 1);
    EXPECT_EQ(log.error, 0);
    // The header line is reported as the server sent it, though the sink receives the unpacked
    // bytes.
    EXPECT_TRUE(log.has("header Content-Encoding: gzip"));
    EXPECT_EQ(body->data(), kPlainBody);
}

// Aborts at three moments and expects the same outcome from each: one done event, the same reason
// text and a client that is ready again.
TEST_F(Failures, AbortEndsWithOneDoneEvent)
{
    enum class When { BeforeTheFirstHop, WaitingForTheAnswer, BetweenHops };
    for (When when : {When::BeforeTheFirstHop, When::WaitingForTheAnswer, When::BetweenHops}) {
        SCOPED_TRACE(static_cast<int>(when));
        CurlHttpClient aborted;
        EventLog abortedLog;
        record(aborted, abortedLog);
        // This takes the place of the recording handler, so the log has no command line in this
        // case. The command event comes once the request is under way.
        if (when == When::WaitingForTheAnswer)
            aborted.onCommand = [&](CurlHttpClient& self, std::u16string_view) { self.abort(); };
        if (when == When::BetweenHops)
            aborted.onLocationChange = [&](CurlHttpClient& self) { self.abort(); };
        // The silent server cannot finish the request by itself, so the end seen here must come
        // from the abort. The last case needs a real redirect to have a moment between two hops.
        aborted.setUrl(utf16(when == When::BetweenHops ? server.url("/redirect") : silent.url()));
        aborted.start();
        // The event loop has not run since start, so even the begin event is held back, which is
        // why zero are expected below.
        if (when == When::BeforeTheFirstHop) aborted.abort();
        ASSERT_TRUE(waitForDone(abortedLog));
        drainEvents();
        EXPECT_EQ(abortedLog.doneCount, 1);
        EXPECT_EQ(abortedLog.error, CurlHttpClient::ErrorAborted);
        EXPECT_EQ(aborted.reasonPhrase(), u"Connection aborted on request");
        EXPECT_EQ(aborted.state(), CurlHttpClient::State::Ready);
        EXPECT_EQ(abortedLog.only("begin").size(), when == When::BeforeTheFirstHop ? 0u : 1u);
        aborted.abort();   // idle: nothing happens
        drainEvents();
        EXPECT_EQ(abortedLog.doneCount, 1);
    }
}

TEST_F(Failures, ClientMayBeDeletedInsideItsEvents)
{
    // In its done event.
    auto* first = new CurlHttpClient;
    bool deleted = false;
    first->onRequestDone = [&](CurlHttpClient& self, int) {
        delete &self;
        deleted = true;
    };
    first->setUrl(utf16(server.url("/gzip")));
    first->start();
    EXPECT_TRUE(pumpUntil([&] { return deleted; }));

    // In a header event, with the body still on its way: no event follows.
    auto* second = new CurlHttpClient;
    EventLog secondLog;
    record(*second, secondLog);
    second->setBodySink(std::make_shared<MemoryBodySink>());
    // The line is logged before the delete, because this handler is a member of the client and
    // goes with it. The status line is the first header event, so one is all that may be logged.
    second->onHeaderData = [&](CurlHttpClient& self, std::u16string_view line) {
        secondLog.add("header " + utf8(line));
        delete &self;
    };
    second->setUrl(utf16(server.url("/big")));
    second->start();
    ASSERT_TRUE(pumpUntil([&] { return !secondLog.only("header").empty(); }));
    // Another request on the same worker ends after the deleted one's cancel.
    record(client, log);
    ASSERT_TRUE(fetch(client, log, server.url("/gzip")));
    drainEvents();
    EXPECT_EQ(secondLog.only("header").size(), 1u);
    EXPECT_EQ(secondLog.doneCount, 0);
}

TEST_F(Failures, EventsArriveOnTheStartingThread)
{
    record(client, log);
    ASSERT_TRUE(fetch(client, log, server.url("/gzip")));
    for (QThread* thread : log.threads) EXPECT_EQ(thread, QThread::currentThread());

    // A request started on a thread that pumps its own events.
    EventLog threadLog;
    // The client is created and started inside the worker, so its events belong to that thread,
    // and fetch runs the event loop there until the request is done.
    QThread* worker = QThread::create([&] {
        CurlHttpClient own;
        record(own, threadLog);
        fetch(own, threadLog, server.url("/big"));
        // The worker's last use of the log. Together with the acquire after the wait, it hands the
        // log over to the test's thread.
        handOverRelease(&threadLog);
    });
    worker->start();
    ASSERT_TRUE(worker->wait(QDeadlineTimer(30000)));
    handOverAcquire(&threadLog);
    // QThread::create leaves the object to its caller, and it may be deleted now because the wait
    // has seen the thread finish.
    delete worker;
    ASSERT_EQ(threadLog.doneCount, 1);
    EXPECT_EQ(threadLog.error, 0);
    // Without an entry the loop below would pass without having checked a thread.
    ASSERT_FALSE(threadLog.threads.empty());
    // The recorded pointers are just compared, not followed, as the QThread they name has been
    // deleted.
    for (QThread* thread : threadLog.threads) {
        EXPECT_EQ(thread, threadLog.threads.front());
        EXPECT_NE(thread, QThread::currentThread());
    }
}

} // namespace
