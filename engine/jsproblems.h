#pragma once
// What the script checker finds, before it becomes an engine message. The
// kinds are numbered for good: a problem's message ID is 40000 + its kind.

#include "engine/checkproblems.h"

enum class JsIssue : int32_t {
    UnexpectedToken = 1,        // subject: the token
    UnterminatedString = 2,
    UnterminatedComment = 3,
    UnterminatedTemplate = 4,
    UnterminatedRegExp = 5,
    BadRegExpFlags = 6,         // subject: the flags
    BadRegExp = 7,              // subject: what is wrong
    BadNumber = 8,
    BadEscape = 9,
    InvalidCharacter = 10,      // subject: the character
    StrictOctal = 11,
    StrictWith = 12,
    StrictDelete = 13,
    StrictEvalArguments = 14,   // subject: the name
    DuplicateParameter = 15,    // subject: the name
    ReservedWord = 16,          // subject: the word
    BadAssignmentTarget = 17,
    IllegalReturn = 18,
    IllegalBreak = 19,          // subject: "break" or "continue"
    UndefinedLabel = 20,        // subject: the label
    DuplicateLabel = 21,        // subject: the label
    ModuleOnly = 22,            // subject: "import" or "export"
    UndeclaredPrivateName = 23, // subject: the name
    DuplicatePrivateName = 24,  // subject: the name
    Redeclaration = 25,         // subject: the name
    NestingTooDeep = 26,
    MixedCoalesce = 27,
    UnaryBeforeExponent = 28,
    MisplacedKeyword = 29,      // subject: "new.target", "super", "await", "yield", "import.meta"
    DuplicateConstructor = 30,
    BadConstructor = 31,
    MissingInitializer = 32,    // subject: the name
    BadParameters = 33,
    // Lint warnings.
    UndeclaredAssignment = 34,  // subject: the name
    UnreachableCode = 35,
    LooseEquality = 36,         // subject: "==" or "!="
};

using JsProblem = CheckProblem<JsIssue>;
using JsProblems = CheckProblems<JsIssue>;
