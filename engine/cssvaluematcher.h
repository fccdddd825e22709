#pragma once
// Matches a declaration's value against a grammar of the CSS value-definition
// syntax: combinators, multipliers, "#" lists, "!" groups, numeric ranges,
// functions and blocks, the named types of the grammar tables and the basic
// types (numbers, dimensions by unit, identifiers, strings, URLs, colours in
// hex). calc() and the other math functions stand for any numeric type.

#include "engine/cssparser.h"
#include "engine/csssyntax.h"

#include <span>
#include <utility>

enum class CssMatch { Match, Mismatch, Unchecked };

// What the matcher does once a part of the grammar has matched up to a
// position: a reference to a callable, made without allocating.
class CssContinuation {
public:
    template <typename F>
    CssContinuation(const F& f)
        : object_(&f), call_([](const void* o, std::size_t pos) { return (*static_cast<const F*>(o))(pos); })
    {
    }
    CssContinuation(const CssContinuation&) = default;
    bool operator()(std::size_t pos) const { return call_(object_, pos); }

private:
    const void* object_;
    bool (*call_)(const void*, std::size_t);
};

class CssValueMatcher {
public:
    // Unchecked when the value is too large or too ambiguous to be matched in
    // bounded time. On a mismatch `offending` is the value's node where the
    // match broke off. `source` is the text the value was read from.
    CssMatch match(std::u16string_view source, const CssSyntaxNode* grammar, const std::vector<CssNode>& value,
                   const CssNode*& offending);

    // A component value, whitespace left out; the items of a function's
    // arguments or a block's contents follow one another in the matcher's list.
    struct Item {
        const CssNode* node;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    using Items = std::span<const Item>;

private:
    using Next = CssContinuation;

    // Appends the items of `nodes` (and after them those of their contents)
    // to the list; answers where they start and how many there are.
    std::pair<uint32_t, uint32_t> list(const std::vector<CssNode>& nodes);
    Items childrenOf(const Item& item) const { return Items(items_).subspan(item.first, item.count); }

    bool node(const CssSyntaxNode* n, Items in, std::size_t pos, const Next& next);
    bool repeat(const CssSyntaxNode* n, Items in, std::size_t pos, uint32_t count, const Next& next);
    bool once(const CssSyntaxNode* n, Items in, std::size_t pos, const Next& next);
    bool group(const CssSyntaxNode* n, Items in, std::size_t pos, const Next& next);
    // The group's terms by its combinator, "!" left aside.
    bool terms(const CssSyntaxNode* n, Items in, std::size_t pos, const Next& next);
    bool sequence(const CssSyntaxNode* n, std::size_t term, Items in, std::size_t pos, const Next& next);
    bool anyOrder(const CssSyntaxNode* n, uint64_t used, Items in, std::size_t pos, const Next& next);
    bool type(const CssSyntaxNode* n, Items in, std::size_t pos, const Next& next);
    bool singleItemType(const CssSyntaxNode* n, const Item& item) const;
    // A component value the keyword matches.
    bool isKeyword(const CssToken& t, std::u16string_view keyword) const;
    bool whole(const CssSyntaxNode* n, Items in);
    bool consumed(Items in, std::size_t pos, std::size_t count, const Next& next);
    bool urange(Items in, std::size_t pos, const Next& next);

    std::u16string_view source_;
    std::vector<Item> items_;   // of the value at hand; its room is kept for the next value
    const Item* top_ = nullptr;
    std::size_t furthest_ = 0;
    std::size_t steps_ = 0;
    bool exhausted_ = false;
};
