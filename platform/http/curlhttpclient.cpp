/*
 * Runs one HTTP request at a time as a chain of hops. start() checks the address and queues
 * beginHop() on the calling thread; beginHop() copies the settings into a HopRequest for
 * CurlWorker, whose events come back through the mailbox to headerLine() and hopEnded().
 * hopEnded() either goes to finish() or begins the next hop for a redirect. The request's state is
 * handled on the thread that started it, and transfer_ is what the worker shares. A handler may
 * delete the client, so once fire() returns false no member may be touched.
 */
#include "platform/http/curlhttpclient.h"

#include "foundation/char16.h"
#include "foundation/exception.h"
#include "platform/http/curltransfer.h"
#include "platform/http/httpsslcontext.h"

#include <QThread>

#include <charconv>

namespace {

constexpr const char16_t* kAbortedReason = u"Connection aborted on request";

bool holdsLineBreak(std::u16string_view text)
{
    // The count of 3 takes in the literal's closing null, so an embedded null character is refused
    // as well as CR and LF; it would otherwise cut the value short where libcurl reads it as a C
    // string.
    return text.find_first_of(u"\r\n", 0, 3) != std::u16string_view::npos;
}

// The value of a header line "Name: value" when the name is `name` (lower case).
bool headerValue(std::string_view line, std::string_view name, std::string& value)
{
    // The length test comes first, so the index is in range. With the name "content-type" (12
    // characters) and the line "Content-Type: text/html ", index 12 is the colon, the rest starts
    // with a blank, first is 1, last is 9, and the value is "text/html".
    if (line.size() <= name.size() || line[name.size()] != ':' || !startsWithNoCase(line, name)) return false;
    std::string_view rest = line.substr(name.size() + 1);
    const std::size_t first = rest.find_first_not_of(" \t");
    const std::size_t last = rest.find_last_not_of(" \t");
    value = first == std::string_view::npos ? std::string() : std::string(rest.substr(first, last - first + 1));
    return true;
}

} // namespace

void CurlHopEvents::command(CurlHttpClient& client, const std::string& requestLine)
{
    client.fire(client.onCommand, std::u16string_view(fromUtf8(requestLine)));
}

void CurlHopEvents::headerLine(CurlHttpClient& client, const std::string& line)
{
    client.headerLine(line);
}

void CurlHopEvents::ended(CurlHttpClient& client, const HopResult& result)
{
    client.hopEnded(result);
}

CurlHttpClient::CurlHttpClient() : transfer_(std::make_shared<CurlTransfer>()) {}

CurlHttpClient::~CurlHttpClient()
{
    life_.reset();
    // Waits for a post under way in the worker and stops later ones, so the mailbox can then be
    // let go.
    transfer_->setMailbox(nullptr);
    if (hopInFlight_) CurlWorker::instance().cancel(transfer_);
    if (mailbox_) {
        mailbox_->client = nullptr;
        // Deleted later, not here, because this destructor may run inside a handler that the
        // mailbox's own event() has called.
        mailbox_->deleteLater();
    }
}

void CurlHttpClient::setBodySink(std::shared_ptr<HttpBodySink> sink)
{
    transfer_->exchangeSink(std::move(sink));
}

std::shared_ptr<HttpBodySink> CurlHttpClient::bodySink() const
{
    return transfer_->sink();
}

std::shared_ptr<HttpBodySink> CurlHttpClient::detachBodySink()
{
    return transfer_->exchangeSink(nullptr);
}

template <class Event, class... Args>
bool CurlHttpClient::fire(const Event& event, Args&&... args)
{
    if (!event) return true;
    // The weak pointer is a local, so it can still be asked after the handler has destroyed the
    // client and life_ with it.
    const std::weak_ptr<char> life = life_;
    const Event handler = event;   // the client, and its events, may go inside
    handler(*this, std::forward<Args>(args)...);
    return !life.expired();
}

void CurlHttpClient::start()
{
    if (state_ == State::Busy) {
        reasonPhrase_ = u"The HTTP client is busy with another request.";
        throw Exception(reasonPhrase_);
    }
    const std::string url = toUtf8(url_);
    if (!parseHttpUrl(url, origin_)) {
        reasonPhrase_ = u"Not an http or https address: \"" + url_ + u"\".";
        throw Exception(reasonPhrase_);
    }
    statusCode_ = 0;
    reasonPhrase_.clear();
    contentType_.clear();
    location_.clear();
    systemError_ = 0;
    hopUrl_ = url;
    redirects_ = 0;
    aborted_ = false;
    ++requestNumber_;
    state_ = State::Busy;
    // A QObject gets its events on the thread that made it, so a start() from another thread needs
    // a new mailbox.
    if (!mailbox_ || mailbox_->thread() != QThread::currentThread()) {
        // The worker takes the new mailbox before the old one may go.
        CurlMailbox* old = mailbox_;
        mailbox_ = new CurlMailbox;
        mailbox_->client = this;
        transfer_->setMailbox(mailbox_);
        if (old) {
            old->client = nullptr;
            old->deleteLater();
        }
    }
    QMetaObject::invokeMethod(
        mailbox_, [box = mailbox_] {
            if (box->client) box->client->beginHop();
        },
        Qt::QueuedConnection);
}

void CurlHttpClient::abort()
{
    if (state_ != State::Busy || aborted_) return;
    aborted_ = true;
    if (hopInFlight_) {
        // The end still arrives through hopEnded(), which tests aborted_ first, so a hop that
        // completed in the meantime also reports ErrorAborted.
        CurlWorker::instance().cancel(transfer_);
        return;
    }
    // Between hops: the next hop ends the request as it begins. Should an
    // event handler have left by an exception before the next hop began, the
    // request ends here.
    QMetaObject::invokeMethod(
        mailbox_, [box = mailbox_, request = requestNumber_] {
            CurlHttpClient* client = box->client;
            // If request 4 was aborted and has ended, and its handler started request 5, the
            // numbers differ and the new request is left alone.
            if (client && client->requestNumber_ == request && !client->hopInFlight_)
                client->finish(ErrorAborted, kAbortedReason);
        },
        Qt::QueuedConnection);
}

void CurlHttpClient::beginHop()
{
    if (state_ != State::Busy) return;
    if (aborted_) return finish(ErrorAborted, kAbortedReason);
    if (!fire(onRequestHeaderBegin)) return;
    if (aborted_) return finish(ErrorAborted, kAbortedReason);
    for (const std::u16string* value : {&agent_, &acceptLanguage_, &referrer_, &cookie_, &connection_}) {
        if (holdsLineBreak(*value)) return finish(ErrorBadHeader, u"A request header holds a line break.");
    }

    HopRequest request;
    request.url = hopUrl_;
    request.http10 = version_ == RequestVersion::Http10;
    request.agent = toUtf8(agent_);
    request.referrer = toUtf8(referrer_);
    request.cookie = toUtf8(cookie_);
    HttpUrlOrigin hopOrigin;
    // origin_ is set in start() and redirects don't change it, so a chain that comes back to the
    // first origin carries the credentials again.
    request.sendCredentials = (!userName_.empty() || !password_.empty()) && parseHttpUrl(hopUrl_, hopOrigin) &&
                              hopOrigin == origin_;
    if (request.sendCredentials) {
        request.userName = toUtf8(userName_);
        request.password = toUtf8(password_);
    }
    request.proxyHost = toUtf8(proxyHost_);
    if (!proxyHost_.empty()) {
        const std::string port = toUtf8(proxyPort_);
        std::from_chars(port.data(), port.data() + port.size(), request.proxyPort);
        request.proxyUser = toUtf8(proxyUser_);
        request.proxyPassword = toUtf8(proxyPassword_);
    }
    if (!acceptLanguage_.empty()) request.headers.push_back("Accept-Language: " + toUtf8(acceptLanguage_));
    if (!connection_.empty()) request.headers.push_back("Connection: " + toUtf8(connection_));
    request.modifiedSince = modifiedSince_;
    request.connectTimeoutMs = connectTimeoutMs_;
    request.transferTimeoutMs = transferTimeoutMs_;
    if (sslContext_) {
        request.caFile = sslContext_->caFile();
        request.share = sslContext_->share();
    }
    // From here abort() and the destructor must go through the worker, until hopEnded() clears the
    // flag.
    hopInFlight_ = true;
    headersComplete_ = false;
    CurlWorker::instance().submit(transfer_, std::move(request));
}

void CurlHttpClient::headerLine(const std::string& line)
{
    if (line.empty()) {
        // The end of a response's header; interim (1xx) responses do not count.
        if (!headersComplete_ && statusCode_ >= 200) {
            headersComplete_ = true;
            fire(onHeaderEnd);
        }
        return;
    }
    std::string value;
    bool cookie = false;
    if (startsWithNoCase(line, "http/")) {
        // "HTTP/1.1 404 Not Found" has its first space at 8, so the status is read from 9 as 404;
        // the second space at 12 puts the reason at 13. Without a second space the reason is
        // empty.
        const std::size_t space = line.find(' ');
        int status = 0;
        if (space != std::string::npos) std::from_chars(line.data() + space + 1, line.data() + line.size(), status);
        const std::size_t reason = space == std::string::npos ? std::string::npos : line.find(' ', space + 1);
        statusCode_ = status;
        reasonPhrase_ = reason == std::string::npos ? std::u16string() : fromUtf8(line.substr(reason + 1));
        contentType_.clear();
        headersComplete_ = false;
    } else if (headerValue(line, "content-type", value)) {
        contentType_ = fromUtf8(value);
    } else if (headerValue(line, "location", value)) {
        location_ = fromUtf8(value);
    } else {
        cookie = headerValue(line, "set-cookie", value);
    }
    // The cookie event waits until the raw line has been reported; a false result means hopUrl_ is
    // gone, so the method must leave here.
    if (!fire(onHeaderData, std::u16string_view(fromUtf8(line)))) return;
    if (cookie) fire(onCookie, std::u16string_view(fromUtf8(value)), std::u16string_view(fromUtf8(hopUrl_)));
}

void CurlHttpClient::hopEnded(const HopResult& result)
{
    hopInFlight_ = false;
    if (aborted_) return finish(ErrorAborted, kAbortedReason);
    if (result.error != 0) {
        systemError_ = result.systemError;
        return finish(result.error, fromUtf8(result.errorText));
    }
    // A 304, or a 302 without a Location, ends here with error 0.
    if (!isRedirectStatus(statusCode_) || result.redirectUrl.empty()) return finish(0, reasonPhrase_);

    HttpUrlOrigin target;
    if (!parseHttpUrl(result.redirectUrl, target))
        return finish(ErrorUnsupportedScheme,
                      u"Redirect to an address that is not http or https refused: \"" + fromUtf8(result.redirectUrl) + u"\".");
    // The count is of redirects already followed: the 20th is still taken with redirects_ at 19,
    // the 21st fails.
    if (redirects_ == MaxRedirects) return finish(ErrorTooManyRedirects, u"Maximum (20) redirects followed.");
    ++redirects_;
    location_ = fromUtf8(result.redirectUrl);
    hopUrl_ = result.redirectUrl;
    if (fire(onLocationChange)) beginHop();
}

void CurlHttpClient::finish(int error, std::u16string reason)
{
    if (state_ != State::Busy) return;
    state_ = State::Ready;
    reasonPhrase_ = std::move(reason);
    // Comes last, as the handler may delete the client or start the next request; nothing that
    // reads a member may follow.
    fire(onRequestDone, error);
}
