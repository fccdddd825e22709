#pragma once
// The syntax of a regular expression literal's body, checked as far as its
// structure goes: groups and their kinds, character classes, quantifiers
// with something to repeat and in order, and (with the u or v flag) the
// stricter rules for braces and brackets.

#include <string>
#include <string_view>

// What is wrong with the body, in words; empty when nothing is.
std::u16string regExpSyntaxProblem(std::u16string_view body, bool unicode);
