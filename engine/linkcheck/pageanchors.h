#pragma once
// The fragments a page offers (the values of its id and name attributes), for
// links such as "page.html#part", and a small cache of them by page address so
// that the links into one page fetch it once.

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>

using PageAnchors = std::set<std::u16string>;

// The anchors of an HTML or XHTML page given as its UTF-8 bytes.
PageAnchors anchorsOfPage(std::string_view body);

// Whether the fragment (without "#", as written in the URL) names an anchor;
// percent escapes in it are decoded as UTF-8.
bool hasFragment(const PageAnchors& anchors, std::u16string_view fragment);

// True for the media types whose pages have fragments to check.
bool isPageType(std::u16string_view contentType);

namespace PageAnchorCache {
constexpr std::size_t maxPages = 256;
std::shared_ptr<const PageAnchors> find(const std::u16string& page);
void store(const std::u16string& page, std::shared_ptr<const PageAnchors> anchors);
void clear();
} // namespace PageAnchorCache
