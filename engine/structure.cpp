/*
 * Keeps a stack of open elements as a scan reports tags, and takes the indentation and deepest
 * nesting from its height. With an outline, a map also counts tags by name and remembers what
 * nesting needs to know of each. fill() moves the collected data out, so it belongs once, after
 * the scan.
 */
#include "engine/structure.h"

#include "engine/htmlnames.h"
#include "engine/limits.h"

#include <algorithm>

using namespace std::string_view_literals;

namespace {

// HTML elements whose end tag may be left out: a new one of the same kind
// closes the one that is open.
constexpr std::u16string_view closingItself[] = {u"p", u"li", u"dt", u"dd", u"option", u"tr", u"td", u"th"};

bool closesItself(std::u16string_view name)
{
    return std::find(std::begin(closingItself), std::end(closingItself), name) != std::end(closingItself);
}

constexpr std::size_t maxCountedNames = 10000;
constexpr std::size_t maxTrackedDepth = 10000;   // deeper elements are counted, not named

} // namespace

void StructureBuilder::tag(const MarkupTag& tag)
{
    // Takes the counts of a tag without a map entry, so the increments below need no test.
    TagCount ignored;
    TagCount* count = &ignored;
    const NameFacts* facts = nullptr;
    if (outline_) {
        auto it = counts_.find(tag.name);
        // At the cap new names get no entry, while those already present go on counting.
        if (it == counts_.end() && counts_.size() < maxCountedNames) {
            NameFacts added;
            added.count.name = tag.name;
            added.isVoid = html_ && HtmlNames::isVoidElement(tag.name);
            added.closesItself = html_ && closesItself(tag.name);
            it = counts_.emplace(std::u16string(tag.name), std::move(added)).first;
        }
        if (it != counts_.end()) {
            facts = &it->second;
            count = &it->second.count;
        }
    }
    if (tag.end) {
        ++count->end;
        close(tag.name);
        return;
    }
    ++count->start;
    ++elements_;
    bool closing = facts ? facts->closesItself : html_ && closesItself(tag.name);
    // Only the innermost element is looked at: "<li>" directly in "<li>" closes it, but with "<b>"
    // open between them it nests. Done before indenting, so siblings line up.
    if (closing && !open_.empty() && open_.back() == tag.name) open_.pop_back();
    if (outline_ && lines_.size() < EngineLimits::maxStructureLines) {
        const MarkupAttribute* id = tag.attribute(u"id"sv);
        // Two spaces a level, at most 200.
        std::size_t indent = std::min<std::size_t>(open_.size(), 100) * 2;
        std::u16string text;
        text.reserve(indent + tag.name.size() + 2 + (id ? id->value.size() + 6 : 0));
        text.assign(indent, u' ');
        text += u'<';
        text += tag.name;
        if (id) {
            text += u" id=\"";
            text += id->value;
            text += u'"';
        }
        text += u'>';
        lines_.push_back({std::move(text), tag.line, tag.column});
    }
    // Such an element is listed and counted but holds nothing, so it never deepens the nesting.
    bool isVoid = tag.selfClosing || (facts ? facts->isVoid : html_ && HtmlNames::isVoidElement(tag.name));
    if (isVoid) return;
    if (open_.size() < maxTrackedDepth) open_.emplace_back(tag.name);
    else ++untracked_;
    deepest_ = std::max(deepest_, static_cast<int>(open_.size() + untracked_));
}

void StructureBuilder::close(std::u16string_view name)
{
    // Elements past the tracked depth have no stored name, so any end tag is taken to close the
    // innermost of them.
    if (untracked_ > 0) {
        --untracked_;
        return;
    }
    auto it = std::find(open_.rbegin(), open_.rend(), name);
    // Closes everything inside the match too: with html, div, p open, "</div>" leaves html. An
    // unmatched end tag changes nothing. base() points one past the element, hence the next().
    if (it != open_.rend()) open_.erase(std::next(it).base(), open_.end());
}

void StructureBuilder::fill(ResultData& result)
{
    result.structure = std::move(lines_);
    result.tagCounts.reserve(counts_.size());
    for (auto& [name, facts] : counts_) {
        facts.count.used = std::max(facts.count.start, facts.count.end);
        result.tagCounts.push_back(std::move(facts.count));
    }
    // The map's order is unspecified; sorting makes the list repeatable.
    std::sort(result.tagCounts.begin(), result.tagCounts.end(),
              [](const TagCount& a, const TagCount& b) { return a.name < b.name; });
}
