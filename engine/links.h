#pragma once
// The links of a document and the facts the program reads beside them, as the
// result's named arrays: "links" (the text as written), "linkstypes"
// ("a href", "img src", ...), "links_line", "links_char", "links_flags",
// "links_expmediatype", "links_statusint_loc", "links_statusstring_loc",
// "linkscomments" (remarks on how a link is written),
// "basehref", "documenttitletext" and "metadesctext".

#include "engine/markupscan.h"
#include "engine/resultdata.h"

#include <set>

// Link flags (45000 of "links_flags").
constexpr int32_t LinkLocal = 0x1;
constexpr int32_t LinkScript = 0x40;
constexpr int32_t LinkStyleSheet = 0x80;
constexpr int32_t LinkNoAbsoluteUrl = 0x100;
constexpr int32_t LinkImage = 0x200;

// True when the attribute of the element (both lower-case) holds a link.
bool isLinkAttribute(std::u16string_view element, std::u16string_view attribute);

class LinkCollector : public MarkupVisitor {
public:
    void tag(const MarkupTag& tag) override;
    void rawText(std::u16string_view element, std::u16string_view text, int32_t line, int32_t column) override;

    // Writes the arrays, taking over the links' texts; fragment-only links
    // are checked against the document's ids and names here.
    void fill(ResultData& result);

private:
    // The links found, one element each, kept as the arrays take them over.
    std::vector<std::u16string> texts_;
    std::vector<std::u16string> types_;
    std::vector<std::u16string> mediaTypes_;
    std::vector<int32_t> lines_;
    std::vector<int32_t> columns_;
    std::vector<int32_t> flags_;
    std::set<std::u16string> anchors_;
    std::u16string base_;
    std::u16string title_;
    std::u16string description_;
    bool hasBase_ = false;
    bool hasTitle_ = false;
    bool hasDescription_ = false;
};
