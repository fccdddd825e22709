/*
 * Turns a found HTML problem into an engine message with type, category, ID, text and place. The
 * way in is htmlMessage: it takes type and category from one switch over the issue, the English
 * sentence from a second, and the ID from the issue's number. A new issue has to be considered in
 * both switches, since the first has a default and the second ends in an empty text. The sentences
 * are built from the problem's subject, detail and extra strings, whose meaning changes with the
 * issue, so the code that reports a problem and the case that words it have to agree.
 */
#include "engine/htmlmessages.h"

#include "foundation/char16.h"
#include "foundation/numberformat.h"

#include <algorithm>
#include <string>

namespace {

// DuplicateId, number 27, gets ID 10027 this way. A different base would shift the ID of each HTML
// message at once.
constexpr int32_t htmlIdBase = 10000;
// Counted in UTF-16 units and applied to each quoted part by itself, so a BadValue sentence with
// its three quoted parts can still carry 240 units of them, plus dots and quotes.
constexpr std::size_t maxQuoted = 80;

// A name or value in the checker's quotes, cut to a readable length.
std::u16string q(std::u16string_view text)
{
    // substr takes what is there when the text is shorter, so short and empty input need no check.
    // A text of exactly 80 units stays whole, one of 81 becomes its first 80 and three dots, and
    // an empty one gives a bare pair of quotes.
    std::u16string out(text.substr(0, maxQuoted));
    if (text.size() > maxQuoted) out += u"...";
    return u"\u201c" + out + u"\u201d";
}

// What depends on the issue alone. The category points at a string literal, which lives as long as
// the program, so a Kind can be returned by value without anyone owning the text.
struct Kind {
    int32_t type;
    const char16_t* category;
};

// Several groups return the same pair, and the order of the groups has no effect. An issue can
// stand in one group only, since a repeated case label does not compile, so moving an issue means
// taking it out of its old group.
Kind kindOf(HtmlIssue issue)
{
    switch (issue) {
    case HtmlIssue::MissingDoctype:
    case HtmlIssue::QuirkyDoctype:
    case HtmlIssue::StrayDoctype: return {TypeError, u"HTML->Document type"};
    case HtmlIssue::CharacterReference:
    case HtmlIssue::BadCharacter: return {TypeError, u"HTML->Characters"};
    // An obsolete attribute is a warning, while an obsolete element has no case here and becomes
    // an error through the default.
    case HtmlIssue::ObsoleteAttribute: return {TypeWarning, u"HTML->Attributes"};
    case HtmlIssue::DuplicateAttribute:
    case HtmlIssue::AttributeNotAllowed:
    case HtmlIssue::MissingAttribute:
    case HtmlIssue::MissingAlt:
    case HtmlIssue::BadValue: return {TypeError, u"HTML->Attributes"};
    case HtmlIssue::UnnecessaryType: return {TypeWarning, u"HTML->Attributes"};
    case HtmlIssue::XmlLangWithoutLang:
    case HtmlIssue::BadXmlns: return {TypeError, u"HTML->Attributes"};
    case HtmlIssue::DuplicateId:
    case HtmlIssue::LabelForMissing:
    case HtmlIssue::HeadersMissing:
    case HtmlIssue::ListMissing:
    case HtmlIssue::UsemapMissing:
    case HtmlIssue::FormMissing:
    case HtmlIssue::ItemrefMissing:
    case HtmlIssue::IdReferenceMissing: return {TypeError, u"HTML->Identifiers"};
    case HtmlIssue::MissingOneOf:
    case HtmlIssue::SrcsetNeedsSizes:
    case HtmlIssue::SizesWithoutSrcset:
    case HtmlIssue::SizesAutoNotLazy:
    case HtmlIssue::AutocompleteNotAllowed: return {TypeError, u"HTML->Attributes"};
    // A skipped level is an error and an empty heading a warning, though both share the category.
    case HtmlIssue::HeadingSkipped: return {TypeError, u"HTML->Headings"};
    case HtmlIssue::EmptyHeading: return {TypeWarning, u"HTML->Headings"};
    // Rows measured against the first row give warnings. In the next group rows are measured
    // against column markup and give errors, so the same mismatch in width has two issues of
    // different severity.
    case HtmlIssue::RowTooWide:
    case HtmlIssue::RowTooNarrow: return {TypeWarning, u"HTML->Tables"};
    case HtmlIssue::RowWiderThanColumns:
    case HtmlIssue::RowNarrowerThanColumns:
    case HtmlIssue::ColumnWithoutCells:
    case HtmlIssue::RowWithoutCells:
    case HtmlIssue::CellPastRowGroup: return {TypeError, u"HTML->Tables"};
    // Errors and warnings about ARIA share one category, so the group an issue stands in decides
    // its severity. BadRole is here and DeprecatedRole in the next group, although textOf words
    // both alike.
    case HtmlIssue::BadRole:
    case HtmlIssue::ListItemRole:
    case HtmlIssue::TablePartRole:
    case HtmlIssue::ListboxOnSelect:
    case HtmlIssue::RoleNeedsContext:
    case HtmlIssue::ListBoxItemRole:
    case HtmlIssue::MenuItemRole:
    case HtmlIssue::AriaCheckedOnInput:
    case HtmlIssue::AriaPressedRequired:
    case HtmlIssue::AriaWithNative:
    case HtmlIssue::AriaDiffersFromNative:
    case HtmlIssue::AriaHiddenUntilFound:
    case HtmlIssue::AriaNotSpecified:
    case HtmlIssue::AriaValueWithLimit:
    case HtmlIssue::NamingProhibited:
    case HtmlIssue::UnknownRoleToken:
    case HtmlIssue::SummaryAriaState:
    case HtmlIssue::RoleOnEmptyAlt: return {TypeError, u"HTML->ARIA"};
    case HtmlIssue::DeprecatedAriaAttribute:
    case HtmlIssue::PresentationWithGlobalAria:
    case HtmlIssue::TabInsideTab:
    case HtmlIssue::ActiveDescendantOutside:
    case HtmlIssue::AriaOnPresentation:
    case HtmlIssue::InputRoleUnnecessary:
    case HtmlIssue::AriaUnnecessary:
    case HtmlIssue::AriaDiscouraged:
    case HtmlIssue::OptionNeedsNoRole:
    case HtmlIssue::DeprecatedRole:
    case HtmlIssue::RedundantRole: return {TypeWarning, u"HTML->ARIA"};
    case HtmlIssue::MissingLang: return {TypeWarning, u"HTML->Document head"};
    case HtmlIssue::ButtonWithoutValue:
    case HtmlIssue::XmlnsPrefixNotAllowed:
    case HtmlIssue::CompatibilityNotEdge: return {TypeError, u"HTML->Attributes"};
    // The one issue that is neither an error nor a warning.
    case HtmlIssue::TrailingSlashOnVoid: return {TypeMessage, u"HTML->Elements"};
    case HtmlIssue::EmptyTitle: return {TypeError, u"HTML->Document head"};
    // Takes in the issues without a case above, such as StrayEndTag, UnclosedElement, LabelRole
    // and StyleRuleOutsideScope. A new issue lands here too, as an error about elements, until it
    // gets a case of its own.
    default: return {TypeError, u"HTML->Elements"};
    }
}

// Words the problem. Names and values are generally quoted and shortened by q, while numbers and
// ready-made phrases are put in as they are. The switch has no default, so a compiler that checks
// enum switches can point out an issue that has no sentence yet.
std::u16string textOf(const HtmlProblem& p)
{
    // References into p, so nothing is copied. Which name or number each one holds depends on the
    // issue and is noted beside it in HtmlIssue.
    const std::u16string& s = p.subject;
    const std::u16string& d = p.detail;
    switch (p.issue) {
    case HtmlIssue::MissingDoctype:
        return u"Start tag seen without seeing a doctype first. Expected \u201c<!DOCTYPE html>\u201d.";
    // For this issue the subject holds the doctype's name, but the sentence leaves it out.
    case HtmlIssue::QuirkyDoctype: return u"Quirky doctype. Expected \u201c<!DOCTYPE html>\u201d.";
    case HtmlIssue::StrayDoctype: return u"Stray doctype.";
    case HtmlIssue::StrayEndTag: return u"Stray end tag " + q(s) + u".";
    case HtmlIssue::EndTagWithOpenElements: return u"End tag " + q(s) + u" seen, but there were open elements.";
    case HtmlIssue::EndTagViolatesNesting: return u"End tag " + q(s) + u" violates nesting rules.";
    case HtmlIssue::StrayStartTag: return u"Stray start tag " + q(s) + u".";
    case HtmlIssue::StartTagAlreadyOpen:
        return u"Start tag " + q(s) + u" seen but an element of the same type was already open.";
    case HtmlIssue::EndOfFileWithOpenElements: return u"End of file seen and there were open elements.";
    case HtmlIssue::MisplacedText: return u"Text not allowed in element " + q(s) + u" in this context.";
    // For these three the subject is the finished sentence. It is passed on whole, without quotes
    // or the cut at 80 units, so it must read as a message by itself.
    case HtmlIssue::CharacterReference:
    case HtmlIssue::MarkupSyntax:
    case HtmlIssue::BadCharacter: return s;
    case HtmlIssue::DuplicateAttribute: return u"Duplicate attribute " + q(s) + u".";
    case HtmlIssue::SelfClosingNonVoid:
        return u"Self-closing syntax (\u201c/>\u201d) used on a non-void HTML element " + q(s) +
               u". Ignoring the slash and treating as a start tag.";
    case HtmlIssue::ObsoleteElement: return u"The " + q(s) + u" element is obsolete. Use CSS or a current element instead.";
    // The words in parentheses commit the code that reports this issue to skip the rest of the
    // subtree; nothing in this function does so.
    case HtmlIssue::ElementNotAllowed:
        return u"Element " + q(s) + u" not allowed as child of element " + q(d) +
               u" in this context. (Suppressing further errors from this subtree.)";
    case HtmlIssue::ObsoleteAttribute:
        return u"The " + q(s) + u" attribute on the " + q(d) + u" element is obsolete.";
    case HtmlIssue::AttributeNotAllowed:
        return u"Attribute " + q(s) + u" not allowed on element " + q(d) + u" at this point.";
    // Here the detail stands before the subject, the reverse of the two cases above: subject "src"
    // with detail "img" gives: Element “img” is missing required attribute “src”.
    case HtmlIssue::MissingAttribute: return u"Element " + q(d) + u" is missing required attribute " + q(s) + u".";
    case HtmlIssue::MissingAlt:
        return u"An " + q(s) + u" element must have an \u201calt\u201d attribute, except under certain conditions.";
    case HtmlIssue::BadValue: {
        // The extra string packs two parts, split at the first line break. "12x\nExpected a
        // digit." gives the value "12x" and ends the sentence with ": Expected a digit." Without a
        // line break cut is npos, substr returns the whole string as the value, and the sentence
        // ends in a plain full stop.
        std::size_t cut = p.extra.find(u'\n');
        std::u16string value = p.extra.substr(0, cut);
        // The test for npos is needed because npos + 1 wraps to 0, and the whole value would then
        // be repeated as the reason. A reason brings its own full stop, as none is added after it.
        std::u16string why = cut == std::u16string::npos ? std::u16string() : p.extra.substr(cut + 1);
        return u"Bad value " + q(value) + u" for attribute " + q(s) + u" on element " + q(d) +
               (why.empty() ? u"." : u": " + why);
    }
    case HtmlIssue::DuplicateId: return u"Duplicate ID " + q(s) + u".";
    case HtmlIssue::MissingChild:
        // Without this branch an empty detail would put an empty pair of quotes where the child's
        // name belongs.
        if (d.empty()) return u"Element " + q(s) + u" is missing a required child element.";
        return u"Element " + q(s) + u" is missing a required instance of child element " + q(d) + u".";
    case HtmlIssue::NotAllowedDescendant:
        // The attribute is named only when extra holds one. Subject "a", extra "href" and detail
        // "button" give: The element “a” with the attribute “href” must not appear as a descendant
        // of the “button” element.
        return u"The element " + q(s) + (p.extra.empty() ? u"" : u" with the attribute " + q(p.extra)) +
               u" must not appear as a descendant of the " + q(d) + u" element.";
    case HtmlIssue::HeadingSkipped: {
        // Both levels arrive as decimal text. They go through UTF-8 because std::stoi does not
        // take UTF-16, and it throws when the text does not start with a number, so both fields
        // must hold one. An h5 after an h2 gives 5 - 2 - 1 = 2, "skipping 2 heading levels"; an h4
        // after an h2 gives 1 and the singular.
        int skipped = std::stoi(toUtf8(s)) - std::stoi(toUtf8(d)) - 1;
        return u"The heading " + q(u"h" + s) + u" (with computed level " + s + u") follows the heading " + q(u"h" + d) +
               u" (with computed level " + d + u"), skipping " + formatInt(skipped) +
               (skipped == 1 ? u" heading level." : u" heading levels.");
    }
    case HtmlIssue::EmptyHeading: return u"Empty heading.";
    // The widths are numbers already written out as text, so in the table sentences they go in
    // without quotes.
    case HtmlIssue::RowTooWide:
        return u"A table row was " + s + u" columns wide and exceeded the column count established by the first row (" +
               d + u").";
    case HtmlIssue::RowTooNarrow:
        return u"A table row was " + s + u" columns wide, which is less than the column count established by the first row (" +
               d + u").";
    // One sentence serves both issues. The messages still differ in ID, 10034 against 10079, and
    // in type, which kindOf makes an error for the first and a warning for the second.
    case HtmlIssue::BadRole:
    case HtmlIssue::DeprecatedRole:
        return u"Bad value " + q(s) + u" for attribute \u201crole\u201d on element " + q(d) + u".";
    case HtmlIssue::RedundantRole:
        // An empty extra ends the sentence at the element; otherwise it is taken as an input's
        // type and named as well.
        return u"The " + q(s) + u" role is unnecessary for element " + q(d) +
               (p.extra.empty() ? u"." : u" whose type is " + q(p.extra) + u".");
    case HtmlIssue::OptionNeedsNoRole: return u"Element " + q(s) + u" does not need a \u201crole\u201d attribute.";
    case HtmlIssue::RowWithoutCells:
        return u"Row " + s + u" of a row group established by a " + q(d) + u" element has no cells beginning on it.";
    case HtmlIssue::CellPastRowGroup:
        return u"Table cell spans past the end of its row group established by a " + q(s) +
               u" element; clipped to the end of the row group.";
    case HtmlIssue::ColumnWithoutCells:
        // The subject is a single column such as "3" or a range such as "3…5". The ellipsis
        // character U+2026 alone tells them apart, so a range written with three dots would be
        // worded as one column.
        if (s.find(u'\u2026') != std::u16string::npos)
            return u"Table columns in range " + s + u" established by element " + q(d) +
                   u" have no cells beginning in them.";
        return u"Table column " + s + u" established by element " + q(d) + u" has no cells beginning in it.";
    case HtmlIssue::RowWiderThanColumns:
        return u"A table row was " + s + u" columns wide and exceeded the column count established using column markup (" +
               d + u").";
    case HtmlIssue::RowNarrowerThanColumns:
        return u"A table row was " + s + u" columns wide, which is less than the column count established using column "
               u"markup (" + d + u").";
    case HtmlIssue::SummaryAriaState:
        return u"The " + q(s) + u" attribute must not be used on any \u201csummary\u201d element that is a summary for "
               u"its parent \u201cdetails\u201d element.";
    case HtmlIssue::DeprecatedAriaAttribute:
        return u"The " + q(s) + u" attribute is deprecated and should not be used. Support for it is poor and is unlikely "
               u"to improve.";
    case HtmlIssue::PresentationWithGlobalAria:
        return u"The " + q(s) + u" role does not affect elements that have global ARIA attributes.";
    case HtmlIssue::AriaOnPresentation:
        // The prefix is joined on before quoting, so a detail of "none" reads “role=none” inside
        // one pair of quotes, and the limit of 80 units counts the prefix too.
        return u"The " + q(s) + u" attribute should not be used on any element which has " + q(u"role=" + d) + u".";
    case HtmlIssue::TabInsideTab:
        return u"An element with the attribute \u201crole=tab\u201d should not appear as a descendant of an element "
               u"with the attribute \u201crole=tab\u201d.";
    case HtmlIssue::ActiveDescendantOutside:
        return u"Attribute \u201caria-activedescendant\u201d value should either refer to a descendant element, or "
               u"should be accompanied by attribute \u201caria-owns\u201d.";
    case HtmlIssue::UnknownRoleToken:
        return u"Discarding unrecognized token " + q(s) +
               u" from value of attribute \u201crole\u201d. Browsers ignore any token that is not a defined ARIA "
               u"non-abstract role.";
    case HtmlIssue::MissingLang:
        return u"Consider adding a \u201clang\u201d attribute to the \u201chtml\u201d start tag to declare the language "
               u"of this document.";
    case HtmlIssue::EmptyTitle: return u"Element \u201ctitle\u201d must not be empty.";
    case HtmlIssue::BadXmlns:
        return u"Bad value " + q(s) + u" for the attribute \u201cxmlns\u201d (only "
               u"\u201chttp://www.w3.org/1999/xhtml\u201d permitted here).";
    case HtmlIssue::UnclosedElement: return u"Unclosed element " + q(s) + u".";
    // A selector can be of any length, so the cut in q matters here: at most its first 80 units
    // reach the message.
    case HtmlIssue::StyleRuleOutsideScope:
        return u"Style rule " + q(s) + u" not allowed outside an \u201c@scope\u201d rule in a \u201cstyle\u201d element in "
               u"\u201cbody\u201d.";
    case HtmlIssue::ScopeStartOutsideScope:
        return u"Rule \u201c@scope\u201d with a scope start (" + q(s) + u") not allowed outside another "
               u"\u201c@scope\u201d rule in a \u201cstyle\u201d element in \u201cbody\u201d.";
    case HtmlIssue::XmlLangWithoutLang:
        return u"When the attribute \u201cxml:lang\u201d in no namespace is specified, the element must also have the "
               u"attribute \u201clang\u201d present with the same value.";
    case HtmlIssue::UnnecessaryType:
        return u"The \u201ctype\u201d attribute is unnecessary for " + q(s) + u" resources.";
    case HtmlIssue::LabelForMissing:
        return u"The value of the \u201cfor\u201d attribute of the \u201clabel\u201d element must be the ID of a non-hidden "
               u"form control.";
    case HtmlIssue::HeadersMissing:
        // The detail, the cell's element, again comes before the subject, the ID that was looked
        // for.
        return u"The \u201cheaders\u201d attribute on the element " + q(d) + u" refers to the ID " + q(s) +
               u", but there is no \u201cth\u201d element with that ID in the same table.";
    case HtmlIssue::ListMissing:
        return u"The \u201clist\u201d attribute of the \u201cinput\u201d element must refer to a \u201cdatalist\u201d element.";
    case HtmlIssue::UsemapMissing:
        return u"The hash-name reference in attribute \u201cusemap\u201d referred to " + q(s) +
               u", but there is no \u201cmap\u201d element with a \u201cname\u201d attribute with that value.";
    case HtmlIssue::IdReferenceMissing:
        return u"The \u201caria-activedescendant\u201d attribute references " + q(s) +
               u", which is not the ID of any element in this document.";
    case HtmlIssue::ListItemRole:
        return u"An \u201cli\u201d element that is a descendant of a \u201cul\u201d, \u201col\u201d, or \u201cmenu\u201d "
               u"element with no explicit \u201crole\u201d value, or a descendant of a \u201crole=list\u201d element, "
               u"must not have any \u201crole\u201d value other than \u201clistitem\u201d.";
    case HtmlIssue::ListboxOnSelect:
        return u"The \u201clistbox\u201d role is not allowed for element \u201cselect\u201d without a \u201cmultiple\u201d "
               u"attribute and without a \u201csize\u201d attribute whose value is greater than 1.";
    case HtmlIssue::TablePartRole:
        return u"The \u201crole\u201d attribute must not be used on a " + q(s) +
               u" element which has a \u201ctable\u201d ancestor with no \u201crole\u201d attribute, or with a "
               u"\u201crole\u201d attribute whose value is \u201ctable\u201d, \u201cgrid\u201d, or \u201ctreegrid\u201d.";
    case HtmlIssue::RoleOnEmptyAlt:
        return u"An \u201cimg\u201d element with a \u201crole\u201d attribute must not have an \u201calt\u201d "
               u"attribute whose value is the empty string.";
    case HtmlIssue::RoleNeedsContext: {
        // "a", "a", or "b", "a", "b", or "c"
        std::u16string roles;
        // Walks the "|"-separated roles. After the last separator find returns npos, which min
        // turns into the end of the string, so end == d.size() marks the last role. For "a|b|c"
        // end is 1, 3 and 5 and the next start 2, 4 and 6; 6 is past the size of 5, so the loop
        // stops.
        for (std::size_t start = 0; start <= d.size();) {
            std::size_t end = std::min(d.find(u'|', start), d.size());
            // The first role gets no separator, so a lone role stands without "or". The last of
            // several gets ", or " and keeps its comma even when there are just two: “a”, or “b”.
            if (!roles.empty()) roles += end == d.size() ? u", or " : u", ";
            roles += q(d.substr(start, end - start));
            start = end + 1;
        }
        return u"An element with \u201crole=" + s + u"\u201d must be contained in, or owned by, an element with the "
               u"\u201crole\u201d value " + roles + u".";
    }
    case HtmlIssue::ListBoxItemRole:
        return u"An \u201cli\u201d element that is a descendant of a \u201crole=listbox\u201d element or "
               u"\u201crole=list\u201d element must not have any \u201crole\u201d value other than \u201cgroup\u201d or "
               u"\u201coption\u201d.";
    case HtmlIssue::MenuItemRole:
        return u"An \u201cli\u201d element that is a descendant of a \u201crole=menu\u201d element or "
               u"\u201crole=menubar\u201d element must not have any \u201crole\u201d value other than \u201cgroup\u201d, "
               u"\u201cmenuitem\u201d, \u201cmenuitemcheckbox\u201d, \u201cmenuitemradio\u201d, or \u201cseparator\u201d.";
    case HtmlIssue::AriaCheckedOnInput:
        return u"The \u201caria-checked\u201d attribute must not be used on an \u201cinput\u201d element which has a "
               u"\u201ctype\u201d attribute whose value is " + q(s) + u".";
    case HtmlIssue::AriaPressedRequired:
        return u"An \u201cinput\u201d element with a \u201ctype\u201d attribute whose value is \u201ccheckbox\u201d and "
               u"with a \u201crole\u201d attribute whose value is \u201cbutton\u201d must have an \u201caria-pressed\u201d "
               u"attribute.";
    case HtmlIssue::InputRoleUnnecessary:
        // Here extra works as a flag: only whether it is empty counts, and that chooses between
        // "no" and "a" before the list attribute.
        return u"The " + q(s) + u" role is unnecessary for an \u201cinput\u201d element that has " +
               (p.extra.empty() ? u"no" : u"a") + u" \u201clist\u201d attribute and whose type is " + q(d) + u".";
    case HtmlIssue::AriaWithNative:
        return u"Attribute " + q(s) + u" must not be specified on elements that have attribute " + q(d) + u".";
    case HtmlIssue::AriaUnnecessary:
        return u"Attribute " + q(s) + u" is unnecessary for elements that have attribute " + q(d) + u".";
    case HtmlIssue::AriaDiffersFromNative:
        // The reference checker's text, with its two spaces.
        return u"Attribute " + q(s) + u" must not be specified with a different value than  attribute " + q(d) + u".";
    case HtmlIssue::AriaHiddenUntilFound:
        return u"Attribute \u201caria-hidden\u201d with value \u201ctrue\u201d must not be specified on elements with "
               u"\u201chidden\u201d attribute value \u201cuntil-found\u201d. This combination prevents content from "
               u"being accessible to assistive technology when revealed through search.";
    case HtmlIssue::AriaNotSpecified:
        // The detail is either the word "placeholder" or an input's type, and this comparison
        // picks the sentence. Any other word is presented as a type.
        if (d == u"placeholder")
            return u"The " + q(s) + u" attribute must not be specified on elements that have a \u201cplaceholder\u201d "
                   u"attribute.";
        return u"The " + q(s) + u" attribute must not be specified on an \u201cinput\u201d element whose "
               u"\u201ctype\u201d attribute has the value " + q(d) + u".";
    case HtmlIssue::AriaValueWithLimit:
        return u"The " + q(s) + u" attribute must not be used on an element which has a " + q(d) + u" attribute.";
    case HtmlIssue::AriaDiscouraged:
        // The order of the tests matters: a type in extra wins over the element's name, then comes
        // the special sentence for a select, then the general one.
        if (!p.extra.empty())
            return u"The " + q(s) + u" attribute should not be used on an " + q(d) + u" element which has a "
                   u"\u201ctype\u201d attribute whose value is " + q(p.extra) + u".";
        // The reference checker's text for a select, with the space inside the quotes.
        if (d == u"select") return u"The " + q(s) + u" attribute should not be used with the \u201cselect \u201d element.";
        return u"The " + q(s) + u" attribute should not be used on the " + q(d) + u" element.";
    case HtmlIssue::LabelRole:
        // The subject is a phrase and not a name, so it goes in without quotes: "an ancestor of"
        // gives "that is an ancestor of a labelable element".
        return u"The \u201crole\u201d attribute must not be used on any \u201clabel\u201d element that is " + s +
               u" a labelable element.";
    case HtmlIssue::ActiveTabWithoutPanel:
        return u"Every active \u201crole=tab\u201d element must have a corresponding \u201crole=tabpanel\u201d element.";
    case HtmlIssue::NamingProhibited:
        return u"The " + q(s) + u" attribute must not be specified on any " + q(d) +
               u" element unless the element has a \u201crole\u201d value other than \u201ccaption\u201d, "
               u"\u201ccode\u201d, \u201cdeletion\u201d, \u201cemphasis\u201d, \u201cgeneric\u201d, \u201cinsertion\u201d, "
               u"\u201cparagraph\u201d, \u201cpresentation\u201d, \u201cstrong\u201d, \u201csubscript\u201d, or "
               u"\u201csuperscript\u201d.";
    case HtmlIssue::FormMissing: return u"The \u201cform\u201d attribute must refer to a form element.";
    case HtmlIssue::ItemrefMissing:
        return u"The \u201citemref\u201d attribute referenced " + q(s) +
               u", but there is no element with an \u201cid\u201d attribute with that value.";
    case HtmlIssue::ButtonWithoutValue:
        return u"Element \u201cinput\u201d with attribute \u201ctype\u201d whose value is \u201cbutton\u201d must have "
               u"non-empty attribute \u201cvalue\u201d.";
    case HtmlIssue::XmlnsPrefixNotAllowed: return u"Attribute " + q(s) + u" not allowed here.";
    case HtmlIssue::CompatibilityNotEdge:
        return u"A \u201cmeta\u201d element with an \u201chttp-equiv\u201d attribute whose value is "
               u"\u201cX-UA-Compatible\u201d must have a \u201ccontent\u201d attribute with the value "
               u"\u201cIE=edge\u201d.";
    case HtmlIssue::AreaOutsideMap: return u"The \u201carea\u201d element must have a \u201cmap\u201d ancestor.";
    case HtmlIssue::TrailingSlashOnVoid:
        return u"Trailing slash on void elements has no effect and interacts badly with unquoted attribute values.";
    case HtmlIssue::MissingOneOf: {
        std::u16string names;
        // The same walk as for RoleNeedsContext, but joined with commas alone: "a|b" gives “a”,
        // “b”. Because of the <= an empty detail still goes round once and gives an empty pair of
        // quotes, so the reporter has to name at least one attribute.
        for (std::size_t start = 0; start <= d.size();) {
            std::size_t end = std::min(d.find(u'|', start), d.size());
            names += (names.empty() ? u"" : u", ") + q(d.substr(start, end - start));
            start = end + 1;
        }
        return u"Element " + q(s) + u" is missing one or more of the following attributes: " + names + u".";
    }
    case HtmlIssue::SrcsetNeedsSizes:
        // A filled extra adds the exception for the img element that follows; its wording is not
        // used. The std::u16string around the choice is needed, as without it both sides of the +
        // would be raw literals, which cannot be added.
        return u"When the \u201csrcset\u201d attribute has any image candidate string with a width descriptor, the "
               u"\u201csizes\u201d attribute must also be specified" +
               std::u16string(p.extra.empty() ? u"." : u" \u2014 unless the following \u201cimg\u201d element has a "
                                                      u"\u201cloading\u201d attribute set to \u201clazy\u201d and a "
                                                      u"\u201csizes\u201d attribute value starting with \u201cauto\u201d.");
    case HtmlIssue::SizesWithoutSrcset:
        return u"The \u201csizes\u201d attribute must only be specified if the \u201csrcset\u201d attribute is also "
               u"specified.";
    case HtmlIssue::SizesAutoNotLazy:
        return u"The \u201csizes\u201d attribute value starting with \u201cauto\u201d is only valid for lazy-loaded "
               u"images. Add \u201cloading=\"lazy\"\u201d to this element.";
    case HtmlIssue::AutocompleteNotAllowed:
        return u"Attribute \u201cautocomplete\u201d is only allowed when the input type is \u201ccolor\u201d, "
               u"\u201cdate\u201d, \u201cdatetime-local\u201d, \u201cemail\u201d, \u201chidden\u201d, "
               u"\u201cmonth\u201d, \u201cnumber\u201d, \u201cpassword\u201d, \u201crange\u201d, "
               u"\u201csearch\u201d, \u201ctel\u201d, \u201ctext\u201d, \u201ctime\u201d, \u201curl\u201d, or "
               u"\u201cweek\u201d.";
    }
    // Reached only with a value that is none of the issues listed in HtmlIssue. The message then
    // still gets its type, category and ID, but an empty text.
    return {};
}

} // namespace

// Builds a new message and only reads the problem. The caller keeps ownership of positions, which
// is not const and is handed on by reference, so one object can serve a whole run of problems.
Message htmlMessage(const HtmlProblem& problem, MessagePositions& positions)
{
    Kind kind = kindOf(problem.issue);
    Message m;
    m.type = kind.type;
    m.category = kind.category;
    // A scoped enum does not turn into a number by itself, hence the cast. StrayEndTag, 4, gives
    // 10004, and AriaOnPresentation, the highest at 95, gives 10095.
    m.id = htmlIdBase + static_cast<int32_t>(problem.issue);
    m.text = textOf(problem);
    // A negative line is raised to 0, which the next step takes as a problem without a place.
    m.line = std::max(problem.line, 0);
    // Without a line there is nothing to look up, so character and length keep the values a new
    // Message has. Otherwise place receives the column, counted in code points, together with the
    // two fields of the message that hold its position.
    if (m.line > 0) positions.place(m.line, problem.column, m.character, m.length);
    return m;
}
