#pragma once
// What the HTML conformance pass finds, before it becomes an engine message:
// the kind of problem, where it is, and the names it concerns. The kinds are
// numbered for good: a problem's message ID is 10000 + its kind. A problem's
// column counts code points (the message gets its UTF-16 character later).

#include "engine/checkproblems.h"

enum class HtmlIssue : int32_t {
    // The parser's errors.
    MissingDoctype = 1,
    QuirkyDoctype = 2,          // subject: the doctype's name
    StrayDoctype = 3,
    StrayEndTag = 4,            // subject: the tag
    EndTagWithOpenElements = 5, // subject: the tag
    StrayStartTag = 6,          // subject: the tag
    StartTagAlreadyOpen = 7,    // subject: the tag
    EndOfFileWithOpenElements = 8,
    MisplacedText = 9,          // subject: the element the text is in
    CharacterReference = 10,    // subject: what is wrong
    DuplicateAttribute = 11,    // subject: the attribute
    MarkupSyntax = 12,          // subject: what is wrong
    SelfClosingNonVoid = 13,    // subject: the tag
    BadCharacter = 14,          // subject: what is wrong
    // The tree's errors.
    ObsoleteElement = 20,       // subject: the element
    ElementNotAllowed = 21,     // subject: the element, detail: its parent
    ObsoleteAttribute = 22,     // subject: the attribute, detail: the element
    AttributeNotAllowed = 23,   // subject: the attribute, detail: the element
    MissingAttribute = 24,      // subject: the attribute, detail: the element
    MissingAlt = 25,            // subject: the element
    BadValue = 26,              // subject: the attribute, detail: the element, extra: "value\nwhy"
    DuplicateId = 27,           // subject: the id
    MissingChild = 28,          // subject: the element, detail: the child ("" any)
    NotAllowedDescendant = 29,  // subject: the element, detail: the ancestor, extra: the attribute that makes it interactive
    HeadingSkipped = 30,        // subject: the heading's level, detail: the level before
    EmptyHeading = 31,
    RowTooWide = 32,            // subject: the row's width, detail: the first row's
    RowTooNarrow = 33,          // subject: the row's width, detail: the first row's
    BadRole = 34,               // subject: the role, detail: the element
    RedundantRole = 35,         // subject: the role, detail: the element, extra: an input's type
    UnknownRoleToken = 36,      // subject: the token
    MissingLang = 37,
    EmptyTitle = 38,
    UnnecessaryType = 39,       // subject: the element
    XmlLangWithoutLang = 40,
    UnclosedElement = 41,       // subject: the element
    BadXmlns = 42,              // subject: the value
    LabelForMissing = 43,
    HeadersMissing = 44,        // subject: the id, detail: the cell
    ListMissing = 45,
    UsemapMissing = 46,         // subject: the map name
    IdReferenceMissing = 47,    // subject: the id "aria-activedescendant" names
    EndTagViolatesNesting = 48, // subject: the tag
    StyleRuleOutsideScope = 49, // subject: the selector
    ScopeStartOutsideScope = 50, // subject: the scope start
    MissingOneOf = 51,          // subject: the element, detail: the attributes, "|"-separated
    FormMissing = 52,
    ItemrefMissing = 53,        // subject: the id
    SrcsetNeedsSizes = 54,      // extra: "lazy" when the next img may size itself
    SizesWithoutSrcset = 55,
    SizesAutoNotLazy = 56,
    AutocompleteNotAllowed = 57,
    RoleOnEmptyAlt = 58,
    ListItemRole = 59,
    TablePartRole = 60,         // subject: the element
    ListboxOnSelect = 61,
    RoleNeedsContext = 62,      // subject: the role, detail: the roles that give it a context, "|"-separated
    ListBoxItemRole = 63,
    MenuItemRole = 64,
    AriaCheckedOnInput = 65,    // subject: the input's type
    AriaPressedRequired = 66,
    InputRoleUnnecessary = 67,  // subject: the role, detail: the input's type, extra: "list" where it has one
    AriaWithNative = 68,        // subject: the ARIA attribute, detail: the element's own attribute
    AriaUnnecessary = 69,       // subject: the ARIA attribute, detail: the element's own attribute
    AriaDiffersFromNative = 70, // subject: the ARIA attribute, detail: the element's own attribute
    AriaHiddenUntilFound = 71,
    AriaNotSpecified = 72,      // subject: the ARIA attribute, detail: what the element has instead
    AriaValueWithLimit = 73,    // subject: the ARIA attribute, detail: the element's own attribute
    LabelRole = 74,             // subject: "associated with" or "an ancestor of"
    AriaDiscouraged = 75,       // subject: the ARIA attribute, detail: the element, extra: an input's type
    ActiveTabWithoutPanel = 76,
    NamingProhibited = 77,      // subject: the attribute, detail: the element
    OptionNeedsNoRole = 78,     // subject: the element
    DeprecatedRole = 79,        // subject: the role, detail: the element
    ButtonWithoutValue = 80,
    AreaOutsideMap = 81,
    TrailingSlashOnVoid = 82,
    RowWiderThanColumns = 83,   // subject: the row's width, detail: the columns of the column markup
    RowNarrowerThanColumns = 84, // subject: the row's width, detail: the columns of the column markup
    ColumnWithoutCells = 85,    // subject: the column or "first…last", detail: the element that set it up
    XmlnsPrefixNotAllowed = 86, // subject: the attribute
    CompatibilityNotEdge = 87,
    RowWithoutCells = 88,       // subject: the row in its group, from 1, detail: the group's element
    CellPastRowGroup = 89,      // subject: the group's element
    SummaryAriaState = 90,      // subject: the attribute
    DeprecatedAriaAttribute = 91, // subject: the attribute
    PresentationWithGlobalAria = 92, // subject: the role
    TabInsideTab = 93,
    ActiveDescendantOutside = 94,
    AriaOnPresentation = 95,    // subject: the attribute, detail: the role
};

using HtmlProblem = CheckProblem<HtmlIssue>;
using HtmlProblems = CheckProblems<HtmlIssue>;
