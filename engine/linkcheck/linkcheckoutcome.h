#pragma once
// What one check of a link found: the status class the program reads (25003),
// the status text (24000), the comment (24001), the content type (24004) and
// the byte count (25007).

#include <cstdint>
#include <string>

namespace LinkStatus {
constexpr int32_t NotChecked = 1;
constexpr int32_t Good = 2;
constexpr int32_t Bad = 3;
constexpr int32_t Warning = 4;
} // namespace LinkStatus

struct LinkCheckOutcome {
    int32_t status = LinkStatus::NotChecked;
    std::u16string statusText;
    std::u16string comment;
    std::u16string contentType;
    int32_t bytes = 0;
    bool cancelled = false;   // stopped before an answer: the link stays to be checked
};

// The texts a link is asked for with besides its address.
struct LinkRequestTexts {
    std::u16string agent, language, userName, password;
};

// What a check needs to know about its link and the run's settings.
struct LinkCheckRequest : LinkRequestTexts {
    std::u16string url;
};

struct LinkCheckSettings {
    int workers = 8;              // threads of one run
    int perHost = 2;              // requests at once to one host
    long timeoutMs = 30000;       // connecting and each request
    int maxRedirects = 10;
    long idleMs = 60000;          // a thread with nothing to do waits this long for new links
    bool useProxy = false;
    std::u16string proxyHost, proxyPort, proxyUser, proxyPassword;
};
