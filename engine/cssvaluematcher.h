#pragma once
// Matches a declaration's value against a grammar of the CSS value-definition
// syntax: combinators, multipliers, "#" lists, "!" groups, numeric ranges,
// functions and blocks, the named types of the grammar tables and the basic
// types (numbers, dimensions by unit, identifiers, strings, URLs, colours in
// hex). calc() and the other math functions stand for any numeric type.

#include "engine/cssparser.h"
#include "engine/csssyntax.h"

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
    explicit CssValueMatcher(std::u16string_view source) : source_(source) {}

    // Unchecked when the value is too large or too ambiguous to be matched in
    // bounded time. On a mismatch `offending` is the value's node where the
    // match broke off.
    CssMatch match(const CssSyntaxNode* grammar, const std::vector<CssNode>& value, const CssNode*& offending);

    struct Item {
        const CssNode* node;
        std::vector<Item> children;   // of a function or block, whitespace left out
    };

private:
    using Next = CssContinuation;

    bool node(const CssSyntaxNode* n, const std::vector<Item>& in, std::size_t pos, const Next& next);
    bool repeat(const CssSyntaxNode* n, const std::vector<Item>& in, std::size_t pos, uint32_t count,
                const Next& next);
    bool once(const CssSyntaxNode* n, const std::vector<Item>& in, std::size_t pos, const Next& next);
    bool group(const CssSyntaxNode* n, const std::vector<Item>& in, std::size_t pos, const Next& next);
    // The group's terms by its combinator, "!" left aside.
    bool terms(const CssSyntaxNode* n, const std::vector<Item>& in, std::size_t pos, const Next& next);
    bool sequence(const CssSyntaxNode* n, std::size_t term, const std::vector<Item>& in, std::size_t pos,
                  const Next& next);
    bool anyOrder(const CssSyntaxNode* n, uint64_t used, const std::vector<Item>& in, std::size_t pos,
                  const Next& next);
    bool type(const CssSyntaxNode* n, const std::vector<Item>& in, std::size_t pos, const Next& next);
    bool whole(const CssSyntaxNode* n, const std::vector<Item>& in);
    bool consumed(const std::vector<Item>& in, std::size_t pos, std::size_t count, const Next& next);
    bool urange(const std::vector<Item>& in, std::size_t pos, const Next& next);

    std::u16string_view source_;
    const std::vector<Item>* top_ = nullptr;
    std::size_t furthest_ = 0;
    std::size_t steps_ = 0;
    bool exhausted_ = false;
};
