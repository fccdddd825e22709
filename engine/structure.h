#pragma once
// The element outline of a document (the Structure page: one line per start
// tag, indented by nesting, with its source position), the tag counts, and the
// deepest nesting met.
//
// Tag counts per element: Start = start tags, End = end tags, Used = the
// element's appearances (start tags, or end tags when more of those).

#include "engine/markupscan.h"
#include "engine/resultdata.h"

#include <unordered_map>

class StructureBuilder : public MarkupVisitor {
public:
    // Without `outline` only the nesting and the element count are kept.
    explicit StructureBuilder(bool html, bool outline = true) : html_(html), outline_(outline) {}
    void tag(const MarkupTag& tag) override;

    int deepestNesting() const { return deepest_; }
    int64_t elementCount() const { return elements_; }
    void fill(ResultData& result);

private:
    // A name's tag counts, and what the nesting needs to know of it, found
    // once per name.
    struct NameFacts {
        TagCount count;
        bool isVoid = false;
        bool closesItself = false;
    };
    // Names are looked up by the view the scan hands over, without a copy.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
    };

    void close(std::u16string_view name);

    bool html_;
    bool outline_;
    std::vector<std::u16string> open_;
    std::vector<StructureLine> lines_;
    std::unordered_map<std::u16string, NameFacts, NameHash, std::equal_to<>> counts_;
    std::size_t untracked_ = 0;
    int deepest_ = 0;
    int64_t elements_ = 0;   // start tags
};
