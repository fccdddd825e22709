/*
 * Turns a fetched page into a compact, sorted list of its id and name values and answers links
 * into the page from it. A body is decoded and scanned as markup, and the values the collector
 * gathers are sorted and packed into one PageAnchors. Each link's fragment is then looked up there
 * by binary search, and a miss turns a copy of the fetch's outcome into a warning, so one fetch
 * can answer many links without being changed.
 */
#include "engine/linkcheck/pageanchors.h"

#include "engine/markupscan.h"
#include "engine/textlines.h"
#include "engine/text.h"
#include "foundation/char16.h"
#include "foundation/strstorew.h"
#include "foundation/textmatch.h"

#include <algorithm>
#include <vector>

namespace {

class AnchorCollector : public MarkupVisitor {
public:
    explicit AnchorCollector(std::vector<std::u16string>& names) : names_(names) {}
    void tag(const MarkupTag& tag) override
    {
        if (tag.end) return;
        for (const char16_t* name : {u"id", u"name"})
            if (const MarkupAttribute* a = tag.attribute(name); a && !a->value.empty()) names_.emplace_back(a->value);
    }

private:
    std::vector<std::u16string>& names_;
};

} // namespace

PageAnchors::PageAnchors(std::vector<std::u16string> names)
{
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::size_t length = 0;
    for (const std::u16string& name : names) length += name.size();
    text_.reserve(length);
    starts_.reserve(names.size());
    for (const std::u16string& name : names) {
        starts_.push_back(static_cast<uint32_t>(text_.size()));
        text_ += name;
    }
}

std::u16string_view PageAnchors::at(std::size_t i) const
{
    // The last name has no successor, so it ends with the text: with text_ "abbc" and starts_ {0,
    // 1, 3}, at(1) is "bb" and at(2) is "c".
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    return std::u16string_view(text_).substr(starts_[i], end - starts_[i]);
}

bool PageAnchors::contains(std::u16string_view name) const
{
    std::size_t low = 0;
    std::size_t high = starts_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        // Names before low are smaller than the wanted one and those from high on are not, so the
        // loop ends at the one place the name can stand; on an empty list low stays 0 and nothing
        // is read.
        if (at(middle) < name) low = middle + 1;
        else high = middle;
    }
    return low < starts_.size() && at(low) == name;
}

PageAnchors anchorsOfPage(std::string body)
{
    // Decoded once, with room for the last line's end: the scan reads the
    // lines in place, without the bytes.
    std::u16string text(body.size() + 1, u'\0');
    text.resize(decodeUtf8(body, text.data()));
    std::string().swap(body);
    std::vector<std::u16string> names;
    AnchorCollector collector(names);
    scanMarkup(TextLines::ofText(std::move(text)), collector);
    return PageAnchors(std::move(names));
}

bool hasFragment(const PageAnchors& anchors, std::u16string_view fragment)
{
    // An anchor may itself hold a percent sign, so the fragment is tried as written before its
    // escapes are decoded: "a%20b" is looked up first, then "a b".
    if (anchors.contains(fragment)) return true;
    StrStoreW decoded(std::u16string(fragment).c_str());
    decoded.urlDecode(1);
    return anchors.contains(decoded.view());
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
