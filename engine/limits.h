#pragma once
// Bounds that keep a hostile or enormous document within limited memory and
// stack: past them a document is refused or its checking stops with a message.

#include <cstddef>
#include <cstdint>

namespace EngineLimits {

constexpr std::size_t maxInputBytes = 64u * 1024 * 1024;   // a file the engine reads
constexpr std::size_t maxInputChars = 32u * 1024 * 1024;   // text of all input lines
constexpr std::size_t maxInputLines = 4u * 1024 * 1024;
constexpr int maxNestingDepth = 2000;                      // open elements for the checkers
constexpr int64_t maxCheckedElements = 500000;             // start tags for the checkers
constexpr std::size_t maxMessages = 5000;
constexpr std::size_t maxLinks = 200000;
constexpr std::size_t maxStructureLines = 200000;
constexpr std::size_t maxHandles = 100000;
constexpr int maxCssNesting = 256;                          // blocks, functions and brackets in a style sheet
constexpr std::size_t maxCssNodes = 100000;                 // component values of one declaration or selector
constexpr int maxScriptNesting = 1000;                      // statements and expressions nested in a script

} // namespace EngineLimits
