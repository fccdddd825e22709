// The interactive fetch of a web request: the GET with its progress window,
// the client's events, and the hand-over of the finished download.
//
// Cookies come from the engine's store for every hop unless the request has
// cookies off, also after a redirect; a received cookie is stored for the
// address of the response that carried it. A transfer that broke off (closed
// mid-body, timed out, cancelled) leaves an empty body file, so that nothing
// half-received is opened; a complete error page still is.
#include "documents/fileinfoextraclass.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/jktdinfo.h"
#include "app/taskmessagebox.h"
#include "app/windowhelpers.h"
#include "documents/updatecheckform.h"
#include "documents/webresponsetexts.h"
#include "foundation/char16.h"
#include "foundation/exception.h"
#include "foundation/networkconfigclassw.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/http/curlhttpclient.h"
#include "platform/http/httpsslcontext.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <string>

namespace {

constexpr char16_t FailedCaption[] = u"Zorp: Open From The Web Failed";
constexpr char16_t NoReason[] = u"[no reason given]";
constexpr char16_t NetworkHint[] = u"; You may want to check your network connection and proxy settings.";
constexpr char16_t NotFoundFooter[] =
    u"An HTTP 404 response code means that the client (in this case Zorp) was able to make a request to the server "
    u"but the server was not able to find what was requested or was configured to not fulfill the request and could "
    u"not reveal the reason why. Check the URL to make sure it is correct.";
constexpr char16_t BinaryFooter[] = u"This appears to be a media type that contains binary content. Such media types "
                                    u"should not be edited or viewed in a text editor.";

constexpr int32_t IsBinaryMediaType = 25013;
constexpr unsigned ErrorBoxInFront = 0x10010;
constexpr long ConnectTimeoutMs = 30000;

std::u16string decimal(int value)
{
    return fromUtf8(std::to_string(value));
}

} // namespace

void fileinfoextraclass::log(std::u16string_view line) const
{
    if (progressWindow) progressWindow->addProgressLine(line);
}

// Without a progress window the line is dropped.
void fileinfoextraclass::logLine(std::u16string_view first, std::u16string_view second) const
{
    if (progressWindow) progressWindow->addProgressLine(std::u16string(first) + std::u16string(second));
}

// The progress window is preferred as parent, since the main windows are disabled while a caller
// waits. With neither window the message is not shown.
void fileinfoextraclass::showDialog(const StrStoreW& instruction, const char16_t* caption, const char16_t* footer)
{
    JkTDInfo info;
    if (footer) info.setFooterInfo(footer);
    if (progressWindow) TaskMessageBox(progressWindow, u"", caption, ErrorBoxInFront, instruction.getText(), &info);
    else if (mainWindowServices)
        mainWindowServices->ShowMessageDialog(u"", caption, MainWindowServices::MessageError, instruction.getText(),
                                              &info);
}

// Starts the transfer and opens its progress window. Without Waiting it returns once the request
// is started, and the end is reported through WebDocumentLoaded(). With Waiting it runs an event
// loop until Done is set and returns the final result. A transfer still running is left alone and
// answered with Busy.
int fileinfoextraclass::fetch()
{
    if (client && client->state() == CurlHttpClient::State::Busy) return result = Busy;
    if (TextMatch::startsWith(url.view(), u"https", true) && !sslAvailable()) {
        if (mainWindowServices) {
            JkTDInfo info;
            info.setFooterInfo(u"Reinstalling this application may restore the needed libraries.");
            mainWindowServices->ShowMessageDialog(
                u"HTTPS is supported with the required encryption libraries but the libraries do not appear to be "
                u"available.",
                FailedCaption, MainWindowServices::MessageError, u"Can't open HTTPS links.", &info);
        }
        return result = NoHttps;
    }
    WindowControl busy(WindowControl::KeepScreenCursor, mainWindowServices ? mainWindowServices->widget() : nullptr);
    busy.setBusyCursor();

    result = 0;
    // Waiting is not cleared, as it is the caller's choice and is read further down.
    state &= ~(Done | Aborted | BinaryRefused);
    clearResponse();
    // A fragment has meaning only on the client's side and is not part of an HTTP request.
    PathProcessorW::removeFragment(currentUrl, url.getText());
    StrStoreW opening(u"Opening \"");
    opening.append(currentUrl);
    opening.append(u"\"...");
    if (mainWindowServices) mainWindowServices->ShowStatusText(opening.getText(), MainWindowServices::StatusGreen);

    if (!mainWindowServices || !mainWindowServices->widget()) return result = NoProgressWindow;
    // The window of an earlier fetch may still be open with its log. It has to let go of this
    // record, or its buttons would act on the new transfer.
    if (progressWindow) progressWindow->forgetRequest(this);
    progressWindow = new TUpdateCheckForm(mainWindowServices->widget());
    progressWindow->setRequest(this);
    progressWindow->setMainText(opening);
    StrStoreW caption(u"Zorp: Open Progress - ");
    caption.append(currentUrl);
    progressWindow->setWindowTitle(QString::fromUtf16(caption.getText()));
    progressWindow->show();

    try {
        startRequest();
    } catch (const Exception& e) {
        // When startRequest() throws, no completion event can be counted on, so Done is set here.
        // Without it the waiting loop below would not end.
        result = FetchFailed;
        state |= Done;
        if (progressWindow) progressWindow->requestFinished();
        StrStoreW message(u"Failed: ");
        // The client's reason phrase is preferred to the exception's text, and NoReason stands in
        // when both are empty.
        const std::u16string& reason = client && !client->reasonPhrase().empty() ? client->reasonPhrase() : e.message();
        message.append(reason.empty() ? NoReason : reason.c_str());
        if (mainWindowServices)
            mainWindowServices->ShowMessageDialog(message.getText(), FailedCaption, MainWindowServices::MessageError,
                                                  u"Failed.", nullptr);
    }

    if (state & Waiting) {
        EnableMainWindows(false);
        if (progressWindow) progressWindow->setEnabled(true);   // a window of its own: Cancel stays usable
        // processEvents() sleeps until an event arrives. The tick wakes it every 100 ms, so a Done
        // that was set without a further event is still noticed.
        QTimer tick;
        tick.start(100);
        while (!(state & Done)) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        EnableMainWindows(true);
    }
    return result;
}

// Sets everything up before start(): network settings, address, handlers, cookies, credentials and
// the body file. Throws an Exception when the body file can't be made; fetch() turns that into
// FetchFailed.
void fileinfoextraclass::startRequest()
{
    client = std::make_unique<CurlHttpClient>();
    client->setSslContext(GetSslContext());
    NetworkConfigClassW network;
    GetNetworkConfig(&network, NetworkDefaultAgent);
    // Placed between reading the configuration and applying it, so that the request's own agent
    // replaces the configured one. Without an agent the field is emptied.
    network.agent = agent ? *agent : StrStoreW();
    network.applyToHttpClient(client.get());

    client->setUrl(currentUrl.view());
    client->setAcceptLanguage(acceptLanguage.view());
    client->setConnection(u"close");
    client->setRequestVersion((flags & UseHttp10) ? CurlHttpClient::RequestVersion::Http10
                                                  : CurlHttpClient::RequestVersion::Http11);
    client->setConnectTimeout(ConnectTimeoutMs);
    // The handlers capture this record. That holds because the record owns the client through its
    // client member.
    client->onLocationChange = [this](CurlHttpClient& c) { HttpCliLocationChange(c); };
    client->onRequestDone = [this](CurlHttpClient& c, int error) { HttpCliRequestDone(c, error); };
    client->onHeaderData = [this](CurlHttpClient& c, std::u16string_view line) { HttpCliHeaderData(c, line); };
    client->onCommand = [this](CurlHttpClient& c, std::u16string_view line) { HttpCliCommand(c, line); };
    client->onCookie = [this](CurlHttpClient& c, std::u16string_view data, std::u16string_view from) {
        HttpCliCookie(c, data, from);
    };

    // Needs setUrl() to have run, as the cookies are looked up for the client's address. This
    // covers the first address only; HttpCliLocationChange() does it for each redirect.
    if (!(flags & CookiesOff)) client->setCookie(engineCookies(client->url()));
    if (flags & SendCredentials) {
        client->setUserName(userName.view());
        client->setPassword(password.view());
    }
    if (client->proxyHost().empty()) log(u"Proxy> No proxy being used");
    else logLine(u"Proxy> Using proxy '", client->proxyHost() + u":" + client->proxyPort() + u"'");
    headerLines.clear();

    std::u16string error;
    // The record keeps its own hold on the sink, so that HttpCliRequestDone() can empty the file
    // and showResponseStatus() can close it.
    bodySink = FileBodySink::create(toUtf8(bodyFile.view()), error);
    if (!bodySink) throw Exception(error);
    client->setBodySink(bodySink);
    client->start();
}

// The flag is set before the client is told, so that a completion handler called from within
// abort() already sees it. Done is not set here; it follows with the end of the request.
void fileinfoextraclass::abort()
{
    if (!client) return;
    state |= Aborted;
    client->abort();
}

void fileinfoextraclass::HttpCliHeaderData(CurlHttpClient& client, std::u16string_view line)
{
    logLine(u"Header> ", line);
    auto* copy = new StrStoreW(line);
    headerLines.addString(&copy, 0);
}

void fileinfoextraclass::HttpCliLocationChange(CurlHttpClient& client)
{
    takeRedirectLocation(&client);
    logLine(u"Location> Changing to: ", client.location());
    // The cookie header is replaced, not extended. Otherwise the cookies of the previous address
    // would be sent on to the redirect's target. With cookies off it is set to empty.
    client.setCookie((flags & CookiesOff) ? std::u16string() : engineCookies(client.location()));
}

void fileinfoextraclass::HttpCliCommand(CurlHttpClient& client, std::u16string_view command)
{
    logLine(u"Command> ", command);
}

// The cookie is logged even when it is not stored.
void fileinfoextraclass::HttpCliCookie(CurlHttpClient& client, std::u16string_view data, std::u16string_view responseUrl)
{
    logLine(u"Cookie> ", data);
    if (flags & CookiesOff) {
        log(u"Note> Cookie not stored because cookies are not enabled.");
        return;
    }
    // The views need not end in a null character, which the engine's function expects, so both are
    // copied into strings first.
    if (zorpDll.ZorpSetCookie)
        zorpDll.ZorpSetCookie(std::u16string(data).c_str(), std::u16string(responseUrl).c_str());
}

// Decides between success, refused type and failure, then settles the progress window and hands
// the download over. showResponseStatus() comes last because it sets Done, which ends the loop in
// fetch().
void fileinfoextraclass::HttpCliRequestDone(CurlHttpClient& client, int error)
{
    log(u"");
    log(u"-- Request Done --");
    // An event from a client that is no longer the record's own is logged and goes no further. The
    // parameter hides the member of the same name, hence this->.
    if (&client != this->client.get()) return;
    logLine(u"StatusCode   = ", decimal(client.statusCode()));
    logLine(u"ReasonPhrase = ", client.reasonPhrase());
    // Nothing half-received is opened.
    if (error != 0 && bodySink) bodySink->clear();

    const int status = client.statusCode();
    // An error from the client fails whatever the status is. Without one, 200 and 302 pass, while
    // 301 and everything from 400 up fail.
    const bool succeeded = error == 0 && status < 400 && status != 301;
    state &= ~BinaryRefused;
    if (succeeded) {
        const std::u16string type(mediaTypeOf(client.contentType()));
        if (zorpDll.ZorpGetInteger5EZW && zorpDll.ZorpGetInteger5EZW(IsBinaryMediaType, type.c_str()) != 0) {
            // The result stays 0 for a refused type, so a caller has to look at this flag too.
            // Without the engine's function no type is refused.
            state |= BinaryRefused;
            StrStoreW message(u"Sorry, can't open \"");
            message.append(type.c_str());
            message.append(u"\" documents in the editor.");
            showDialog(message, u"Zorp: Open From The Web", BinaryFooter);
        }
    } else {
        result = FetchFailed;
        // The window shows the end of the request before the error dialog opens in front of it.
        // The second markDone() within requestFinished() then does nothing.
        if (progressWindow) progressWindow->markDone();
        StrStoreW message(u"Failed: ");
        message.append(decimal(status).c_str());
        message.append(u" ");
        message.append(client.reasonPhrase().empty() ? NoReason : client.reasonPhrase().c_str());
        // For these three codes the server was reached and gave its answer, so the network hint
        // would mislead. A status of 0 without a reason reads "Failed: 0 [no reason given]"
        // followed by the hint.
        if (status != 401 && status != 403 && status != 404) message.append(NetworkHint);
        showDialog(message, FailedCaption, status == 404 ? NotFoundFooter : nullptr);
    }
    if (progressWindow) progressWindow->requestFinished();
    showResponseStatus();
}

// Closes the body file, shows the status line and passes the record on. The sink is detached from
// the client, closed and released before WebDocumentLoaded() runs, so the file is complete for
// whoever opens it.
int fileinfoextraclass::showResponseStatus()
{
    if (client) {
        HttpCliHeaderEnd(*client);
        client->detachBodySink();
    }
    if (bodySink) bodySink->close();
    bodySink.reset();

    const int status = client ? client->statusCode() : 0;
    StrStoreW text(u"Status: ");
    text.append(decimal(status).c_str());
    if (client && !client->reasonPhrase().empty()) {
        text.append(u", Reason: ");
        text.append(client->reasonPhrase().c_str());
    }
    if (!charset.isEmpty()) {
        text.append(u", Charset: ");
        text.append(charset);
    }
    // Only 400 to 599 are shown in red.
    const bool good = status < 400 || status >= 600;
    if (mainWindowServices)
        mainWindowServices->ShowStatusText(text.getText(),
                                           good ? MainWindowServices::StatusGreen : MainWindowServices::StatusRed);

    state |= Done;
    // Copied before the hand-over, since the receiver of WebDocumentLoaded() may change this
    // record or take it over. No member is used after that call.
    const int answer = result;
    // A waiting caller goes on from the return of fetch() and gets no event.
    if (!(state & Waiting) && mainWindowServices) mainWindowServices->WebDocumentLoaded(this);
    return answer;
}
