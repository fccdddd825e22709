#pragma once
// The space-separated tokens of an HTML attribute value ("class", "role",
// "aria-owns" ...).

#include <string_view>

namespace HtmlTokens {

constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

template <typename Each>
void forEachToken(std::string_view value, Each each)
{
    std::size_t start = 0;
    while (start < value.size()) {
        while (start < value.size() && isSpace(value[start])) ++start;
        std::size_t end = start;
        while (end < value.size() && !isSpace(value[end])) ++end;
        if (end > start) each(value.substr(start, end - start));
        start = end;
    }
}

} // namespace HtmlTokens
