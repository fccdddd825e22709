/*
 * Collects the style sheets and scripts of a page during the markup scan and moves messages about
 * them back to their place in the page. tag() notes what an opened style or script element holds,
 * and rawText() relies on that note, so the tag must arrive before its text. Attribute values go
 * through attribute(), which decodes character references and records where each decoded character
 * was written; placeInPage() reads that record.
 */
#include "engine/embeddedcode.h"

#include "engine/globalvalues.h"
#include "foundation/strstorew.h"
#include "foundation/textmatch.h"

#include <algorithm>

using namespace std::string_view_literals;

namespace {

// Empty when there is no type. Blanks before the semicolon stay, so callers trim again: "text/css
// ; x" gives "text/css " here.
std::u16string_view typeOf(const MarkupTag& tag)
{
    const MarkupAttribute* type = tag.attribute(u"type");
    if (!type) return {};
    std::u16string_view t = TextMatch::trimWhitespace(type->value);
    return t.substr(0, t.find(u';'));
}

// Offset of the character at `line` (counted from `firstLine`) and 1-based
// `column` in a text that starts at `firstColumn`; and back.
std::size_t offsetAt(std::u16string_view text, int32_t firstLine, int32_t firstColumn, int32_t line, int32_t column)
{
    std::size_t start = 0;
    for (int32_t l = firstLine; l < line; ++l) {
        std::size_t feed = text.find(u'\n', start);
        if (feed == std::u16string_view::npos) return text.size();
        start = feed + 1;
    }
    int32_t base = line == firstLine ? firstColumn : 1;
    return std::min(text.size(), start + static_cast<std::size_t>(std::max(column - base, 0)));
}

void positionOf(std::u16string_view text, int32_t firstLine, int32_t firstColumn, std::size_t offset, int32_t& line,
                int32_t& column)
{
    line = firstLine;
    std::size_t start = 0;
    // A line feed exactly at the offset does not count: that position still belongs to the line
    // the feed ends.
    for (std::size_t feed; (feed = text.find(u'\n', start)) != std::u16string_view::npos && feed < offset;) {
        ++line;
        start = feed + 1;
    }
    column = static_cast<int32_t>(offset - start) + (line == firstLine ? firstColumn : 1);
}

} // namespace

void EmbeddedCode::Piece::placeInPage(Message& m) const
{
    // Without a map the text stands in the page as it was checked, so the message is already
    // right.
    if (writtenOffsets.empty() || m.line < line || m.character < 1) return;
    std::size_t from = offsetAt(text, line, column, m.line, m.character);
    std::size_t to = std::min(text.size(), from + static_cast<std::size_t>(std::max(m.length, 0)));
    // Both offsets are at most text.size(), and the map has one entry more than the text, so both
    // are valid indexes. For "a&amp;b", decoded to "a&b", the map is 0, 1, 6, 7: a message on the
    // "&" of length 1 runs from 1 to 6 and gets length 5.
    std::size_t writtenFrom = writtenOffsets[from], writtenTo = writtenOffsets[to];
    positionOf(written, line, column, writtenFrom, m.line, m.character);
    m.length = static_cast<int32_t>(writtenTo - writtenFrom);
}

void EmbeddedCode::attribute(Kind kind, const MarkupAttribute& a)
{
    if (TextMatch::trimWhitespace(a.value).empty()) return;
    if (a.value.find(u'&') == std::u16string_view::npos) {
        pieces_.push_back({kind, std::u16string(a.value), a.line, a.column, {}, {}});
        return;
    }
    const std::u16string v(a.value);   // the references are decoded from a text that ends in NUL
    Piece piece{kind, {}, a.line, a.column, {}, {}};
    bool decoded = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        unsigned consumed = 0;
        // Zero means that no reference was decoded, and the "&" is then kept as it stands.
        char16_t c = v[i] == u'&' ? StrStoreW::decodeCharacterReference(v.c_str() + i + 1, &consumed, 0, nullptr) : 0;
        piece.writtenOffsets.push_back(i);
        if (c) {
            piece.text += c;
            i += consumed;
            decoded = true;
        } else {
            piece.text += v[i];
        }
    }
    // The entry for the end lets a message reach the last character.
    piece.writtenOffsets.push_back(v.size());
    if (decoded) piece.written = v;
    else piece.writtenOffsets.clear();
    pieces_.push_back(std::move(piece));
}

void EmbeddedCode::tag(const MarkupTag& tag)
{
    if (tag.end) return;
    if (tag.name == u"style"sv) {
        std::u16string_view type = typeOf(tag);
        cssStyle_ = type.empty() || TextMatch::equal(TextMatch::trimWhitespace(type), u"text/css", true);
    } else if (tag.name == u"script"sv) {
        std::u16string_view type = TextMatch::trimWhitespace(typeOf(tag));
        // A missing or blank type means a classic script. A type that no test accepts makes the
        // element data, and rawText() drops its text.
        if (type.empty() || GlobalValues::mediaTypeTest(25009, type) == 1) scriptKind_ = 1;
        else if (TextMatch::equal(type, u"module", true)) scriptKind_ = 2;
        else scriptKind_ = 0;
    }
    for (const MarkupAttribute& a : tag.attributes) {
        // This runs for every opening tag, style and script included. The length test keeps an
        // attribute named just "on" from counting as a handler.
        if (a.name == u"style"sv) attribute(Kind::Declarations, a);
        else if (a.name.size() > 2 && a.name.starts_with(u"on"sv)) attribute(Kind::Handler, a);
    }
}

void EmbeddedCode::rawText(std::u16string_view element, std::u16string_view text, int32_t line, int32_t column)
{
    if (element == u"style"sv && cssStyle_) pieces_.push_back({Kind::StyleSheet, std::u16string(text), line, column, {}, {}});
    if (element == u"script"sv && scriptKind_ != 0)
        pieces_.push_back(
            {scriptKind_ == 2 ? Kind::Module : Kind::Script, std::u16string(text), line, column, {}, {}});
}
