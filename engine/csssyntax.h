#pragma once
// Grammars written in the CSS value-definition syntax ("<length> | auto",
// "[ <color> || <line-style> ]#", "rgb( <percentage>{3} [ / <alpha-value> ]? )")
// read into trees for the value matcher. The grammars of the properties, the
// named types and the at-rule descriptors come from the generated tables and
// are read once, on first use.

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

// The value types the matcher reads itself rather than through a grammar.
enum class CssBuiltinType : uint8_t {
    None, Number, Integer, Percentage, Length, Angle, Time, Frequency, Resolution, Flex, Dimension, Zero, Ident,
    CustomIdent, DashedIdent, String, HexColor, HashToken, FunctionToken, AnPlusB, Url, Urange, AnyValue
};

struct CssPropertyEntry;

struct CssSyntaxNode {
    enum class Kind : uint8_t {
        Keyword,    // name: the keyword
        Type,       // name: "length", "rgb()"; with an optional numeric range
        Property,   // name: the property whose grammar is used
        Function,   // name: the function; terms[0]: its arguments
        Literal,    // name: the character (",", "/", ...)
        Block,      // name: "(" or "["; terms[0]: its contents
        Group,      // terms combined by `combinator`
    };
    enum class Combinator : uint8_t {
        Sequence,            // juxtaposition: all, in order
        AllInAnyOrder,       // &&
        OneOrMoreAnyOrder,   // ||
        OneOf,               // |
    };

    Kind kind = Kind::Group;
    Combinator combinator = Combinator::Sequence;
    std::u16string name;
    std::vector<const CssSyntaxNode*> terms;
    // Multiplier: the node occurs min..max times, separated by commas with "#";
    // "!" asks the group to match something.
    uint32_t min = 1;
    uint32_t max = 1;
    bool commaSeparated = false;
    bool nonEmpty = false;
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    // Type and Property nodes, resolved once the tables are read: a basic
    // type, or the grammar the name stands for (null when unknown).
    CssBuiltinType builtin = CssBuiltinType::None;
    const CssSyntaxNode* resolved = nullptr;
};

class CssGrammar {
public:
    static const CssGrammar& instance();

    // Null when the name is unknown. Property and descriptor names in lower case.
    const CssSyntaxNode* property(const CssPropertyEntry* entry) const;
    const CssSyntaxNode* type(std::u16string_view name) const;
    const CssSyntaxNode* descriptor(std::u16string_view atRule, std::u16string_view name) const;

    // Grammars of the tables that could not be read (they match nothing).
    std::size_t unreadable() const { return unreadable_; }

private:
    CssGrammar();
    // Reads one grammar; null when it is malformed.
    const CssSyntaxNode* parse(std::u16string_view syntax);

    std::deque<CssSyntaxNode> nodes_;
    void resolve();

    std::vector<const CssSyntaxNode*> properties_;   // by index in the property table
    std::unordered_map<std::u16string, const CssSyntaxNode*> types_;
    std::unordered_map<std::u16string, const CssSyntaxNode*> descriptors_;   // "at-rule/name"
    std::size_t unreadable_ = 0;
};
