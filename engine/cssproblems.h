#pragma once
// What the style sheet checker finds, before it becomes an engine message:
// the kind of problem, where it is, and the names it concerns. The kinds are
// numbered for good: a problem's message ID is 30000 + its kind.

#include "engine/checkproblems.h"

enum class CssIssue : int32_t {
    UnterminatedComment = 1,
    UnterminatedString = 2,
    LineBreakInString = 3,
    BadUrl = 4,
    UnexpectedToken = 5,      // subject: the token
    MissingBlockEnd = 6,      // subject: the closing character expected
    DeclarationExpected = 7,
    MissingColon = 8,         // subject: the property
    MissingValue = 9,         // subject: the property
    RuleWithoutBlock = 10,
    AtRuleWithoutBlock = 11,  // subject: the at-rule
    AtRuleWithBlock = 12,     // subject: the at-rule
    UnknownProperty = 13,     // subject: the property
    BadValue = 14,            // subject: the value, detail: the property, extra: the syntax
    UnknownAtRule = 15,       // subject: the at-rule
    UnknownPseudoClass = 16,  // subject: the pseudo-class
    UnknownPseudoElement = 17,
    BadSelector = 18,         // subject: the selector
    VendorProperty = 19,      // subject: the property
    VendorAtRule = 20,
    VendorPseudo = 21,
    VendorValue = 22,         // as BadValue
    DeprecatedProperty = 23,  // subject: the property
    UnknownDescriptor = 24,   // subject: the descriptor, detail: the at-rule
    BadMediaQuery = 25,       // subject: the query
    UnknownMediaFeature = 26, // subject: the feature
    UnknownMediaType = 27,    // subject: the media type
    BadKeyframeSelector = 28, // subject: the selector
    BadPrelude = 29,          // subject: the prelude, detail: the at-rule
    NestingTooDeep = 30,
    BadImportant = 31,
};

using CssProblem = CheckProblem<CssIssue>;
using CssProblems = CheckProblems<CssIssue>;
