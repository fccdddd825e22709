/*
 * Recognises a document type declaration at the start of a page by its public identifier and
 * prepares the page's text for the SGML parser. findKnownDoctype moves one offset forward through
 * the text; the scanning helpers return the next offset, or npos for a construct that is not
 * closed. A required part that is missing ends the search with a finding whose `dtd` is null. The
 * internal subset is measured before the text is changed, and both changes keep the length, so
 * offsets found earlier still hold.
 */
#include "engine/sgml/doctypes.h"

#include "engine/limits.h"
#include "engine/sgml/entityexpansion.h"
#include "engine/text.h"

#include <array>

namespace {

// Findings point into this table; it has static storage, so those pointers stay valid after the
// search returns. Several identifiers may share one name: the first four all give "HTML 2.0".
constexpr std::array<KnownDtd, 20> knownDtds{{
    {u"-//IETF//DTD HTML//EN", u"HTML 2.0", false},
    {u"-//IETF//DTD HTML 2.0//EN", u"HTML 2.0", false},
    {u"-//IETF//DTD HTML Level 2//EN", u"HTML 2.0", false},
    {u"-//IETF//DTD HTML 2.0 Level 2//EN", u"HTML 2.0", false},
    {u"-//IETF//DTD HTML Level 1//EN", u"HTML 2.0 Level 1", false},
    {u"-//IETF//DTD HTML 2.0 Level 1//EN", u"HTML 2.0 Level 1", false},
    {u"-//IETF//DTD HTML Strict//EN", u"HTML 2.0 Strict", false},
    {u"-//IETF//DTD HTML 2.0 Strict//EN", u"HTML 2.0 Strict", false},
    {u"-//W3C//DTD HTML 3.2//EN", u"HTML 3.2", false},
    {u"-//W3C//DTD HTML 3.2 Final//EN", u"HTML 3.2", false},
    {u"-//W3C//DTD HTML 4.0//EN", u"HTML 4.0 Strict", false},
    {u"-//W3C//DTD HTML 4.0 Transitional//EN", u"HTML 4.0 Transitional", false},
    {u"-//W3C//DTD HTML 4.0 Frameset//EN", u"HTML 4.0 Frameset", false},
    {u"-//W3C//DTD HTML 4.01//EN", u"HTML 4.01 Strict", false},
    {u"-//W3C//DTD HTML 4.01 Transitional//EN", u"HTML 4.01 Transitional", false},
    {u"-//W3C//DTD HTML 4.01 Frameset//EN", u"HTML 4.01 Frameset", false},
    {u"-//W3C//DTD XHTML 1.0 Strict//EN", u"XHTML 1.0 Strict", true},
    {u"-//W3C//DTD XHTML 1.0 Transitional//EN", u"XHTML 1.0 Transitional", true},
    {u"-//W3C//DTD XHTML 1.0 Frameset//EN", u"XHTML 1.0 Frameset", true},
    {u"-//W3C//DTD XHTML 1.1//EN", u"XHTML 1.1", true},
}};

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool startsWithNoCase(std::u16string_view text, std::size_t at, std::u16string_view word)
{
    // The length test must come first, as substr throws when `at` lies past the end.
    return at + word.size() <= text.size() &&
           EngineText::lowerAscii(text.substr(at, word.size())) == EngineText::lowerAscii(word);
}

std::size_t skipSpaces(std::u16string_view text, std::size_t at)
{
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// Past what may come before the declaration; npos when a construct is not closed.
std::size_t prologEnd(std::u16string_view text)
{
    std::size_t at = !text.empty() && text[0] == u'\xFEFF' ? 1 : 0;
    for (;;) {
        at = skipSpaces(text, at);
        std::u16string_view close;
        // Only the first five characters are compared, so "<?xml-stylesheet" is skipped in the
        // same way as an XML declaration.
        if (text.substr(at, 5) == u"<?xml") close = u"?>";
        else if (text.substr(at, 4) == u"<!--") close = u"-->";
        else return at;
        std::size_t end = text.find(close, at + 2);
        if (end == std::u16string_view::npos) return end;
        at = end + close.size();
    }
}

// The end of a quoted literal starting at `at` (past its closing quote), or npos.
std::size_t literalEnd(std::u16string_view text, std::size_t at)
{
    if (at >= text.size() || (text[at] != u'"' && text[at] != u'\'')) return std::u16string_view::npos;
    std::size_t close = text.find(text[at], at + 1);
    return close == std::u16string_view::npos ? close : close + 1;
}

// The "]" that closes the internal subset opened at `open`, or npos.
std::size_t subsetEnd(std::u16string_view text, std::size_t open)
{
    // Quoted literals and comments are stepped over whole, so a "]" inside them does not end the
    // subset.
    for (std::size_t at = open + 1; at < text.size();) {
        char16_t c = text[at];
        if (c == u'"' || c == u'\'') {
            at = literalEnd(text, at);
            if (at == std::u16string_view::npos) return at;
        } else if (text.substr(at, 4) == u"<!--") {
            std::size_t end = text.find(u"-->", at + 4);
            if (end == std::u16string_view::npos) return end;
            at = end + 3;
        } else if (c == u']') {
            // A "]" closes the subset only when ">" follows, with or without white space between.
            std::size_t after = skipSpaces(text, at + 1);
            if (after < text.size() && text[after] == u'>') return at;
            ++at;
        } else {
            ++at;
        }
    }
    return std::u16string_view::npos;
}

// An internal subset that declares external entities would have the parser
// open files or addresses the page names.
bool declaresExternalEntities(std::u16string_view subset)
{
    // A plain word search errs towards dropping: "system" in a comment or in an entity's text is
    // enough to match.
    std::u16string lower = EngineText::lowerAscii(subset);
    return lower.find(u"system") != std::u16string::npos || lower.find(u"public") != std::u16string::npos;
}

} // namespace

// Takes the page by value, as the same string is edited and moved into the finding. `dtd` and
// `text` are set together at the very end, so callers test `dtd` before they use the rest.
DoctypeFinding findKnownDoctype(std::u16string text)
{
    DoctypeFinding finding;
    std::u16string_view view(text);
    std::size_t at = prologEnd(view);
    if (at == std::u16string_view::npos || !startsWithNoCase(view, at, u"<!DOCTYPE")) return finding;
    const std::size_t declaration = at;
    at += 9;
    std::size_t afterSpace = skipSpaces(view, at);
    // White space is required here: "<!DOCTYPEhtml" is not accepted.
    if (afterSpace == at) return finding;
    at = afterSpace;
    while (at < view.size() && !isSpace(view[at]) && view[at] != u'>' && view[at] != u'[') ++at;   // the name
    at = skipSpaces(view, at);
    if (!startsWithNoCase(view, at, u"PUBLIC")) return finding;
    at = skipSpaces(view, at + 6);
    std::size_t publicEnd = literalEnd(view, at);
    if (publicEnd == std::u16string_view::npos) return finding;
    const std::size_t publicBegin = at + 1;
    // literalEnd gives the offset past the closing quote, hence the -1. With the opening quote at
    // 22 and the closing one at 44, publicBegin is 23 and publicEnd 45, so the identifier has 45 -
    // 1 - 23 = 21 characters.
    const std::u16string_view publicId = view.substr(publicBegin, publicEnd - 1 - publicBegin);
    const KnownDtd* dtd = nullptr;
    // Equal sizes turn the prefix test into a whole match without regard to case. They also let
    // the catalog's spelling replace the page's without moving a character.
    for (const KnownDtd& known : knownDtds)
        if (known.publicId.size() == publicId.size() && startsWithNoCase(publicId, 0, known.publicId)) dtd = &known;
    if (!dtd) return finding;

    at = skipSpaces(view, publicEnd);
    std::size_t systemEnd = literalEnd(view, at);
    // The system identifier is optional; without one `at` stays at the "[" or ">" expected next.
    if (systemEnd != std::u16string_view::npos) at = skipSpaces(view, systemEnd);
    bool dropSubset = false;
    std::size_t subsetClose = 0;
    if (at < view.size() && view[at] == u'[') {
        subsetClose = subsetEnd(view, at);
        if (subsetClose == std::u16string_view::npos) return finding;
        dropSubset = declaresExternalEntities(view.substr(at + 1, subsetClose - at - 1));
        const uint64_t limit = EngineLimits::sgmlWorkBase + EngineLimits::sgmlWorkPerByte * view.size();
        // Expansion is measured only for a subset that is not dropped already, so entitiesTooLarge
        // stays false when external entities are the reason. validateAgainstDtd picks its message
        // by that.
        finding.entitiesTooLarge = !dropSubset && entityExpansion(view, at + 1, subsetClose, limit) > limit;
        dropSubset = dropSubset || finding.entitiesTooLarge;
    } else if (at >= view.size() || view[at] != u'>') {
        return finding;
    }

    // Same length: every line and column stays where it was.
    text.replace(publicBegin, dtd->publicId.size(), dtd->publicId);
    // The brackets stay and line feeds are kept, so the declaration remains well formed and later
    // lines keep their numbers.
    if (dropSubset)
        for (std::size_t i = at + 1; i < subsetClose; ++i)
            if (text[i] != u'\n') text[i] = u' ';
    finding.dtd = dtd;
    finding.text = std::move(text);
    finding.subsetDropped = dropSubset;
    finding.declarationOffset = declaration;
    return finding;
}
