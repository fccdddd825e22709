#pragma once
// What a client and the worker thread share for one client: the mailbox on
// the client's thread that events are posted to, the body sink, and the hop in
// flight. The client's thread fills a HopRequest from the client's settings
// before each hop; the worker runs it and posts the hop's events, the hop's
// end last of all. A client has at most one hop in flight.

#include "platform/http/httpbodysink.h"

#include <QObject>

#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef void CURL;
typedef void CURLSH;
struct curl_slist;
class CurlHttpClient;

// Everything libcurl needs for one hop, in UTF-8.
struct HopRequest {
    std::string url;
    bool http10 = false;
    std::string agent, referrer, cookie, userName, password;
    bool sendCredentials = false;
    std::string proxyHost, proxyUser, proxyPassword;
    long proxyPort = 0;
    std::vector<std::string> headers;   // complete header lines
    std::time_t modifiedSince = 0;
    long connectTimeoutMs = 0, transferTimeoutMs = 0;
    std::string caFile;
    CURLSH* share = nullptr;
};

struct HopResult {
    int error = 0;               // a libcurl code
    std::string errorText;       // libcurl's text for an error
    int systemError = 0;         // the system's errno of a failed hop (CURLINFO_OS_ERRNO)
    std::string redirectUrl;     // the absolute address a redirect response points to
};

// The statuses whose response the client follows to its Location.
inline bool isRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// How the worker's events reach a client on the client's thread.
struct CurlHopEvents {
    static void command(CurlHttpClient& client, const std::string& requestLine);
    static void headerLine(CurlHttpClient& client, const std::string& line);
    static void ended(CurlHttpClient& client, const HopResult& result);
};

// The QObject on the client's thread that posted events run on; its client is
// cleared when the client goes, so late events find nobody. The events wait
// in the mailbox's own queue, made and handed over under its lock and run and
// destroyed on the client's thread. A wake of the client's thread runs the
// events that wait, one by one, and before each asks for the next wake while
// more wait, so a handler that runs the event loop again still gets the later
// events, in order.
class CurlMailbox : public QObject {
public:
    CurlHttpClient* client = nullptr;   // the client's thread only

    // Any thread.
    void post(std::function<void(CurlHttpClient&)> event);

protected:
    bool event(QEvent* event) override;

private:
    void wake();   // under lock_

    std::mutex lock_;
    std::deque<std::function<void(CurlHttpClient&)>> events_;
    bool wakePending_ = false;
};

class CurlTransfer {
public:
    // Posts `event` to the client's thread; nothing once the client is gone.
    void post(std::function<void(CurlHttpClient&)> event);
    // Sets or clears the mailbox (clearing it stops every later post).
    void setMailbox(CurlMailbox* mailbox);

    std::shared_ptr<HttpBodySink> sink();
    std::shared_ptr<HttpBodySink> exchangeSink(std::shared_ptr<HttpBodySink> sink);

    // Worker thread only: the hop in flight.
    struct Hop {
        HopRequest request;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        char errorBuffer[256] = {};
        bool hasLocation = false;   // the response so far carries a Location
        int bodyDecision = 0;       // 0 undecided, 1 keep, -1 discard (a redirect's body)
    } hop;

private:
    std::mutex mutex_;
    CurlMailbox* mailbox_ = nullptr;
    std::shared_ptr<HttpBodySink> sink_;
};

// The one worker thread of the process and its multi handle.
class CurlWorker {
public:
    static CurlWorker& instance();
    ~CurlWorker();

    // Starts the transfer's hop; its events and its end are posted.
    void submit(std::shared_ptr<CurlTransfer> transfer, HopRequest request);
    // Ends the transfer's hop in flight, if any, with the aborted error.
    void cancel(std::shared_ptr<CurlTransfer> transfer);

private:
    CurlWorker();
    struct Private;
    std::unique_ptr<Private> d;
};
