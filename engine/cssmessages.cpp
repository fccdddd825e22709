/*
 * Turns a CssProblem into a Message and keeps no state. cssMessage takes the type and category
 * from kindOf, the wording from textOf and the position from the problem itself. The two switches
 * are separate, so a new CssIssue needs a look at both: without a case it becomes a syntax error
 * in kindOf and gets an empty text in textOf. Text quoted from the style sheet goes through
 * readable, which brings long or multi-line values down to one short line.
 */
#include "engine/cssmessages.h"

#include "engine/limits.h"
#include "foundation/numberformat.h"

namespace {

constexpr int32_t cssIdBase = 30000;
constexpr std::size_t maxQuoted = 60;
constexpr std::size_t maxSyntax = 100;

// Whitespace runs as one space, cut to `limit` characters.
std::u16string readable(std::u16string_view text, std::size_t limit)
{
    std::u16string out;
    bool space = false;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
            // Whitespace is only remembered here and written before the next other character, so
            // none is left at either end: " a \n b " becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space) out += u' ';
        space = false;
        out += c;
        // Tested after appending, so text of exactly `limit` code units stays whole. Longer text
        // is cut to `limit` units and gets three dots on top of that.
        if (out.size() > limit) {
            out.resize(limit);
            return out + u"...";
        }
    }
    return out;
}

// For text quoted by itself. Messages that put "@" inside the quotes call readable directly.
std::u16string q(std::u16string_view text) { return u"\"" + readable(text, maxQuoted) + u"\""; }

struct Kind {
    int32_t type;
    const char16_t* category;
};

// Vendor-specific and deprecated names and unknown media types and features are warnings, the
// other issues errors. The category follows the construct, so VendorValue shares "CSS->Values"
// with BadValue.
Kind kindOf(CssIssue issue)
{
    switch (issue) {
    case CssIssue::UnknownProperty:
    case CssIssue::UnknownDescriptor: return {TypeError, u"CSS->Properties"};
    case CssIssue::VendorProperty:
    case CssIssue::DeprecatedProperty: return {TypeWarning, u"CSS->Properties"};
    case CssIssue::BadValue: return {TypeError, u"CSS->Values"};
    case CssIssue::VendorValue: return {TypeWarning, u"CSS->Values"};
    case CssIssue::UnknownAtRule:
    case CssIssue::AtRuleWithoutBlock:
    case CssIssue::AtRuleWithBlock:
    case CssIssue::BadPrelude: return {TypeError, u"CSS->At-rules"};
    case CssIssue::VendorAtRule: return {TypeWarning, u"CSS->At-rules"};
    case CssIssue::UnknownPseudoClass:
    case CssIssue::UnknownPseudoElement:
    case CssIssue::BadSelector:
    case CssIssue::BadKeyframeSelector: return {TypeError, u"CSS->Selectors"};
    case CssIssue::VendorPseudo: return {TypeWarning, u"CSS->Selectors"};
    case CssIssue::BadMediaQuery: return {TypeError, u"CSS->Media queries"};
    case CssIssue::UnknownMediaFeature:
    case CssIssue::UnknownMediaType: return {TypeWarning, u"CSS->Media queries"};
    default: return {TypeError, u"CSS->Syntax"};
    }
}

// The issue decides what the three strings mean. For BadValue, subject is the value, detail the
// property and extra the expected syntax; most issues use subject alone.
std::u16string textOf(const CssProblem& p)
{
    switch (p.issue) {
    case CssIssue::UnterminatedComment: return u"Unterminated comment: it runs to the end of the style sheet.";
    case CssIssue::UnterminatedString: return u"Unterminated string at the end of the style sheet.";
    case CssIssue::LineBreakInString: return u"Line break inside a string: the declaration is dropped.";
    case CssIssue::BadUrl: return u"Malformed url(): the declaration is dropped.";
    case CssIssue::UnexpectedToken: return u"Unexpected " + q(p.subject) + u".";
    case CssIssue::MissingBlockEnd: return u"Missing " + q(p.subject) + u": the block is not closed.";
    case CssIssue::DeclarationExpected: return u"Declaration expected, found " + q(p.subject) + u": it is dropped.";
    case CssIssue::MissingColon:
        return u"Missing \":\" after property " + q(p.subject) + u": the declaration is dropped.";
    case CssIssue::MissingValue: return u"Property " + q(p.subject) + u" has no value.";
    case CssIssue::RuleWithoutBlock: return u"Rule without a block: it is dropped.";
    case CssIssue::AtRuleWithoutBlock: return u"At-rule \"@" + readable(p.subject, maxQuoted) + u"\" needs a block.";
    case CssIssue::AtRuleWithBlock:
        return u"At-rule \"@" + readable(p.subject, maxQuoted) + u"\" takes no block: it is dropped.";
    case CssIssue::UnknownProperty: return u"Unknown property " + q(p.subject) + u".";
    case CssIssue::BadValue:
        return u"Bad value " + q(p.subject) + u" for " + q(p.detail) + u": expected " +
               readable(p.extra, maxSyntax) + u".";
    case CssIssue::UnknownAtRule: return u"Unknown at-rule \"@" + readable(p.subject, maxQuoted) + u"\".";
    case CssIssue::UnknownPseudoClass: return u"Unknown pseudo-class " + q(p.subject) + u".";
    case CssIssue::UnknownPseudoElement: return u"Unknown pseudo-element " + q(p.subject) + u".";
    case CssIssue::BadSelector:
        // Tested on the result of readable, so a subject of nothing but whitespace also gets the
        // text without a quotation.
        return readable(p.subject, maxQuoted).empty() ? std::u16string(u"Bad selector: the rule is dropped.")
                                 : u"Bad selector at " + q(p.subject) + u": the rule is dropped.";
    case CssIssue::VendorProperty: return u"Vendor-specific property " + q(p.subject) + u".";
    case CssIssue::VendorAtRule: return u"Vendor-specific at-rule \"@" + readable(p.subject, maxQuoted) + u"\".";
    case CssIssue::VendorPseudo: return u"Vendor-specific selector " + q(p.subject) + u".";
    case CssIssue::VendorValue:
        return u"Vendor-specific value " + q(p.subject) + u" for " + q(p.detail) + u": the standard syntax is " +
               readable(p.extra, maxSyntax) + u".";
    case CssIssue::DeprecatedProperty: return u"Property " + q(p.subject) + u" is deprecated.";
    case CssIssue::UnknownDescriptor:
        return u"Unknown descriptor " + q(p.subject) + u" in @" + readable(p.detail, maxQuoted) + u".";
    case CssIssue::BadMediaQuery: return u"Bad media query " + q(p.subject) + u".";
    case CssIssue::UnknownMediaFeature: return u"Unknown media feature " + q(p.subject) + u".";
    case CssIssue::UnknownMediaType: return u"Unknown media type " + q(p.subject) + u".";
    case CssIssue::BadKeyframeSelector:
        return u"Bad keyframe selector " + q(p.subject) + u": expected from, to or a percentage.";
    case CssIssue::BadPrelude:
        return u"Bad prelude " + q(p.subject) + u" of @" + readable(p.detail, maxQuoted) + u": the rule is dropped.";
    case CssIssue::NestingTooDeep:
        // The number is the limit that CssParser::enter tests, so the text follows when the limit
        // changes.
        return u"Blocks are nested more than " + formatInt(EngineLimits::maxCssNesting) +
               u" levels deep: checking stopped.";
    case CssIssue::BadImportant:
        return u"\"!" + readable(p.subject, maxQuoted) + u"\" is not \"!important\": the declaration is dropped.";
    }
    // The switch has no default, so compilers can warn about an enumerator without a text; such an
    // issue would end here.
    return {};
}

} // namespace

Message cssMessage(const CssProblem& problem)
{
    Kind kind = kindOf(problem.issue);
    Message m;
    m.type = kind.type;
    m.category = kind.category;
    // The ID depends on the numeric value of the enumerator: value 5 gives 30005. Values that
    // shift in CssIssue change the IDs of existing messages.
    m.id = cssIdBase + static_cast<int32_t>(problem.issue);
    m.text = textOf(problem);
    // A line of zero or less means the problem has no place in the source, so column and length
    // become zero with it. Otherwise negative columns and lengths are raised to zero.
    m.line = problem.line > 0 ? problem.line : 0;
    m.character = problem.line > 0 ? std::max(problem.column, 0) : 0;
    m.length = problem.line > 0 ? std::max(problem.length, 0) : 0;
    if (problem.issue == CssIssue::NestingTooDeep) m.flags = MessageHasNote;
    return m;
}
