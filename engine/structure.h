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
    void close(const std::u16string& name);

    bool html_;
    bool outline_;
    std::vector<std::u16string> open_;
    std::vector<StructureLine> lines_;
    std::unordered_map<std::u16string, TagCount> counts_;
    std::size_t untracked_ = 0;
    int deepest_ = 0;
    int64_t elements_ = 0;   // start tags
};
