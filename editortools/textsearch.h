#pragma once
// The search of the Find and Replace commands over a document's UTF-16 text,
// on PCRE2's 16-bit library. Plain text is matched literally; whole words
// need a word boundary on both sides of the match (Unicode word characters).
// With the substitution option the replacement is a template of PCRE2's
// extended syntax: $1 or ${1} a group, ${name} a named group, $$ a dollar,
// \n \t and \u{...} escapes, ${1:+yes:no} and ${1:-default} conditions, \U \L
// \E case changes. Without it the replacement is taken as it stands.
//
// Match, depth and heap limits keep a pathological pattern from holding the
// window: reaching one ends the search with SearchLimitException.

#include "foundation/exception.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Option bits of a search; "EditorSearchDlgOptions" stores the set as this number.
namespace SearchOption {
constexpr unsigned CaseSensitive = 0x1;
constexpr unsigned RegularExpression = 0x2;
constexpr unsigned RegexSubstitution = 0x4;   // with RegularExpression: the replacement is a template
constexpr unsigned WholeWords = 0x8;
constexpr unsigned PromptOnReplace = 0x10;    // confirm each replacement
constexpr unsigned All = 0x1F;
} // namespace SearchOption

// A pattern that does not compile, or a replacement template that does not expand.
class SearchException : public Exception {
public:
    using Exception::Exception;
    const char16_t* className() const override { return u"SearchException"; }
};

// A match, depth or heap limit stopped the search.
class SearchLimitException : public SearchException {
public:
    using SearchException::SearchException;
    const char16_t* className() const override { return u"SearchLimitException"; }
};

// A match: UTF-16 offsets, end exclusive.
struct TextMatch {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const TextMatch&) const = default;
};

// A match with its replacement text.
struct TextReplacement {
    std::size_t start = 0;
    std::size_t end = 0;
    std::u16string text;
    bool operator==(const TextReplacement&) const = default;
};

class TextSearch {
public:
    // Compiles the search text with the options; raises SearchException for
    // an empty text or a bad pattern.
    TextSearch(std::u16string_view searchText, unsigned options);
    ~TextSearch();
    TextSearch(const TextSearch&) = delete;
    TextSearch& operator=(const TextSearch&) = delete;

    // Searches subject[from, to) (the text beyond `to` is not seen; the text
    // before `from` is, for look-behinds and word boundaries). Forward: the
    // first match; backward: the match that starts last. A match found here
    // is never empty.
    std::optional<TextMatch> findForward(std::u16string_view subject, std::size_t from, std::size_t to);
    std::optional<TextMatch> findBackward(std::u16string_view subject, std::size_t from, std::size_t to);

    // The replacement for the match that the last find returned.
    std::u16string replacementFor(std::u16string_view subject, std::u16string_view replacement);

    // Every match in subject[from, to) from left to right, none overlapping,
    // with its replacement. An empty match counts here (a pattern such as "^"
    // inserts), but never right where the previous match ended.
    std::vector<TextReplacement> replaceAll(std::u16string_view subject, std::size_t from, std::size_t to,
                                            std::u16string_view replacement);

private:
    struct Compiled;
    // Compiled for a subject that is valid UTF-16 or not (then invalid
    // sequences never match); made again when that changes.
    void prepare(std::u16string_view subject);
    // True when a match starts at or after `start` in subject[0, to).
    bool match(std::u16string_view subject, std::size_t to, std::size_t start, std::uint32_t matchOptions);
    TextMatch lastMatch(std::size_t start) const;
    std::u16string expand(std::u16string_view subject, std::u16string_view replacement);

    std::u16string pattern;
    unsigned options;
    std::unique_ptr<Compiled> compiled;
    std::size_t lastTo = 0;   // the subject length of the last match
};
