/*
 * Walks the text of a style element and reports style rules that stand outside "@scope", along
 * with any "@scope" that names its own start. Each text child is parsed as a style sheet of its
 * own, and the parser calls back into a handler. The handler's answer for an at-rule decides
 * whether the parser goes on to the rules in its block, so skipping a block also keeps its rules
 * from being reported.
 */
#include "engine/htmlconformance_style.h"

#include "engine/cssparser.h"
#include "foundation/char16.h"

#include <string>
#include <string_view>

namespace HtmlStyleScope {

namespace {

// The source of the nodes with each run of whitespace made one space.
std::u16string collapsed(std::u16string_view text)
{
    std::u16string out;
    bool space = false;
    for (char16_t c : text) {
        bool white = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
        if (white) {
            // Held back until the next visible character, so leading and trailing whitespace
            // vanish: "  a \n b " gives "a b".
            space = !out.empty();
            continue;
        }
        if (space) out += u' ';
        space = false;
        out += c;
    }
    return out;
}

const CssNode* firstNode(const std::vector<CssNode>& nodes)
{
    for (const CssNode& n : nodes)
        if (!(n.kind == CssNode::Token && n.token.is(CssTokenType::Whitespace))) return &n;
    return nullptr;
}

// Keeps a view of the source and a reference to the problems, so both must outlive the parse.
class OutsideScope : public CssParserHandler {
public:
    OutsideScope(std::u16string_view source, HtmlProblems& problems) : source_(source), problems_(problems) {}

    void styleRule(const std::vector<CssNode>& prelude, const CssToken&, bool nested, bool keyframe) override
    {
        const CssNode* first = firstNode(prelude);
        // A nested rule belongs to an outer one, keyframe selectors match no elements, and an
        // empty prelude has no token to give a position.
        if (nested || keyframe || !first) return;
        problems_.add(HtmlProblem(HtmlIssue::StyleRuleOutsideScope, first->token.line, first->token.column, 0,
                                  collapsed(cssSourceOf(source_, prelude))));
    }

    CssBlockContent atRule(const CssToken& name, const std::vector<CssNode>& prelude, bool hasBlock) override
    {
        if (!hasBlock) return CssBlockContent::Skip;
        // "@scope (.a) to (.b)" is reported with "(.a)"; "@scope" alone or "@scope to (.b)" does
        // not begin with a block and passes.
        if (name.text == u"scope") {
            // Inside "@scope" every rule is scoped; only its own start may not be there.
            if (const CssNode* first = firstNode(prelude); first && first->kind == CssNode::Block)
                problems_.add(HtmlProblem(HtmlIssue::ScopeStartOutsideScope, name.line, name.column, 0,
                                          collapsed(cssSourceOf(source_, {*first}))));
            return CssBlockContent::Skip;
        }
        // Rules that group style rules; the others hold no style rule.
        for (std::u16string_view group : {u"media", u"supports", u"container", u"layer", u"document", u"starting-style"})
            if (name.text == group) return CssBlockContent::Rules;
        return CssBlockContent::Skip;
    }

    void declaration(const CssDeclaration&, const std::u16string&) override {}

private:
    std::u16string_view source_;
    HtmlProblems& problems_;
};

} // namespace

void reportRulesOutsideScope(const GumboElement& style, HtmlProblems& problems)
{
    for (unsigned i = 0; i < style.children.length; ++i) {
        auto* text = static_cast<const GumboNode*>(style.children.data[i]);
        if (text->type != GUMBO_NODE_TEXT && text->type != GUMBO_NODE_WHITESPACE) continue;
        std::u16string source = fromUtf8(text->v.text.text);
        CssProblems syntax;   // the style sheet checker reports these
        OutsideScope handler(source, problems);
        // Starting at the text node's own position makes reported lines and columns those of the
        // page.
        CssParser(source, static_cast<int32_t>(text->v.text.start_pos.line),
                  static_cast<int32_t>(text->v.text.start_pos.column), syntax, handler)
            .parseStyleSheet();
    }
}

} // namespace HtmlStyleScope
