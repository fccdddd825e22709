#pragma once
// The space-separated tokens of an HTML attribute value ("class", "role",
// "aria-owns" ...), the word lists of the checks' tables, and the small ASCII
// helpers the HTML checks share.

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace HtmlTokens {

constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Equal but for the case of ASCII letters.
constexpr bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Without the spaces at either end.
constexpr std::string_view trimmed(std::string_view v)
{
    while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
    return v;
}

// The text in the curly quotes of the messages, UTF-8.
inline std::string quoted(std::string_view s) { return "\xe2\x80\x9c" + std::string(s) + "\xe2\x80\x9d"; }

template <std::size_t N>
bool among(std::string_view word, const std::string_view (&words)[N])
{
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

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
