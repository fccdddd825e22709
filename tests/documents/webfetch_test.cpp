// Fetching a web request with its progress window, against a local server.
#include "webfixture.h"

#include "app/interfaceclass.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <filesystem>

namespace {

// Registers the routes the tests request, each giving one kind of response: a page, error
// statuses, an image, a redirect, a cookie or a body that breaks off. The /page handler also notes
// what the client sent, so a test can check the request as well as its outcome.
class WebFetch : public WebFixture {
protected:
    WebFetch()
    {
        server.server().Get("/page", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(seenMutex);
            seenVersion = req.version;
            // A missing header is stored as "-", which keeps it apart from the empty string that
            // means /page was not requested yet.
            seenLanguage = req.has_header("Accept-Language") ? req.get_header_value("Accept-Language") : "-";
            seenCookie = req.has_header("Cookie") ? req.get_header_value("Cookie") : "-";
            res.set_content("<p>hello</p>", "text/html; charset=utf-8");
        });
        server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/html");
        });
        server.server().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        // A redirect status without a Location header leaves the client nothing to follow, so the
        // 301 itself is the final response.
        server.server().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 301; });
        server.server().Get("/image", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\x89PNG\r\n", 6), "image/png");
        });
        server.server().Get("/old", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "moved=1");
            res.set_redirect("/page");
        });
        server.server().Get("/cookie", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "sid=42; Path=/");
            res.set_content("c", "text/plain");
        });
        server.server().Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // The response announces 100000 bytes. The first call has offset 0 and writes 1000;
            // the next has offset 1000 and returns false, so the client is left 99000 bytes short.
            res.set_content_provider(100000, "text/html", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;   // closes the connection mid-body
                const std::string part(1000, 'x');
                sink.write(part.data(), part.size());
                return true;
            });
        });
        // Started only after the routes above are in place, so no request can arrive before its
        // handler exists.
        server.start();
    }

    const TaskDialogRequest* boxWithInstruction(std::u16string_view start) const
    {
        for (const TaskDialogRequest& box : boxes.shown)
            if (box.instruction.rfind(start, 0) == 0) return &box;
        return nullptr;
    }

    // Handlers run on the server's threads while the tests read from their own, so the three
    // strings below are accessed under this lock on both sides.
    std::mutex seenMutex;
    std::string seenVersion, seenLanguage, seenCookie;
};

TEST_F(WebFetch, BothHandOverStatesReachTheMainWindowWithTheResponse)
{
    for (const unsigned state : {fileinfoextraclass::OpenAsDocument, fileinfoextraclass::HandToFileTab}) {
        // Both passes share one window, so its records are emptied to let the counts below apply
        // to a single request.
        window.loadedRequests.clear();
        window.statusTexts.clear();
        // The fragment is there to be dropped: currentUrl and the status text below are both
        // expected without "#part".
        auto r = request("/page#part", state);
        r->acceptLanguage.setString(u"de");
        ASSERT_EQ(fetchToEnd(*r), 0);
        ASSERT_EQ(window.loadedRequests.size(), 1u);
        EXPECT_EQ(window.loadedRequests[0], r.get());
        EXPECT_EQ(readBytes(file("body.txt")), "<p>hello</p>");
        EXPECT_EQ(r->currentUrl.view(), utf16(server.url("/page")));
        EXPECT_EQ(r->contentType.view(), u"text/html; charset=utf-8");
        // The media type is looked up without its parameter, although contentType keeps the whole
        // header value including the charset.
        EXPECT_EQ(r->mediaType, fileinfoextraclass::findMediaType(u"text/html"));
        EXPECT_EQ(r->charset.view(), u"utf-8");
        EXPECT_GT(r->headerLines.getLineCount(), 1u);
        ASSERT_GE(window.statusTexts.size(), 2u);
        EXPECT_EQ(window.statusTexts.front().first, u"Opening \"" + utf16(server.url("/page")) + u"\"...");
        EXPECT_EQ(window.statusTexts.back().first, u"Status: 200, Reason: OK, Charset: utf-8");
        EXPECT_EQ(window.statusTexts.back().second, MainWindowServices::StatusGreen);
        EXPECT_TRUE(boxes.shown.empty());

        ASSERT_NE(r->progressWindow, nullptr);
        EXPECT_TRUE(r->progressWindow->isDone());
        EXPECT_TRUE(r->progressWindow->mainLabel()->text().endsWith(QStringLiteral(" DONE")));
        EXPECT_EQ(r->progressWindow->windowTitle().toStdString(), "Zorp: Open Progress - " + server.url("/page"));
        const auto lines = logLines(*r);
        EXPECT_TRUE(hasLine(lines, u"Proxy> No proxy being used"));
        EXPECT_TRUE(hasLine(lines, u"Command> GET /page HTTP/1.1"));
        EXPECT_TRUE(hasLine(lines, u"Header> HTTP/1.1 200 OK"));
        EXPECT_TRUE(hasLine(lines, u"-- Request Done --"));
        EXPECT_TRUE(hasLine(lines, u"StatusCode   = 200"));
        EXPECT_TRUE(hasLine(lines, u"ReasonPhrase = OK"));
        std::lock_guard lock(seenMutex);
        EXPECT_EQ(seenVersion, "HTTP/1.1");
        EXPECT_EQ(seenLanguage, "de");
        EXPECT_EQ(seenCookie, "-") << "the engine's store is empty";
    }
}

TEST_F(WebFetch, Http10AndNoAcceptLanguageAsTheRecordSays)
{
    // No acceptLanguage is set on this record, so the header must be absent altogether, which the
    // handler reports as "-".
    auto r = request("/page", fileinfoextraclass::OpenAsDocument);
    r->flags = fileinfoextraclass::UseHttp10;
    ASSERT_EQ(fetchToEnd(*r), 0);
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seenVersion, "HTTP/1.0");
    EXPECT_EQ(seenLanguage, "-");
}

// Runs three failing statuses through the same checks. A 404 gets an explanatory footer, while the
// other statuses get the network hint appended to the instruction. The status line colour follows
// the code alone, so 301 stays green although the request counts as failed.
TEST_F(WebFetch, FailuresAndTheirMessages)
{
    struct Case {
        const char* path;
        std::u16string instruction;
        bool footer404;
        int statusColour;   // below 400 the status line stays green
    };
    const std::u16string hint = u"; You may want to check your network connection and proxy settings.";
    const Case cases[] = {
        {"/missing", u"Failed: 404 Not Found", true, MainWindowServices::StatusRed},
        {"/broken", u"Failed: 500 Internal Server Error" + hint, false, MainWindowServices::StatusRed},
        {"/gone", u"Failed: 301 Moved Permanently" + hint, false, MainWindowServices::StatusGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.shown.clear();
        window.loadedRequests.clear();
        auto r = request(c.path, fileinfoextraclass::OpenAsDocument);
        fetchToEnd(*r);
        // The outcome is read from the record, where a completed response with an error status
        // still counts as -1.
        EXPECT_EQ(r->result, -1);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.last().instruction, c.instruction);
        EXPECT_EQ(boxes.last().title, u"Zorp: Open From The Web Failed");
        // rfind with position 0 tests only the start of the footer; the result must be true for
        // the 404 case and false for the other two.
        EXPECT_EQ(boxes.last().footer.rfind(u"An HTTP 404 response code means", 0) == 0, c.footer404);
        EXPECT_EQ(window.loadedRequests.size(), 1u) << "a complete error page is still handed over";
        EXPECT_EQ(window.statusTexts.back().second, c.statusColour);
        ASSERT_NE(r->progressWindow, nullptr);
        EXPECT_TRUE(r->progressWindow->isVisible()) << "the window stays open after a failure";
        EXPECT_TRUE(r->progressWindow->closeButton()->isEnabled());
    }
    // The cases share one body file and /gone runs last, so an empty file also shows that the text
    // of the earlier error pages was not left behind.
    EXPECT_EQ(readBytes(file("body.txt")), "") << "the 301 carried no body";
}

// Refusing a media type is not a failure: the result stays 0, the BinaryRefused bit in state marks
// it, and the box title lacks the word "Failed".
TEST_F(WebFetch, BinaryMediaIsRefusedInBothStates)
{
    for (const unsigned state : {fileinfoextraclass::OpenAsDocument, fileinfoextraclass::HandToFileTab}) {
        boxes.shown.clear();
        auto r = request("/image", state);
        EXPECT_EQ(fetchToEnd(*r), 0);
        EXPECT_EQ(r->result, 0);
        EXPECT_TRUE(r->state & fileinfoextraclass::BinaryRefused);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.last().instruction, u"Sorry, can't open \"image/png\" documents in the editor.");
        EXPECT_EQ(boxes.last().title, u"Zorp: Open From The Web");
    }
}

// The server redirects to the relative path "/page", but the record and the log must hold the full
// address. The first response's cookie stays in the log, while headerLines keeps only the final
// response.
TEST_F(WebFetch, ARedirectRecordsItsLocationAndTheStatusShowsTheFinalResponse)
{
    auto r = request("/old", fileinfoextraclass::OpenAsDocument);
    ASSERT_EQ(fetchToEnd(*r), 0);
    EXPECT_TRUE(r->flags & fileinfoextraclass::Redirected);
    EXPECT_EQ(r->redirectLocation.view(), utf16(server.url("/page")));
    EXPECT_EQ(window.statusTexts.back().first, u"Status: 200, Reason: OK, Charset: utf-8");
    const auto lines = logLines(*r);
    EXPECT_TRUE(hasLine(lines, u"Location> Changing to: " + utf16(server.url("/page"))));
    EXPECT_TRUE(hasLine(lines, u"Cookie> moved=1"));
    EXPECT_EQ(r->headerLines.getLine(0)->view(), u"HTTP/1.1 200 OK") << "the redirect's header lines are gone";
    EXPECT_EQ(readBytes(file("body.txt")), "<p>hello</p>");
}

TEST_F(WebFetch, CookiesAreLoggedAndWithCookiesOffNoted)
{
    const std::u16string note = u"Note> Cookie not stored because cookies are not enabled.";
    for (const unsigned flags : {0u, fileinfoextraclass::CookiesOff}) {
        auto r = request("/cookie", fileinfoextraclass::OpenAsDocument);
        r->flags = flags;
        ASSERT_EQ(fetchToEnd(*r), 0);
        const auto lines = logLines(*r);
        const auto cookie = std::find(lines.begin(), lines.end(), u"Cookie> sid=42; Path=/");
        ASSERT_NE(cookie, lines.end());
        // The note counts only when it directly follows the cookie line. The end check comes first
        // because the cookie may be the last line, and cookie[1] would then read past the end.
        const bool noted = cookie + 1 != lines.end() && cookie[1] == note;
        EXPECT_EQ(noted, flags != 0);
    }
}

TEST_F(WebFetch, CredentialsDoNotFollowARedirectToAnotherPort)
{
    LocalHttpServer other;
    // Starting from "unset" separates a handler that never ran from one that ran and saw no
    // Authorization header, which gives "-".
    std::string otherAuthorization = "unset";
    other.server().Get("/target", [&](const httplib::Request& req, httplib::Response& res) {
        otherAuthorization = req.has_header("Authorization") ? req.get_header_value("Authorization") : "-";
        res.set_content("t", "text/plain");
    });
    other.start();
    std::string firstAuthorization = "unset";
    server.server().Get("/auth", [&](const httplib::Request& req, httplib::Response& res) {
        firstAuthorization = req.has_header("Authorization") ? req.get_header_value("Authorization") : "-";
        res.set_redirect(other.url("/target"));
    });
    auto r = request("/auth", fileinfoextraclass::OpenAsDocument);
    r->flags = fileinfoextraclass::SendCredentials;
    r->userName.setString(u"ann");
    r->password.setString(u"pw");
    ASSERT_EQ(fetchToEnd(*r), 0);
    // The first server must receive the name and password as a Basic header; the second, on the
    // same host but another port, must receive none.
    EXPECT_EQ(firstAuthorization, "Basic YW5uOnB3");
    EXPECT_EQ(otherAuthorization, "-");
}

TEST_F(WebFetch, HttpsWithoutTlsAnswersMinus3WithoutAWindow)
{
    auto previous = fileinfoextraclass::sslAvailable;
    // Replacing this shared function makes TLS look unavailable. It is restored right after the
    // fetch, before any ASSERT can leave the test early and carry the replacement into later
    // tests.
    fileinfoextraclass::sslAvailable = [] { return false; };
    fileinfoextraclass r;
    r.url.setString(u"https://127.0.0.1:1/");
    r.state = fileinfoextraclass::OpenAsDocument;
    EXPECT_EQ(r.fetch(), -3);
    fileinfoextraclass::sslAvailable = previous;
    EXPECT_EQ(r.result, -3);
    EXPECT_EQ(r.progressWindow, nullptr);
    // The check comes before any client or progress window is created, so the address is never
    // contacted and the message appears as a main window dialog.
    EXPECT_EQ(r.client, nullptr);
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].instruction, u"Can't open HTTPS links.");
    EXPECT_EQ(window.dialogs[0].caption, u"Zorp: Open From The Web Failed");
    EXPECT_TRUE(window.dialogs[0].flags & MainWindowServices::MessageError);
}

TEST_F(WebFetch, ABusyRecordAnswersMinus4AndCancelEndsAWaitingFetch)
{
    auto r = request("/held", fileinfoextraclass::OpenAsDocument);
    ASSERT_EQ(r->fetch(), 0);
    // The refused second call overwrites result with -4 but leaves the first fetch running, so
    // that one still has to be aborted and pumped until Done is set.
    EXPECT_EQ(r->fetch(), -4);
    EXPECT_EQ(r->result, -4);
    r->abort();
    ASSERT_TRUE(pumpUntil([&] { return (r->state & fileinfoextraclass::Done) != 0; }));

    auto waiting = request("/held", fileinfoextraclass::Waiting);
    // In the Waiting state fetch returns only when the request has ended, so the click is queued
    // beforehand and runs from the event loop inside that call.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(waiting->progressWindow, nullptr);
        EXPECT_TRUE(waiting->progressWindow->isEnabled());
        EXPECT_FALSE(window.widget()->isEnabled()) << "the main window waits";
        waiting->progressWindow->cancelButton()->click();
    });
    EXPECT_EQ(waiting->fetch(), -1);
    EXPECT_TRUE(waiting->state & fileinfoextraclass::Aborted);
    EXPECT_TRUE(window.widget()->isEnabled());
    EXPECT_TRUE(window.loadedRequests.empty() || window.loadedRequests.back() != waiting.get())
        << "a waiting caller takes the body itself";
}

TEST_F(WebFetch, ABrokenOffBodyIsNotOpened)
{
    auto r = request("/cut", fileinfoextraclass::OpenAsDocument);
    fetchToEnd(*r);
    EXPECT_EQ(r->result, -1);
    // The 1000 bytes that did arrive must not remain in the file, since a partial body could pass
    // for a complete document.
    EXPECT_EQ(std::filesystem::file_size(file("body.txt")), 0u);
}

TEST_F(WebFetch, WithoutAMainWindowThereIsNoProgressWindow)
{
    auto r = request("/page", fileinfoextraclass::OpenAsDocument);
    // Taken away only after the request is built and put back before the last check, so just the
    // fetch itself runs without a main window. EXPECT does not leave the test, so the restoring
    // line is reached even when the answer is wrong.
    mainWindowServices = nullptr;
    EXPECT_EQ(r->fetch(), -5);
    mainWindowServices = &window;
    EXPECT_EQ(r->progressWindow, nullptr);
}

TEST_F(WebFetch, AClosedProgressWindowIsDeletedAtTheNextIdlePass)
{
    auto r = request("/page", fileinfoextraclass::OpenAsDocument);
    ASSERT_EQ(fetchToEnd(*r), 0);
    // QPointer turns null when its object is deleted, which lets the test tell a hidden window
    // from a destroyed one. Close only hides it; freeOwnedObjects then deletes it, and the
    // record's own pointer must be null as well.
    QPointer<TUpdateCheckForm> progress = r->progressWindow;
    ASSERT_TRUE(progress);
    progress->closeButton()->click();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(progress);
    prg->runState->freeOwnedObjects();
    EXPECT_FALSE(progress);
    EXPECT_EQ(r->progressWindow, nullptr);
}

} // namespace

namespace {

TEST_F(WebFetch, TheProgressWindowFollowsTheInterfaceOptions)
{
    prg->interfaceSettings->flags4 |= 0x200000u | 0x8u;   // keep on top, close when done
    auto r = request("/page", fileinfoextraclass::OpenAsDocument);
    ASSERT_EQ(fetchToEnd(*r), 0);
    QPointer<TUpdateCheckForm> progress = r->progressWindow;
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(progress->keepOnTopCheckBox()->isChecked());
    EXPECT_TRUE(progress->autoCloseCheckBox()->isChecked());
    EXPECT_FALSE(progress->isVisible()) << "a request that ended well closes the window";
    // Closing the window also stores its position in the settings, even when it closed by itself.
    EXPECT_FALSE(prg->interfaceSettings->openFromWebProgressFormPosition.isEmpty());

    // Clicking the box clears its bit in the settings at once. With the other bit cleared below,
    // the second request runs with both options off.
    progress->autoCloseCheckBox()->click();
    EXPECT_FALSE(prg->interfaceSettings->flags4 & 0x8u);
    prg->runState->freeOwnedObjects();
    EXPECT_FALSE(progress);

    prg->interfaceSettings->flags4 &= ~0x200000u;
    auto failing = request("/missing", fileinfoextraclass::OpenAsDocument);
    fetchToEnd(*failing);
    ASSERT_NE(failing->progressWindow, nullptr);
    EXPECT_FALSE(failing->progressWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(failing->progressWindow->isVisible());
    EXPECT_FALSE(failing->progressWindow->cancelButton()->isEnabled());
    failing->progressWindow->close();   // the close box acts as Close once the request is done
    EXPECT_FALSE(failing->progressWindow->isVisible());
}

} // namespace

namespace {

TEST_F(WebFetch, ARequestThatCannotStartFailsAtOnce)
{
    auto r = request("/page", fileinfoextraclass::OpenAsDocument);
    // The folder does not exist, so the body file cannot be created. The failure is reported
    // within fetch itself: Done is already set when it returns, without any event loop pass.
    r->bodyFile.setString(file16("no-such-folder/body.txt").c_str());
    EXPECT_EQ(r->fetch(), -1);
    EXPECT_TRUE(r->state & fileinfoextraclass::Done);
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].instruction, u"Failed.");
    EXPECT_EQ(window.dialogs[0].text.rfind(u"Failed: ", 0), 0u);
    // "Failed: " is 8 characters long, so a longer text means that something follows the prefix.
    EXPECT_GT(window.dialogs[0].text.size(), 8u) << "the cause is named";
    ASSERT_NE(r->progressWindow, nullptr);
    EXPECT_TRUE(r->progressWindow->isDone());
    EXPECT_TRUE(r->progressWindow->isVisible()) << "a failure keeps the window open";
    EXPECT_TRUE(window.loadedRequests.empty());
}

} // namespace
