/*
 * Decides by day numbers whether a check is due, fetches a short text from the service and shows
 * it in the status line. start() sets up the HTTP client, whose completion callback leads to
 * NotificationCheckDone, which decodes and splits the reply and notes the day. The finished client
 * stays in place after that until releaseIfFinished() or release() drops it, or another start()
 * replaces it.
 */
#include "mainwindow/notificationcheck.h"

#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "documents/accesscontrolw.h"
#include "foundation/char16.h"
#include "foundation/exception.h"
#include "foundation/networkconfigclassw.h"
#include "foundation/strstorew.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/http/curlhttpclient.h"
#include "platform/http/httpsslcontext.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr char16_t ServicePath[] = u"/php/quickupdatecheck.php";
// "majorv", "minorv" (the front end's version number), the edition in lower case, "r".
constexpr char16_t VersionQuery[] = u"?majorv=V140&minorv=140500&e=vantor&r=0";
constexpr char16_t Agent[] = u"Zorp Update Check";
// More than the 512 characters read in any encoding; a longer reply fails.
constexpr std::size_t MaxReplyBytes = 64 * 1024;

} // namespace

// Counts in average months and years, so differences are approximate: 28 February 2023 gives
// 738969 and 1 March 738973, four apart for one real day. Compare only values made by this
// formula.
int32_t dayNumber(int day, int month, int year)
{
    const long double value = static_cast<long double>(day) + 30.44L * month + 365.24L * year + 0.5L;
    return static_cast<int32_t>(std::trunc(value));
}

int32_t todayDayNumber()
{
    const QDate today = QDate::currentDate();
    return dayNumber(today.day(), today.month(), today.year());
}

bool notificationCheckDue(bool optionOn, int32_t today, int32_t lastCheck, int32_t days, bool quiet)
{
    // The distance counts in both directions, so a last date in the future can't block the check
    // for good. With 7 days, 739270 and 739277 are due; negative days act as 0. Widening to 64
    // bits keeps the subtraction from overflowing.
    const int64_t apart = std::llabs(static_cast<int64_t>(today) - lastCheck);
    return optionOn && apart >= std::max<int32_t>(days, 0) && !quiet;
}

bool updateCheckDue(int32_t today, int32_t engineDay)
{
    // Due at once if the engine's day lies ahead of today, else from a distance of 14: 13 is not
    // enough.
    return today < engineDay || std::llabs(static_cast<int64_t>(today) - engineDay) > 13;
}

NotificationReply parseNotificationReply(std::u16string_view text)
{
    NotificationReply reply;
    text = text.substr(0, NotificationReplyLength);
    // The first "::" parts flags from message: ":BEEP: ::Hello" sets StatusBeep and leaves
    // "Hello". Later ones stay in the message. If none lies within the length limit, found stays
    // false.
    const std::size_t separator = text.find(u"::");
    if (text.empty() || separator == std::u16string_view::npos) return reply;
    reply.found = true;
    const std::u16string_view flagPart = text.substr(0, separator);
    if (flagPart.find(u":BEEP:") != std::u16string_view::npos) reply.statusFlags |= MainWindowServices::StatusBeep;
    if (flagPart.find(u":MSGBOX:") != std::u16string_view::npos)
        reply.statusFlags |= MainWindowServices::StatusNotificationPopup;
    reply.message = text.substr(separator + 2);
    return reply;
}

NotificationReply readNotificationReply(std::string_view bytes)
{
    StrStoreW text;
    // 65001 is the code page of UTF-8. Decoding comes first, so the length limit counts UTF-16
    // units, not bytes.
    text.setStringFromCodePage(bytes.data(), static_cast<std::int64_t>(bytes.size()), 65001);
    return parseNotificationReply(text.view());
}

NotificationCheck::NotificationCheck() : serviceAddress(makerServiceAddress()) {}

NotificationCheck::~NotificationCheck() = default;

std::u16string NotificationCheck::url() const
{
    return serviceAddress + ServicePath + VersionQuery;
}

void NotificationCheck::start()
{
    notificationHttpClient = std::make_unique<CurlHttpClient>();
    CurlHttpClient& client = *notificationHttpClient;
    client.setSslContext(GetSslContext());
    NetworkConfigClassW network;
    GetNetworkConfig(&network, NetworkDefaultAgent);
    // Must stand between loading the settings and applying them, or the default agent would be
    // sent.
    network.agent.setString(Agent);
    network.applyToHttpClient(&client);
    client.setUrl(url());
    client.setConnection(u"close");
    client.setRequestVersion(CurlHttpClient::RequestVersion::Http11);
    client.setBodySink(std::make_shared<MemoryBodySink>(MaxReplyBytes));
    // The text is trusted only as far as its certificate: a redirect must stay on https.
    client.onLocationChange = [](CurlHttpClient& c) {
        if (c.location().rfind(u"https://", 0) != 0) c.abort();
    };
    // Capturing this is sound because the client is owned here and goes when this object does.
    client.onRequestDone = [this](CurlHttpClient& c, int error) { NotificationCheckDone(c, error); };
    try {
        client.start();
    } catch (const Exception&) {
        // Tried again at the next start while still due.
    }
}

void NotificationCheck::NotificationCheckDone(CurlHttpClient& client, int error)
{
    // Each early return leaves the last check date alone, so a failed or unreadable reply keeps
    // the check due.
    if (error != 0 || client.statusCode() < 200 || client.statusCode() > 299) return;
    const auto body = std::dynamic_pointer_cast<MemoryBodySink>(client.detachBodySink());
    if (!body || body->overflowed()) return;
    const NotificationReply reply = readNotificationReply(body->data());
    if (!reply.found || !prg || !prg->interfaceSettings) return;
    // Noted even if the message is empty or there is no window service to show it.
    prg->interfaceSettings->quickUpdateCheckLastDate = todayDayNumber();
    if (mainWindowServices)
        mainWindowServices->ShowStatusText(reply.message.c_str(),
                                           reply.statusFlags | MainWindowServices::StatusNotification
                                               | MainWindowServices::StatusTrim | MainWindowServices::StatusNavy);
}

// True just once per client: after the release the pointer is null and further calls give false.
bool NotificationCheck::releaseIfFinished()
{
    if (!notificationHttpClient || notificationHttpClient->state() != CurlHttpClient::State::Ready) return false;
    release();
    return true;
}

void NotificationCheck::release()
{
    if (!notificationHttpClient) return;
    notificationHttpClient->detachBodySink();
    notificationHttpClient.reset();
}
