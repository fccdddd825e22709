#pragma once
// The fragments a page offers (the values of its id and name attributes), for
// links such as "page.html#part", and the answer for such a link from one
// fetch of its page, which serves every link into the same page.

#include "engine/linkcheck/linkcheckoutcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The anchors of a page, each once, sorted, in one text: a fetch's anchors
// stay with the list for later links into the page, so they are kept small.
class PageAnchors {
public:
    PageAnchors() = default;
    explicit PageAnchors(std::vector<std::u16string> names);
    bool contains(std::u16string_view name) const;
    std::size_t size() const { return starts_.size(); }
    std::u16string_view at(std::size_t i) const;

private:
    std::u16string text_;
    std::vector<uint32_t> starts_;   // of each name in text_, in order; a name ends where the next begins
};

// The anchors of an HTML or XHTML page given as its UTF-8 bytes, which are
// let go once decoded.
PageAnchors anchorsOfPage(std::string body);

// Whether the fragment (without "#", as written in the URL) names an anchor;
// percent escapes in it are decoded as UTF-8.
bool hasFragment(const PageAnchors& anchors, std::u16string_view fragment);

// True for the media types whose pages have fragments to check.
bool isPageType(std::u16string_view contentType);

// What one fetch of an address tells every link that differs from it only in
// its fragment: the outcome of the address itself and, when the answer is a
// page whose fragments are to be looked for, its anchors (never its body).
struct PageFetch {
    LinkCheckOutcome outcome;
    std::optional<PageAnchors> anchors;
    std::optional<std::u16string> redirectFragment;   // named by a redirect, in place of the link's own
    bool truncated = false;                           // only the first part of the page was read
};

// The outcome of the link with this fragment ("" for none): the fetch's own,
// a warning when the fragment is not among the page's anchors.
LinkCheckOutcome answerFragment(const PageFetch& page, std::u16string_view fragment);

// The fragment of a URL, without "#" ("" when it has none).
std::u16string_view fragmentOf(std::u16string_view url);
