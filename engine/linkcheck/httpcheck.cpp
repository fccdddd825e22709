/*
 * Fetches one http or https address with libcurl and turns the answer into a link's outcome, with
 * the page's anchors when they are wanted. For each hop of a redirect chain, fetch fills a fresh
 * Hop and calls perform, which sets up the shared easy handle, drives it through the multi handle
 * and lets onHeader and onBody write into the Hop. The callbacks end a transfer early by returning
 * 0, and flags in the Hop tell why. Both handles are reused, so an object serves one request at a
 * time.
 */
#include "engine/linkcheck/httpcheck.h"

#include "engine/cookiestore.h"
#include "engine/linkcheck/pageanchors.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"
#include "foundation/requesttarget.h"

#include <curl/curl.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const defaultAgent = "ZorpValidator/14.05 (link checker)";

std::string lowerAscii(std::string text)
{
    // Works on ASCII letters alone, whatever the locale; bytes of UTF-8 sequences pass unchanged.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string trim(std::string_view text)
{
    std::size_t b = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks ends here, as substr would throw on npos.
    if (b == std::string_view::npos) return {};
    std::size_t e = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(b, e - b + 1));
}

// Scheme, host and port of an absolute URL ("" when it has none).
std::string originOf(const std::string& url)
{
    CURLU* u = curl_url();
    std::string origin;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        // The port is filled in from the scheme when the address has none, so an https address
        // with and without ":443" gives the same origin. The chain stops at the first part that
        // fails, and the pointers after it stay null.
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = lowerAscii(scheme) + "://" + lowerAscii(host) + ":" + port;
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return origin;
}

// Stands in for a reason the server did not send: HTTP/2 has none in its status line. An unlisted
// status gives "", and the number then stands alone.
const char* standardReason(long status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 410: return "Gone";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "";
    }
}

bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

bool isTlsError(CURLcode code)
{
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
        return true;
    default:
        return false;
    }
}

// Answers after which a GET is tried in place of the HEAD.
bool headUnusable(CURLcode code)
{
    // Time-outs and failures to resolve or connect are not in this list, so a dead server costs
    // the link one time-out and not a second one for the GET.
    return code == CURLE_GOT_NOTHING || code == CURLE_RECV_ERROR || code == CURLE_WEIRD_SERVER_REPLY ||
           code == CURLE_PARTIAL_FILE || code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_HTTP2 ||
           code == CURLE_HTTP2_STREAM;
}

void setResult(LinkCheckOutcome& out, int32_t status, const std::string& text, const std::string& comment)
{
    out.status = status;
    out.statusText = fromUtf8(text);
    out.comment = fromUtf8(comment);
}

} // namespace

// Filled by perform and the two curl callbacks, read by fetch. It is replaced as a whole before
// each request, so no header, body or flag of one answer reaches the next.
struct HttpLinkCheck::Hop {
    std::string url;
    bool wantBody = false;   // read the page for its fragments
    long status = 0;
    std::string reason, contentType, location;
    CURL* easy = nullptr;   // the transfer, while it runs
    // -1 while the length is unknown, which is also what curl reports when the server announces
    // none.
    curl_off_t contentLength = -1;
    std::string body;
    bool bodyStarted = false;   // a body came and was not read (intended)
    bool bodyTruncated = false;
    bool headersTooLarge = false;
    std::size_t headerBytes = 0;
    std::vector<std::string> cookies;
    CURLcode code = CURLE_OK;
    std::string error;
    bool cancelled = false;
};

namespace {

// curl calls this once for each header line. Any return value other than the length given makes
// curl end the transfer with CURLE_WRITE_ERROR.
size_t onHeader(char* data, size_t size, size_t count, void* context)
{
    auto& hop = *static_cast<HttpLinkCheck::Hop*>(context);
    std::string_view line(data, size * count);
    // The sum runs over all responses of the transfer, since it is not reset at a new status line.
    hop.headerBytes += line.size();
    if (hop.headerBytes > HttpLinkCheck::maxHeaderBytes) {
        hop.headersTooLarge = true;
        return 0;
    }
    if (line.starts_with("HTTP/")) {   // a new response (after 100 Continue, too)
        // What an earlier response of the same transfer set is dropped, so that the fields
        // describe the last one. The status itself is read from curl in perform.
        hop.status = 0;
        hop.reason.clear();
        hop.contentType.clear();
        hop.cookies.clear();
        std::size_t space = line.find(' ');
        if (space != std::string_view::npos) {
            // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, and the reason is what
            // follows the second. With none after the number the reason stays empty.
            std::size_t second = line.find(' ', space + 1);
            if (second != std::string_view::npos) hop.reason = trim(line.substr(second + 1));
        }
        return line.size();
    }
    std::size_t colon = line.find(':');
    // The blank line that closes the headers has no colon and is passed over here.
    if (colon == std::string_view::npos) return line.size();
    std::string name = lowerAscii(trim(line.substr(0, colon)));
    std::string value = trim(line.substr(colon + 1));
    if (name == "content-type") hop.contentType = value;
    else if (name == "set-cookie" && hop.cookies.size() < 100) hop.cookies.push_back(value);
    return line.size();
}

// Runs after the headers have come, so contentType is already that of this response. Returning 0
// stops the download; perform turns the resulting error back into success through the flags set
// here.
size_t onBody(char* data, size_t size, size_t count, void* context)
{
    auto& hop = *static_cast<HttpLinkCheck::Hop*>(context);
    std::size_t n = size * count;
    if (!hop.wantBody || !isPageType(fromUtf8(hop.contentType))) {
        hop.bodyStarted = true;   // nothing more to learn from the body
        return 0;
    }
    // Room for the body announced, at its first piece (never beyond what is kept).
    curl_off_t announced = -1;
    if (hop.body.empty() && curl_easy_getinfo(hop.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced > 0)
        hop.body.reserve(static_cast<std::size_t>(std::min<curl_off_t>(announced, HttpLinkCheck::maxPageBytes)));
    // Cannot wrap below zero, as the body never grows past maxPageBytes. With 4,190,000 bytes held
    // and 16,384 arriving, room is 4,304: that many are kept and the rest is cut. A page of
    // exactly the limit does not count as truncated.
    std::size_t room = HttpLinkCheck::maxPageBytes - hop.body.size();
    if (n > room) {
        hop.body.append(data, room);
        hop.bodyTruncated = true;
        return 0;
    }
    hop.body.append(data, n);
    return n;
}

} // namespace

HttpLinkCheck::HttpLinkCheck(std::function<bool()> stopped) : stopped_(std::move(stopped))
{
    // Either handle may be null after a failure; fetch tests both before it uses them.
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
}

HttpLinkCheck::~HttpLinkCheck()
{
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
}

// Makes one request without following redirects and leaves the whole result in the Hop. Strings
// and lists given to curl by pointer must outlive the transfer, so they are locals of this method.
void HttpLinkCheck::perform(Hop& hop, const LinkCheckRequest& request, const LinkCheckSettings& settings, bool head,
                            bool withCredentials)
{
    CURL* c = easy_;
    hop.easy = c;
    // Clears the options of the request before, its credentials and cookie among them, while curl
    // keeps its open connections for reuse.
    curl_easy_reset(c);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Sent as a browser sends it: what may not stand in a request target is escaped.
    curl_easy_setopt(c, CURLOPT_URL, encodeRequestTarget(hop.url).c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Checks run on several threads, where curl must not use signals for its time-outs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // fetch follows redirects itself, to count and name the hops and to decide anew for each
    // whether the credentials may go along.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, settings.timeoutMs);
    // This limit covers the whole transfer, connecting included, so the two limits do not add up.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, settings.timeoutMs);
    if (head) curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    else curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &hop);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &hop);
    std::string agent = request.agent.empty() ? defaultAgent : toUtf8(request.agent);
    curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
    curl_slist* headers = nullptr;
    std::string language;
    if (!request.language.empty()) {
        language = "Accept-Language: " + toUtf8(request.language);
        headers = curl_slist_append(headers, language.c_str());
    }
    // curl does not copy this list; it is freed below, once the handle has left the multi handle.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // Looked up for this hop's address, so a cookie set by one redirect can already go out with
    // the next request.
    std::string cookie = toUtf8(CookieStore::instance().header(fromUtf8(hop.url), std::time(nullptr)));
    if (!cookie.empty()) curl_easy_setopt(c, CURLOPT_COOKIE, cookie.c_str());
    std::string user, password;
    if (withCredentials) {
        user = toUtf8(request.userName);
        password = toUtf8(request.password);
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }
    std::string proxy, proxyUser, proxyPassword;
    if (settings.useProxy && !settings.proxyHost.empty()) {
        proxy = toUtf8(settings.proxyHost);
        if (!settings.proxyPort.empty()) proxy += ":" + toUtf8(settings.proxyPort);
        proxyUser = toUtf8(settings.proxyUser);
        proxyPassword = toUtf8(settings.proxyPassword);
        curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
        if (!proxyUser.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUser.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxyPassword.c_str());
        }
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, "");   // no proxy, whatever the environment says
    }

    curl_multi_add_handle(multi_, c);
    int running = 1;
    CURLcode code = CURLE_OK;
    // The multi interface is used so that a stop can break off a transfer under way. A poll sleeps
    // for at most 1000 ms, and stopped_ is asked before and after it, so a stop is noticed within
    // about a second even if nothing wakes the poll.
    while (running) {
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (!running) break;
        if (stopped_()) {
            hop.cancelled = true;
            break;
        }
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        if (stopped_()) {
            hop.cancelled = true;
            break;
        }
    }
    int left = 0;
    // The transfer's own result comes through this queue alone. It must be read before the handle
    // is removed, which discards its messages.
    while (CURLMsg* message = curl_multi_info_read(multi_, &left))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &hop.status);
    char* location = nullptr;
    // With redirects not followed, curl gives here the address it would have gone to, already made
    // absolute. The string belongs to curl and is copied.
    if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) hop.location = location;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &hop.contentLength);
    curl_multi_remove_handle(multi_, c);
    curl_slist_free_all(headers);
    // The buffer is on this method's stack while the handle lives on, so curl must forget it
    // before the return.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    hop.code = code;
    hop.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    // A body left unread on purpose is no failure.
    if (code == CURLE_WRITE_ERROR && (hop.bodyStarted || hop.bodyTruncated)) hop.code = CURLE_OK;
    for (const std::string& value : hop.cookies)
        CookieStore::instance().store(fromUtf8(value), fromUtf8(hop.url), std::time(nullptr));
}

// Follows the chain until an answer is final, then words the outcome. A fragment is not judged
// here: the page's anchors and a redirect's fragment are handed back for that.
PageFetch HttpLinkCheck::fetch(const LinkCheckRequest& request, const LinkCheckSettings& settings, bool forLinksIntoIt)
{
    PageFetch page;
    LinkCheckOutcome& out = page.outcome;
    if (!multi_ || !easy_) {
        setResult(out, LinkStatus::Bad, "Error", "The HTTP library could not be started.");
        return page;
    }
    std::string url = toUtf8(request.url);
    // A fragment needs the page itself, to look for it among its anchors.
    bool wantAnchors = forLinksIntoIt;
    if (std::size_t hash = url.find('#'); hash != std::string::npos) {
        // A bare "#" at the end names no anchor, so "page.html#" is checked with HEAD like a link
        // without a fragment.
        wantAnchors = wantAnchors || hash + 1 < url.size();
        url.resize(hash);
    }

    const std::string origin = originOf(url);
    const bool hasCredentials = !request.userName.empty();
    // Holds the addresses requested so far without fragments, the first included, so a redirect
    // back to the start counts as a loop.
    std::set<std::string> visited{url};
    std::vector<std::string> chain;   // the redirects followed, in order
    bool permanent = false;
    Hop hop;
    for (int redirects = 0;; ++redirects) {
        // An origin that could not be read is empty and matches nothing, so the credentials are
        // then withheld. A redirect from https to http on the same host also loses them, as scheme
        // and port differ.
        bool sameOrigin = !origin.empty() && originOf(url) == origin;
        bool head = !wantAnchors;
        hop = Hop();
        hop.url = url;
        hop.wantBody = !head;
        perform(hop, request, settings, head, hasCredentials && sameOrigin);
        // A status of 400 or more is not believed from a HEAD: a server that answers it with 405
        // may well answer the GET with 200. The GET has wantBody false, so its body is dropped at
        // the first piece.
        if (!hop.cancelled && head && (hop.code != CURLE_OK ? headUnusable(hop.code) : hop.status >= 400)) {
            hop = Hop();
            hop.url = url;
            perform(hop, request, settings, false, hasCredentials && sameOrigin);
        }
        if (hop.cancelled) {
            out.cancelled = true;
            return page;
        }
        if (hop.code != CURLE_OK || !isRedirect(hop.status)) break;
        // A redirect without an address leaves the loop with its 3xx status and is reported as Bad
        // below.
        if (hop.location.empty()) break;
        chain.push_back("redirected (" + std::to_string(hop.status) + ") to " + hop.location);
        // One permanent redirect anywhere in the chain is enough for the warning at the end.
        permanent = permanent || hop.status == 301 || hop.status == 308;
        if (std::size_t hash = hop.location.find('#'); hash != std::string::npos) {
            // A fragment of the redirect replaces the link's own.
            page.redirectFragment = fromUtf8(hop.location.substr(hash + 1));
            // A redirect to "/new#part" makes the next request a GET even if the link had no
            // fragment; one ending in a bare "#" makes it a HEAD again.
            wantAnchors = !page.redirectFragment->empty();
            hop.location.resize(hash);
        }
        std::string lowered = lowerAscii(hop.location.substr(0, 8));
        if (!lowered.starts_with("http://") && !lowered.starts_with("https://")) {
            setResult(out, LinkStatus::Bad, "Bad redirect", "The server redirects to an address that is not http or https: " + hop.location);
            return page;
        }
        if (!visited.insert(hop.location).second) {
            std::string comment = "Redirect loop: ";
            for (std::size_t i = 0; i < chain.size(); ++i) comment += (i ? "; " : "") + chain[i];
            setResult(out, LinkStatus::Bad, "Redirect loop", comment);
            return page;
        }
        // With a limit of 5, the fifth redirect arrives with redirects at 4 and is followed; the
        // sixth arrives at 5 and is refused.
        if (redirects + 1 > settings.maxRedirects) {
            setResult(out, LinkStatus::Bad, "Too many redirects",
                      "More than " + std::to_string(settings.maxRedirects) + " redirects.");
            return page;
        }
        url = hop.location;
    }

    std::string chainText;
    for (std::size_t i = 0; i < chain.size(); ++i) chainText += (i ? "; " : "") + chain[i];
    // The first entry starts with "redirected", so this capital opens the sentence; later entries
    // keep the small letter.
    if (!chainText.empty()) chainText[0] = 'R';
    // Tested before the curl codes, since the write error that onHeader caused would otherwise be
    // reported as a plain "Error".
    if (hop.headersTooLarge) {
        setResult(out, LinkStatus::Bad, "Bad response", "The response headers are too large.");
        return page;
    }
    if (hop.code != CURLE_OK) {
        // These defaults, with curl's own message, serve the codes that the switch does not name.
        std::string text = "Error", comment = hop.error;
        switch (hop.code) {
        case CURLE_COULDNT_RESOLVE_HOST: text = "DNS failure"; comment = "The host name could not be resolved (" + hop.error + ")."; break;
        case CURLE_COULDNT_RESOLVE_PROXY: text = "Proxy not found"; comment = "The proxy's host name could not be resolved."; break;
        case CURLE_OPERATION_TIMEDOUT:
            text = "Time-out";
            comment = "No complete answer within " + std::to_string(settings.timeoutMs) + " ms.";
            break;
        case CURLE_COULDNT_CONNECT: text = "Connection failed"; comment = "The server cannot be reached (" + hop.error + ")."; break;
        case CURLE_GOT_NOTHING: text = "No response"; comment = "The server closed the connection without answering."; break;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: text = "Connection reset"; comment = "The connection broke off (" + hop.error + ")."; break;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_PARTIAL_FILE: text = "Bad response"; comment = "The server's answer is not valid HTTP (" + hop.error + ")."; break;
        case CURLE_URL_MALFORMAT: text = "Malformed URL"; comment = "The address cannot be requested (" + hop.error + ")."; break;
        default:
            if (isTlsError(hop.code)) {
                text = "TLS error";
                comment = "The secure connection failed (" + hop.error + ").";
            }
            break;
        }
        if (!chainText.empty()) comment = chainText + "; " + comment;
        setResult(out, LinkStatus::Bad, text, comment);
        return page;
    }

    std::string reason = hop.reason.empty() ? standardReason(hop.status) : hop.reason;
    std::string statusText = std::to_string(hop.status) + (reason.empty() ? "" : " " + reason);
    out.contentType = fromUtf8(hop.contentType);
    if (hop.contentLength >= 0) out.bytes = static_cast<int32_t>(std::min<curl_off_t>(hop.contentLength, INT32_MAX));
    else if (!hop.body.empty() && !hop.bodyTruncated) out.bytes = static_cast<int32_t>(hop.body.size());

    if (hop.status < 200 || hop.status >= 300) {
        std::string comment = chainText;
        if (isRedirect(hop.status)) comment += (comment.empty() ? "" : "; ") + std::string("The redirect names no new address.");
        setResult(out, LinkStatus::Bad, statusText, comment);
        return page;
    }
    int32_t status = permanent ? LinkStatus::Warning : LinkStatus::Good;
    std::string comment = chainText;
    // The chain text is never empty here, as the redirect that set permanent also added an entry.
    if (permanent) comment += "; the link was moved permanently: update it to the new address";
    setResult(out, status, statusText, comment);
    if (wantAnchors && isPageType(out.contentType)) {
        // Takes the body away, so its size had to be read before this.
        page.anchors = anchorsOfPage(std::move(hop.body));
        // Tells the caller that an anchor absent from the list may still stand in the part not
        // read.
        page.truncated = hop.bodyTruncated;
    }
    return page;
}
