#pragma once
// The notification check of the tenth idle pass: a short text fetched from the
// maker's notification service over HTTPS (certificates verified), shown on
// the status line as plain text, and the day reckoning it and the update-due
// test share with the engine.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CurlHttpClient;
class MainWindowServices;
class interfaceclass;

// The day number of a date: the whole part of day + 30.44 x month + 365.24 x
// year + 0.5, reckoned in extended precision. Not a calendar: it is the scale
// the stored date and the engine's release day share.
int32_t dayNumber(int day, int month, int year);
// Today's (local date).
int32_t todayDayNumber();
// Whether the notification check is due: the option on, at least `days`
// (negative: 0) between today and the last check, and no quiet start.
bool notificationCheckDue(bool optionOn, int32_t today, int32_t lastCheck, int32_t days, bool quiet);
// Whether an update check is due against the engine's day (-1 without an
// engine): a day later than today, or more than 13 days apart.
bool updateCheckDue(int32_t today, int32_t engineDay);

// A reply: the flag part before the first "::", the message after it. Only
// the first 512 characters are read.
struct NotificationReply {
    bool found = false;      // the text holds "::"
    int statusFlags = 0;     // MainWindowServices status flags: beep, pop-up
    std::u16string message;
};
inline constexpr std::size_t NotificationReplyLength = 512;
NotificationReply parseNotificationReply(std::u16string_view text);
// The reply's bytes (UTF-8) read and parsed.
NotificationReply readNotificationReply(std::string_view bytes);

class NotificationCheck {
public:
    NotificationCheck();
    ~NotificationCheck();
    NotificationCheck(const NotificationCheck&) = delete;
    NotificationCheck& operator=(const NotificationCheck&) = delete;

    // The request's address: the service, "/php/quickupdatecheck.php" and the
    // version query.
    std::u16string url() const;
    // Starts the GET; the reply goes to NotificationCheckDone. A start that
    // fails is ignored (the client stays until it is released).
    void start();
    // A finished reply: a found text stores today's day number and shows the
    // message with the reply's flags. Failures and malformed replies change nothing.
    void NotificationCheckDone(CurlHttpClient& client, int error);
    // The idle housekeeping: a finished client goes. True when one went.
    bool releaseIfFinished();
    // At exit.
    void release();
    CurlHttpClient* client() const { return notificationHttpClient.get(); }

    // "https://" and the host of the maker's notification service.
    std::u16string serviceAddress;

private:
    std::unique_ptr<CurlHttpClient> notificationHttpClient;
};
