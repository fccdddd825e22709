/*
 * Runs the hops of all clients on one thread over a single libcurl multi handle and carries the
 * results back. submit() and cancel() queue commands under a mutex and wake the loop in run(),
 * which starts or ends hops, drives the transfers and collects finished ones. The libcurl
 * callbacks post header lines and request lines through CurlTransfer to the client's CurlMailbox,
 * while body data goes straight to the sink on the worker thread. endHop() releases the hop and
 * then posts its result, so the result comes after the hop's other events.
 */
#include "platform/http/curltransfer.h"

#include "platform/http/httpurl.h"

#include "foundation/racehandover.h"
#include "foundation/requesttarget.h"

#include <QCoreApplication>
#include <QEvent>

#include <curl/curl.h>

#include <map>
#include <optional>
#include <thread>

static_assert(sizeof(CurlTransfer::Hop::errorBuffer) >= CURL_ERROR_SIZE);

void CurlTransfer::post(std::function<void(CurlHttpClient&)> event)
{
    // Held while the mailbox is used, so setMailbox(nullptr) can't return, and the mailbox can't
    // be let go, in the middle of a post. The lock order is mutex_ first, then the mailbox's
    // lock_.
    std::lock_guard lock(mutex_);
    if (mailbox_) mailbox_->post(std::move(event));
}

namespace {

const QEvent::Type WakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

void CurlMailbox::post(std::function<void(CurlHttpClient&)> event)
{
    std::lock_guard lock(lock_);
    events_.push_back(std::move(event));
    wake();
}

void CurlMailbox::wake()
{
    // One wake serves all waiting events: three posts before the client's thread runs put one
    // QEvent in its queue.
    if (wakePending_) return;
    wakePending_ = true;
    auto* wakeUp = new QEvent(WakeEvent);
    handOverRelease(this);
    QCoreApplication::postEvent(this, wakeUp);
}

bool CurlMailbox::event(QEvent* event)
{
    handOverAcquire(this);
    if (event->type() != WakeEvent) return QObject::event(event);
    {
        std::lock_guard lock(lock_);
        // Cleared before events are taken, so a post from here on asks for a new wake and is not
        // left waiting.
        wakePending_ = false;
    }
    // Runs every event that waits, in order. The next wake stays asked for
    // while more wait, so a handler that runs the event loop again still gets
    // the later events; a mailbox let go inside a handler is deleted only once
    // this wake returns.
    for (;;) {
        std::function<void(CurlHttpClient&)> next;
        {
            std::lock_guard lock(lock_);
            if (events_.empty()) return true;
            // Moved out and run after the lock is released, so the worker can post while a handler
            // runs.
            next = std::move(events_.front());
            events_.pop_front();
            // With three waiting, the first is taken and a wake is asked for; a nested event loop
            // in its handler then runs the other two, and this loop finds the queue empty.
            if (!events_.empty()) wake();
        }
        if (client) next(*client);
    }
}

void CurlTransfer::setMailbox(CurlMailbox* mailbox)
{
    std::lock_guard lock(mutex_);
    mailbox_ = mailbox;
}

std::shared_ptr<HttpBodySink> CurlTransfer::sink()
{
    std::lock_guard lock(mutex_);
    return sink_;
}

std::shared_ptr<HttpBodySink> CurlTransfer::exchangeSink(std::shared_ptr<HttpBodySink> sink)
{
    std::lock_guard lock(mutex_);
    // The old sink leaves through the parameter, so its last reference is not dropped under the
    // lock.
    sink_.swap(sink);
    return sink;
}

namespace {

std::string withoutLineEnd(const char* data, std::size_t size)
{
    std::string_view text(data, size);
    // A blank header line becomes an empty string, which the client reads as the end of the
    // header; a whole request header block is cut to its first line.
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<CurlTransfer*>(user);
    std::string line = withoutLineEnd(data, size * count);
    // A hop can bring several responses, such as a 100 before a 200, so each status line starts
    // afresh. "location:" has 9 characters, hence the search from index 9; a blank value does not
    // count.
    if (startsWithNoCase(line, "http/")) transfer->hop.hasLocation = false;
    else if (startsWithNoCase(line, "location:") && line.find_first_not_of(" \t", 9) != std::string::npos)
        transfer->hop.hasLocation = true;
    transfer->post([line = std::move(line)](CurlHttpClient& client) { CurlHopEvents::headerLine(client, line); });
    return size * count;
}

// The request line of each request header that goes out (the CONNECT of a
// tunnel through a proxy too).
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type != CURLINFO_HEADER_OUT) return 0;
    auto* transfer = static_cast<CurlTransfer*>(user);
    transfer->post([line = withoutLineEnd(data, size)](CurlHttpClient& client) { CurlHopEvents::command(client, line); });
    return 0;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<CurlTransfer*>(user);
    auto& hop = transfer->hop;
    const size_t bytes = size * count;
    const bool first = hop.bodyDecision == 0;
    if (first) {
        long status = 0;
        curl_easy_getinfo(hop.easy, CURLINFO_RESPONSE_CODE, &status);
        // Decided once, on the first chunk, when the status and header are known. A 302 with a
        // Location gives -1 and its body is dropped; a 302 without one is the final response, so
        // its body is kept.
        hop.bodyDecision = isRedirectStatus(status) && hop.hasLocation ? -1 : 1;
    }
    if (hop.bodyDecision < 0) return bytes;
    // Fetched for each chunk, since the client may swap it; the local reference keeps the sink
    // alive through the write.
    const std::shared_ptr<HttpBodySink> sink = transfer->sink();
    if (!sink) return bytes;
    curl_off_t announced = -1;
    if (first && curl_easy_getinfo(hop.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0)
        sink->expect(static_cast<std::uint64_t>(announced));
    // A return of 0 makes libcurl end the hop with a write error.
    return sink->write(data, bytes) ? bytes : 0;
}

void configure(CURL* easy, CurlTransfer& transfer)
{
    auto& hop = transfer.hop;
    const HopRequest& r = hop.request;
    // Sent as a browser sends it: what may not stand in a request target is escaped.
    curl_easy_setopt(easy, CURLOPT_URL, encodeRequestTarget(r.url).c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, r.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    if (!r.agent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, r.agent.c_str());
    if (!r.referrer.empty()) curl_easy_setopt(easy, CURLOPT_REFERER, r.referrer.c_str());
    if (!r.cookie.empty()) curl_easy_setopt(easy, CURLOPT_COOKIE, r.cookie.c_str());
    if (r.sendCredentials) {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(easy, CURLOPT_USERNAME, r.userName.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, r.password.c_str());
    }
    // An empty proxy turns off the proxy variables of the environment too:
    // only the program's settings choose a proxy.
    curl_easy_setopt(easy, CURLOPT_PROXY, r.proxyHost.c_str());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    if (!r.proxyHost.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYPORT, r.proxyPort);
        if (!r.proxyUser.empty() || !r.proxyPassword.empty()) {
            curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, r.proxyUser.c_str());
            curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, r.proxyPassword.c_str());
        }
        // Without this the proxy's answer to CONNECT would reach onHeader() and pass for the
        // response's status and header.
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.transferTimeoutMs);
    if (r.modifiedSince) {
        curl_easy_setopt(easy, CURLOPT_TIMECONDITION, static_cast<long>(CURL_TIMECOND_IFMODSINCE));
        curl_easy_setopt(easy, CURLOPT_TIMEVALUE_LARGE, static_cast<curl_off_t>(r.modifiedSince));
    }
    for (const std::string& line : r.headers) hop.headerList = curl_slist_append(hop.headerList, line.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, hop.headerList);
    if (!r.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, r.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    if (r.share) curl_easy_setopt(easy, CURLOPT_SHARE, r.share);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, hop.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, &transfer);
    // libcurl calls onDebug() only in verbose mode.
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
}

} // namespace

struct CurlWorker::Private {
    struct Command {
        std::shared_ptr<CurlTransfer> transfer;
        std::optional<HopRequest> request;   // none: cancel
    };

    std::mutex mutex;
    std::vector<Command> commands;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::map<CURL*, std::shared_ptr<CurlTransfer>> running;   // worker thread only
    std::thread thread;

    void queue(Command command)
    {
        {
            std::lock_guard lock(mutex);
            commands.push_back(std::move(command));
        }
        // curl_multi_wakeup() may be called from other threads; a wake that comes before the poll
        // makes the next poll return at once, so a command need not wait for the time-out.
        curl_multi_wakeup(multi);
    }

    void run()
    {
        for (;;) {
            std::vector<Command> batch;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                batch.swap(commands);
            }
            for (Command& command : batch) {
                // Commands run in queue order. A cancel that finds no easy handle came after the
                // hop's end and is dropped.
                if (command.request) startHop(command.transfer, std::move(*command.request));
                else if (command.transfer->hop.easy) endHop(command.transfer, CURLE_ABORTED_BY_CALLBACK);
            }
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                const auto found = running.find(message->easy_handle);
                // The result is read before endHop() runs, as removing the handle makes message
                // invalid.
                if (found != running.end()) endHop(found->second, message->data.result);
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // The process ends: nobody waits for these any more.
        while (!running.empty()) endHop(running.begin()->second, CURLE_ABORTED_BY_CALLBACK, false);
    }

    void startHop(const std::shared_ptr<CurlTransfer>& transfer, HopRequest request)
    {
        CURL* easy = curl_easy_init();
        if (!easy) {
            HopResult result;
            result.error = CURLE_OUT_OF_MEMORY;
            result.errorText = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
            transfer->post([result](CurlHttpClient& client) { CurlHopEvents::ended(client, result); });
            return;
        }
        transfer->hop = {};
        transfer->hop.request = std::move(request);
        transfer->hop.easy = easy;
        configure(easy, *transfer);
        // Entered before adding, so endHop() can clean up a failure like a finished hop.
        running.emplace(easy, transfer);
        const CURLMcode added = curl_multi_add_handle(multi, easy);
        if (added != CURLM_OK) endHop(transfer, CURLE_FAILED_INIT);
    }

    // Takes the hop off the multi handle and posts its end.
    void endHop(std::shared_ptr<CurlTransfer> transfer, int code, bool report = true)
    {
        // transfer is passed by value because run() hands in a reference to the entry of running
        // that is erased below.
        auto& hop = transfer->hop;
        HopResult result;
        result.error = code;
        if (code != CURLE_OK) {
            result.errorText = hop.errorBuffer[0] ? hop.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(code));
            long systemError = 0;
            if (hop.easy && curl_easy_getinfo(hop.easy, CURLINFO_OS_ERRNO, &systemError) == CURLE_OK)
                result.systemError = static_cast<int>(systemError);
        } else {
            char* redirect = nullptr;
            curl_easy_getinfo(hop.easy, CURLINFO_REDIRECT_URL, &redirect);
            if (redirect) result.redirectUrl = redirect;
        }
        curl_multi_remove_handle(multi, hop.easy);
        running.erase(hop.easy);
        curl_easy_cleanup(hop.easy);
        curl_slist_free_all(hop.headerList);
        // A null easy marks the transfer as idle, which a late cancel relies on.
        hop = {};
        if (report) transfer->post([result](CurlHttpClient& client) { CurlHopEvents::ended(client, result); });
    }
};

CurlWorker& CurlWorker::instance()
{
    static CurlWorker worker;
    return worker;
}

CurlWorker::CurlWorker() : d(std::make_unique<Private>())
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    d->multi = curl_multi_init();
    d->thread = std::thread([this] { d->run(); });
}

CurlWorker::~CurlWorker()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    curl_multi_wakeup(d->multi);
    // The multi handle may be cleaned up only after the thread has ended its remaining hops.
    d->thread.join();
    curl_multi_cleanup(d->multi);
}

void CurlWorker::submit(std::shared_ptr<CurlTransfer> transfer, HopRequest request)
{
    d->queue({std::move(transfer), std::move(request)});
}

void CurlWorker::cancel(std::shared_ptr<CurlTransfer> transfer)
{
    // The queued reference keeps the transfer alive even if the client is destroyed right after
    // the call.
    d->queue({std::move(transfer), std::nullopt});
}
