#pragma once
// The space-separated tokens of an HTML attribute value ("class", "role",
// "aria-owns" ...), and the word lists of the checks' tables.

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

// Each word of a "|"-separated list.
template <typename Each>
void forEachList(std::string_view list, Each each)
{
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find('|', start);
        if (end == std::string_view::npos) end = list.size();
        each(list.substr(start, end - start));
        start = end + 1;
    }
}

// Whether a list of words, each after one `separator`, holds the word.
constexpr bool listed(std::string_view word, std::string_view list, char separator = '|')
{
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(separator, start);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(start, end - start) == word) return true;
        start = end + 1;
    }
    return false;
}

} // namespace HtmlTokens
