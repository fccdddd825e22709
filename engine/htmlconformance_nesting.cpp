#include "engine/htmlconformance_nesting.h"

#include "engine/gumboerrors.h"
#include "engine/htmltokens.h"
#include "engine/limits.h"
#include "foundation/char16.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace HtmlNesting {

namespace {

using HtmlTokens::lowerAscii;

using std::string_view;

// The marks of the copies the parser makes of formatting elements. A copy
// keeps the marks of what it copies.
constexpr unsigned copies = GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT | GUMBO_INSERTION_ADOPTION_AGENCY_CLONED;

constexpr string_view formattingElements[] = {"a",     "b",      "big", "code",   "em", "font", "i",
                                              "nobr",  "s",      "small", "strike", "strong", "tt", "u"};

bool endsName(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '/' || c == '>'; }

// The lower-case tag name at `at` ("<name" when `end` is false, "</name"
// otherwise), or "" when no tag starts there.
std::string tagAt(string_view source, std::size_t at, bool end)
{
    std::size_t i = at + (end ? 2 : 1);
    if (at >= source.size() || source[at] != '<' || (end && (at + 1 >= source.size() || source[at + 1] != '/')))
        return {};
    std::string name;
    while (i < source.size() && !endsName(source[i]) && name.size() < 8) name += lowerAscii(source[i++]);
    if (i < source.size() && !endsName(source[i])) return {};
    return name;
}

// Text the parser read as something other than markup: comments, the
// contents of raw-text elements, CDATA sections, and the start tags
// themselves (their attribute values).
struct Spans {
    std::vector<std::pair<std::size_t, std::size_t>> covered;   // [begin, end) offsets
    std::vector<std::size_t> endTags;                           // offsets of end tags that closed an element
    bool complete = true;                                       // false: the tree was too deep to read whole

    void collect(const GumboNode* node, const char* base, bool rawText, int depth)
    {
        if (depth > EngineLimits::maxNestingDepth) {
            complete = false;
            return;
        }
        auto span = [&](const GumboStringPiece& piece) {
            if (piece.data && piece.length > 0)
                covered.emplace_back(static_cast<std::size_t>(piece.data - base),
                                     static_cast<std::size_t>(piece.data - base) + piece.length);
        };
        switch (node->type) {
        case GUMBO_NODE_COMMENT:
        case GUMBO_NODE_CDATA: span(node->v.text.original_text); return;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
            if (rawText) span(node->v.text.original_text);
            return;
        case GUMBO_NODE_DOCUMENT:
            for (unsigned i = 0; i < node->v.document.children.length; ++i)
                collect(static_cast<const GumboNode*>(node->v.document.children.data[i]), base, false, depth + 1);
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: break;
        default: return;
        }
        const GumboElement& e = node->v.element;
        span(e.original_tag);
        if (e.original_end_tag.data && e.original_end_tag.length > 1 && e.original_end_tag.data[1] == '/')
            endTags.push_back(static_cast<std::size_t>(e.original_end_tag.data - base));
        bool raw = e.tag_namespace == GUMBO_NAMESPACE_HTML &&
                   (e.tag == GUMBO_TAG_SCRIPT || e.tag == GUMBO_TAG_STYLE || e.tag == GUMBO_TAG_TEXTAREA ||
                    e.tag == GUMBO_TAG_TITLE || e.tag == GUMBO_TAG_XMP || e.tag == GUMBO_TAG_IFRAME ||
                    e.tag == GUMBO_TAG_NOEMBED || e.tag == GUMBO_TAG_NOFRAMES || e.tag == GUMBO_TAG_PLAINTEXT);
        for (unsigned i = 0; i < e.children.length; ++i)
            collect(static_cast<const GumboNode*>(e.children.data[i]), base, raw, depth + 1);
    }
};

} // namespace

bool isFormattingElement(string_view name)
{
    return std::find(std::begin(formattingElements), std::end(formattingElements), name) !=
           std::end(formattingElements);
}

bool closedByRepair(const GumboElement& e, string_view source)
{
    // The repair takes an element off the open elements without closing it
    // where it stands (no end position), closes everything opened after the
    // formatting element that an end tag names, or up to an "a" that a new
    // "a" start tag finds still open.
    if (e.end_pos.line == 0) return true;
    if (isFormattingElement(tagAt(source, e.end_pos.offset, true))) return true;
    std::string tag = tagAt(source, e.end_pos.offset, false);
    return tag == "a" || tag == "nobr";
}

bool openAtEnd(const GumboNode* root, std::size_t end)
{
    // Elements the end of the document may close without a word.
    static constexpr GumboTag mayStayOpen[] = {
        GUMBO_TAG_DD, GUMBO_TAG_DT, GUMBO_TAG_LI, GUMBO_TAG_OPTGROUP, GUMBO_TAG_OPTION, GUMBO_TAG_P, GUMBO_TAG_RB,
        GUMBO_TAG_RP, GUMBO_TAG_RT, GUMBO_TAG_RTC, GUMBO_TAG_TBODY, GUMBO_TAG_TD, GUMBO_TAG_TFOOT, GUMBO_TAG_TH,
        GUMBO_TAG_THEAD, GUMBO_TAG_TR, GUMBO_TAG_BODY, GUMBO_TAG_HTML};
    // The elements open at the end are the last child at each level.
    for (const GumboNode* node = root; node && node->type == GUMBO_NODE_ELEMENT;) {
        const GumboElement& e = node->v.element;
        if (e.end_pos.offset < end) return false;
        if (std::find(std::begin(mayStayOpen), std::end(mayStayOpen), e.tag) == std::end(mayStayOpen)) return true;
        const GumboNode* last = nullptr;
        for (unsigned i = e.children.length; i-- > 0 && !last;)
            if (static_cast<const GumboNode*>(e.children.data[i])->type == GUMBO_NODE_ELEMENT)
                last = static_cast<const GumboNode*>(e.children.data[i]);
        node = last;
    }
    return false;
}

bool isReopened(const GumboNode* node)
{
    // A copy the repair of misnesting made of a reopened one is no reopened one.
    return (node->parse_flags & copies) == GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT;
}

GumboSourcePosition reopenedAt(const GumboNode* copy)
{
    const GumboNode* node = copy;
    for (int depth = 0; depth < EngineLimits::maxNestingDepth && node->v.element.children.length > 0; ++depth) {
        auto* first = static_cast<const GumboNode*>(node->v.element.children.data[0]);
        switch (first->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA: return first->v.text.start_pos;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            if (!isReopened(first)) return first->v.element.start_pos;
            node = first;
            break;
        default: return copy->v.element.start_pos;
        }
    }
    return copy->v.element.start_pos;
}

string_view parentBeforeRepair(const GumboNode* node, string_view parent)
{
    if (!(node->parse_flags & GUMBO_INSERTION_ADOPTION_AGENCY_MOVED) || !node->parent) return parent;
    // The formatting element that held it (the one the page wrote, not a
    // copy the parser made) stands just before it now, and its copy is the
    // element's first child element.
    const GumboVector& siblings = node->parent->v.element.children;
    const GumboNode* before = nullptr;
    for (std::size_t i = node->index_within_parent; i-- > 0 && !before;) {
        auto* sibling = static_cast<const GumboNode*>(siblings.data[i]);
        if (sibling->type == GUMBO_NODE_ELEMENT) before = sibling;
        else if (sibling->type != GUMBO_NODE_WHITESPACE && sibling->type != GUMBO_NODE_COMMENT) break;
    }
    if (!before || (before->parse_flags & copies)) return parent;
    const GumboElement& e = node->v.element;
    for (unsigned i = 0; i < e.children.length; ++i) {
        auto* child = static_cast<const GumboNode*>(e.children.data[i]);
        if (child->type != GUMBO_NODE_ELEMENT) continue;
        if ((child->parse_flags & GUMBO_INSERTION_ADOPTION_AGENCY_CLONED) && child->v.element.tag != GUMBO_TAG_UNKNOWN &&
            child->v.element.tag == before->v.element.tag &&
            child->v.element.start_pos.offset == before->v.element.start_pos.offset)
            return gumbo_normalized_tagname(child->v.element.tag);
        break;
    }
    return parent;
}

void reportDroppedEndTags(const GumboNode* root, const GumboVector& errors, string_view source,
                          HtmlProblems& problems)
{
    Spans spans;
    spans.collect(root, source.data(), false, 0);
    if (!spans.complete) return;   // end tags deeper down would look dropped
    std::vector<std::size_t> accounted = std::move(spans.endTags);
    for (unsigned i = 0; i < errors.length; ++i)
        accounted.push_back(static_cast<const GumboErrors::Error*>(errors.data[i])->position.offset);
    std::sort(accounted.begin(), accounted.end());
    std::sort(spans.covered.begin(), spans.covered.end());

    std::size_t span = 0;
    int32_t line = 1, column = 1;
    std::size_t counted = 0;   // line and column are those of this offset
    for (std::size_t at = source.find("</"); at != string_view::npos && !problems.full(); at = source.find("</", at + 2)) {
        while (span < spans.covered.size() && spans.covered[span].second <= at) ++span;
        if (span < spans.covered.size() && spans.covered[span].first <= at) continue;
        std::string name = tagAt(source, at, true);
        if (!isFormattingElement(name) || std::binary_search(accounted.begin(), accounted.end(), at)) continue;
        for (; counted < at; ++counted) {
            unsigned char c = static_cast<unsigned char>(source[counted]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xc0) != 0x80) {
                ++column;
            }
        }
        problems.add(HtmlProblem(HtmlIssue::StrayEndTag, line, column, 0, fromUtf8(name)));
    }
}

} // namespace HtmlNesting
