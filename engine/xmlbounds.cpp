/*
 * Estimates the attribute work of an XML document by scanning its bytes, without parsing it.
 * declaredAttributeWork takes the internal subset from internalSubset, sums the attributes its
 * ATTLIST declarations can hold for each element name, then counts the start tags of those names
 * behind the subset. The names are views into the caller's text, which nothing here copies. The
 * sum stops at a ceiling instead of overflowing.
 */
#include "engine/xmlbounds.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool nameStart(char c)
{
    // Any byte of a multi-byte UTF-8 character is accepted, so names outside ASCII count without
    // being decoded.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           (static_cast<unsigned char>(c) & 0x80);
}

std::size_t skipSpaces(std::string_view text, std::size_t at)
{
    while (at < text.size() && space(text[at])) ++at;
    return at;
}

std::string_view nameAt(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && !space(text[end]) && text[end] != '>' && text[end] != '/' && text[end] != '[' &&
           text[end] != '"' && text[end] != '\'')
        ++end;
    return text.substr(at, end - at);
}

// The internal subset of the document type declaration: from behind "[" to
// its "]", or empty.
std::string_view internalSubset(std::string_view text)
{
    std::size_t at = text.find("<!DOCTYPE");
    if (at == std::string_view::npos) return {};
    for (at += 9; at < text.size() && text[at] != '[' && text[at] != '>'; ++at) {
        // Quoted identifiers are skipped whole, since a "[" or ">" inside one does not end the
        // head of the declaration.
        if (text[at] != '"' && text[at] != '\'') continue;
        at = text.find(text[at], at + 1);
        if (at == std::string_view::npos) return {};
    }
    if (at >= text.size() || text[at] != '[') return {};
    const std::size_t begin = at + 1;
    for (at = begin; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ']') return text.substr(begin, at - begin);
        std::string_view close;
        // A quote is closed by the same character, so the view is of that character itself. A "]"
        // within quotes, comments or processing instructions does not end the subset.
        if (c == '"' || c == '\'') close = std::string_view(&text[at], 1);
        else if (text.substr(at, 4) == "<!--") close = "-->";
        else if (text.substr(at, 2) == "<?") close = "?>";
        else continue;
        at = text.find(close, at + 1);
        // When something is left unclosed, the rest of the text counts as the subset, so
        // declarations in it are still counted.
        if (at == std::string_view::npos) return text.substr(begin);
        // Stops on the last character of the closing mark; the loop's own step moves past it.
        at += close.size() - 1;
    }
    return text.substr(begin);
}

} // namespace

uint64_t declaredAttributeWork(std::string_view utf8)
{
    const std::string_view subset = internalSubset(utf8);
    if (subset.empty()) return 0;
    // Every attribute definition takes a name, a type and a default: at least
    // two words. Declarations in entities' texts are counted as written.
    std::unordered_map<std::string_view, uint64_t> declared;
    for (std::size_t at = subset.find("<!ATTLIST"); at != std::string_view::npos; at = subset.find("<!ATTLIST", at)) {
        at = skipSpaces(subset, at + 9);
        const std::string_view element = nameAt(subset, at);
        at += element.size();
        uint64_t words = 0;
        while (at < subset.size() && subset[at] != '>') {
            at = skipSpaces(subset, at);
            if (at >= subset.size() || subset[at] == '>') break;
            ++words;
            // A quoted value is one word even with spaces or ">" in it.
            if (subset[at] == '"' || subset[at] == '\'') {
                const std::size_t close = subset.find(subset[at], at + 1);
                at = close == std::string_view::npos ? subset.size() : close + 1;
            } else {
                while (at < subset.size() && !space(subset[at]) && subset[at] != '>') ++at;
            }
        }
        // Rounded up, and added to what earlier declarations gave the same element. For <!ATTLIST
        // p a CDATA "x" b CDATA #IMPLIED> the six words count as 3 attributes, though it declares
        // 2.
        if (!element.empty()) declared[element] += (words + 1) / 2;
    }
    if (declared.empty()) return 0;
    std::unordered_map<std::string_view, uint64_t> elements;
    // The subset is a view into utf8, so the pointer difference is the offset where it ends.
    const auto subsetEnd = static_cast<std::size_t>(subset.data() + subset.size() - utf8.data());
    for (std::size_t at = utf8.find('<', subsetEnd); at != std::string_view::npos; at = utf8.find('<', at + 1)) {
        // End tags, comments and declarations fail this test. A "<p" inside a comment or CDATA
        // section is counted, which can only raise the result.
        if (at + 1 >= utf8.size() || !nameStart(utf8[at + 1])) continue;
        std::string_view name = nameAt(utf8, at + 1);
        if (declared.count(name)) ++elements[name];
    }
    // Each default given to an element is first looked for among the
    // attributes it has: the square of the declared, for every element.
    constexpr uint64_t most = UINT64_MAX / 4;
    uint64_t work = 0;
    for (const auto& [name, count] : elements) {
        // The cap of 2^20 keeps d * d within 2^40.
        const uint64_t d = std::min<uint64_t>(declared[name], 1u << 20);
        // The count is cut before multiplying, so the product stays within most and the addition
        // cannot wrap. The inner max avoids dividing by zero for a declaration without attributes.
        // With 3 attributes and 1000 tags this adds 9000.
        work = std::min(most, work + std::min(most / std::max<uint64_t>(d * d, 1), count) * d * d);
    }
    return work;
}
