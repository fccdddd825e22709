#pragma once
// The CSS of a page, collected during the markup scan: the text of each
// style element (without a type, or of type text/css) and the value of each
// style attribute, with where it starts in the page.

#include "engine/markupscan.h"

class CssChecker;

class EmbeddedCss : public MarkupVisitor {
public:
    void tag(const MarkupTag& tag) override;
    void rawText(const std::u16string& element, std::u16string_view text, int32_t line, int32_t column) override;

    // Checks every piece; pieces holding PHP code ("<?") are left out with
    // `skipCode`.
    void check(CssChecker& checker, bool skipCode) const;

private:
    struct Piece {
        std::u16string text;
        int32_t line;
        int32_t column;
        bool declarations;   // a style attribute
    };
    std::vector<Piece> pieces_;
    bool cssStyle_ = false;   // the style element being read holds CSS
};
