#pragma once
// CurlHttpClient: the program's asynchronous HTTP and HTTPS client, on libcurl.
//
// start() begins a GET of url(); every event of the request then arrives on
// the thread that called start(), while that thread runs its event loop or
// processes events. The client follows redirects itself, hop by hop: before
// each hop onRequestHeaderBegin lets the caller set that hop's Cookie, and
// onLocationChange comes before a redirect is followed, with location() the
// new absolute address. After 20 followed redirects the request fails. Only
// http and https are fetched, redirects included; TLS peer and host checks
// stay on; gzip and deflate bodies are decoded before they reach the body
// sink; libcurl keeps no cookies of its own.
//
// The user name and password go, as Basic credentials, only to the scheme,
// host and port that url() named; a hop to another origin carries none. The
// proxy credentials go only to the proxy. Header values that hold a line break
// fail the request rather than add header lines.
//
// onRequestDone comes exactly once per started request, also after abort() or
// a time-out: error 0 on success (whatever the status code), otherwise a
// libcurl code with libcurl's text as the reason phrase, and systemError() the
// system's error number of the failed connection (0 when none). The client is
// ready again before onRequestDone runs. A client may be deleted inside any of its
// events; deleting a busy client cancels its request and no event follows.

#include "foundation/httpclientsettings.h"
#include "platform/http/httpbodysink.h"
#include "platform/http/httpurl.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>

class CurlMailbox;
class CurlTransfer;
class HttpSslContext;
struct CurlHopEvents;
struct HopResult;

class CurlHttpClient : public HttpClientSettings {
public:
    enum class State { Ready, Busy };
    enum class RequestVersion { Http10, Http11 };

    static constexpr int MaxRedirects = 20;
    // Errors of onRequestDone that the client gives itself (libcurl's codes).
    static constexpr int ErrorUnsupportedScheme = 1;
    static constexpr int ErrorTimedOut = 28;
    static constexpr int ErrorAborted = 42;
    static constexpr int ErrorBadHeader = 43;
    static constexpr int ErrorTooManyRedirects = 47;

    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // The request. Every setting is read again before each hop.
    void setUrl(std::u16string_view url) { url_ = url; }
    const std::u16string& url() const { return url_; }
    void setAgent(std::u16string_view agent) override { agent_ = agent; }   // empty: no User-Agent
    const std::u16string& agent() const { return agent_; }
    void setAcceptLanguage(std::u16string_view language) { acceptLanguage_ = language; }   // empty: none sent
    void setReferrer(std::u16string_view referrer) { referrer_ = referrer; }                // empty: none sent
    void setUserName(std::u16string_view name) { userName_ = name; }
    void setPassword(std::u16string_view password) { password_ = password; }
    void setProxyHost(std::u16string_view host) override { proxyHost_ = host; }   // empty: no proxy
    void setProxyPort(std::u16string_view port) override { proxyPort_ = port; }
    void setProxyUser(std::u16string_view user) override { proxyUser_ = user; }
    void setProxyPassword(std::u16string_view password) override { proxyPassword_ = password; }
    const std::u16string& proxyHost() const { return proxyHost_; }
    const std::u16string& proxyPort() const { return proxyPort_; }
    void setConnection(std::u16string_view connection) { connection_ = connection; }   // "close"; empty: none sent
    void setRequestVersion(RequestVersion version) { version_ = version; }
    void setModifiedSince(std::time_t time) { modifiedSince_ = time; }   // 0: no If-Modified-Since
    // The Cookie header of the next hop; empty: none.
    void setCookie(std::u16string_view cookie) { cookie_ = cookie; }
    const std::u16string& cookie() const { return cookie_; }
    // Milliseconds for connecting and for each whole hop; 0: no limit.
    void setConnectTimeout(long ms) { connectTimeoutMs_ = ms; }
    void setTransferTimeout(long ms) { transferTimeoutMs_ = ms; }
    // The TLS context; null: the system's trusted certificates and no shared
    // sessions. Not owned.
    void setSslContext(HttpSslContext* context) { sslContext_ = context; }

    // The body sink: swapped, read and detached at any time; without one the
    // body is dropped.
    void setBodySink(std::shared_ptr<HttpBodySink> sink);
    std::shared_ptr<HttpBodySink> bodySink() const;
    std::shared_ptr<HttpBodySink> detachBodySink();

    // The response of the last hop.
    int statusCode() const { return statusCode_; }
    const std::u16string& reasonPhrase() const { return reasonPhrase_; }
    const std::u16string& contentType() const { return contentType_; }
    const std::u16string& location() const { return location_; }
    State state() const { return state_; }
    int systemError() const { return systemError_; }

    // Starts a GET of url(). Raises Exception, with the cause also as the
    // reason phrase, when the client is busy or url() is not an http or https
    // address; then no event follows.
    void start();
    // Ends a running request; onRequestDone follows with ErrorAborted and the
    // reason "Connection aborted on request". Called on the thread that
    // started the request.
    void abort();

    // The events, each with the sending client.
    std::function<void(CurlHttpClient&, std::u16string_view requestLine)> onCommand;
    std::function<void(CurlHttpClient&)> onRequestHeaderBegin;
    std::function<void(CurlHttpClient&, std::u16string_view line)> onHeaderData;   // the status line too
    std::function<void(CurlHttpClient&)> onHeaderEnd;
    // Each Set-Cookie value with the address of the response that carried it.
    std::function<void(CurlHttpClient&, std::u16string_view cookie, std::u16string_view url)> onCookie;
    std::function<void(CurlHttpClient&)> onLocationChange;
    std::function<void(CurlHttpClient&, int error)> onRequestDone;

private:
    friend struct CurlHopEvents;

    void beginHop();
    void headerLine(const std::string& line);
    void hopEnded(const HopResult& result);
    void finish(int error, std::u16string reason);
    // Calls the event with the arguments; false when the client was deleted
    // inside it.
    template <class Event, class... Args>
    bool fire(const Event& event, Args&&... args);

    std::u16string url_, agent_, acceptLanguage_, referrer_, userName_, password_;
    std::u16string proxyHost_, proxyPort_, proxyUser_, proxyPassword_;
    std::u16string connection_, cookie_;
    RequestVersion version_ = RequestVersion::Http11;
    std::time_t modifiedSince_ = 0;
    long connectTimeoutMs_ = 0, transferTimeoutMs_ = 0;
    HttpSslContext* sslContext_ = nullptr;

    int statusCode_ = 0;
    std::u16string reasonPhrase_, contentType_, location_;
    State state_ = State::Ready;
    int systemError_ = 0;

    std::shared_ptr<CurlTransfer> transfer_;
    CurlMailbox* mailbox_ = nullptr;   // on the thread of the last start()
    HttpUrlOrigin origin_;             // of url() at start
    std::string hopUrl_;        // the address of the hop in flight
    int redirects_ = 0;
    unsigned requestNumber_ = 0;   // counts start()
    bool hopInFlight_ = false;
    bool aborted_ = false;
    bool headersComplete_ = false;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};
