// Harness: the link checker's reading of a fetched page (job kind 7): the
// anchors of its bytes, then the answer for a link into it. The input's
// first line is the link (its fragment looked for), the rest the page; the
// first byte's bits say whether a redirect named the fragment and whether
// only the first part of the page was read. An anchor without escapes is
// always found again, and a link is answered with the page's own outcome or
// with a warning about its fragment.

#include "engine/linkcheck/pageanchors.h"
#include "fuzz/fuzzinput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::size_t lineEnd = input.bytes.find('\n');
    const std::u16string link = fromUtf8(input.bytes.substr(0, lineEnd));
    const std::string_view body =
        lineEnd == std::string_view::npos ? std::string_view() : input.bytes.substr(lineEnd + 1);

    PageFetch page;
    page.outcome.status = LinkStatus::Good;
    page.outcome.statusText = u"OK";
    page.anchors = anchorsOfPage(std::string(body));
    page.truncated = input.choice & 2;
    const std::u16string_view fragment = fragmentOf(link);
    if (input.choice & 1) page.redirectFragment = std::u16string(fragment);

    for (std::size_t i = 0; i < page.anchors->size(); ++i) {
        const std::u16string_view anchor = page.anchors->at(i);
        if (anchor.find(u'%') == std::u16string_view::npos && !hasFragment(*page.anchors, anchor)) std::abort();
        if (i > 0 && !(page.anchors->at(i - 1) < anchor)) std::abort();   // sorted, each once
    }
    const LinkCheckOutcome answer = answerFragment(page, input.choice & 4 ? std::u16string_view() : fragment);
    if (answer.status != LinkStatus::Good && answer.status != LinkStatus::Warning) std::abort();
    if (answer.status == LinkStatus::Warning && answer.comment.find(u"was not found in the page") == std::u16string::npos)
        std::abort();
    return 0;
}
