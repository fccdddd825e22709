/*
 * Picks the kind of a document from three clues, tried in turn: the extension of its name, its
 * media type and the start of its text. The first two report whether they knew their clue, so an
 * unknown one falls through to the next. The look at the text gives an answer in every case, Html
 * when nothing else fits.
 */
#include "engine/documentkind.h"

#include "engine/text.h"
#include "foundation/textmatch.h"

namespace {

bool equalsNoCase(std::u16string_view a, std::u16string_view b) { return TextMatch::equal(a, b, true); }

bool kindFromExtension(const std::u16string& name, DocumentKind& kind)
{
    std::size_t slash = name.find_last_of(u"/\\");
    std::size_t dot = name.rfind(u'.');
    // A dot before the last slash belongs to a folder: "site.v2/readme" has no extension and is
    // left to the next clue.
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return false;
    // Lower case lets "INDEX.HTM" match the table. A name ending in a dot gives an empty
    // extension, which matches no row.
    std::u16string ext = EngineText::lowerAscii(std::u16string_view(name).substr(dot + 1));
    static const struct {
        const char16_t* ext;
        DocumentKind kind;
    } table[] = {
        {u"htm", DocumentKind::Html},   {u"html", DocumentKind::Html},  {u"shtml", DocumentKind::Html},
        {u"xhtml", DocumentKind::Xhtml}, {u"xht", DocumentKind::Xhtml}, {u"xml", DocumentKind::Xml},
        {u"xsl", DocumentKind::Xml},    {u"xslt", DocumentKind::Xml},   {u"svg", DocumentKind::Xml},
        {u"rss", DocumentKind::Xml},    {u"atom", DocumentKind::Xml},   {u"xsd", DocumentKind::Xml},
        {u"php", DocumentKind::Php},    {u"php3", DocumentKind::Php},   {u"php4", DocumentKind::Php},
        {u"php5", DocumentKind::Php},   {u"phtml", DocumentKind::Php},  {u"txt", DocumentKind::Text},
        {u"text", DocumentKind::Text},  {u"log", DocumentKind::Text},
    };
    for (const auto& entry : table)
        if (ext == entry.ext) {
            kind = entry.kind;
            return true;
        }
    return false;
}

bool kindFromContentType(const std::u16string& contentType, DocumentKind& kind)
{
    // Parameters are cut off: "text/html; charset=utf-8" becomes "text/html". Without a semicolon
    // the whole text is kept.
    std::u16string_view type = TextMatch::trimWhitespace(std::u16string_view(contentType).substr(0, contentType.find(u';')));
    if (equalsNoCase(type, u"text/html")) kind = DocumentKind::Html;
    else if (equalsNoCase(type, u"application/xhtml+xml")) kind = DocumentKind::Xhtml;
    else if (equalsNoCase(type, u"text/xml") || equalsNoCase(type, u"application/xml")) kind = DocumentKind::Xml;
    else if (equalsNoCase(type, u"text/plain")) kind = DocumentKind::Text;
    else return false;
    return true;
}

DocumentKind kindFromContent(const TextLines& lines)
{
    std::u16string head;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        head += lines[i].substr(0, 512);
        head += u'\n';
        // Two lines of 600 characters are enough: each adds 512 and a line break, which makes
        // 1026.
        if (head.size() > 1024) break;
    }
    // Trimming keeps blank lines at the top from hiding "<?xml" from the starts_with test.
    std::u16string lower = EngineText::lowerAscii(TextMatch::trimWhitespace(head));
    bool xmlDeclaration = lower.starts_with(u"<?xml");
    bool xhtml = lower.find(u"xhtml") != std::u16string::npos;
    // The XML declaration is tested before "<?php", so a text that has both never becomes Php.
    if (xmlDeclaration) return xhtml || lower.find(u"<html") != std::u16string::npos ? DocumentKind::Xhtml
                                                                                     : DocumentKind::Xml;
    if (lower.find(u"<?php") != std::u16string::npos) return DocumentKind::Php;
    // Without a declaration both signs are needed: a plain "<!doctype html>" stays Html even if
    // "xhtml" occurs near it.
    return xhtml && lower.find(u"<!doctype html public") != std::u16string::npos ? DocumentKind::Xhtml
                                                                               : DocumentKind::Html;
}

} // namespace

DocumentKind documentKind(const std::u16string& name, const std::u16string& contentType, const TextLines& lines)
{
    DocumentKind kind = DocumentKind::Html;
    if (kindFromExtension(name, kind) || kindFromContentType(contentType, kind)) return kind;
    return kindFromContent(lines);
}
