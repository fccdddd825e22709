/*
 * Collects a document's links while its markup is scanned and then writes them out as parallel
 * arrays. Each start tag adds its id and name to the anchors and its table-listed attributes to
 * vectors that grow in step, while the first base address, title and description found are kept
 * beside them. fill belongs after the whole scan, because a link such as "#end" may stand before
 * the anchor it names, and it empties the link vectors as it hands them over.
 */
#include "engine/links.h"

#include "engine/limits.h"
#include "engine/text.h"
#include "foundation/textmatch.h"

#include <array>
#include <iterator>

using namespace std::string_view_literals;

namespace {

struct LinkAttribute {
    std::u16string_view element;
    std::u16string_view attribute;
    int32_t flags;
};

// Element names here must begin with a lower-case letter from a to z, since entriesFor takes its
// index from it. The order within an element is the order its links are recorded in: an img gives
// src before longdesc.
constexpr LinkAttribute linkAttributes[] = {
    {u"a", u"href", 0},          {u"area", u"href", 0},        {u"link", u"href", 0},
    {u"img", u"src", LinkImage}, {u"img", u"longdesc", 0},     {u"script", u"src", LinkScript},
    {u"iframe", u"src", 0},      {u"frame", u"src", 0},        {u"form", u"action", 0},
    {u"embed", u"src", 0},       {u"object", u"data", 0},      {u"source", u"src", 0},
    {u"video", u"src", 0},       {u"video", u"poster", LinkImage}, {u"audio", u"src", 0},
    {u"track", u"src", 0},       {u"input", u"src", LinkImage}, {u"blockquote", u"cite", 0},
    {u"q", u"cite", 0},          {u"del", u"cite", 0},         {u"ins", u"cite", 0},
    {u"html", u"manifest", 0},   {u"body", u"background", LinkImage},
};

// The entries above for the elements whose name begins with the letter, in
// the table's order: a tag is compared with these only.
const std::vector<const LinkAttribute*>& entriesFor(std::u16string_view element)
{
    // Built once, on the first call; the pointers stay good because the table they point into
    // lives as long as the program.
    static const auto byLetter = [] {
        std::array<std::vector<const LinkAttribute*>, 26> table;
        for (const LinkAttribute& l : linkAttributes) table[l.element[0] - u'a'].push_back(&l);
        return table;
    }();
    static const std::vector<const LinkAttribute*> none;
    return !element.empty() && element[0] >= u'a' && element[0] <= u'z' ? byLetter[element[0] - u'a'] : none;
}

// Schemes whose links have no address to check.
bool noAbsoluteUrl(std::u16string_view text)
{
    std::u16string_view t = TextMatch::trimWhitespace(text);
    for (std::u16string_view scheme : {u"mailto:", u"tel:", u"data:", u"about:"})
        if (TextMatch::startsWith(t, scheme, true)) return true;
    // A script call stands for the address it opens; any other script has none.
    return TextMatch::startsWith(t, u"javascript:", true) && t.find(u"open(") == std::u16string_view::npos;
}

// The validation's remark on how a link is written (empty when none).
std::u16string commentOn(std::u16string_view text)
{
    // The first remark that fits wins, so " a b" is told of its outer white space and not of the
    // inner space.
    std::u16string_view t = TextMatch::trimWhitespace(text);
    if (t.empty()) return u"The link is empty.";
    if (t.size() != text.size()) return u"The link begins or ends with white space.";
    if (t.find(u'\\') != std::u16string_view::npos) return u"The link contains a backslash; use \"/\".";
    if (t.find_first_of(u" \t") != std::u16string_view::npos) return u"The link contains spaces; write them as %20.";
    return {};
}

bool isStyleSheet(const MarkupTag& tag)
{
    const MarkupAttribute* rel = tag.attribute(u"rel");
    return rel && EngineText::lowerAscii(rel->value).find(u"stylesheet") != std::u16string::npos;
}

// The elements of `from` appended to `to`; `from` is left empty.
template <typename T>
void moveInto(std::vector<T>& to, std::vector<T>& from)
{
    if (to.empty()) to.swap(from);
    else to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from = {};
}

} // namespace

bool isLinkAttribute(std::u16string_view element, std::u16string_view attribute)
{
    for (const auto& l : linkAttributes)
        if (element == l.element && attribute == l.attribute) return true;
    return false;
}

void LinkCollector::tag(const MarkupTag& tag)
{
    if (tag.end) return;
    for (std::u16string_view anchor : {u"id"sv, u"name"sv})
        if (const MarkupAttribute* a = tag.attribute(anchor); a && !a->value.empty()) anchors_.emplace(a->value);
    // A base without an href does not set hasBase_, so a later one can still supply the address;
    // after that, further ones are passed over.
    if (tag.name == u"base"sv && !hasBase_) {
        if (const MarkupAttribute* href = tag.attribute(u"href")) {
            base_ = href->value;
            hasBase_ = true;
        }
    }
    if (tag.name == u"meta"sv && !hasDescription_) {
        const MarkupAttribute* name = tag.attribute(u"name");
        const MarkupAttribute* content = tag.attribute(u"content");
        if (name && content && TextMatch::equal(TextMatch::trimWhitespace(name->value), u"description", true)) {
            description_ = content->value;
            hasDescription_ = true;
        }
    }
    for (const LinkAttribute* entry : entriesFor(tag.name)) {
        const LinkAttribute& la = *entry;
        // entriesFor goes by the first letter only, so an img is also offered the entries of
        // iframe, input and ins, which drop out here. At the limit no more links are added, while
        // anchors, base, title and description are still gathered.
        if (tag.name != la.element || texts_.size() >= EngineLimits::maxLinks) continue;
        const MarkupAttribute* a = tag.attribute(la.attribute);
        if (!a) continue;
        int32_t flags = la.flags;
        if (tag.name == u"link"sv && isStyleSheet(tag)) flags |= LinkStyleSheet;
        if (noAbsoluteUrl(a->value)) flags |= LinkNoAbsoluteUrl;
        std::u16string_view trimmed = TextMatch::trimWhitespace(a->value);
        if (!trimmed.empty() && trimmed[0] == u'#') flags |= LinkLocal;
        const MarkupAttribute* type = tag.attribute(u"type");
        // These six vectors must each gain one element per link, since fill writes them out as
        // arrays matched by index; a missing type is therefore stored as an empty text.
        texts_.emplace_back(a->value);
        types_.push_back(std::u16string(la.element) + u" ");
        types_.back() += la.attribute;
        mediaTypes_.emplace_back(type ? std::u16string_view(type->value) : std::u16string_view());
        lines_.push_back(a->line);
        columns_.push_back(a->column);
        flags_.push_back(flags);
    }
}

void LinkCollector::rawText(std::u16string_view element, std::u16string_view text, int32_t, int32_t)
{
    // The content of script, style and textarea arrives here as well and is left out; of several
    // titles the first counts, even an empty one.
    if (element != u"title"sv || hasTitle_) return;
    title_ = TextMatch::trimWhitespace(text);
    hasTitle_ = true;
}

void LinkCollector::fill(ResultData& result)
{
    NamedArray& texts = result.array(u"links", false);
    NamedArray& types = result.array(u"linkstypes", false);
    NamedArray& lines = result.array(u"links_line", true);
    NamedArray& chars = result.array(u"links_char", true);
    NamedArray& flags = result.array(u"links_flags", true);
    NamedArray& media = result.array(u"links_expmediatype", false);
    NamedArray& status = result.array(u"links_statusint_loc", true);
    NamedArray& statusText = result.array(u"links_statusstring_loc", false);
    NamedArray& comments = result.array(u"linkscomments", false);
    status.integers.reserve(status.integers.size() + texts_.size());
    statusText.texts.reserve(statusText.texts.size() + texts_.size());
    comments.texts.reserve(comments.texts.size() + texts_.size());
    // Has to run before the vectors are moved away below. With an id "top" in the document, "#top"
    // gets 2 and "OK", "#end" gets 3 and the not found text, a bare "#" counts as found, and
    // "page.html#top" stays at 1 because only local fragments are answered here.
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const bool local = flags_[i] & LinkLocal;
        std::u16string fragment;
        if (local) fragment = TextMatch::trimWhitespace(texts_[i]).substr(1);
        const bool found = !local || fragment.empty() || anchors_.count(fragment);
        status.integers.push_back(local ? (found ? 2 : 3) : 1);
        statusText.texts.push_back(!local ? u"[not checked]" : found ? u"OK" : u"Fragment \"" + fragment + u"\" not found");
        comments.texts.push_back(commentOn(texts_[i]));
    }
    moveInto(texts.texts, texts_);
    moveInto(types.texts, types_);
    moveInto(lines.integers, lines_);
    moveInto(chars.integers, columns_);
    moveInto(flags.integers, flags_);
    moveInto(media.texts, mediaTypes_);
    // Written just when found, as one entry for the document and not one per link.
    if (hasBase_) result.array(u"basehref", false).texts.push_back(base_);
    if (hasTitle_) result.array(u"documenttitletext", false).texts.push_back(title_);
    if (hasDescription_) result.array(u"metadesctext", false).texts.push_back(description_);
}
