/*
 * Splits the nodes of a media query list at their top-level commas and walks each query once from
 * left to right. checkQueryList collects the pieces for one QueryChecker, whose query takes a
 * leading media type or else calls condition, which recurses with inParens through nested
 * parentheses. When one of these returns false, a BadMediaQuery has been reported and the query is
 * given up. Unknown media types and features are reported too, but the walk goes on.
 */
#include "engine/cssmedia.h"

#include "engine/cssnames.h"
#include "foundation/textmatch.h"

namespace {

using Nodes = std::vector<const CssNode*>;

bool isToken(const CssNode* n, CssTokenType type) { return n->kind == CssNode::Token && n->token.is(type); }
bool isWord(const CssNode* n, std::u16string_view word)
{
    return isToken(n, CssTokenType::Ident) && TextMatch::equal(n->token.text, word, true);
}
bool isParens(const CssNode* n) { return n->kind == CssNode::Block && n->token.is(CssTokenType::LeftParen); }

// The result points into `nodes`, which must outlive it unchanged. Whitespace inside a block stays
// until inParens filters the children in the same way.
Nodes significant(const std::vector<CssNode>& nodes)
{
    Nodes out;
    for (const CssNode& n : nodes)
        if (!isToken(&n, CssTokenType::Whitespace)) out.push_back(&n);
    return out;
}

class QueryChecker {
public:
    QueryChecker(std::u16string_view source, CssProblems& problems) : source_(source), problems_(problems) {}

    void query(const Nodes& q)
    {
        std::size_t i = 0;
        if (i < q.size() && isToken(q[i], CssTokenType::Ident) && !isWord(q[i], u"not") && !isWord(q[i], u"only") &&
            !isParens(q[i])) {
            typeName(q[i++]);
        } else if (i < q.size() && (isWord(q[i], u"not") || isWord(q[i], u"only")) && i + 1 < q.size() &&
                   isToken(q[i + 1], CssTokenType::Ident)) {
            // The type follows "not" or "only", so both words are stepped over: "not screen and
            // (color)" goes on at "and". In "not (color)" no identifier follows, and condition
            // takes the query.
            typeName(q[i + 1]);
            i += 2;
        } else {
            if (!condition(q, i, q)) return;
            // Nodes that condition could not join are the fault, such as the "and" in "not (color)
            // and (hover)".
            if (i < q.size()) fault(q, q[i]);
            return;
        }
        while (i < q.size()) {
            // After a media type only "and" may come, and it needs an operand: "screen and" is
            // reported at its "and".
            if (!isWord(q[i], u"and") || i + 1 >= q.size()) return fault(q, q[i]);
            ++i;
            if (!inParens(q[i++], q)) return;
        }
    }

private:
    void typeName(const CssNode* n)
    {
        if (!CssNames::isMediaType(n->token.text)) report(CssIssue::UnknownMediaType, n, n->token.text);
    }

    void report(CssIssue issue, const CssNode* at, std::u16string_view subject)
    {
        problems_.add({issue, at->token.line, at->token.column, static_cast<int32_t>(at->end - at->token.offset),
                       std::u16string(subject), {}, {}});
    }

    void fault(const Nodes& q, const CssNode* at)
    {
        // The subject is the whole query as written, though the position is that of the node at
        // fault. report copies it before `text` goes away.
        std::u16string text(source_.substr(q.front()->token.offset, q.back()->end - q.front()->token.offset));
        report(CssIssue::BadMediaQuery, at, std::move(text));
    }

    // "not <in-parens>" or "<in-parens> [ and|or <in-parens> ]*" from i.
    bool condition(const Nodes& n, std::size_t& i, const Nodes& whole)
    {
        if (i < n.size() && isWord(n[i], u"not")) {
            ++i;
            if (i >= n.size()) return fault(whole, n.back()), false;
            return inParens(n[i++], whole);
        }
        if (i >= n.size()) return fault(whole, whole.back()), false;
        if (!inParens(n[i++], whole)) return false;
        while (i < n.size() && (isWord(n[i], u"and") || isWord(n[i], u"or"))) {
            ++i;
            if (i >= n.size()) return fault(whole, n.back()), false;
            if (!inParens(n[i++], whole)) return false;
        }
        return true;
    }

    bool inParens(const CssNode* node, const Nodes& whole)
    {
        if (node->kind == CssNode::Function) return true;   // general-enclosed
        if (!isParens(node)) return fault(whole, node), false;
        Nodes inner = significant(node->children);
        if (inner.empty()) return fault(whole, node), false;
        if (isWord(inner[0], u"not") || isParens(inner[0])) {
            std::size_t i = 0;
            if (!condition(inner, i, whole)) return false;
            if (i < inner.size()) return fault(whole, inner[i]), false;
            return true;
        }
        // A feature: "(name)", "(name: value)" or a range "(width >= 600px)".
        const CssNode* feature = nullptr;
        // A known name may stand anywhere among the nodes, so "(600px <= width)" passes once the
        // scan reaches "width". The values are not checked.
        for (const CssNode* n : inner)
            if (isToken(n, CssTokenType::Ident)) {
                feature = n;
                if (CssNames::isMediaFeature(n->token.text)) return true;
            }
        if (!feature) return fault(whole, inner[0]), false;
        report(CssIssue::UnknownMediaFeature, feature, feature->token.text);
        return true;
    }

    std::u16string_view source_;
    CssProblems& problems_;
};

} // namespace

namespace CssMedia {

void checkQueryList(std::u16string_view source, const std::vector<CssNode>& nodes, CssProblems& problems)
{
    Nodes all = significant(nodes);
    if (all.empty()) return;
    QueryChecker checker(source, problems);
    Nodes query;
    auto finish = [&](const CssNode* at) {
        // An empty piece is reported at the comma that ends it: in "screen,,print" at the second
        // one.
        if (query.empty()) {
            problems.add({CssIssue::BadMediaQuery, at->token.line, at->token.column, 1, u",", {}, {}});
            return;
        }
        checker.query(query);
        query.clear();
    };
    for (const CssNode* n : all) {
        if (isToken(n, CssTokenType::Comma)) finish(n);
        else query.push_back(n);
    }
    // No comma ends the last query. After "screen," nothing is left to check, and all.back() is
    // that comma, which gets the problem.
    finish(all.back());
}

} // namespace CssMedia
