#pragma once
// The regular expressions of matchRegEx and replaceRegEx on PCRE2's 16-bit
// library: pattern, subjects and template stay UTF-16. Every call compiles the
// pattern afresh (UTF, matching invalid UTF so an unpaired surrogate is never
// matched and stays in the text, any line break ends a line) and searches
// with not-empty. Match, depth and heap limits keep a hostile subject from
// holding the run; reaching one fails like a bad pattern.

#include "foundation/exception.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A failure of the layer: an empty pattern, a compile error or a limit.
class RegExException : public Exception {
public:
    using Exception::Exception;
    const char16_t* className() const override { return u"RegExException"; }
};

namespace RegEx {

// The limits of every search, per start position: backtracking steps, nesting
// depth, and the heap for backtracking frames in KiB. A hostile pattern or
// subject ends the search with a failure.
inline constexpr std::uint32_t MatchLimit = 10'000'000;
inline constexpr std::uint32_t DepthLimit = 1'000'000;
inline constexpr std::uint32_t HeapLimitKiB = 256 * 1024;

// Option bits of the flags argument; other bits are ignored.
constexpr std::int32_t Caseless = 0x1;
constexpr std::int32_t Multiline = 0x2;
constexpr std::int32_t DotAll = 0x4;

// True when the pattern matches somewhere in the subject.
bool isMatch(std::u16string_view pattern, std::int32_t flags, std::u16string_view subject);

// The subject with every match replaced by the expanded template. After each
// replacement the search goes on just after the inserted text; the items that
// show the subject ($` $' $_) show it as it was before any replacement, so
// each replacement is expanded once. Nothing when the result would grow
// longer than `maxLength`, or when `stop`, asked before every search after
// the first, answers true.
std::optional<std::u16string> replaceAll(std::u16string_view pattern, std::int32_t flags,
                                         std::u16string_view subject, std::u16string_view replacement,
                                         std::size_t maxLength, const std::function<bool()>& stop);

} // namespace RegEx
