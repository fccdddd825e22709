#include "engine/linkcheck/pageanchors.h"

#include "engine/markupscan.h"
#include "engine/text.h"
#include "foundation/char16.h"
#include "foundation/strstorew.h"
#include "foundation/textmatch.h"

#include <map>
#include <mutex>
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

struct Cache {
    std::mutex lock;
    std::map<std::u16string, std::shared_ptr<const PageAnchors>> pages;
};

Cache& cache()
{
    static Cache* c = new Cache;   // used by checker threads until the process ends
    return *c;
}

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

namespace PageAnchorCache {

std::shared_ptr<const PageAnchors> find(const std::u16string& page)
{
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    auto it = c.pages.find(page);
    return it == c.pages.end() ? nullptr : it->second;
}

void store(const std::u16string& page, std::shared_ptr<const PageAnchors> anchors)
{
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    if (c.pages.size() >= maxPages) c.pages.clear();
    c.pages[page] = std::move(anchors);
}

void clear()
{
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    c.pages.clear();
}

} // namespace PageAnchorCache
