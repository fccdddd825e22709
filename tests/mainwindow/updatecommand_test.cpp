// Check for Updates: the request the window sends by sender and by queued
// command, the reply, the refusal while a check runs, the time-out after a
// reply outside 200 to 299, a failed request, and the About box's answer.
#include "mainwindowfixture.h"
#include "statusclock.h"
#include "tests/platform_http/clientfixture.h"
#include "tests/support/localhttpserver.h"

#include "app/commandqueue.h"
#include "app/enginebinding.h"
#include "documents/accesscontrolw.h"
#include "mainwindow/menutree.h"
#include "mainwindow/updatecheck.h"
#include "platform/http/curlhttpclient.h"
#include "platform/http/httpsslcontext.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

#include <atomic>

namespace {

// Runs the window's update check against a local HTTPS server and inspects what the server
// received, the status bar and the message boxes. The fixture starts the server, makes its
// certificate authority known to the shared SSL context and points the service address at it
// before a test starts a check. Checks run asynchronously: a test starts one, pumps events through
// replied() until none is running, and only then reads the results. The reply's status can be
// changed per test to steer the time-out.
const std::string Service = "/php/updatecheck.php3";
const std::u16string TimeoutText = u"Make sure Zorp has Internet access (check your firewall).\n\nIt is also possible "
                                   u"that the update check server may be down.";

int aboutAnswer = 0;
std::vector<ZorpWindow> aboutOwners;
// Takes the place of the engine's message function, which is a plain function pointer, so its
// answer and the recorded owners have to be globals. Only message 34001 with value 1 gets the
// chosen answer; other calls get -1.
int32_t answerAbout(ZorpWindow owner, int32_t id, int32_t value)
{
    aboutOwners.push_back(owner);
    return id == 34001 && value == 1 ? aboutAnswer : -1;
}

class UpdateCommand : public MainWindowFixture {
protected:
    // The server is built from the certificate files, so certificates must stay declared before
    // it.
    UpdateCommand()
        : certificates(TestCertificates::make(configHome.folder())),
          server(certificates.certFile, certificates.keyFile)
    {
        // The handler runs on a server thread while the test runs on its own, which is why status
        // is atomic.
        server.server().Get(Service, [this](const httplib::Request& request, httplib::Response& response) {
            seen.add(request);
            response.status = status.load();
            response.set_content("", "text/plain");
        });
        server.start();
        GetSslContext()->setCaFile(certificates.caFile);
        makeWindow();
        idle(3);
        // Only the base address is given; the check itself adds the path that the handler is
        // registered for.
        accessControl()->serviceAddress = utf16(server.url(""));
    }
    // The SSL context outlives the fixture, so the test authority is taken out again.
    ~UpdateCommand() override { GetSslContext()->setCaFile({}); }

    UpdateCheck& check() { return *window->updateCheck; }
    // Waits until the running check has its reply (or its failure).
    bool replied()
    {
        // A reply and a failure both bring running() to 0, so a true result says only that the
        // check is over; the timer, boxes and requests tell which it was.
        return pumpUntil([this] { return check().running() == 0; });
    }
    // The "flags" values of the requests the service saw.
    std::vector<std::string> sentFlags()
    {
        std::vector<std::string> flags;
        for (const httplib::Request& request : seen.all()) flags.push_back(request.get_param_value("flags"));
        return flags;
    }
    bool timeoutBoxShown() const
    {
        for (const TaskDialogRequest& box : boxes.shown)
            if (box.content == TimeoutText && box.title == u"Zorp: Update Check Failed") return true;
        return false;
    }

    // What the service's handler uses lives longer than the service.
    TestCertificates certificates;
    SeenRequests seen;
    std::atomic<int> status{200};
    LocalHttpServer server;
    StatusClock clock{5000};
};

TEST_F(UpdateCommand, EachSenderAndQueuedCommandSendsItsRequestFlags)
{
    // The update-check object adds 0xA80 to every request.
    struct Case {
        const char* name;
        std::function<void()> start;
        // The whole flag word in decimal. 6784 is 0x1A80, that is 0x1000 with the added 0xA80; the
        // menu item has 4 more, giving 6788, and the two queued commands have 0x40 and 0x43 more.
        std::string flags;
    } cases[] = {
        {"Help menu item", [this] { window->menuTree->action("HelpCheckVersion")->trigger(); }, "6788"},
        {"toolbar item", [this] { window->menuTree->action("HelpContentsBtnCheckForNewVersion")->trigger(); }, "6784"},
        {"-CheckForUpdates2", [this] { state().postCommand(u"-CheckForUpdates2", 0); ProcessCommandQueue(); }, "6848"},
        {"-CheckForUpdates3", [this] { state().postCommand(u"-CheckForUpdates3", 0); ProcessCommandQueue(); }, "6851"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up over the cases, so the list is emptied for the comparison to see just
        // this case's request.
        seen.requests.clear();
        c.start();
        EXPECT_EQ(check().running(), 1);
        ASSERT_TRUE(replied());
        EXPECT_EQ(sentFlags(), std::vector<std::string>{c.flags});
        EXPECT_EQ(check().timer(), nullptr) << "a reply in 200 to 299 ends the time-out";
    }
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(), "Update check complete.");
    EXPECT_FALSE(timeoutBoxShown());
    // The window's network settings and the engine's configuration version went with it.
    EXPECT_EQ(accessControl()->networkSettings, &state().networkConfig);
    EXPECT_NE(accessControl()->configVersion.view(), u"NA");
}

TEST_F(UpdateCommand, TheAboutBoxAnswerOneChecksWithTheAboutFlag)
{
    const auto saved = zorpDll.ZorpDisplayMessage;
    zorpDll.ZorpDisplayMessage = &answerAbout;
    aboutOwners.clear();
    aboutAnswer = 0;
    window->menuTree->action("HelpAboutZorp")->trigger();
    EXPECT_EQ(check().running(), 0) << "closed without asking for a check";
    aboutAnswer = 1;
    window->menuTree->action("HelpAboutZorp")->trigger();
    bool done = replied();
    // The batch wizard's About item reaches the same box through the window's services.
    EXPECT_TRUE(static_cast<MainWindowServices*>(window.get())->about());
    done = done && replied();
    // Put back before the first ASSERT, since a failing ASSERT leaves the test at once and would
    // leave the replacement in place for later tests.
    zorpDll.ZorpDisplayMessage = saved;
    ASSERT_TRUE(done);
    // The first opening answered 0 and sent nothing. The menu item's request has 8 on top of 6784,
    // while the one through the services does not.
    EXPECT_EQ(sentFlags(), (std::vector<std::string>{"6792", "6784"}));
    // All three openings of the box must name the main window as owner, including the one that led
    // to no check.
    EXPECT_EQ(aboutOwners, std::vector<ZorpWindow>(3, engineOwner(window.get())));
}

TEST_F(UpdateCommand, ASecondStartWhileOneRunsIsRefusedAndSendsNothing)
{
    window->HelpCheckVersionClick(nullptr);
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(), "Checking for updates...");
    // No events are pumped between the two calls, so the first check is sure to be still running.
    window->HelpCheckVersionClick(nullptr);
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(), "Already checking for updates.");
    ASSERT_TRUE(replied());
    EXPECT_EQ(seen.all().size(), 1u);
}

TEST_F(UpdateCommand, AReplyOutside200To299AllowsANewCheckAndTheTimeOutReportsLater)
{
    status = 404;
    window->HelpCheckVersionClick(nullptr);
    ASSERT_TRUE(replied());
    EXPECT_NE(window->StatusTextStatusBarLabel->text(), "Checking for updates...") << "the request is over";
    QTimer* timer = check().timer();
    // Unlike a reply in 200 to 299, a 404 leaves the time-out running although the request itself
    // is finished.
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), UpdateCheck::TimeoutMilliseconds);
    EXPECT_FALSE(timeoutBoxShown()) << "nothing at once";

    // A new check replaces the time-out; its own runs out later.
    window->HelpCheckVersionClick(nullptr);
    EXPECT_EQ(check().running(), 1);
    ASSERT_TRUE(replied());
    EXPECT_NE(check().timer(), nullptr);
    // Called directly instead of waiting for the interval. It reports the failure, drops the
    // client and stops the timer, but the timer object remains.
    check().UpdateCheckTimeout();
    EXPECT_TRUE(timeoutBoxShown());
    EXPECT_EQ(check().client(), nullptr);
    EXPECT_FALSE(check().timer()->isActive());
    EXPECT_EQ(seen.all().size(), 2u);
}

TEST_F(UpdateCommand, ARequestThatFailsIsReportedOnceAndEndsTheCheck)
{
    GetSslContext()->setCaFile({});   // the throw-away certificate is not trusted
    window->HelpCheckVersionClick(nullptr);
    ASSERT_TRUE(replied());
    EXPECT_NE(window->StatusTextStatusBarLabel->text(), "Checking for updates...");
    // A failed request is reported straight away, so no time-out may be left to report it a second
    // time.
    EXPECT_EQ(check().timer(), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Update Check Failed");
    EXPECT_TRUE(boxes.last().content.starts_with(u"Failed: ")) << utf8(boxes.last().content);
    // The connection fails at the certificate, before any request reaches the handler.
    EXPECT_TRUE(seen.all().empty());
}

TEST_F(UpdateCommand, TheQueuedCommandAsksFirstAndChecksOnlyOnYes)
{
    for (int answer : {TaskButton::No, TaskButton::Yes}) {
        SCOPED_TRACE(answer);
        boxes.shown.clear();
        // The box is answered while the queue is being processed, so its answer has to be waiting
        // beforehand.
        boxes.answers.push_back({answer});
        state().stateFlags |= volatileclass::UpdateCheckDue;
        state().postCommand(u"-CheckForUpdates", 0);
        ProcessCommandQueue();
        // The due bit goes whichever answer is given, so saying No also settles the question.
        EXPECT_FALSE(state().stateFlags & volatileclass::UpdateCheckDue);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown[0].title, u"Zorp: Check For Updates?");
        EXPECT_EQ(boxes.shown[0].instruction, u"Check for updates?");
        EXPECT_EQ(check().running(), answer == TaskButton::Yes ? 1 : 0);
        // After No nothing is running and this returns at once; after Yes it waits for the reply.
        ASSERT_TRUE(replied());
    }
    // One request for both passes, the one from Yes: 6880 is 0x1AE0, the basic 0x1A80 with 0x60.
    EXPECT_EQ(sentFlags(), std::vector<std::string>{"6880"});
}

} // namespace
