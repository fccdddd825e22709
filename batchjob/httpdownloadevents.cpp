// The events of a URL target's download: redirects, the media type of the
// response, the end of the request with the retry rule for failed tries.
#include "batchjob/targetdownload.h"

#include "batchjob/batchwizardjobclass.h"
#include "batchjob/jkhttparrayclass.h"
#include "batchjob/runsupport.h"
#include "batchwizard/batchwizclass.h"
#include "documents/fileinfoextraclass.h"
#include "engine/limits.h"
#include "foundation/filestorew.h"
#include "foundation/numberformat.h"
#include "foundation/textmatch.h"
#include "platform/http/curlhttpclient.h"

#include <cerrno>
#include <mutex>

using namespace ProgressFlags;

namespace {

// These are libcurl's CURLcode numbers. retryErrorCode and handleRequestFailure compare them with
// the error that onRequestDone delivers, so they must keep libcurl's values.
constexpr int CurlCouldNotConnect = 7;
constexpr int CurlPartialFile = 18;
constexpr int CurlOperationTimedOut = 28;
constexpr int CurlGotNothing = 52;
constexpr int CurlSendError = 55;
constexpr int CurlReceiveError = 56;
constexpr int HtmlDocType = 1;
// The 20 is plain text here and not derived from a limit, so it has to be kept in step with the
// number of redirects the client follows.
constexpr char16_t RedirectLoopReason[] = u"Redirect loop or too many redirects (20 followed)";

// Compared as case-insensitive prefixes, so "text/javascript; charset=utf-8" matches as well.
constexpr const char16_t* ScriptTypes[] = {u"application/javascript", u"application/ecmascript",
                                           u"application/x-javascript", u"text/ecmascript",
                                           u"text/javascript",        u"text/jscript"};

// Statuses such as 300 and 304 are left out. The caller also asks for a location, so a 302 without
// one is judged by its media type like a final response.
bool isFollowedRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Checks the job together with the target, so a handler that has called this may dereference
// slot.job without a test of its own.
BatchWizTargetClass& slotTarget(JkHttpArrayClass& slot, const char16_t* missing)
{
    if (!slot.target || !slot.job) throw Exception(missing);
    return *slot.target;
}

} // namespace

// Returns a single bit for the target's flags2, or 0 if the response is neither a style sheet nor
// a script. HTML is ruled out first, then the declared type decides, and the address counts only
// for plain text.
uint32_t TargetDownload::responseKind(std::u16string_view contentType, std::u16string_view url)
{
    if (getDocTypeFromContentType(StrStoreW(contentType)) == HtmlDocType) return 0;
    if (TextMatch::startsWith(contentType, u"text/css", true)) return BatchWizTargetClass::StyleSheetResponse;
    for (const char16_t* type : ScriptTypes)
        if (TextMatch::startsWith(contentType, type, true)) return BatchWizTargetClass::ScriptResponse;
    // Style sheets may be served as plain text, so here the extension of the address decides:
    // "text/plain" for a .css address gives StyleSheetResponse. A .js address gets no such
    // treatment and yields 0.
    if (TextMatch::startsWith(contentType, u"text/plain", true)) {
        StrStoreW extension;
        StrStoreW::getFileExtension(extension, std::u16string(url).c_str(), 2);
        if (TextMatch::startsWith(extension.view(), u"css", true)) return BatchWizTargetClass::StyleSheetResponse;
    }
    return 0;
}

// Runs the body of an event handler and turns an Exception into a progress message, so that it
// does not travel back into the HTTP client that raised the event. The place comes first in the
// text, as in "2012120758: ...". If the slot has no job, there is nowhere to report to and the
// error is dropped.
void TargetDownload::guarded(JkHttpArrayClass& slot, const char16_t* place, const std::function<void()>& work)
{
    try {
        work();
    } catch (const Exception& e) {
        StrStoreW text(place);
        text.append(u": ");
        text.appendExceptionText(e);
        if (slot.job) slot.job->addProgressMessage(1, text.getText(), ErrorNow);
    }
}

// The handlers capture the slot and not its target, which is looked up when an event arrives. This
// is why setupHttpRequest can bind them before it sets slot.target. The captured address stays
// valid when the slot array grows, because the array holds pointers to the slots; the slot itself
// must outlive the client's events.
void TargetDownload::bindEvents(JkHttpArrayClass& slot)
{
    CurlHttpClient& client = *slot.client;
    JkHttpArrayClass* bound = &slot;
    client.onRequestDone = [bound](CurlHttpClient& sender, int error) { HttpCliRequestDone(*bound, sender, error); };
    client.onLocationChange = [bound](CurlHttpClient& sender) { HttpCliLocationChange(*bound, sender); };
    client.onCookie = [bound](CurlHttpClient& sender, std::u16string_view cookie, std::u16string_view) {
        HttpCliCookie(*bound, sender, cookie);
    };
    client.onRequestHeaderBegin = [bound](CurlHttpClient& sender) { HttpCliRequestHeaderBegin(*bound, sender); };
    client.onHeaderEnd = [bound](CurlHttpClient& sender) { HttpCliHeaderEnd(*bound, sender); };
    client.onHeaderData = [bound](CurlHttpClient& sender, std::u16string_view line) {
        // The request can vanish in the middle of a response, since HttpCliHeaderEnd resets it for
        // a refused media type. Header lines that come later are ignored.
        if (bound->target && bound->target->request) bound->target->request->HttpCliHeaderData(sender, line);
    };
}

void TargetDownload::HttpCliLocationChange(JkHttpArrayClass& slot, CurlHttpClient& client)
{
    guarded(slot, u"2012120758", [&] {
        BatchWizTargetClass& target = slotTarget(slot, u"2012121900");
        // Without request data the redirect is neither logged nor marked on the target.
        if (!target.request) return;
        target.request->takeRedirectLocation(&client);
        std::u16string line = u"The request for \"";
        // lastRedirect is set at the end of this handler, so on the first redirect it is still
        // empty and the line names client.url(). From the second redirect on, the line names the
        // slot's cookie address instead.
        if (slot.lastRedirect && !slot.lastRedirect->isEmpty())
            line += std::u16string(slot.ensureCookieAddress().view()) + u"\" (a previous redirect)";
        else
            line += client.url() + u"\"";
        line += u" was redirected to \"" + client.location() + u"\".";
        appendParentTarget(target, line);
        BatchWizardJobClass& job = *slot.job;
        // RedirectedLinkIsError changes only how the line is shown; the target is marked as
        // redirected in both cases.
        job.addProgressMessage(1, line.c_str(),
                               (job.flags2 & WizardFlags2::RedirectedLinkIsError) ? ErrorLine : ImportantHighlighted);
        slot.lastRedirect = std::make_unique<StrStoreW>(std::u16string_view(client.location()));
        targetBits(target.flags).fetch_or(BatchWizTargetClass::Redirected);
    });
}

void TargetDownload::HttpCliHeaderEnd(JkHttpArrayClass& slot, CurlHttpClient& client)
{
    guarded(slot, u"2005092100", [&] {
        BatchWizTargetClass& target = slotTarget(slot, u"2005092101 awptr is NULL");
        // Must come before the media type check, which reads request->mediaType after the request
        // has seen the end of the headers.
        if (target.request) target.request->HttpCliHeaderEnd(client);
        auto flags2 = targetBits(target.flags2);
        // Only targets that are kept or dropped by their media type go on from here; for the
        // others the download simply continues.
        if (!(flags2.load() & BatchWizTargetClass::RetainByMediaType)) return;
        // A redirect's own response says nothing of the target's media type.
        if (isFollowedRedirect(client.statusCode()) && !client.location().empty()) return;
        BatchWizardJobClass& job = *slot.job;
        const StrStoreW type(target.request && target.request->mediaType ? target.request->mediaType->view()
                                                                          : std::u16string_view());
        // A list on the target itself takes precedence; the default list of the options is used
        // only when the target has none or an empty one.
        const StrStoreW& allowed =
            target.mimeTypes && !target.mimeTypes->isEmpty() ? *target.mimeTypes : wizardOptions().defaultMimeTypes;
        // A response without a media type is never allowed, whatever the list contains, and falls
        // through to the refusal.
        if (!type.isEmpty() && type.findInCommaList(allowed.getText(), 1) >= 0) {
            flags2.fetch_or(BatchWizTargetClass::MediaTypeAllowed);
            return;
        }
        if (job.isMessageLevelEnabled(3)) {
            const std::u16string line = u"Cannot follow Internet media type (MIME type) \"" +
                                        std::u16string(type.view()) + u"\" so aborting request for \"" +
                                        std::u16string(target.text.view()) + u"\".";
            job.addProgressMessage(3, line.c_str(), Ordinary);
        }
        flags2.fetch_or(BatchWizTargetClass::MediaTypeRefused);
        // The block runs once per target, so mediaTypeDropCount does not count a target twice if
        // headers end again for it.
        if (!(flags2.load() & BatchWizTargetClass::DroppedForMediaType)) {
            {
                // The work thread reads the flags of tempList's targets under this lock.
                std::lock_guard lock(job.newTargetsLock);
                targetBits(target.flags).fetch_or(BatchWizTargetClass::Handled);
            }
            // Has to be set before client.abort() below: HttpCliRequestDone tests this bit and
            // then ends quietly, where it would otherwise count the abort as a failed try.
            flags2.fetch_or(BatchWizTargetClass::DroppedForMediaType);
            ++job.mediaTypeDropCount;
            target.reportLines.reset();
            target.linkStore.reset();
            // The sink is taken off the client and the request data released, so nothing more is
            // collected for a target that will not be used. From here on target.request is null,
            // which the other handlers test for.
            client.detachBodySink();
            target.request.reset();
        }
        client.abort();
    });
}

void TargetDownload::HttpCliRequestDone(JkHttpArrayClass& slot, CurlHttpClient& client, int error)
{
    guarded(slot, u"2012113008", [&] {
        const int status = client.statusCode();
        // Ignores a second end event for the same request, and an end event for a slot that was
        // already given back, for example after a failed start. Otherwise activeRequests would be
        // lowered twice.
        if ((slot.state & JkHttpArrayClass::DoneHandled) || (slot.isDone() && !slot.isBusy())) return;
        slot.state |= JkHttpArrayClass::DoneHandled;
        // The slot is done however the handler ends.
        struct MarkDone {
            JkHttpArrayClass& slot;
            // Runs after the branches below, also when one of them throws. Passing null leaves the
            // request's receivedData as takeBody stored it.
            ~MarkDone() { slot.setDone(nullptr); }
        } markDone{slot};
        if (!slot.job) throw Exception(u"BatchWizTargetClass::HttpCliRequestDone(): jobconfig is NULL");
        BatchWizardJobClass& job = *slot.job;
        // Balances the increment in initiateHTTPDownloads and lets a waiting acquireHttpClient go
        // on. It stands before the target check so that a slot without a target still lowers the
        // count.
        --job.activeRequests;
        BatchWizTargetClass& target = slotTarget(slot, u"BatchWizTargetClass::HttpCliRequestDone(): bwtptr is NULL");
        // A target dropped for its media type has no request data any more;
        // its abort is no failure.
        if (targetBits(target.flags2).load() & BatchWizTargetClass::DroppedForMediaType) {
            slot.takeBody(nullptr);
            return;
        }
        // The body moves into the request before the outcome is judged, because the success branch
        // measures it and may queue the target at once.
        const bool tooLarge = slot.takeBody(target.request.get());
        const std::u16string& url = client.url();
        // Tested first because checkHttpTimeouts ends an overdue request by aborting it. The abort
        // would otherwise be reported as an ordinary error, without the elapsed time.
        if (slot.state & JkHttpArrayClass::TimedOut) {
            handleRequestFailure(slot, client,
                                 u"A timeout occurred (in " + formatFixed(slot.elapsed, 1) + u"s) for the request \"" +
                                     url + u"\".",
                                 error);
        } else if (tooLarge) {
            // takeBody left an empty string in place of the overflowing body. Removing it makes
            // the body absent instead of empty.
            if (target.request) target.request->receivedData.reset();
            handleRequestFailure(slot, client, u"An error occurred for the request \"" + url + u"\".", error,
                                 u"The response is larger than " + formatUnsigned(EngineLimits::maxInputBytes) +
                                     u" bytes, more than can be validated; no more of it was kept");
        } else if (error == 0 && status < 400 && status != 301) {
            // Only completed downloads add to passBytes, so failed ones do not use up the sweep's
            // download limit. A 301 that ends a request goes to the failure branch, while a 302
            // without an error arrives here.
            job.passBytes += BatchWizardJobClass::bodyBytes(&target);
            if (job.isMessageLevelEnabled(2)) {
                const std::u16string line = u"Completed request for \"" + url + u"\". Status: " + formatInt(status) +
                                            u", Reason: " + client.reasonPhrase() + u".";
                job.addProgressMessage(2, line.c_str(), Ordinary);
            }
            // The kind is stored before the target can be queued, so that it is already there when
            // the target is processed.
            if (const uint32_t kind = responseKind(client.contentType(), url)) targetBits(target.flags2).fetch_or(kind);
            if (job.isTargetReadyForDLL(&target)) job.queueTarget(&target, false);
        } else {
            handleRequestFailure(slot, client, u"An error occurred for the request \"" + url + u"\".", error);
        }
    });
}

// Counts the failed try and decides between another try and giving up. The caller supplies the
// start of the message; a non-empty reason replaces the client's reason phrase.
void TargetDownload::handleRequestFailure(JkHttpArrayClass& slot, CurlHttpClient& client, std::u16string text,
                                          int error, std::u16string_view reason)
{
    try {
        BatchWizTargetClass& target = slotTarget(slot, u"2012122001");
        BatchWizardJobClass& job = *slot.job;
        // Stops at 255 instead of wrapping to 0, which would make the target look untried and
        // start its retries over.
        if (target.tries < UINT8_MAX) ++target.tries;
        const bool timedOut = slot.state & JkHttpArrayClass::TimedOut;
        std::u16string why = !reason.empty()                                  ? std::u16string(reason)
                             : error == CurlHttpClient::ErrorTooManyRedirects ? std::u16string(RedirectLoopReason)
                                                                              : client.reasonPhrase();
        // The abort came from the timeout check, so the message names the timeout as the cause.
        if (timedOut && why == u"Connection aborted on request") why = u"Connection aborted due to timeout";
        // The line ends the reason with its own full stop.
        while (!why.empty() && why.back() == u'.') why.pop_back();
        // The message shows this mapped code and not always libcurl's own: error 56 appears as
        // ConnectionAborted.
        const int code = retryErrorCode(error, client.systemError());
        const int status = client.statusCode();
        text += u" Failed Count: " + formatUnsigned(target.tries) + u", Error: " + formatInt(code) + u", Status: " +
                formatInt(status) + u", Reason: " + why + u".";
        // Only failures that may pass by themselves are worth another try. Status 500 qualifies,
        // while a 404 or 503 does not unless one of the other conditions holds.
        const bool transient = code == AddressInUse || code == ConnectionAborted || status == 500 ||
                               error == CurlOperationTimedOut ||
                               StrStoreW::findStringNoCase(why.c_str(), u"Connection timed out") >= 0 || timedOut;
        // tries already includes this failure, so the limit counts all tries and not just the
        // repeats. With a retryLimit of 3, the first and second failures are retried and the third
        // gives up.
        if (target.tries < job.retryLimit && transient) {
            text += u" Will retry up to " + formatInt(job.retryLimit) + u" times.";
            appendParentTarget(target, text);
            job.addProgressMessage(1, text.c_str(), ErrorLine | NotImportant);
            // DownloadsRemain records that the run still has downloads to make, and clearing
            // DownloadRequested makes the next sweep pick up this target. Without the second step
            // the sweep would pass over it.
            job.runFlags.fetch_or(BatchWizardJobClass::DownloadsRemain);
            targetBits(target.flags).fetch_and(~BatchWizTargetClass::DownloadRequested);
        } else {
            text += u" This target will not be processed (tried " + formatInt(target.tries) + u" " +
                    plural(target.tries, u"time") + u").";
            appendParentTarget(target, text);
            job.addProgressMessage(1, text.c_str(), ErrorLine);
            // DownloadRequested stays set here, so later sweeps of the run leave the target alone.
            targetBits(target.flags).fetch_and(~BatchWizTargetClass::Process);
            targetBits(target.flags2).fetch_or(BatchWizTargetClass::ProcessingFailed);
        }
    } catch (const Exception& e) {
        // Adds its own place and passes the error on to guarded, which puts the handler's place in
        // front and reports it.
        StrStoreW text(u"2012113007: ");
        text.appendExceptionText(e);
        throw Exception(std::u16string(text.view()));
    }
}

void TargetDownload::appendParentTarget(const BatchWizTargetClass& target, std::u16string& text)
{
    // A run's copy of a window target has that target as parent; a followed
    // link has a target of the same run.
    if (!target.parent || target.parent->owner != target.owner) return;
    if (!text.empty()) text += u' ';
    StrStoreW name;
    target.parent->getDisplayName(name);
    text += u"The parent target is \"" + std::u16string(name.view()) + u"\".";
}

// Maps several libcurl errors to the two codes that count as transient. A connection that broke
// off while sending or receiving becomes ConnectionAborted; other errors come back unchanged.
int TargetDownload::retryErrorCode(int error, int systemError)
{
    switch (error) {
    case CurlSendError:
    case CurlReceiveError:
    case CurlGotNothing:
    case CurlPartialFile:
        return ConnectionAborted;
    case CurlCouldNotConnect:
        // The system error separates a local shortage of addresses or ports, which is retried,
        // from a refused connection. With ECONNREFUSED the result stays 7, which is not transient
        // by itself.
        return systemError == EADDRINUSE || systemError == EADDRNOTAVAIL ? AddressInUse : error;
    default:
        return error;
    }
}
