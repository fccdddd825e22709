/*
 * Turns one piece of UTF-16 text into a new string and a count, leaving the input untouched and
 * keeping no state between calls. Some functions edit a StrStoreW copy, some replace line breaks
 * through replaceAll() and replaceUntilGone(), and the white space at line ends goes through
 * PCRE2. The line functions split the text into views, pick or reorder those, and join them with
 * the single break that lineBreakOf() chose. The views point into the caller's text, so it must
 * stay alive until the join.
 */
#include "editortools/texttransform.h"

#include "foundation/numberformat.h"
#include "foundation/strstorew.h"
#include "foundation/textmatch.h"
#include "script/regexlayer.h"

// Must stand before pcre2.h: it maps names such as pcre2_compile to the 16-bit library, whose code
// units match char16_t.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

StrStoreW store(std::u16string_view text) { return StrStoreW(text); }

std::u16string fromStore(const StrStoreW& s) { return std::u16string(s.view()); }

bool isBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Lines at CR LF, LF, CR or LF CR; a break at the end opens no further line.
std::vector<std::u16string_view> splitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i])) continue;
        lines.push_back(text.substr(start, i - start));
        // Two different break characters in a row are one break, two equal ones are two.
        // "a\r\n\r\nb" gives "a", "" and "b"; "a\n\nb" gives the same three lines.
        if (i + 1 < text.size() && isBreak(text[i + 1]) && text[i + 1] != text[i]) ++i;
        start = i + 1;
    }
    // After a final break start equals the size, so "a\n" is one line and an empty text has none.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool endsWithBreak(std::u16string_view text) { return !text.empty() && isBreak(text.back()); }

// splitLines() drops the fact that the text ended in a break, so callers pass it back as
// finalBreak. Mixed breaks all come out as lineBreak.
std::u16string joinLines(const std::vector<std::u16string_view>& lines, std::u16string_view lineBreak, bool finalBreak)
{
    std::u16string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || finalBreak) out += lineBreak;
    }
    return out;
}

// Every `from` to `to`, left to right without rescanning; the count of replacements.
int replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    // `from` must not be empty, or the search would resume at the same place and never end. One
    // pass turns "aaa" into "aa" for "aa" to "a", with a count of 1. Without a match the text is
    // not touched.
    int count = 0;
    std::u16string out;
    std::size_t copied = 0;
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + from.size())) {
        out.append(text, copied, at - copied);
        out += to;
        copied = at + from.size();
        ++count;
    }
    if (count) {
        out.append(text, copied);
        text = std::move(out);
    }
    return count;
}

// The same, pass after pass until a pass replaces nothing.
int replaceUntilGone(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    int total = 0;
    // Ends only if the replacements use up the matches, as here where `to` is one break shorter
    // than `from`. Five breaks under three-to-two become four, three, then two: total 3, which is
    // also the number of breaks removed.
    for (int count; (count = replaceAll(text, from, to)) > 0;) total += count;
    return total;
}

std::u16string repeated(std::u16string_view text, int times)
{
    std::u16string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The count is whatever the given StrStoreW method returns; the change happens on the copy.
Transformed caseChange(std::u16string_view text, int (StrStoreW::*change)())
{
    StrStoreW s = store(text);
    const int count = (s.*change)();
    return {fromStore(s), count};
}

} // namespace

// CR LF is tried first because the later searches would find one of its halves. The results view
// string literals, so they stay valid after the text is gone.
std::u16string_view lineBreakOf(std::u16string_view text)
{
    if (text.find(u"\r\n") != std::u16string_view::npos) return u"\r\n";
    if (text.find(u'\n') != std::u16string_view::npos) return u"\n";
    if (text.find(u'\r') != std::u16string_view::npos) return u"\r";
    return u"\n";
}

Transformed changeToLowercase(std::u16string_view text) { return caseChange(text, &StrStoreW::toLowerCase); }
Transformed changeToUppercase(std::u16string_view text) { return caseChange(text, &StrStoreW::toUpperCase); }
Transformed invertCase(std::u16string_view text) { return caseChange(text, &StrStoreW::swapCase); }

Transformed capitalizeWords(std::u16string_view text)
{
    StrStoreW s = store(text);
    StrStoreW::capitalizeWords(s.getBuffer());
    // The call edits the buffer in place and its result is not used, so the count comes from
    // comparing with the original.
    return {fromStore(s), s.view() == text ? 0 : 1};
}

Transformed changeToEntities(std::u16string_view text)
{
    StrStoreW out;
    int count = 0;
    // A view need not end in a null; the copy provides a terminated string for c_str().
    const std::u16string source(text);
    StrStoreW::htmlEncode(out, source.c_str(), &count, 4);
    return {fromStore(out), count};
}

Transformed changeToReferences(std::u16string_view text, bool nonAsciiOnly)
{
    StrStoreW out;
    int count = 0;
    out.setStringAsCharacterReferences(text.data(), static_cast<int>(text.size()), &count, nonAsciiOnly ? 1 : 0);
    // A character beyond the BMP is written unit by unit.
    std::u16string written(out.view());
    // A single surrogate anywhere discards the first result, and both text and count start over in
    // this loop. U+1F600 is the units 55357 and 56832, so it gives "&#55357;&#56832;" and counts
    // 2.
    if (std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; })) {
        written.clear();
        count = 0;
        for (char16_t c : text) {
            if (nonAsciiOnly && c < 128) {
                written += c;
                continue;
            }
            written += u"&#" + formatUnsigned(c) + u";";
            ++count;
        }
    }
    return {written, count};
}

Transformed changeReferencesToChars(std::u16string_view text)
{
    StrStoreW s = store(text);
    const int count = s.decodeCharacterReferences(nullptr, nullptr, 0x10);
    return {fromStore(s), count};
}

Transformed removeTags(std::u16string_view text)
{
    StrStoreW s = store(text);
    const int count = s.removeTags();
    return {fromStore(s), count};
}

Transformed joinLines(std::u16string_view text)
{
    const std::u16string_view lineBreak = lineBreakOf(text);
    std::u16string body(text);
    // The last break is cut off before the replacement and put back after it, or it would become a
    // space too. "a\r\nb\r\n" gives "a b\r\n" with count 1.
    const bool finalBreak = body.ends_with(lineBreak);
    if (finalBreak) body.resize(body.size() - lineBreak.size());
    const int count = replaceAll(body, lineBreak, u" ");
    if (finalBreak) body += lineBreak;
    return {body, count};
}

Transformed removeDoubleLineBreaks(std::u16string_view text)
{
    const std::u16string_view lineBreak = lineBreakOf(text);
    std::u16string out(text);
    // A CR doubled before CR LF is a break written twice.
    int count = lineBreak == u"\r\n" ? replaceAll(out, u"\r\r\n", u"\r\n") : 0;
    // Runs only when no doubled CR was found, so such a text keeps its real blank lines. It is a
    // single pass: four breaks become two, not one.
    if (!count) count = replaceAll(out, repeated(lineBreak, 2), lineBreak);
    return {out, count};
}

Transformed removeExtraBlankLines(std::u16string_view text)
{
    const std::u16string_view lineBreak = lineBreakOf(text);
    std::u16string out(text);
    // Leaves at most two breaks in a row, that is one blank line. Lines holding blanks or tabs
    // interrupt the run and stay.
    const int count = replaceUntilGone(out, repeated(lineBreak, 3), repeated(lineBreak, 2));
    return {out, count};
}

Transformed removeAllBlankLines(std::u16string_view text)
{
    const std::u16string_view lineBreak = lineBreakOf(text);
    std::u16string out(text);
    const int count = replaceUntilGone(out, repeated(lineBreak, 2), lineBreak);
    return {out, count};
}

Transformed removeWhitespaceChars(std::u16string_view text)
{
    StrStoreW s = store(text);
    s.collapseWhitespace(2);
    // The count is the number of units by which the text got shorter.
    return {fromStore(s), static_cast<int>(text.size() - s.length)};
}

Transformed removeDuplicateLines(std::u16string_view text)
{
    const std::vector<std::u16string_view> lines = splitLines(text);
    std::vector<std::u16string_view> kept;
    kept.reserve(lines.size());
    // Holds views, not copies. Comparison is exact, so lines that differ in case or trailing
    // blanks are both kept. Empty lines are kept without entering the set.
    std::unordered_set<std::u16string_view> seen;
    for (std::u16string_view line : lines)
        if (line.empty() || seen.insert(line).second) kept.push_back(line);
    return {joinLines(kept, lineBreakOf(text), endsWithBreak(text)), static_cast<int>(lines.size() - kept.size())};
}

Transformed sortLines(std::u16string_view text, int flags)
{
    std::vector<std::u16string_view> lines = splitLines(text);
    const bool descending = flags & SortFlag::Descending;
    if (flags & SortFlag::CaseSensitive)
        std::sort(lines.begin(), lines.end(), [descending](std::u16string_view a, std::u16string_view b) {
            // Descending swaps the operands instead of negating the result: a negated "less" would
            // be true for equal lines, which breaks the strict ordering std::sort requires. This
            // comparison goes by code unit, so "Z" comes before "a".
            return descending ? b < a : a < b;
        });
    else
        std::sort(lines.begin(), lines.end(), [descending](std::u16string_view a, std::u16string_view b) {
            return descending ? TextMatch::compareNoCase(b, a) < 0 : TextMatch::compareNoCase(a, b) < 0;
        });
    return {joinLines(lines, lineBreakOf(text), endsWithBreak(text)), static_cast<int>(lines.size())};
}

Transformed encloseLines(std::u16string_view text, std::u16string_view element, int flags, bool xhtml)
{
    const std::u16string_view lineBreak = lineBreakOf(text);
    const std::vector<std::u16string_view> lines = splitLines(text);
    const std::u16string el(element);
    // For the line "x", element "p" gives "<p>x</p>"; with EndMode "br" gives "x<br>", or "x<br
    // />" when xhtml is set. Without EndMode xhtml has no effect.
    const std::u16string before = flags & EncloseFlag::EndMode ? u"" : u"<" + el + u">";
    const std::u16string after = !(flags & EncloseFlag::EndMode) ? u"</" + el + u">"
                                 : xhtml                         ? u"<" + el + u" />"
                                                                 : u"<" + el + u">";
    Transformed result;
    result.lines = static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty()) {
            result.text += before;
            result.text += lines[i];
            result.text += after;
            ++result.count;
        }
        // Written for empty lines too, so the line structure stays even where no tags are added.
        if (i + 1 < lines.size() || endsWithBreak(text)) result.text += lineBreak;
    }
    return result;
}

Transformed removeWhitespaceAtLineEnds(std::u16string_view text, bool endIsLineEnd)
{
    // White space other than line breaks before a line's end: "$" of a
    // multi-line pattern stops at any break, so blank lines and CR LF pairs stay.
    static constexpr char16_t pattern[] = u"(*ANYCRLF)[^\\S\\r\\n]+$";
    // One deleter with an overload for each PCRE2 handle, so both are freed on every way out,
    // including the throw.
    struct Free {
        void operator()(pcre2_code* p) const { pcre2_code_free(p); }
        void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
    };
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<pcre2_code, Free> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                                                         PCRE2_MULTILINE | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error,
                                                         &errorOffset, nullptr));
    std::unique_ptr<pcre2_match_context, Free> limits(pcre2_match_context_create(nullptr));
    if (!code || !limits) throw EOutOfMemoryError(u"removeWhitespaceAtLineEnds()");
    // The limits act only through the match context handed to pcre2_substitute() below.
    pcre2_set_match_limit(limits.get(), RegEx::MatchLimit);
    pcre2_set_depth_limit(limits.get(), RegEx::DepthLimit);
    pcre2_set_heap_limit(limits.get(), RegEx::HeapLimitKiB);
    // Every replacement is empty, so the result is never longer than the text; the extra unit is
    // for the null that PCRE2 writes after it. outLength goes in as the capacity and comes back as
    // the length without that null.
    std::u16string out(text.size() + 1, u'\0');
    PCRE2_SIZE outLength = out.size();
    // PCRE2_NOTEOL stops "$" from matching at the very end of the text only; in multi-line mode it
    // still matches before the breaks inside.
    const uint32_t options = PCRE2_SUBSTITUTE_GLOBAL | (endIsLineEnd ? 0 : PCRE2_NOTEOL);
    const int count = pcre2_substitute(code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, options,
                                       nullptr, limits.get(), reinterpret_cast<PCRE2_SPTR>(u""), 0,
                                       reinterpret_cast<PCRE2_UCHAR*>(out.data()), &outLength);
    // Any PCRE2 error gives the original text with -1, which callers can tell from 0, nothing
    // found.
    if (count < 0) return {std::u16string(text), -1};
    out.resize(outLength);
    return {out, count};
}

std::u16string countedText(int count, const char16_t* noun, const char16_t* rest)
{
    // A count of -1 is written as 0; cast directly it would become 18446744073709551615.
    return formatUnsigned(static_cast<std::uint64_t>(std::max(count, 0))) + std::u16string(StrStoreW::pluralize(noun, count).view()) + rest;
}
