/*
 * Checks selectors as nested readings of component values, stopping at the first structural fault
 * but going on past names that are merely unknown. A list is split at its commas, a part is read
 * as compounds joined by combinators, and a compound as an optional type followed by hashes,
 * classes, attribute blocks and pseudos. Some functional pseudos lead back to the list, so
 * selectors nest. The readers move a cursor passed by reference, and false means that a fault has
 * been reported and the caller must give up too. Keyframe selectors share just the comma
 * splitting.
 */
#include "engine/cssselectors.h"

#include "engine/cssnames.h"
#include "engine/text.h"
#include "foundation/textmatch.h"

#include <span>

namespace {

using NodeList = std::vector<const CssNode*>;
using Nodes = std::span<const CssNode* const>;

bool isWhitespace(const CssNode* n) { return n->kind == CssNode::Token && n->token.is(CssTokenType::Whitespace); }
// The kind is tested first because functions and blocks carry a token too, their opening one. For
// a "[...]" node this answers false even when asked for LeftBracket, so compound() looks at the
// token of a block itself.
bool isToken(const CssNode* n, CssTokenType type) { return n->kind == CssNode::Token && n->token.is(type); }
bool isDelim(const CssNode* n, char16_t c) { return n->kind == CssNode::Token && n->token.isDelim(c); }

// Lists pointers, since copying a node would copy its whole subtree. The spans cut from the result
// hold while both `nodes` and the returned list live, so callers keep the list in a local
// variable.
NodeList view(const std::vector<CssNode>& nodes)
{
    NodeList out;
    out.reserve(nodes.size());
    for (const CssNode& n : nodes) out.push_back(&n);
    return out;
}

// Narrows the span and leaves the nodes alone. Whitespace inside stays, because there it can be
// the descendant combinator.
Nodes trimmed(Nodes nodes)
{
    while (!nodes.empty() && isWhitespace(nodes.back())) nodes = nodes.first(nodes.size() - 1);
    std::size_t lead = 0;
    while (lead < nodes.size() && isWhitespace(nodes[lead])) ++lead;
    return nodes.subspan(lead);
}

// Hands each part between commas, trimmed, to `part` until it answers false.
template <typename Part>
bool eachPart(Nodes nodes, Part part)
{
    std::size_t start = 0;
    // Runs one step past the last node, so that the end closes the final part as a comma would.
    // "a,b" gives "a" and "b", "a," gives "a" and an empty part, and an empty list gives one empty
    // part.
    for (std::size_t i = 0; i <= nodes.size(); ++i) {
        if (i < nodes.size() && !isToken(nodes[i], CssTokenType::Comma)) continue;
        if (!part(trimmed(nodes.subspan(start, i - start)))) return false;
        start = i + 1;
    }
    return true;
}

// "odd", "even", "3", "-n+2", "2n + 1"...
bool isAnPlusB(std::u16string text)
{
    // Whitespace goes first, so that "2n + 1" is read as "2n+1".
    std::u16string t;
    for (char16_t c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') t += c;
    t = EngineText::lowerAscii(t);
    if (t == u"odd" || t == u"even") return true;
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
        return i - start;
    };
    // Sign and digits before the "n" are optional, but a plain number needs digits. "-n+2" passes
    // as sign, no digits, "n", "+", one digit, end; a lone "+" reaches the end with a == 0 and
    // fails.
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    std::size_t a = digits();
    if (i == t.size()) return a > 0;
    if (t[i] != u'n') return false;
    ++i;
    if (i == t.size()) return true;
    if (t[i] != u'+' && t[i] != u'-') return false;
    ++i;
    return digits() > 0 && i == t.size();
}

// The position is kept in complex() and not in a member, so checking the list inside ":not(...)"
// does not disturb the place reached in the outer selector.
class SelectorChecker {
public:
    SelectorChecker(std::u16string_view source, CssProblems& problems) : source_(source), problems_(problems) {}

    // False after a structural fault (reported once).
    bool list(Nodes nodes, bool relative)
    {
        // An empty part has no node of its own, so the fault goes to the first node of the list,
        // or has no position when the list is empty. A false from a nested list travels up through
        // here as well, which keeps the outer list to one structural fault.
        return eachPart(nodes, [&](Nodes complex) {
            if (complex.empty()) return fault(nodes.empty() ? nullptr : nodes.front());
            return this->complex(complex, relative);
        });
    }

private:
    // Answers false so that callers can report and give up in one statement. The length runs to
    // the end of the node, so a function or block is marked up to its closing token.
    bool fault(const CssNode* at)
    {
        CssProblem p{CssIssue::BadSelector};
        if (at) {
            p.line = at->token.line;
            p.column = at->token.column;
            p.length = static_cast<int32_t>(at->end - at->token.offset);
            p.subject = cssSourceOf(source_, at->token);
        }
        problems_.add(std::move(p));
        return false;
    }

    void report(CssIssue issue, const CssNode* at, std::u16string subject)
    {
        problems_.add({issue, at->token.line, at->token.column, static_cast<int32_t>(at->end - at->token.offset),
                       std::move(subject), {}, {}});
    }

    // `width` is the number of nodes the combinator takes and is set on true alone. A doubled bar
    // is one combinator of two nodes; a single bar belongs to a namespace and is left to
    // typeSelector().
    static bool combinatorAt(Nodes n, std::size_t i, std::size_t& width)
    {
        if (i >= n.size()) return false;
        if (isDelim(n[i], u'>') || isDelim(n[i], u'+') || isDelim(n[i], u'~')) {
            width = 1;
            return true;
        }
        if (isDelim(n[i], u'|') && i + 1 < n.size() && isDelim(n[i + 1], u'|')) {
            width = 2;
            return true;
        }
        return false;
    }

    // Takes compounds and combinators in turn; list() has made sure that `n` is not empty. "a > b"
    // is five nodes: the compound moves the cursor to 1, whitespace to 2, ">" to 3, whitespace to
    // 4 and the second compound to 5, the end.
    bool complex(Nodes n, bool relative)
    {
        std::size_t i = 0, width = 0;
        if (relative && combinatorAt(n, i, width)) {
            i += width;
            while (i < n.size() && isWhitespace(n[i])) ++i;
        }
        for (;;) {
            std::size_t start = i;
            if (!compound(n, i)) return false;
            // compound() also answers true when it took nothing, so an unmoved cursor is the sign
            // of a missing compound, as in "a > > b".
            if (i == start) return fault(i < n.size() ? n[i] : n.back());
            bool spaced = false;
            while (i < n.size() && isWhitespace(n[i])) {
                ++i;
                spaced = true;
            }
            if (i == n.size()) return true;
            // Whitespace alone is a combinator, so without a sign another compound may follow if
            // `spaced` is set. If it is not, the node neither continues the compound nor separates
            // it from the next, like the "%" in "a%".
            if (combinatorAt(n, i, width)) {
                i += width;
                while (i < n.size() && isWhitespace(n[i])) ++i;
                if (i == n.size()) return fault(n.back());
            } else if (!spaced) {
                return fault(n[i]);
            }
        }
    }

    // Tries the longest form first: for "svg|a" the plain name test would take "svg" and leave the
    // bar behind. On false the cursor has not moved.
    bool typeSelector(Nodes n, std::size_t& i)
    {
        auto name = [&](std::size_t k) { return k < n.size() && (isToken(n[k], CssTokenType::Ident) || isDelim(n[k], u'*')); };
        // In "a||b" the bars are a combinator, so the type must end after "a".
        auto bar = [&](std::size_t k) {
            return k < n.size() && isDelim(n[k], u'|') && !(k + 1 < n.size() && isDelim(n[k + 1], u'|'));
        };
        if (name(i) && bar(i + 1) && name(i + 2)) {
            i += 3;
            return true;
        }
        if (bar(i) && name(i + 1)) {
            i += 2;
            return true;
        }
        if (name(i)) {
            ++i;
            return true;
        }
        return false;
    }

    bool compound(Nodes n, std::size_t& i)
    {
        // The result is not needed, because a compound such as ".a" has no type.
        typeSelector(n, i);
        while (i < n.size()) {
            const CssNode* node = n[i];
            if (isToken(node, CssTokenType::Hash)) {
                // A hash like "#1a" is a valid token but no identifier, so it cannot name an ID.
                if (!node->token.idHash) return fault(node);
                ++i;
            } else if (isDelim(node, u'.')) {
                if (i + 1 >= n.size() || !isToken(n[i + 1], CssTokenType::Ident)) return fault(node);
                i += 2;
            } else if (isDelim(node, u'&')) {
                ++i;
            } else if (node->kind == CssNode::Block && node->token.is(CssTokenType::LeftBracket)) {
                if (!attribute(node)) return false;
                ++i;
            } else if (isToken(node, CssTokenType::Colon)) {
                if (!pseudo(n, i)) return false;
            } else {
                // Not a fault yet: complex() decides whether this node is whitespace, a combinator
                // or out of place.
                return true;
            }
        }
        return true;
    }

    // Reads name, operator, value and case flag. In [lang|="en" i] typeSelector() takes just
    // "lang", since "=" and no name follows the bar, and so leaves "|" and "=" for the operator.
    bool attribute(const CssNode* block)
    {
        NodeList contents = view(block->children);
        Nodes n = trimmed(contents);
        std::size_t i = 0;
        // After a success at least one node was taken, so n[i - 1] exists. "*" may be the
        // namespace, as in [*|href], but not the attribute's name.
        if (!typeSelector(n, i) || isDelim(n[i - 1], u'*')) return fault(block);
        while (i < n.size() && isWhitespace(n[i])) ++i;
        if (i == n.size()) return true;
        if (i + 1 < n.size() && (isDelim(n[i], u'~') || isDelim(n[i], u'|') || isDelim(n[i], u'^') ||
                                 isDelim(n[i], u'$') || isDelim(n[i], u'*')) &&
            isDelim(n[i + 1], u'='))
            i += 2;
        else if (isDelim(n[i], u'='))
            ++i;
        else
            return fault(n[i]);
        while (i < n.size() && isWhitespace(n[i])) ++i;
        if (i == n.size() || !(isToken(n[i], CssTokenType::Ident) || isToken(n[i], CssTokenType::String)))
            return fault(i < n.size() ? n[i] : block);
        ++i;
        while (i < n.size() && isWhitespace(n[i])) ++i;
        if (i < n.size() && isToken(n[i], CssTokenType::Ident) &&
            (TextMatch::equal(n[i]->token.text, u"i", true) || TextMatch::equal(n[i]->token.text, u"s", true)))
            ++i;
        while (i < n.size() && isWhitespace(n[i])) ++i;
        return i == n.size() || fault(n[i]);
    }

    // Moves the cursor past the colons and the name even when the name is unknown. That is
    // reported as a problem of its own and answers true, so the rest of the selector is still
    // checked.
    bool pseudo(Nodes n, std::size_t& i)
    {
        const CssNode* colon = n[i];
        bool element = i + 1 < n.size() && isToken(n[i + 1], CssTokenType::Colon);
        i += element ? 2 : 1;
        if (i >= n.size()) return fault(colon);
        const CssNode* name = n[i];
        bool functional = name->kind == CssNode::Function;
        if (!functional && !isToken(name, CssTokenType::Ident)) return fault(name);
        ++i;
        std::u16string_view word = name->token.text;
        const CssPseudoEntry* entry = CssNames::pseudo(word, element);
        // A listed name counts as unknown when it is written with parentheses and its entry has
        // none, or the other way round.
        if (!entry || entry->functional != functional) {
            std::u16string written = (element ? u"::" : u":") + std::u16string(word) + (functional ? u"()" : u"");
            CssIssue issue = CssNames::isVendorPrefixed(word) ? CssIssue::VendorPseudo
                             : element                        ? CssIssue::UnknownPseudoElement
                                                              : CssIssue::UnknownPseudoClass;
            problems_.add({issue, colon->token.line, colon->token.column,
                           static_cast<int32_t>(name->end - colon->token.offset), written});
            return true;
        }
        if (functional) return arguments(name, EngineText::lowerAscii(word));
        return true;
    }

    bool arguments(const CssNode* function, const std::u16string& name)
    {
        // `name` comes in lower case. The selectors in :has() may begin with a combinator, as in
        // ":has(> img)"; those in :not(), :is() and :where() may not. For names not handled below
        // it is enough that there is an argument.
        NodeList arguments = view(function->children);
        Nodes args = trimmed(arguments);
        if (args.empty()) return fault(function);
        if (name == u"not" || name == u"is" || name == u"where") return list(args, false);
        if (name == u"has") return list(args, true);
        if (name.starts_with(u"nth-")) {
            // For "2n+1 of .a, .b" the nodes before "of" are the step and those after it a
            // selector list. Without "of" the index ends at args.size() and the step is the whole
            // argument.
            std::size_t of = 0;
            while (of < args.size() && !(isToken(args[of], CssTokenType::Ident) &&
                                         TextMatch::equal(args[of]->token.text, u"of", true)))
                ++of;
            Nodes step = trimmed(args.first(of));
            if (step.empty()) return fault(function);
            // Tokens split the step by its spelling, "2n+1" into "2n" and "+1", so it is read back
            // from the source text as one piece.
            std::u16string text(source_.substr(step.front()->token.offset, step.back()->end - step.front()->token.offset));
            if (!isAnPlusB(text)) return fault(step.front());
            if (of < args.size()) {
                if (name != u"nth-child" && name != u"nth-last-child") return fault(args[of]);
                Nodes selectors = trimmed(args.subspan(of + 1));
                if (selectors.empty()) return fault(args[of]);
                return list(selectors, false);
            }
            return true;
        }
        return true;
    }

    std::u16string_view source_;
    CssProblems& problems_;
};

} // namespace

namespace CssSelectors {

void checkSelectorList(std::u16string_view source, const std::vector<CssNode>& prelude, bool relative,
                       CssProblems& problems)
{
    SelectorChecker checker(source, problems);
    NodeList all = view(prelude);
    // The result can be dropped, as a fault is in `problems` by now.
    checker.list(trimmed(all), relative);
}

void checkKeyframeSelector(std::u16string_view source, const std::vector<CssNode>& prelude, CssProblems& problems)
{
    NodeList all = view(prelude);
    eachPart(all, [&](Nodes part) {
        // Trimmed parts must be a single node: "from, 50%" passes, while "from 50%" is one part of
        // three nodes and fails.
        bool ok = part.size() == 1 &&
                  (isToken(part[0], CssTokenType::Percentage) ||
                   (isToken(part[0], CssTokenType::Ident) && (TextMatch::equal(part[0]->token.text, u"from", true) ||
                                                              TextMatch::equal(part[0]->token.text, u"to", true))));
        if (ok) return true;
        // An empty part, as in "from,,to", is placed at the first node of the prelude, which
        // therefore must not be empty.
        const CssNode* at = part.empty() ? &prelude.front() : part[0];
        std::size_t end = part.empty() ? at->end : part.back()->end;
        problems.add({CssIssue::BadKeyframeSelector, at->token.line, at->token.column,
                      static_cast<int32_t>(end - at->token.offset),
                      std::u16string(source.substr(at->token.offset, end - at->token.offset))});
        return false;
    });
}

} // namespace CssSelectors
