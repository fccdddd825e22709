#include "engine/linkcheck/pageanchors.h"

#include "engine/markupscan.h"
#include "engine/text.h"
#include "foundation/char16.h"
#include "foundation/strstorew.h"
#include "foundation/textmatch.h"

#include <vector>

namespace {

class AnchorCollector : public MarkupVisitor {
public:
    explicit AnchorCollector(PageAnchors& anchors) : anchors_(anchors) {}
    void tag(const MarkupTag& tag) override
    {
        if (tag.end) return;
        for (const char16_t* name : {u"id", u"name"})
            if (const MarkupAttribute* a = tag.attribute(name); a && !a->value.empty()) anchors_.emplace(a->value);
    }

private:
    PageAnchors& anchors_;
};

} // namespace

PageAnchors anchorsOfPage(std::string_view body)
{
    std::vector<std::u16string> lines;
    std::u16string text = fromUtf8(body);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    PageAnchors anchors;
    AnchorCollector collector(anchors);
    scanMarkup(lines, collector);
    return anchors;
}

bool hasFragment(const PageAnchors& anchors, std::u16string_view fragment)
{
    if (anchors.count(std::u16string(fragment))) return true;
    StrStoreW decoded(std::u16string(fragment).c_str());
    decoded.urlDecode(1);
    return anchors.count(std::u16string(decoded.view())) > 0;
}

bool isPageType(std::u16string_view contentType)
{
    std::u16string t = EngineText::lowerAscii(TextMatch::trimWhitespace(contentType.substr(0, contentType.find(u';'))));
    return t == u"text/html" || t == u"application/xhtml+xml";
}

LinkCheckOutcome answerFragment(const PageFetch& page, std::u16string_view fragment)
{
    LinkCheckOutcome out = page.outcome;
    if (page.redirectFragment) fragment = *page.redirectFragment;
    if (!page.anchors || fragment.empty() || hasFragment(*page.anchors, fragment)) return out;
    out.status = LinkStatus::Warning;
    out.comment += (out.comment.empty() ? u"" : u"; ") + std::u16string(u"The fragment \"#") + std::u16string(fragment) +
                   u"\" was not found in the page" + (page.truncated ? u" (its first 4 MB were read)." : u".");
    return out;
}

std::u16string_view fragmentOf(std::u16string_view url)
{
    std::size_t hash = url.find(u'#');
    return hash == std::u16string_view::npos ? std::u16string_view() : url.substr(hash + 1);
}
