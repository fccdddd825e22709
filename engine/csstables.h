#pragma once
// The CSS grammar tables (csstables.cpp, written by scripts/gen_css_tables.py):
// the properties with their value syntax, the named value types, the
// descriptors of at-rules, the at-rule names and the pseudo-classes and
// pseudo-elements. Each table is sorted by name.

#include <cstdint>
#include <span>

// Status of a property: its use draws a warning unless it is standard.
enum CssPropertyStatus : uint8_t { CssStandard = 0, CssNonStandard = 1, CssObsolete = 2 };

struct CssPropertyEntry {
    const char16_t* name;
    const char16_t* syntax;   // in the CSS value-definition syntax
    uint8_t status;
};

struct CssSyntaxEntry {
    const char16_t* name;     // as referred to: "color", "rgb()"
    const char16_t* syntax;
};

struct CssDescriptorEntry {
    const char16_t* atRule;   // without "@"
    const char16_t* name;
    const char16_t* syntax;
};

struct CssPseudoEntry {
    const char16_t* name;     // without colons and parentheses
    bool element;             // a pseudo-element ("::name")
    bool functional;          // takes arguments
};

namespace CssTables {

std::span<const CssPropertyEntry> properties();
std::span<const CssSyntaxEntry> syntaxes();
std::span<const CssDescriptorEntry> descriptors();   // sorted by at-rule, then name
std::span<const char16_t* const> atRules();          // without "@"
std::span<const CssPseudoEntry> pseudos();

} // namespace CssTables
