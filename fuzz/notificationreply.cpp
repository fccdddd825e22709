// Harness: the reply of the notification check, as the service's bytes reach
// the window: decoded, cut to its first 512 characters and split into flag
// part and message.

#include "mainwindow/notificationcheck.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const NotificationReply reply = readNotificationReply(std::string_view(reinterpret_cast<const char*>(data), size));
    if (reply.message.size() > NotificationReplyLength - 2) std::abort();
    if (!reply.found && (reply.statusFlags != 0 || !reply.message.empty())) std::abort();
    return 0;
}
