#pragma once
// The four program-wide pools of follow-link texts of batch targets: limit-to
// texts, extensions, no-follow extensions and MIME types. A target points at
// an entry and never owns it, so targets with equal texts share one entry and
// a clone copies only the pointer. Entries are matched exactly (with case),
// empty texts included; a pool only grows, and an entry never moves or
// changes while the program runs, so a pointer read needs no lock. Adding is
// serialised (the window's thread and a run's control thread may both add).

#include "foundation/strstorew.h"

#include <string_view>

namespace FollowLinkPool {
enum Kind { LimitTo, Extensions, NoFollowExtensions, MimeTypes };

// The entry of the kind's pool equal to the text, added when absent.
const StrStoreW* find(Kind kind, std::u16string_view text);
} // namespace FollowLinkPool
