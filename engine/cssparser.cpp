/*
 * Parses a style sheet or a declaration list by recursive descent and passes what it finds to a
 * CssParserHandler as it goes, without building a tree of the sheet. Each rule gathers its
 * component values in a buffer, the handler sees them, and the block after them is parsed next;
 * for at-rules the handler's answer decides how. depth_ counts open blocks and also picks the
 * buffer, so enter and leave must stay paired. Once problems_ is stopped or full, next yields no
 * more real tokens and the loops unwind.
 */
#include "engine/cssparser.h"

#include "engine/limits.h"
#include "foundation/textmatch.h"

#include <utility>

namespace {

// Component values a kept buffer may have room for.
constexpr std::size_t keptBufferRoom = 1024;

// Eof stands for a token that opens nothing; consumeComponent relies on that to tell plain tokens
// from blocks.
CssTokenType closingOf(const CssToken& token)
{
    switch (token.type) {
    case CssTokenType::Function:
    case CssTokenType::LeftParen: return CssTokenType::RightParen;
    case CssTokenType::LeftBracket: return CssTokenType::RightBracket;
    case CssTokenType::LeftBrace: return CssTokenType::RightBrace;
    default: return CssTokenType::Eof;
    }
}

const char16_t* closingText(CssTokenType type)
{
    switch (type) {
    case CssTokenType::RightParen: return u")";
    case CssTokenType::RightBracket: return u"]";
    default: return u"}";
    }
}

bool isWhitespace(const CssNode& node) { return node.kind == CssNode::Token && node.token.is(CssTokenType::Whitespace); }

void trimWhitespace(std::vector<CssNode>& nodes)
{
    while (!nodes.empty() && isWhitespace(nodes.back())) nodes.pop_back();
    std::size_t lead = 0;
    while (lead < nodes.size() && isWhitespace(nodes[lead])) ++lead;
    nodes.erase(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(lead));
}

} // namespace

std::u16string_view cssSourceOf(std::u16string_view source, const CssToken& token)
{
    // substr throws for a start beyond the end, hence the clamp; a length that is too long is cut
    // by substr itself.
    return source.substr(std::min(token.offset, source.size()), token.length);
}

std::u16string_view cssSourceOf(std::u16string_view source, const std::vector<CssNode>& nodes)
{
    if (nodes.empty()) return {};
    std::size_t from = std::min(nodes.front().token.offset, source.size());
    // The end is never taken before the start, since to - from is unsigned and would wrap around.
    std::size_t to = std::min(std::max(nodes.back().end, from), source.size());
    return source.substr(from, to - from);
}

CssParser::CssParser(std::u16string_view text, int32_t line, int32_t column, CssProblems& problems,
                     CssParserHandler& handler)
    : tokenizer_(text, line, column, problems), problems_(problems), handler_(handler),
      buffers_(std::exchange(spareBuffers(), {}))
{
}

CssParser::~CssParser()
{
    // The room of ordinary rules is kept for the thread's next parser (a
    // page has a parser per style attribute); that of huge ones is given back.
    std::erase_if(buffers_, [](const auto& b) { return b->capacity() > keptBufferRoom; });
    for (auto& b : buffers_) b->clear();
    Buffers& spare = spareBuffers();
    // If another parser has already handed its buffers back, those stay and these are freed.
    if (spare.empty()) spare = std::move(buffers_);
}

CssParser::Buffers& CssParser::spareBuffers()
{
    thread_local Buffers spare;
    return spare;
}

CssToken CssParser::next()
{
    // The loops of the parser end at Eof, so the default token must be of that type. A pending
    // token is not delivered any more either.
    if (problems_.stopped || problems_.full()) return {};
    if (hasPending_) {
        hasPending_ = false;
        return std::move(pending_);
    }
    return tokenizer_.next();
}

void CssParser::reconsume(CssToken token)
{
    // There is one slot, so next must run before another token is put back, or the first would be
    // lost.
    pending_ = std::move(token);
    hasPending_ = true;
}

bool CssParser::enter(const CssToken& at)
{
    if (depth_ >= EngineLimits::maxCssNesting) {
        if (!problems_.stopped) {
            // Stopping makes next return the ending token to the callers up the stack. On false
            // depth_ was not raised, so the caller must not call leave. Only the first block that
            // is too deep is reported.
            problems_.list.push_back({CssIssue::NestingTooDeep, at.line, at.column, static_cast<int32_t>(at.length),
                                      {}, {}, {}});
            problems_.stopped = true;
        }
        return false;
    }
    ++depth_;
    return true;
}

void CssParser::report(CssIssue issue, const CssToken& at, std::u16string_view subject)
{
    if (problems_.stopped) return;
    problems_.add({issue, at.line, at.column, static_cast<int32_t>(at.length), std::u16string(subject), {}, {}});
}

void CssParser::unexpected(const CssToken& token)
{
    report(CssIssue::UnexpectedToken, token, cssSourceOf(tokenizer_.source(), token));
}

void CssParser::parseStyleSheet()
{
    for (;;) {
        CssToken t = next();
        switch (t.type) {
        case CssTokenType::Eof: return;
        case CssTokenType::Whitespace:
        case CssTokenType::Cdo:
        case CssTokenType::Cdc: break;
        case CssTokenType::AtKeyword: consumeAtRule(std::move(t), false, false); break;
        case CssTokenType::RightBrace:
        // A stray "}" or ";" between rules is reported and skipped alone, so in "a {} } b {}" the
        // rule for b is still parsed.
        case CssTokenType::Semicolon: unexpected(t); break;
        default: consumeQualifiedRule(std::move(t), false, false); break;
        }
    }
}

void CssParser::parseDeclarationList()
{
    // No brace opens this list, so a made-up token takes its place. With toEnd set, the end of the
    // text closes the list without a problem.
    CssToken start;
    start.line = 1;
    consumeBlockContents(CssBlockContent::Declarations, {}, start, true);
}

bool CssParser::keep()
{
    // The budget counts the nodes of one rule or declaration, nested ones included. Once it is
    // used up, truncated_ keeps the incomplete list from the handler.
    if (nodesLeft_ == 0) {
        truncated_ = true;
        return false;
    }
    --nodesLeft_;
    return true;
}

// There is one buffer per depth, so a block's rules, one level deeper, leave the prelude of the
// rule around them alone. The vectors are held by pointer, so references to them survive when
// buffers_ grows. The next call at the same depth clears the buffer.
std::vector<CssNode>& CssParser::buffer()
{
    auto depth = static_cast<std::size_t>(depth_);
    while (buffers_.size() <= depth) buffers_.push_back(std::make_unique<std::vector<CssNode>>());
    buffers_[depth]->clear();
    return *buffers_[depth];
}

void CssParser::consumeComponent(std::vector<CssNode>& into, const CssToken& token)
{
    // A node over the budget goes into this local list and is gone on return, but its tokens are
    // still read up to the closing one, so the brackets stay matched.
    std::vector<CssNode> dropped;
    CssNode& node = (keep() ? into : dropped).emplace_back();
    node.token = token;
    node.end = token.offset + token.length;
    CssTokenType closing = closingOf(token);
    if (closing == CssTokenType::Eof) return;
    node.kind = token.is(CssTokenType::Function) ? CssNode::Function : CssNode::Block;
    if (!enter(token)) return;
    node.children.reserve(8);   // one allocation for most arguments ("rgb(0, 0, 0)")
    for (;;) {
        CssToken t = next();
        // Only the matching closer ends a block: in "(a ] b)" the "]" becomes an ordinary child.
        // The end then covers the closer too.
        if (t.type == closing) {
            node.end = t.offset + t.length;
            break;
        }
        if (t.is(CssTokenType::Eof)) {
            report(CssIssue::MissingBlockEnd, node.token, closingText(closing));
            node.end = tokenizer_.source().size();
            break;
        }
        consumeComponent(node.children, t);   // another list: `node` stays in place
    }
    leave();
}

void CssParser::skipBlock(const CssToken& opening)
{
    // The opening brace has been read already. For "{ a { b } c }" the count goes 1, 2, 1, 0.
    int open = 1;
    for (;;) {
        CssToken t = next();
        if (t.is(CssTokenType::Eof)) {
            report(CssIssue::MissingBlockEnd, opening, u"}");
            return;
        }
        if (t.is(CssTokenType::LeftBrace)) ++open;
        else if (t.is(CssTokenType::RightBrace) && --open == 0) return;
    }
}

void CssParser::consumeAtRule(CssToken name, bool inStyleRule, bool nestedInBlock)
{
    std::vector<CssNode>& prelude = buffer();
    nodesLeft_ = EngineLimits::maxCssNodes;
    truncated_ = false;
    for (;;) {
        CssToken t = next();
        // A "}" ends the at-rule only inside a block; at the top level it becomes part of the
        // prelude.
        bool ends = t.is(CssTokenType::Semicolon) || t.is(CssTokenType::Eof) ||
                    (nestedInBlock && t.is(CssTokenType::RightBrace));
        if (ends) {
            // The end or the "}" belongs to the enclosing block, which has to see it to close.
            if (!t.is(CssTokenType::Semicolon)) reconsume(std::move(t));
            if (!problems_.stopped && !truncated_) handler_.atRule(name, prelude, false);
            return;
        }
        if (t.is(CssTokenType::LeftBrace)) {
            // The handler chooses how to read the block from the name and prelude. A truncated
            // prelude can't be judged, so its block is skipped whole.
            CssBlockContent content = problems_.stopped || truncated_
                                          ? CssBlockContent::Skip
                                          : handler_.atRule(name, prelude, true);
            if (content == CssBlockContent::Skip) {
                skipBlock(t);
                return;
            }
            std::u16string descriptorsOf;
            if (content == CssBlockContent::Descriptors) {
                // The name in lower case travels with the declarations. That it is not empty marks
                // them as descriptors, among which consumeDeclarationOrRule accepts no nested
                // rules.
                for (char16_t c : name.text) descriptorsOf += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
                content = CssBlockContent::Declarations;
            } else if (content == CssBlockContent::Rules && inStyleRule) {
                // Inside a style rule, a block of rules may hold bare declarations as well, as in
                // "a { @media print { color: red } }", so it is read as declarations.
                content = CssBlockContent::Declarations;
            }
            consumeBlockContents(content, descriptorsOf, t, false);
            return;
        }
        consumeComponent(prelude, t);
    }
}

void CssParser::consumeQualifiedRule(CssToken first, bool nested, bool keyframe)
{
    std::vector<CssNode>& prelude = buffer();
    nodesLeft_ = EngineLimits::maxCssNodes;
    truncated_ = false;
    CssToken t = std::move(first);
    for (;;) {
        // Semicolons don't end a prelude, so "a; b {" is one. Inside a block a "}" does, and it is
        // put back for that block to close.
        if (t.is(CssTokenType::Eof) || (depth_ > 0 && t.is(CssTokenType::RightBrace))) {
            if (prelude.empty()) report(CssIssue::RuleWithoutBlock, t);
            else {
                const CssToken& at = prelude.front().token;
                report(CssIssue::RuleWithoutBlock, at);
            }
            reconsume(std::move(t));
            return;
        }
        if (t.is(CssTokenType::LeftBrace)) {
            // A truncated selector is kept from the handler, but its declarations are still
            // parsed.
            if (!problems_.stopped && !truncated_) handler_.styleRule(prelude, t, nested, keyframe);
            consumeBlockContents(CssBlockContent::Declarations, {}, t, false);
            return;
        }
        consumeComponent(prelude, t);
        t = next();
    }
}

void CssParser::consumeBlockContents(CssBlockContent content, const std::u16string& atRule, const CssToken& opening,
                                     bool toEnd)
{
    // No skipping is needed on failure: enter has stopped the parsing.
    if (!enter(opening)) return;
    for (;;) {
        CssToken t = next();
        switch (t.type) {
        case CssTokenType::Whitespace:
        case CssTokenType::Semicolon: continue;
        case CssTokenType::Eof:
            if (!toEnd) report(CssIssue::MissingBlockEnd, opening, u"}");
            leave();
            return;
        case CssTokenType::RightBrace:
            if (toEnd) {
                unexpected(t);
                continue;
            }
            leave();
            return;
        case CssTokenType::AtKeyword:
            // An empty atRule tells the block of a style rule from one of descriptors, so at-rules
            // nested deeper in a style rule are recognized too.
            consumeAtRule(std::move(t), content == CssBlockContent::Declarations && atRule.empty(), true);
            continue;
        default: break;
        }
        if (content == CssBlockContent::Rules) consumeQualifiedRule(std::move(t), false, false);
        else if (content == CssBlockContent::Keyframes) consumeQualifiedRule(std::move(t), false, true);
        else consumeDeclarationOrRule(std::move(t), atRule);
    }
}

void CssParser::consumeDeclarationOrRule(CssToken first, const std::u16string& atRule)
{
    std::vector<CssNode>& items = buffer();
    nodesLeft_ = EngineLimits::maxCssNodes;
    truncated_ = false;
    // Braces may be part of a custom property's value, so "--x: { a: b }" is read as one
    // declaration and not as a nested rule.
    bool custom = first.is(CssTokenType::Ident) && first.text.starts_with(u"--");
    CssToken t = std::move(first);
    for (;;) {
        if (t.is(CssTokenType::Semicolon)) break;
        if (t.is(CssTokenType::Eof) || t.is(CssTokenType::RightBrace)) {
            reconsume(std::move(t));
            break;
        }
        if (t.is(CssTokenType::LeftBrace) && !custom) {
            if (!atRule.empty()) {
                unexpected(t);
                skipBlock(t);
                return;
            }
            // The "{" shows that the items were a selector: "a:hover {" looks like a declaration
            // up to that point.
            if (!problems_.stopped && !truncated_) handler_.styleRule(items, t, true, false);
            consumeBlockContents(CssBlockContent::Declarations, {}, t, false);
            return;
        }
        consumeComponent(items, t);
        t = next();
    }
    if (!problems_.stopped && !truncated_) declaration(items, atRule);
}

void CssParser::declaration(std::vector<CssNode>& items, const std::u16string& atRule)
{
    trimWhitespace(items);
    if (items.empty()) return;
    const CssNode& first = items.front();
    if (first.kind != CssNode::Token || !first.token.is(CssTokenType::Ident)) {
        report(CssIssue::DeclarationExpected, first.token, cssSourceOf(tokenizer_.source(), items));
        return;
    }
    std::size_t i = 1;
    while (i < items.size() && isWhitespace(items[i])) ++i;
    if (i >= items.size() || items[i].kind != CssNode::Token || !items[i].token.is(CssTokenType::Colon)) {
        report(CssIssue::MissingColon, first.token, first.token.text);
        return;
    }
    // The member is reused, so the flag and the value must be set anew or those of the previous
    // declaration would remain.
    CssDeclaration& d = declaration_;
    d.name = first.token;
    d.important = false;
    // Only the nodes after the colon are moved out; `first` refers to items[0] and stays readable
    // for the report below.
    d.value.assign(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(i + 1)),
                   std::make_move_iterator(items.end()));
    trimWhitespace(d.value);
    // "!important" at the end (whitespace may stand between the two).
    if (!d.value.empty() && d.value.back().kind == CssNode::Token && d.value.back().token.is(CssTokenType::Ident)) {
        // For "red ! important" the value has five nodes. bang goes from 4 to 3 past the space,
        // the "!" is at 2, and resize(2) with the trim leaves "red".
        std::size_t bang = d.value.size() - 1;
        while (bang > 0 && isWhitespace(d.value[bang - 1])) --bang;
        if (bang > 0 && d.value[bang - 1].kind == CssNode::Token && d.value[bang - 1].token.isDelim(u'!')) {
            const CssToken& word = d.value.back().token;
            if (!TextMatch::equal(word.text, u"important", true)) {
                report(CssIssue::BadImportant, word, word.text);
                return;
            }
            d.important = true;
            d.value.resize(bang - 1);
            trimWhitespace(d.value);
        }
    }
    // An empty value is allowed for custom properties only. "color: !important" ends here too, as
    // nothing is left once the "!important" is removed.
    if (d.value.empty() && !d.name.text.starts_with(u"--")) {
        report(CssIssue::MissingValue, first.token, first.token.text);
        return;
    }
    handler_.declaration(d, atRule);
}
