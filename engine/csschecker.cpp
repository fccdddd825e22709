/*
 * Checks CSS text, either a whole style sheet or a bare list of declarations, and collects a
 * message for each problem. check() gives the parser a SheetChecker as its handler; the parser
 * reports rules, at-rules and declarations to it, and the answer to an at-rule tells the parser
 * what the block holds. Selectors, media queries and values go on to their own checkers, with
 * names looked up in tables first. Problems of one run share one list, which is turned into
 * messages at the end. Once the message limit is reached, stopped_ turns further calls into
 * no-ops.
 */
#include "engine/csschecker.h"

#include "engine/cssmedia.h"
#include "engine/cssmessages.h"
#include "engine/cssnames.h"
#include "engine/cssparser.h"
#include "engine/cssselectors.h"
#include "engine/limits.h"
#include "engine/text.h"
#include "foundation/textmatch.h"

namespace {

bool equalNoCase(std::u16string_view a, std::u16string_view b) { return TextMatch::equal(a, b, true); }

// Values whose meaning is only known when the page is shown: var(), env(),
// attr() anywhere in them.
bool computedLater(const std::vector<CssNode>& nodes)
{
    // The search goes into children, so a var() inside another function makes the whole value
    // unknowable as well.
    for (const CssNode& n : nodes) {
        if (n.kind == CssNode::Function && (equalNoCase(n.token.text, u"var") || equalNoCase(n.token.text, u"env") ||
                                            equalNoCase(n.token.text, u"attr")))
            return true;
        if (computedLater(n.children)) return true;
    }
    return false;
}

bool hasVendorPart(const std::vector<CssNode>& nodes)
{
    // Looks at function names and identifiers at any depth; the text of strings and other tokens
    // does not count. The result only chooses which issue value() reports.
    for (const CssNode& n : nodes) {
        bool named = n.kind == CssNode::Function || (n.kind == CssNode::Token && n.token.is(CssTokenType::Ident));
        if (named && CssNames::isVendorPrefixed(n.token.text)) return true;
        if (hasVendorPart(n.children)) return true;
    }
    return false;
}

// A value holding a bad string or url is dropped as it is read (and reported then).
bool holdsBadToken(const std::vector<CssNode>& nodes)
{
    for (const CssNode& n : nodes) {
        if (n.kind == CssNode::Token && (n.token.is(CssTokenType::BadString) || n.token.is(CssTokenType::BadUrl)))
            return true;
        if (holdsBadToken(n.children)) return true;
    }
    return false;
}

// The pointer leads into `nodes` and lives no longer than they do. Null means empty or nothing but
// whitespace.
const CssNode* firstSignificant(const std::vector<CssNode>& nodes)
{
    for (const CssNode& n : nodes)
        if (!(n.kind == CssNode::Token && n.token.is(CssTokenType::Whitespace))) return &n;
    return nullptr;
}

// How a known at-rule is written: with a block, as a statement, or either;
// and what its block holds.
struct AtRuleForm {
    const char16_t* name;
    bool block;
    bool statement;
    CssBlockContent content;
};

// Names stand without "@" and without vendor prefix; atRule() strips the prefix before its second
// look-up.
constexpr AtRuleForm atRuleForms[] = {
    {u"charset", false, true, CssBlockContent::Skip},
    {u"container", true, false, CssBlockContent::Rules},
    {u"counter-style", true, false, CssBlockContent::Descriptors},
    {u"document", true, false, CssBlockContent::Rules},
    {u"font-face", true, false, CssBlockContent::Descriptors},
    {u"font-feature-values", true, false, CssBlockContent::Skip},
    {u"import", false, true, CssBlockContent::Skip},
    {u"keyframes", true, false, CssBlockContent::Keyframes},
    {u"layer", true, true, CssBlockContent::Rules},
    {u"media", true, false, CssBlockContent::Rules},
    {u"namespace", false, true, CssBlockContent::Skip},
    {u"page", true, false, CssBlockContent::Descriptors},
    {u"property", true, false, CssBlockContent::Descriptors},
    {u"scope", true, false, CssBlockContent::Rules},
    {u"scroll-timeline", true, false, CssBlockContent::Skip},
    {u"starting-style", true, false, CssBlockContent::Rules},
    {u"supports", true, false, CssBlockContent::Rules},
    {u"viewport", true, false, CssBlockContent::Descriptors},
    {u"font-palette-values", true, false, CssBlockContent::Skip},
};

// The page-margin boxes of @page hold properties.
const AtRuleForm marginBox = {u"", true, false, CssBlockContent::Declarations};

// Null for an at-rule the tables do not know.
const AtRuleForm* formOf(std::u16string_view name)
{
    // CssNames decides whether a name is known, so a row in the table alone is not enough. The
    // reverse matters too: a known name without a row falls through to the margin box form, which
    // demands a block and reads it as declarations.
    if (!CssNames::isAtRule(name)) return nullptr;
    for (const AtRuleForm& form : atRuleForms)
        if (equalNoCase(name, form.name)) return &form;
    return &marginBox;
}

class SheetChecker : public CssParserHandler {
public:
    // Nothing is copied: the source text, the problem list and the matcher must outlive the
    // checker.
    SheetChecker(std::u16string_view source, CssProblems& problems, CssValueMatcher& matcher)
        : source_(source), problems_(problems), matcher_(matcher)
    {
    }

    void styleRule(const std::vector<CssNode>& prelude, const CssToken& block, bool nested, bool keyframe) override
    {
        // An empty prelude has no token to point at, so the problem is placed at the block
        // instead.
        if (prelude.empty() || (prelude.size() == 1 && prelude[0].kind == CssNode::Token &&
                                prelude[0].token.is(CssTokenType::Whitespace))) {
            report(keyframe ? CssIssue::BadKeyframeSelector : CssIssue::BadSelector, block, {});
            return;
        }
        if (keyframe) CssSelectors::checkKeyframeSelector(source_, prelude, problems_);
        else CssSelectors::checkSelectorList(source_, prelude, nested, problems_);
    }

    CssBlockContent atRule(const CssToken& name, const std::vector<CssNode>& prelude, bool hasBlock) override
    {
        const AtRuleForm* form = formOf(name.text);
        // The name is first looked up as written, so a prefixed name that the tables know is not
        // reported here. Otherwise it is reported and the unprefixed form takes over: a prefixed
        // "keyframes" still has its prelude and block treated as keyframes. If the rest is unknown
        // too, the vendor problem remains the only one.
        if (!form && CssNames::isVendorPrefixed(name.text)) {
            report(CssIssue::VendorAtRule, name, name.text);
            form = formOf(CssNames::withoutVendorPrefix(name.text));
            if (!form) return CssBlockContent::Skip;
        } else if (!form) {
            report(CssIssue::UnknownAtRule, name, name.text);
            return CssBlockContent::Skip;
        }
        // A rule in the wrong form is left before checkPrelude(), so one mistake does not bring a
        // second problem about the prelude.
        if (hasBlock && !form->block) {
            report(CssIssue::AtRuleWithBlock, name, name.text);
            return CssBlockContent::Skip;
        }
        if (!hasBlock && !form->statement) {
            report(CssIssue::AtRuleWithoutBlock, name, name.text);
            return CssBlockContent::Skip;
        }
        checkPrelude(name, prelude);
        return form->content;
    }

    void declaration(const CssDeclaration& d, const std::u16string& atRule) override
    {
        if (atRule.empty()) {
            property(d);
            return;
        }
        // Inside an at-rule the name is taken as a descriptor first, and only then, for @page, as
        // a property. That rule accepts both: "size" is a descriptor, "margin" an ordinary
        // property. The comparison with "page" is exact, so other spellings of the rule's name do
        // not get this second chance.
        const CssDescriptorEntry* entry = CssNames::descriptor(atRule, d.name.text);
        if (!entry) {
            if (atRule == u"page") property(d);
            else report(CssIssue::UnknownDescriptor, d.name, d.name.text, atRule);
            return;
        }
        value(d, CssGrammar::instance().descriptor(entry->atRule, entry->name), entry->syntax);
    }

private:
    // Marks exactly one token; value() builds its own entry because it may have to mark a whole
    // node.
    void report(CssIssue issue, const CssToken& at, std::u16string_view subject, std::u16string_view detail = {})
    {
        problems_.add({issue, at.line, at.column, static_cast<int32_t>(at.length), std::u16string(subject),
                       std::u16string(detail), {}});
    }

    void checkPrelude(const CssToken& name, const std::vector<CssNode>& prelude)
    {
        // With prefix and case removed, prefixed at-rules go through the same checks as the
        // standard ones. Rules not named below have no prelude check.
        std::u16string rule = EngineText::lowerAscii(CssNames::withoutVendorPrefix(name.text));
        const CssNode* first = firstSignificant(prelude);
        auto bad = [&](const CssNode* at) {
            // With no node to point at, the problem moves to the at-rule's name.
            const CssToken& token = at ? at->token : name;
            report(CssIssue::BadPrelude, token, cssSourceOf(source_, prelude), rule);
        };
        auto isToken = [](const CssNode* n, CssTokenType type) { return n && n->kind == CssNode::Token && n->token.is(type); };
        // An address has three shapes: a quoted string, an unquoted url(), which is a single
        // token, and url() around a quoted string, which is read as a function.
        auto isUrl = [&](const CssNode* n) {
            return isToken(n, CssTokenType::String) || isToken(n, CssTokenType::Url) ||
                   (n && n->kind == CssNode::Function && equalNoCase(n->token.text, u"url"));
        };
        if (rule == u"media") {
            CssMedia::checkQueryList(source_, prelude, problems_);
        } else if (rule == u"import") {
            // Without an address the rule gets this one problem and the remainder of the prelude
            // is not examined.
            if (!isUrl(first)) return bad(first);
            // What follows the address: layer, supports() and the media queries.
            std::vector<CssNode> media;
            bool past = false;
            for (const CssNode& n : prelude) {
                if (&n == first) {
                    past = true;
                    continue;
                }
                if (!past) continue;
                bool layer = (n.kind == CssNode::Function || (n.kind == CssNode::Token && n.token.is(CssTokenType::Ident))) &&
                             equalNoCase(n.token.text, u"layer") && media.empty();
                bool supports = n.kind == CssNode::Function && equalNoCase(n.token.text, u"supports") && media.empty();
                if (!layer && !supports) media.push_back(n);
            }
            CssMedia::checkQueryList(source_, media, problems_);
        } else if (rule == u"charset") {
            if (!isToken(first, CssTokenType::String)) bad(first);
        } else if (rule == u"keyframes") {
            if (!isToken(first, CssTokenType::Ident) && !isToken(first, CssTokenType::String)) bad(first);
        } else if (rule == u"namespace") {
            // An identifier in front is the optional namespace prefix, so the address is the next
            // node that is not whitespace. If nothing follows, the problem is placed at the
            // prefix.
            const CssNode* address = first;
            if (isToken(first, CssTokenType::Ident)) {
                address = nullptr;
                for (const CssNode& n : prelude)
                    if (&n != first && !(n.kind == CssNode::Token && n.token.is(CssTokenType::Whitespace))) {
                        address = &n;
                        break;
                    }
            }
            if (!isUrl(address)) bad(address ? address : first);
        } else if (rule == u"supports") {
            // Only a missing condition is reported; the condition itself is not examined.
            if (!first) bad(nullptr);
        } else if (rule == u"font-face") {
            if (first) bad(first);
        }
    }

    void property(const CssDeclaration& d)
    {
        std::u16string_view name = d.name.text;
        // Custom properties may have any name and nearly any value, so there is nothing to look
        // up.
        if (name.starts_with(u"--")) return;
        const CssPropertyEntry* entry = CssNames::property(name);
        bool vendor = CssNames::isVendorPrefixed(name);
        if (!entry) {
            report(vendor ? CssIssue::VendorProperty : CssIssue::UnknownProperty, d.name, name);
            return;
        }
        // A prefixed or obsolete property that the tables know is reported and still has its value
        // checked, so one declaration can yield several problems.
        if (vendor) report(CssIssue::VendorProperty, d.name, name);
        if (entry->status == CssObsolete) report(CssIssue::DeprecatedProperty, d.name, name);
        value(d, CssGrammar::instance().property(entry), entry->syntax);
    }

    void value(const CssDeclaration& d, const CssSyntaxNode* grammar, const char16_t* syntax)
    {
        // No verdict is possible without a grammar or before var() is resolved, and a bad token
        // has been reported already.
        if (!grammar || computedLater(d.value) || holdsBadToken(d.value)) return;
        // Keywords such as "inherit" fit every property, but only as the whole value; next to
        // other parts they go to the matcher like anything else.
        if (d.value.size() == 1 && d.value[0].kind == CssNode::Token && d.value[0].token.is(CssTokenType::Ident) &&
            CssNames::isWideKeyword(d.value[0].token.text))
            return;
        const CssNode* offending = nullptr;
        // Only a definite mismatch is reported; any other outcome lets the value pass.
        if (matcher_.match(source_, grammar, d.value, offending) != CssMatch::Mismatch) return;
        const CssToken& at = offending ? offending->token : d.name;
        CssIssue issue = hasVendorPart(d.value) ? CssIssue::VendorValue : CssIssue::BadValue;
        // The mark covers the whole offending node: a function from offset 10 to end 25 gets
        // length 15, not just the length of its opening token. Without such a node the property
        // name is marked. The subject is the full value, and the syntax is passed along for the
        // message.
        problems_.add({issue, at.line, at.column,
                       static_cast<int32_t>(offending ? offending->end - offending->token.offset : at.length),
                       std::u16string(cssSourceOf(source_, d.value)), std::u16string(d.name.text), syntax});
    }

    std::u16string_view source_;
    CssProblems& problems_;
    CssValueMatcher& matcher_;
};

} // namespace

void CssChecker::checkStyleSheet(std::u16string_view text, int32_t line, int32_t column)
{
    check(text, line, column, false);
}

void CssChecker::checkDeclarations(std::u16string_view text, int32_t line, int32_t column)
{
    check(text, line, column, true);
}

// Can be called repeatedly for pieces of one document: messages add up over the calls, and line
// and column say where this piece begins.
void CssChecker::check(std::u16string_view text, int32_t line, int32_t column, bool declarationsOnly)
{
    if (stopped_) return;
    CssProblems problems;
    // The room left is shared by all calls. The comparison comes first because the subtraction is
    // unsigned and would wrap to a huge limit if the list were ever longer than the maximum.
    problems.limit = messages_.size() < EngineLimits::maxMessages ? EngineLimits::maxMessages - messages_.size() : 0;
    SheetChecker checker(text, problems, matcher_);
    CssParser parser(text, line, column, problems, checker);
    if (declarationsOnly) parser.parseDeclarationList();
    else parser.parseStyleSheet();
    // Runs before the stop is noted, so the problems found up to the limit are still turned into
    // messages.
    for (const CssProblem& p : problems.list) messages_.push_back(cssMessage(p));
    if (problems.stopped || problems.full()) stopped_ = true;
}
