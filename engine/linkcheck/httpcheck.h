#pragma once
// The check of one http or https link on libcurl, by one checker thread: HEAD
// first and GET when the server refuses HEAD or its answer is unusable, or
// when the link has a fragment to look for in the page; redirects followed
// hop by hop up to the run's limit, each hop named in the comment; the
// credentials only to the link's own origin (scheme, host and port); the
// engine's cookies sent and kept; TLS verification on; the proxy of the run.
// A GET reads no body beyond what the fragment check needs, and keeps of
// the page only its anchors.

#include "engine/linkcheck/linkcheckoutcome.h"
#include "engine/linkcheck/pageanchors.h"

#include <cstddef>
#include <functional>

typedef void CURL;
typedef void CURLM;

class HttpLinkCheck {
public:
    static constexpr std::size_t maxHeaderBytes = 256 * 1024;
    static constexpr std::size_t maxPageBytes = 4 * 1024 * 1024;   // read for a fragment check

    // `stopped` is asked while a request is in flight; true cancels it.
    explicit HttpLinkCheck(std::function<bool()> stopped);
    ~HttpLinkCheck();
    HttpLinkCheck(const HttpLinkCheck&) = delete;
    HttpLinkCheck& operator=(const HttpLinkCheck&) = delete;

    CURLM* multi() const { return multi_; }
    // The address of the request without its fragment; with a fragment, or
    // with `forLinksIntoIt`, the page is read for its anchors (answerFragment
    // gives a link's outcome).
    PageFetch fetch(const LinkCheckRequest& request, const LinkCheckSettings& settings, bool forLinksIntoIt = false);

    struct Hop;   // one request and its answer

private:
    void perform(Hop& hop, const LinkCheckRequest& request, const LinkCheckSettings& settings, bool head,
                 bool withCredentials);

    std::function<bool()> stopped_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
};
