/*
 * Gathers the CSS of a page as the markup scan passes and hands it to a CssChecker afterwards.
 * tag() must see a style element before rawText() gets its text, as cssStyle_ carries the decision
 * between them.
 */
#include "engine/embeddedcss.h"

#include "engine/csschecker.h"
#include "foundation/textmatch.h"

void EmbeddedCss::tag(const MarkupTag& tag)
{
    if (tag.end) return;
    if (tag.name == u"style") {
        const MarkupAttribute* type = tag.attribute(u"type");
        cssStyle_ = !type || TextMatch::trimWhitespace(type->value).empty() ||
                    TextMatch::equal(TextMatch::trimWhitespace(type->value), u"text/css", true);
    }
    if (const MarkupAttribute* style = tag.attribute(u"style"); style && !style->value.empty())
        pieces_.push_back({style->value, style->line, style->column, true});
}

void EmbeddedCss::rawText(const std::u16string& element, std::u16string_view text, int32_t line, int32_t column)
{
    if (element == u"style" && cssStyle_) pieces_.push_back({std::u16string(text), line, column, false});
}

void EmbeddedCss::check(CssChecker& checker, bool skipCode) const
{
    for (const Piece& piece : pieces_) {
        if (skipCode && piece.text.find(u"<?") != std::u16string::npos) continue;
        // A style attribute holds bare declarations without a selector, so it needs another entry
        // point than a whole style sheet.
        if (piece.declarations) checker.checkDeclarations(piece.text, piece.line, piece.column);
        else checker.checkStyleSheet(piece.text, piece.line, piece.column);
    }
}
