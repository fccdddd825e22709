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
// Attributes of one tag that HTML Tidy and the HTML parser read: both compare
// each attribute with all before it (tens of thousands take them seconds, a
// megabyte of them hours). Real elements carry a few dozen; text that either
// may read as a tag (in a script, say) can run to hundreds of words.
constexpr uint32_t maxTagAttributes = 1000;
constexpr std::size_t maxMessages = 5000;
// The validation log (7008) before it moves aside for a new one: about ten
// thousand validations.
constexpr std::size_t maxLogBytes = 1024u * 1024;
// Allocations HTML Tidy may make for a page, for the base and per byte of the
// page: real pages take under one per byte, messages included; Tidy repeating
// thousands of open elements in every block takes hundreds.
constexpr uint64_t tidyAllocationsBase = 1000000;
constexpr uint64_t tidyAllocationsPerByte = 4;
// Memory the HTML parser may take for a page, for the base and per byte of the
// page: real pages take about 25 bytes per byte; copies of thousands of open
// elements in every paragraph, gigabytes.
constexpr std::size_t gumboMemoryBase = 64u * 1024 * 1024;
constexpr std::size_t gumboMemoryPerByte = 64;
// Processor time the HTML parser, HTML Tidy and the SGML parser may each take
// for a page, for what counting their work cannot see (walking up thousands
// of open elements for each element read): a base and a share per byte, twice
// what a real page of a megabyte of small elements takes them (a list of
// 150,000 items takes Tidy a second).
// Builds made to look for faults (with the address sanitizer, or
// unoptimised) run the libraries' code many times slower; their budgets grow
// with it, so that a page is cut short in them where it is in the program.
#if defined(__has_feature)
#define ZORP_ENGINE_ASAN_FEATURE __has_feature(address_sanitizer)
#else
#define ZORP_ENGINE_ASAN_FEATURE 0
#endif
#if defined(__SANITIZE_ADDRESS__) || ZORP_ENGINE_ASAN_FEATURE
constexpr int64_t slowBuildFactor = 10;
#elif !defined(__OPTIMIZE__)
constexpr int64_t slowBuildFactor = 4;
#else
constexpr int64_t slowBuildFactor = 1;
#endif
#undef ZORP_ENGINE_ASAN_FEATURE
constexpr int64_t libraryTimeBase = 1000000000 * slowBuildFactor;   // nanoseconds
constexpr int64_t libraryTimePerByte = 1000 * slowBuildFactor;
// Attributes that libxml2 looks through for the elements of a document, as
// its internal subset declares them for their types (the square of the
// declared times the elements; about a nanosecond each): real documents
// declare a few per type.
constexpr uint64_t xmlDeclaredAttributeWork = 1000000000;
// The SGML parser's work on a page, counted in the events it reports and the
// characters they carry (a page makes about one per byte; its entities
// expanding to entities, billions).
constexpr uint64_t sgmlWorkBase = 1000000;
constexpr uint64_t sgmlWorkPerByte = 8;
constexpr std::size_t maxLinks = 200000;
constexpr std::size_t maxStructureLines = 200000;
constexpr std::size_t maxHandles = 100000;
constexpr int maxCssNesting = 256;                          // blocks, functions and brackets in a style sheet
constexpr std::size_t maxCssNodes = 100000;                 // component values of one declaration or selector
constexpr int maxScriptNesting = 1000;                      // statements and expressions nested in a script

} // namespace EngineLimits
