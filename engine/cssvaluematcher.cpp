/*
 * Checks a declaration's parsed value against a grammar tree by backtracking. match() answers from
 * remembered results where it can; otherwise list() flattens the value into items_ and node()
 * walks the grammar. The matching methods take a position and a continuation `next`, which they
 * call with the position behind what they matched, and a true result means the rest fitted as
 * well. A false one makes the caller try its next alternative. Steps, the exhausted flag and the
 * furthest position are shared by one run and reset in match().
 */
#include "engine/cssvaluematcher.h"

#include "engine/cssnames.h"
#include "foundation/hexdigitvalue.h"
#include "foundation/textmatch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <unordered_map>

namespace {

using Item = CssValueMatcher::Item;
using Kind = CssSyntaxNode::Kind;

// Matching steps one value may take; past them the value is left unchecked.
constexpr std::size_t maxSteps = 200000;
// Component values of one declaration that the matcher takes on.
constexpr std::size_t maxItems = 2000;
// Results kept for values met again: how many, and up to what length.
constexpr std::size_t maxRemembered = 4096;
constexpr std::size_t maxRememberedLength = 128;

// is_transparent, together with equal_to<>, lets the map be searched with a string_view, so a
// lookup builds no string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};
using Results = std::unordered_map<std::u16string, CssMatch, TextHash, std::equal_to<>>;

// What values matched or were left unchecked, by grammar and by the value as
// written: the same text always reads into the same component values, and
// pages repeat their declarations, in many style attributes and from one
// document to the next. A mismatch is matched again, for the node to report.
// Kept per thread (a job runs on one), emptied when full.
struct Remembered {
    // Keyed by the address of the grammar's root node, so a grammar must stay where it is for as
    // long as its results are kept.
    std::unordered_map<const CssSyntaxNode*, Results> byGrammar;
    // Results over all grammars together, which is what maxRemembered limits.
    std::size_t count = 0;
};

Remembered& remembered()
{
    thread_local Remembered kept;
    return kept;
}

bool equalNoCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && TextMatch::equal(a, b, true);
}

template <std::size_t N>
bool listed(std::u16string_view word, const std::array<std::u16string_view, N>& list)
{
    return std::any_of(list.begin(), list.end(), [&](std::u16string_view w) { return equalNoCase(word, w); });
}

// The size is written out and has to grow with the list: too small does not compile, too large
// leaves empty entries at the end.
constexpr std::array<std::u16string_view, 46> lengthUnits = {
    u"cm", u"mm", u"q", u"in", u"pt", u"pc", u"px", u"em", u"rem", u"ex", u"rex", u"cap", u"rcap", u"ch", u"rch",
    u"ic", u"ric", u"lh", u"rlh", u"vw", u"svw", u"lvw", u"dvw", u"vh", u"svh", u"lvh", u"dvh", u"vi", u"svi",
    u"lvi", u"dvi", u"vb", u"svb", u"lvb", u"dvb", u"vmin", u"svmin", u"lvmin", u"dvmin", u"vmax", u"svmax",
    u"lvmax", u"dvmax", u"cqw", u"cqh", u"cqi",
};
// Looked up along with lengthUnits, so a unit in either list makes a length.
constexpr std::array<std::u16string_view, 3> containerUnits = {u"cqb", u"cqmin", u"cqmax"};
constexpr std::array<std::u16string_view, 4> angleUnits = {u"deg", u"grad", u"rad", u"turn"};
constexpr std::array<std::u16string_view, 2> timeUnits = {u"s", u"ms"};
constexpr std::array<std::u16string_view, 2> frequencyUnits = {u"hz", u"khz"};
constexpr std::array<std::u16string_view, 4> resolutionUnits = {u"dpi", u"dpcm", u"dppx", u"x"};

// calc() and the functions of CSS Values 4 that compute numbers.
constexpr std::array<std::u16string_view, 23> mathFunctions = {
    u"calc", u"-webkit-calc", u"-moz-calc", u"min", u"max", u"clamp", u"round", u"mod", u"rem", u"abs",
    u"sign", u"sin", u"cos", u"tan", u"asin", u"acos", u"atan", u"atan2", u"pow", u"sqrt", u"hypot", u"log",
    u"exp",
};

// Functions and blocks carry a token too: a function's holds its name, a block's its opening
// bracket. Check the node's kind before taking it for a plain token.
const CssToken& tokenOf(const Item& item) { return item.node->token; }
bool isToken(const Item& item, CssTokenType type) { return item.node->kind == CssNode::Token && tokenOf(item).is(type); }

// Both bounds are included. Without a range in the grammar they are infinite and admit any finite
// number.
bool inRange(const CssSyntaxNode* n, double value) { return value >= n->low && value <= n->high; }

// Counts nested nodes and whitespace as well, so the number is never below what list() will add.
std::size_t countItems(const std::vector<CssNode>& nodes)
{
    std::size_t n = nodes.size();
    for (const CssNode& node : nodes) n += countItems(node.children);
    return n;
}

using Builtin = CssBuiltinType;

bool numericMatches(Builtin type, const CssSyntaxNode* n, const Item& item)
{
    const CssToken& t = tokenOf(item);
    // A math function fits any numeric type by its name alone. Its arguments and the range play no
    // part, as nothing is computed here.
    if (item.node->kind == CssNode::Function) return listed(t.text, mathFunctions);
    if (item.node->kind != CssNode::Token) return false;
    switch (type) {
    case Builtin::Number: return t.is(CssTokenType::Number) && inRange(n, t.number);
    case Builtin::Integer: return t.is(CssTokenType::Number) && t.integer && inRange(n, t.number);
    case Builtin::Percentage: return t.is(CssTokenType::Percentage) && inRange(n, t.number);
    case Builtin::Length:
        // Zero is a length without a unit, so "0" fits and "5" does not. This returns before the
        // range is looked at.
        if (t.is(CssTokenType::Number)) return t.number == 0;
        return t.is(CssTokenType::Dimension) && (listed(t.text, lengthUnits) || listed(t.text, containerUnits)) &&
               inRange(n, t.number);
    case Builtin::Angle: return t.is(CssTokenType::Dimension) && listed(t.text, angleUnits) && inRange(n, t.number);
    case Builtin::Time: return t.is(CssTokenType::Dimension) && listed(t.text, timeUnits) && inRange(n, t.number);
    case Builtin::Frequency: return t.is(CssTokenType::Dimension) && listed(t.text, frequencyUnits);
    case Builtin::Resolution: return t.is(CssTokenType::Dimension) && listed(t.text, resolutionUnits);
    case Builtin::Flex: return t.is(CssTokenType::Dimension) && equalNoCase(t.text, u"fr") && inRange(n, t.number);
    // Dimension itself takes any unit.
    default: return t.is(CssTokenType::Dimension);
    }
}

bool isHexColor(const CssToken& t)
{
    if (!t.is(CssTokenType::Hash)) return false;
    std::size_t n = t.text.size();
    // "#abc", "#abcd", "#aabbcc" and "#aabbccdd" pass; "#abcde" with its five digits does not.
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    return std::all_of(t.text.begin(), t.text.end(), [](char16_t c) { return hexDigitValue(c) >= 0; });
}

// A basic type that stands for one component value.
} // namespace

// A basic type that stands for one component value.
bool CssValueMatcher::singleItemType(const CssSyntaxNode* n, const Item& item) const
{
    // The item must exist; type() checks the position before calling. Types that may span several
    // items, AnyValue and Urange, are handled there and would yield false here.
    Builtin type = n->builtin;
    const CssToken& t = tokenOf(item);
    bool token = item.node->kind == CssNode::Token;
    switch (type) {
    case Builtin::Number:
    case Builtin::Integer:
    case Builtin::Percentage:
    case Builtin::Length:
    case Builtin::Angle:
    case Builtin::Time:
    case Builtin::Frequency:
    case Builtin::Resolution:
    case Builtin::Flex:
    case Builtin::Dimension: return numericMatches(type, n, item);
    case Builtin::Zero: return token && t.is(CssTokenType::Number) && t.number == 0;
    case Builtin::Ident: return token && t.is(CssTokenType::Ident);
    case Builtin::CustomIdent:
        // The wide keywords and "default" are reserved, so they are no custom identifiers in any
        // letter case.
        return token && t.is(CssTokenType::Ident) && !CssNames::isWideKeyword(t.text) && !equalNoCase(t.text, u"default");
    case Builtin::DashedIdent: return token && t.is(CssTokenType::Ident) && t.text.starts_with(u"--");
    case Builtin::String: return token && t.is(CssTokenType::String);
    case Builtin::HexColor: return token && isHexColor(t);
    case Builtin::HashToken: return token && t.is(CssTokenType::Hash);
    case Builtin::FunctionToken: return item.node->kind == CssNode::Function;
    case Builtin::AnPlusB:
        return token && (t.is(CssTokenType::Ident) || t.is(CssTokenType::Number) || t.is(CssTokenType::Dimension));
    case Builtin::Url:
        // The tokenizer returns an unquoted address as one Url token, but a quoted one as a
        // function with a string inside, so both shapes are accepted.
        if (token) return t.is(CssTokenType::Url);
        if (item.node->kind != CssNode::Function || !(equalNoCase(t.text, u"url") || equalNoCase(t.text, u"src")))
            return false;
        return item.count > 0 && isToken(childrenOf(item).front(), CssTokenType::String);
    default: return false;
    }
}

// Puts the siblings side by side first and their contents behind them, so that any level is one
// contiguous stretch. For "a f(b c) d" the items are a, f, d, b, c, and f gets first 3 and count
// 2. Whitespace is left out. Stretches are kept as indices because the vector may move while it
// grows, and the items point at the caller's nodes, which must outlive them.
std::pair<uint32_t, uint32_t> CssValueMatcher::list(const std::vector<CssNode>& nodes)
{
    auto first = static_cast<uint32_t>(items_.size());
    for (const CssNode& node : nodes)
        if (!(node.kind == CssNode::Token && node.token.is(CssTokenType::Whitespace))) items_.push_back({&node});
    auto count = static_cast<uint32_t>(items_.size() - first);
    for (uint32_t i = first; i < first + count; ++i) {
        if (items_[i].node->kind == CssNode::Token) continue;
        auto [contentsFirst, contentsCount] = list(items_[i].node->children);   // may move the list
        items_[i].first = contentsFirst;
        items_[i].count = contentsCount;
    }
    return {first, count};
}

// Unchecked means no verdict: the value was too large or took too many steps. `offending` is set
// only on a mismatch, to the top-level node where matching got stuck, and stays null for an empty
// value.
CssMatch CssValueMatcher::match(std::u16string_view source, const CssSyntaxNode* grammar,
                                const std::vector<CssNode>& value, const CssNode*& offending)
{
    offending = nullptr;
    std::u16string_view text = cssSourceOf(source, value);
    bool rememberable = text.size() <= maxRememberedLength;
    Remembered& kept = remembered();
    if (rememberable) {
        // Mismatches are never stored, so a remembered result needs no offending node.
        if (auto g = kept.byGrammar.find(grammar); g != kept.byGrammar.end())
            if (auto it = g->second.find(text); it != g->second.end()) return it->second;
    }
    source_ = source;
    CssMatch result = CssMatch::Unchecked;
    if (countItems(value) <= maxItems) {
        items_.clear();
        auto [first, count] = list(value);
        // The span and top_ are taken once list() is done, since further growth would invalidate
        // them.
        Items items = Items(items_).subspan(first, count);
        top_ = items.data();
        furthest_ = 0;
        steps_ = 0;
        exhausted_ = false;
        // The outermost continuation accepts only if the whole value is used up; a fitting prefix
        // sends the matcher back to try other ways.
        bool matched = node(grammar, items, 0, [&](std::size_t pos) { return pos == items.size(); });
        // exhausted_ is asked first, because running out of steps makes the matching methods
        // return true.
        result = exhausted_ ? CssMatch::Unchecked : matched ? CssMatch::Match : CssMatch::Mismatch;
        // furthest_ equals the item count when the value fitted as far as it went but the grammar
        // wanted more. With two items and a third missing it is 2, and the clamp picks the last
        // item.
        if (result == CssMatch::Mismatch && !items.empty()) offending = items[std::min(furthest_, items.size() - 1)].node;
    }
    if (result != CssMatch::Mismatch && rememberable) {
        if (kept.count == maxRemembered) {
            kept.byGrammar.clear();
            kept.count = 0;
        }
        // The map keeps its own copy of the text, so the entry outlives the document it came from.
        // The lookup above has failed by now, so this adds a new entry and the count stays exact.
        kept.byGrammar[grammar].emplace(text, result);
        ++kept.count;
    }
    return result;
}

// Notes the progress before trying the rest, so failed attempts count towards furthest_ too. Items
// inside functions and blocks are ignored, as the offending node is a top-level one.
bool CssValueMatcher::consumed(Items in, std::size_t pos, std::size_t count, const Next& next)
{
    if (in.data() == top_) furthest_ = std::max(furthest_, pos + count);
    return next(pos + count);
}

bool CssValueMatcher::node(const CssSyntaxNode* n, Items in, std::size_t pos, const Next& next)
{
    if (++steps_ > maxSteps) {
        // Returning true ends the search quickly: callers take it for success and stop trying
        // alternatives. match() then discards that result.
        exhausted_ = true;
        return true;
    }
    if (n->min == 1 && n->max == 1) return once(n, in, pos, next);
    return repeat(n, in, pos, 0, next);
}

// `count` is the number of occurrences matched so far. One more is tried first, and stopping here
// is the fallback. With {1,4} on "1px 2px" a third attempt fails at position 2, and as 2 lies
// within the limits `next` goes on from there.
bool CssValueMatcher::repeat(const CssSyntaxNode* n, Items in, std::size_t pos, uint32_t count,
                             const Next& next)
{
    if (exhausted_) return true;
    if (count < n->max) {
        std::size_t start = pos;
        bool separated = true;
        if (count > 0 && n->commaSeparated) {
            // A comma is required between occurrences, not before the first. If nothing fits
            // behind it, pos still points at the comma and leaves it to the terms that follow.
            separated = pos < in.size() && isToken(in[pos], CssTokenType::Comma);
            if (separated) ++start;
        }
        if (separated && once(n, in, start, [&](std::size_t p) {
                // An occurrence that took nothing could repeat without end. Below the minimum it
                // is let through, so that a term which may be empty can still reach its count.
                if (p == start && count >= n->min) return false;   // no progress
                return repeat(n, in, p, count + 1, next);
            }))
            return true;
    }
    return count >= n->min && next(pos);
}

bool CssValueMatcher::isKeyword(const CssToken& t, std::u16string_view keyword) const
{
    if (t.is(CssTokenType::Ident)) return equalNoCase(t.text, keyword);
    // Numbers written as keywords ("0 | 1").
    return t.is(CssTokenType::Number) && cssSourceOf(source_, t) == keyword;
}

// Contents of a function or block must fit to their last item. How they fitted has no effect on
// the items outside, so one way is enough and there is no coming back for another.
bool CssValueMatcher::whole(const CssSyntaxNode* n, Items in)
{
    return node(n, in, 0, [&](std::size_t p) { return p == in.size(); });
}

bool CssValueMatcher::once(const CssSyntaxNode* n, Items in, std::size_t pos, const Next& next)
{
    if (exhausted_) return true;
    switch (n->kind) {
    case Kind::Group: return group(n, in, pos, next);
    case Kind::Type: return type(n, in, pos, next);
    // Without a resolved grammar the name matches nothing.
    case Kind::Property: return n->resolved && node(n->resolved, in, pos, next);
    default: break;
    }
    // A literal's one character ("," ":" "/"...).
    char16_t literal = n->kind == Kind::Literal && n->name.size() == 1 ? n->name[0] : 0;
    // Past the end a comma may still be left out, in case the terms behind it are optional. If
    // they are not, they fail on their own.
    if (pos >= in.size()) return literal == u',' && next(pos);
    const Item& item = in[pos];
    const CssToken& t = tokenOf(item);
    switch (n->kind) {
    case Kind::Keyword:
        return item.node->kind == CssNode::Token && isKeyword(t, n->name) && consumed(in, pos, 1, next);
    case Kind::Literal:
        // For "a? , b" the value "b" fits: the first term is absent, so at position 0 the comma is
        // passed over without consuming an item.
        if (literal == u',' && !isToken(item, CssTokenType::Comma) && (pos == 0 || isToken(in[pos - 1], CssTokenType::Comma)))
            return next(pos);   // a comma next to omitted terms is omitted too
        if (item.node->kind != CssNode::Token) return false;
        // Comma, colon and semicolon have token types of their own; other literals arrive as
        // delims.
        if (literal == u',' ? t.is(CssTokenType::Comma)
            : literal == u':' ? t.is(CssTokenType::Colon)
            : literal == u';' ? t.is(CssTokenType::Semicolon)
                              : t.type == CssTokenType::Delim && t.text == n->name)
            return consumed(in, pos, 1, next);
        return false;
    case Kind::Function:
        if (item.node->kind != CssNode::Function || !equalNoCase(t.text, n->name)) return false;
        // The contents are matched first and then the function counts as one item. If they fail,
        // furthest_ is not moved past it, so the function itself can be reported.
        return whole(n->terms.front(), childrenOf(item)) && consumed(in, pos, 1, next);
    case Kind::Block: {
        CssTokenType opening = n->name == u"(" ? CssTokenType::LeftParen : CssTokenType::LeftBracket;
        if (item.node->kind != CssNode::Block || !t.is(opening)) return false;
        return whole(n->terms.front(), childrenOf(item)) && consumed(in, pos, 1, next);
    }
    default: return false;
    }
}

bool CssValueMatcher::group(const CssSyntaxNode* n, Items in, std::size_t pos, const Next& next)
{
    // The check sits in the continuation, so a way of matching that consumes nothing is turned
    // down and the group's other ways are still tried.
    if (n->nonEmpty) {
        auto progressed = [&](std::size_t p) { return p > pos && next(p); };
        return terms(n, in, pos, progressed);
    }
    return terms(n, in, pos, next);
}

bool CssValueMatcher::terms(const CssSyntaxNode* n, Items in, std::size_t pos, const Next& next)
{
    switch (n->combinator) {
    case CssSyntaxNode::Combinator::Sequence: return sequence(n, 0, in, pos, next);
    // Alternatives are tried in the order written, and the first one after which the rest fits
    // wins. For "a | a b" on "a b" the first leaves "b" over, so the second is taken.
    case CssSyntaxNode::Combinator::OneOf: {
        // Long lists of keywords ("<named-color>") are tried here without a
        // call per keyword, each still counted as a step.
        const CssToken* word = pos < in.size() && in[pos].node->kind == CssNode::Token ? &tokenOf(in[pos]) : nullptr;
        for (const CssSyntaxNode* term : n->terms) {
            // Anything but a keyword that occurs exactly once takes the general way through
            // node(), which sees to multipliers.
            if (term->kind != Kind::Keyword || term->min != 1 || term->max != 1) {
                if (node(term, in, pos, next)) return true;
                continue;
            }
            if (++steps_ > maxSteps) {
                exhausted_ = true;
                return true;
            }
            // `word` is null at the end of the items or at a function or block, where no keyword
            // can match.
            if (word && isKeyword(*word, term->name) && consumed(in, pos, 1, next)) return true;
        }
        return false;
    }
    default: return anyOrder(n, 0, in, pos, next);
    }
}

// Matches the terms from index `term` on. As the remaining terms run inside the continuation, a
// failure further on lets an earlier term try a shorter or different match.
bool CssValueMatcher::sequence(const CssSyntaxNode* n, std::size_t term, Items in, std::size_t pos,
                               const Next& next)
{
    if (term == n->terms.size()) return next(pos);
    return node(n->terms[term], in, pos, [&](std::size_t p) { return sequence(n, term + 1, in, p, next); });
}

// Bit i of `used` says that term i has been matched. For "a || b" on "b a" the first term fails at
// position 0, the second matches and sets binary 10, then the first matches at position 1; 11
// equals `every`, and `next` gets position 2.
bool CssValueMatcher::anyOrder(const CssSyntaxNode* n, uint64_t used, Items in, std::size_t pos,
                               const Next& next)
{
    bool all = n->combinator == CssSyntaxNode::Combinator::AllInAnyOrder;
    std::size_t count = std::min<std::size_t>(n->terms.size(), 64);
    // Shifting a 64-bit value by 64 is undefined, so the full mask is written separately.
    uint64_t every = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    if (used == every) return next(pos);
    for (std::size_t i = 0; i < count; ++i) {
        uint64_t bit = uint64_t{1} << i;
        if (used & bit) continue;
        if (node(n->terms[i], in, pos, [&](std::size_t p) { return anyOrder(n, used | bit, in, p, next); }))
            return true;
    }
    // Reached when no unused term led to success, so the terms matched so far have to do. Stopping
    // is thus tried after the longer matches.
    if (all) {
        // Terms that may be absent (a "?" or "*" term) need not appear.
        uint64_t required = 0;
        for (std::size_t i = 0; i < count; ++i)
            if (n->terms[i]->min > 0) required |= uint64_t{1} << i;
        return (used & required) == required && next(pos);
    }
    // With "||" the terms are optional, but at least one must have matched.
    return used != 0 && next(pos);
}

bool CssValueMatcher::urange(Items in, std::size_t pos, const Next& next)
{
    // "U+0025-00FF", "u+4??": an identifier starting with "u" and what is
    // written right after it, read back from the source.
    if (pos >= in.size() || !isToken(in[pos], CssTokenType::Ident)) return false;
    const CssToken& first = tokenOf(in[pos]);
    if (first.text.empty() || (first.text[0] | 0x20) != u'u') return false;
    std::size_t end = pos + 1;
    std::size_t to = first.offset + first.length;
    // Gathers tokens that touch in the source: "U+0025-00FF" arrives as "U", "+0025" and "-00FF",
    // the last with a unit. Whitespace or a comment leaves a gap in the offsets and ends the run;
    // a comma ends it because it separates ranges in a list.
    while (end < in.size() && in[end].node->kind == CssNode::Token && tokenOf(in[end]).offset == to &&
           !isToken(in[end], CssTokenType::Comma)) {
        to = tokenOf(in[end]).offset + tokenOf(in[end]).length;
        ++end;
    }
    // Starts behind the "u", so the plus sign should come first.
    std::u16string_view text = source_.substr(first.offset + 1, to - first.offset - 1);
    if (text.empty() || text[0] != u'+') return false;
    text.remove_prefix(1);
    // Takes at most six digits off the front of `text`. A seventh stays behind and makes the final
    // emptiness test fail.
    auto hexRun = [&](bool questionMarks) {
        std::size_t n = 0;
        while (n < text.size() && n < 6 && (hexDigitValue(text[n]) >= 0 || (questionMarks && text[n] == u'?'))) ++n;
        std::u16string_view run = text.substr(0, n);
        text.remove_prefix(n);
        return run;
    };
    std::u16string_view start = hexRun(true);
    if (start.empty()) return false;
    // Question marks already describe a range, so an end after "-" is read only without them, and
    // then it must have digits.
    if (!text.empty() && text[0] == u'-' && start.find(u'?') == std::u16string_view::npos) {
        text.remove_prefix(1);
        if (hexRun(false).empty()) return false;
    }
    return text.empty() && consumed(in, pos, end - pos, next);
}

bool CssValueMatcher::type(const CssSyntaxNode* n, Items in, std::size_t pos, const Next& next)
{
    switch (n->builtin) {
    // A named type goes through node() again, so its grammar's own multipliers apply and the step
    // is counted.
    case Builtin::None: return n->resolved && node(n->resolved, in, pos, next);
    case Builtin::AnyValue:
        // Takes as many items as possible and gives them back one at a time until the rest fits.
        // It needs at least one item.
        for (std::size_t end = in.size(); end > pos; --end)
            if (consumed(in, pos, end - pos, next)) return true;
        return false;
    case Builtin::Urange: return urange(in, pos, next);
    default: return pos < in.size() && singleItemType(n, in[pos]) && consumed(in, pos, 1, next);
    }
}
