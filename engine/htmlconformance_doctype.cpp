/*
 * Finds the page's own doctype in the source text and sorts doctypes that carry a system
 * identifier but no public one. ownOffset gives a byte offset, and positionOf turns such an offset
 * into a line and column. The two identifier tests read the parser's document node instead; they
 * share one precondition and compare with the same string, so at most one of them holds.
 */
#include "engine/htmlconformance_doctype.h"

#include "engine/htmltokens.h"

namespace HtmlDoctype {

namespace {

constexpr std::string_view legacyCompatIdentifier = "about:legacy-compat";

bool htmlWithoutPublicIdentifier(const GumboDocument& d)
{
    return d.has_doctype && d.name && std::string_view(d.name) == "html" &&
           (!d.public_identifier || !*d.public_identifier);
}

} // namespace

std::size_t ownOffset(std::string_view source)
{
    std::size_t at = 0;
    while (at < source.size()) {
        if (HtmlTokens::isSpace(source[at])) {
            ++at;
            continue;
        }
        std::string_view rest = source.substr(at);
        if (rest.size() >= 9 && HtmlTokens::equalNoCase(rest.substr(0, 9), "<!doctype")) return at;
        // A comment, or what the tokenizer reads as one ("<?xml ...?>", "<!x>").
        std::size_t end = std::string_view::npos;
        // These two forms are complete comments, so they must be tested before "<!--": a search
        // for "-->" from the fifth character would run on into later text.
        if (rest.starts_with("<!-->") || rest.starts_with("<!--->")) {
            end = rest.find('>') + 1;
        } else if (rest.starts_with("<!--")) {
            end = rest.find("-->", 4);
            if (end != std::string_view::npos) end += 3;
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            end = rest.find('>');
            if (end != std::string_view::npos) end += 1;
        }
        // Reached with text, another tag or an unclosed comment: no doctype can count as the
        // page's own after that.
        if (end == std::string_view::npos) break;
        at += end;
    }
    return std::string_view::npos;
}

GumboSourcePosition positionOf(std::string_view source, std::size_t offset)
{
    GumboSourcePosition p = kGumboEmptySourcePosition;
    p.line = 1;
    p.column = 1;
    for (std::size_t i = 0; i < offset && i < source.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(source[i]);
        if (c == '\n') {
            ++p.line;
            p.column = 1;
        } else if ((c & 0xc0) != 0x80) {
            // UTF-8 continuation bytes are passed over, so a two-byte "é" moves the column by one.
            ++p.column;
        }
    }
    p.offset = static_cast<unsigned>(offset);
    return p;
}

bool legacyCompat(const GumboDocument& d)
{
    return htmlWithoutPublicIdentifier(d) && d.system_identifier && d.system_identifier == legacyCompatIdentifier;
}

bool otherSystemIdentifier(const GumboDocument& d)
{
    return htmlWithoutPublicIdentifier(d) && d.system_identifier && *d.system_identifier &&
           d.system_identifier != legacyCompatIdentifier;
}

} // namespace HtmlDoctype
