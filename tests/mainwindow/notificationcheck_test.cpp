// The notices of the tenth idle pass: the day reckoning, the notification
// reply, when the notification and update checks are due, and one
// notification fetched over HTTPS and shown on the status line.
#include "mainwindowfixture.h"
#include "statusclock.h"
#include "tests/platform_http/clientfixture.h"
#include "tests/support/localhttpserver.h"

#include "app/enginebinding.h"
#include "mainwindow/mainwindowservices.h"
#include "mainwindow/notificationcheck.h"
#include "platform/http/curlhttpclient.h"
#include "platform/http/httpsslcontext.h"

#include <QDate>
#include <QLabel>

#include <atomic>

namespace {

using S = MainWindowServices;
constexpr int Shown = S::StatusNotification | S::StatusTrim | S::StatusNavy;

// The table pins the reckoning at its weak spots. The last day of a month and the first of the
// next can share a number, as 31 January and 1 February 2026 do, while 28 February to 1 March
// 2024, two calendar days, counts as 3. Day differences are therefore approximate near month ends.
TEST(DayNumber, IsTheWholePartOfTheSharedReckoning)
{
    struct Case {
        int day, month, year;
        int32_t number;
    } cases[] = {
        {16, 12, 2026, 740358},   // the engine's release day
        {1, 1, 2000, 730511},
        {31, 12, 1999, 730511},   // the reckoning is no calendar: two dates, one number
        {28, 2, 2024, 739335},
        {1, 3, 2024, 739338},
        {31, 1, 2026, 740038},
        {1, 2, 2026, 740038},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(dayNumber(c.day, c.month, c.year), c.number);
    }
    // The shortcut for today must use the same reckoning as the explicit call, since stored day
    // numbers are compared with it.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(todayDayNumber(), dayNumber(today.day(), today.month(), today.year()));
}

// A flag counts when its word stands in capitals between two colons, ahead of the first double
// colon. In ":BEEP::News" the separator takes the closing colon, so the flag part is ":BEEP" and
// nothing beeps. Later separators belong to the message, as "x::a::b" shows. With 510 leading
// letters the separator ends exactly at character 512 and is found; with 511 its second colon is
// out of reach.
TEST(NotificationReply, TheFlagPartBeforeTheFirstSeparatorSetsBeepAndPopUp)
{
    struct Case {
        std::u16string text;
        bool found;
        int flags;
        std::u16string message;
    } cases[] = {
        {u"::Version 14.06 is out.", true, 0, u"Version 14.06 is out."},
        {u":BEEP:x:MSGBOX:y::News", true, S::StatusBeep | S::StatusNotificationPopup, u"News"},
        {u":BEEP:MSGBOX:x::News", true, S::StatusBeep | S::StatusNotificationPopup, u"News"},   // one colon serves both
        {u":beep:x:msgbox:y::News", true, 0, u"News"},
        {u":BEEP::News", true, 0, u"News"},
        {u"x::a::b", true, 0, u"a::b"},
        {u"No separator here", false, 0, u""},
        {u"", false, 0, u""},
        {std::u16string(510, u'a') + u"::", true, 0, u""},
        {std::u16string(511, u'a') + u":::late", false, 0, u""},   // the separator lies past 512
    };
    for (const Case& c : cases) {
        // Cutting the text to 40 characters keeps the trace readable for the two rows of over 500
        // letters.
        SCOPED_TRACE(utf8(c.text.substr(0, 40)));
        const NotificationReply reply = parseNotificationReply(c.text);
        EXPECT_EQ(reply.found, c.found);
        EXPECT_EQ(reply.statusFlags, c.flags);
        EXPECT_EQ(reply.message, c.message);
    }
    // The limit covers the whole reply, not the message alone: 512 characters less the 2 of the
    // separator leave 510 of the 600.
    const std::u16string longer = u"::" + std::u16string(600, u'n');
    EXPECT_EQ(parseNotificationReply(longer).message.size(), 510u) << "512 characters are read";
}

// A notification is due when it is switched on, the start is not quiet, and the distance between
// today and the last check reaches the day count. With 7 days, 1000 against 994 is 6 and too
// early, 993 is 7 and due. Because the distance has no sign, a last date in the future cannot
// block the check for good.
TEST(ChecksDue, NotificationByDaysApartAndUpdateByTheEngineDay)
{
    struct Notification {
        bool on;
        int32_t today, last, days;
        bool quiet, due;
    } notifications[] = {
        {true, 1000, 1000, 0, false, true},   // 0 days: every start
        {true, 1000, 1000, -5, false, true},  // a negative count is 0
        {true, 1000, 994, 7, false, false},
        {true, 1000, 993, 7, false, true},
        {true, 1000, 1007, 7, false, true},   // apart either way
        {false, 1000, 0, 0, false, false},
        {true, 1000, 0, 0, true, false},
    };
    for (const Notification& n : notifications) {
        SCOPED_TRACE(std::to_string(n.last) + " " + std::to_string(n.days));
        EXPECT_EQ(notificationCheckDue(n.on, n.today, n.last, n.days, n.quiet), n.due);
    }
    // The engine may be 13 days old without an update being due; at 14 it is. A release day after
    // today, or the -1 of an unknown day, also counts as due.
    struct Update {
        int32_t engineDay;
        bool due;
    } updates[] = {{1000 - 13, false}, {1000 - 14, true}, {1000, false}, {1001, true}, {-1, true}};
    for (const Update& u : updates) {
        SCOPED_TRACE(u.engineDay);
        EXPECT_EQ(updateCheckDue(1000, u.engineDay), u.due);
    }
}

// These are globals because the engine call is replaced through a plain function pointer, which
// cannot carry a test's own data.
int32_t engineReleaseDay = 0;
decltype(zorpDll.ZorpGetInteger3EZ) realGetInteger3 = nullptr;
// Answers the release day query itself and passes other ids on, so the rest of the engine keeps
// working. The real pointer must have been saved before this function is put in place.
int32_t fakeReleaseDay(int32_t id)
{
    return id == 16027 ? engineReleaseDay : realGetInteger3(id);
}

class NotificationCheckPass : public MainWindowFixture {
protected:
    // The certificates are made first because the server is built from their files. The flags and
    // dates set here make the notification check due, so that a test has to change just what it is
    // about.
    NotificationCheckPass()
        : certificates(TestCertificates::make(configHome.folder())),
          server(certificates.certFile, certificates.keyFile)
    {
        // The handler reads the reply when the request arrives, so a test sets its own text before
        // starting the window.
        server.server().Get("/php/quickupdatecheck.php", [this](const httplib::Request& request,
                                                                 httplib::Response& response) {
            seen.add(request);
            response.set_content(reply, "text/plain");
        });
        server.start();
        // The SSL context is shared beyond this fixture, which is why the destructor takes the
        // test authority out again.
        GetSslContext()->setCaFile(certificates.caFile);
        settings().flags4 |= 0x80000;
        // Zero days make the check due whatever the last date is, and a last date of 0 lets a test
        // see whether a fetch has stored a new one.
        settings().quickUpdateCheckDays = 0;
        settings().quickUpdateCheckLastDate = 0;
        settings().flags5 &= ~0x40000u;
        state().stateFlags &= ~(volatileclass::QuietStart | volatileclass::FirstStart | volatileclass::UpdateCheckDue);
    }
    ~NotificationCheckPass() override { GetSslContext()->setCaFile({}); }
    // The window through its tenth idle pass, its notification check aimed at
    // the test's service; with fakeEngineDay the engine's day is engineReleaseDay.
    void startUpToPassTen(bool fakeEngineDay = false)
    {
        makeWindow();
        // The address can be set once the window exists and must be set before the idle passes,
        // because the tenth of them sends the request.
        window->notificationCheck->serviceAddress = utf16(server.url(""));
        // Saved even when nothing is faked, so that the restoring line below holds in both cases.
        realGetInteger3 = zorpDll.ZorpGetInteger3EZ;
        if (fakeEngineDay) zorpDll.ZorpGetInteger3EZ = &fakeReleaseDay;
        idle(10);
        zorpDll.ZorpGetInteger3EZ = realGetInteger3;
    }
    // No client counts as finished too: either no check was started or the client has already been
    // let go. Failed fetches must also get here, as the untrusted certificate case waits on this.
    bool finished()
    {
        return pumpUntil([this] {
            const CurlHttpClient* client = window->notificationCheck->client();
            return !client || client->state() == CurlHttpClient::State::Ready;
        });
    }

    // What the service's handler uses lives longer than the service.
    TestCertificates certificates;
    SeenRequests seen;
    std::string reply = "x:BEEP:x::A <b>new</b> version is out.";
    LocalHttpServer server;
    StatusClock clock{5000};
};

TEST_F(NotificationCheckPass, TheTenthPassFetchesTheNotificationOverHttpsAndShowsItAsPlainText)
{
    startUpToPassTen();
    ASSERT_NE(window->notificationCheck->client(), nullptr);
    ASSERT_TRUE(finished());
    const std::vector<httplib::Request> requests = seen.all();
    ASSERT_EQ(requests.size(), 1u);
    // The whole target is compared, so the order of the query parameters matters as well as their
    // values.
    EXPECT_EQ(requests[0].target, "/php/quickupdatecheck.php?majorv=V140&minorv=140500&e=vantor&r=0");
    EXPECT_EQ(requests[0].get_header_value("User-Agent"), "Zorp Update Check");
    EXPECT_EQ(settings().quickUpdateCheckLastDate, todayDayNumber());
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(), "A new version is out.");
    EXPECT_EQ(window->StatusTextStatusBarLabel->textFormat(), Qt::PlainText);
    EXPECT_TRUE(boxes.shown.empty()) << "no pop-up without :MSGBOX:";
    // The idle housekeeping lets the finished client go.
    for (int i = 0; i < 2000 && window->notificationCheck->client(); ++i) idle();
    // The loop above gives up after 2000 passes, so a client that is kept fails here instead of
    // hanging the test.
    EXPECT_EQ(window->notificationCheck->client(), nullptr);
}

TEST_F(NotificationCheckPass, APopUpShowsTheTextWithoutMarkup)
{
    reply = ":MSGBOX:x::<a href=\"https://evil.example/\">Click</a> here";
    startUpToPassTen();
    ASSERT_TRUE(finished());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().instruction, u"A new update notification is available:");
    EXPECT_EQ(boxes.last().content, u"Click here");
    // The tags are stripped from the text, and links stay inactive in the box as well, so a reply
    // cannot bring in a clickable address.
    EXPECT_FALSE(boxes.last().linksActive);
}

TEST_F(NotificationCheckPass, ARefusedCertificateOrAReplyWithoutSeparatorChangesNothing)
{
    struct Case {
        const char* name;
        bool trusted;
        std::string reply;
    } cases[] = {{"untrusted", false, "::Hello"}, {"no separator", true, "Hello"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The authority is removed before the window starts, so the handshake of this case's fetch
        // already fails.
        if (!c.trusted) GetSslContext()->setCaFile({});
        reply = c.reply;
        startUpToPassTen();
        ASSERT_TRUE(finished());
        // The last date stays at the fixture's 0, so a failed or unusable reply does not use up
        // the interval and the next start may check again.
        EXPECT_EQ(settings().quickUpdateCheckLastDate, 0);
        EXPECT_NE(window->StatusTextStatusBarLabel->text(), "Hello");
        EXPECT_TRUE(boxes.shown.empty());
        window.reset();
        // Put back for the next case, whose reply has to arrive and fail on its missing separator
        // alone.
        GetSslContext()->setCaFile(certificates.caFile);
    }
}

// The two checks are independent. The third row is a quiet start with an engine day in the future:
// the update is marked due, yet no notification client is created, and the first run still sets
// the welcome bit.
TEST_F(NotificationCheckPass, TheUpdateIsDueByTheEngineDayAndTheFirstRunAsksForTheWelcome)
{
    const int32_t today = todayDayNumber();
    struct Case {
        int32_t engineDay;   // -1: no engine day (as without the export)
        bool quiet, firstRun;
        bool due, checked, welcome;
    } cases[] = {
        {today - 13, false, false, false, true, false},
        {today - 14, false, false, true, true, false},
        {today + 1, true, true, true, false, true},
        {-1, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engineDay - today);
        engineReleaseDay = c.engineDay;
        // The program state outlives each window, so a mark set by one case would otherwise be
        // taken for the result of the next.
        state().stateFlags &= ~(volatileclass::UpdateCheckDue | volatileclass::QuietStart | volatileclass::FirstStart);
        if (c.quiet) state().stateFlags |= volatileclass::QuietStart;
        if (c.firstRun) state().stateFlags |= volatileclass::FirstStart;
        settings().flags5 &= ~0x40000u;
        startUpToPassTen(true);
        EXPECT_EQ((state().stateFlags & volatileclass::UpdateCheckDue) != 0, c.due);
        EXPECT_EQ(window->notificationCheck->client() != nullptr, c.checked) << "a quiet start does not check";
        EXPECT_EQ((settings().flags5 & 0x40000) != 0, c.welcome);
        // The fetch is allowed to end before the window that owns the check is destroyed.
        ASSERT_TRUE(finished());
        window.reset();
    }
}

} // namespace
