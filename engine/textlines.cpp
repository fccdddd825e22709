/*
 * Builds TextLines from separate lines or from one whole text, and copies them out again, keeping
 * the text and the line starts in step.
 */
#include "engine/textlines.h"

std::vector<std::u16string> TextLines::toVector() const
{
    std::vector<std::u16string> lines;
    lines.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) lines.emplace_back((*this)[i]);
    return lines;
}

TextLines TextLines::of(const std::vector<std::u16string>& lines)
{
    TextLines joined;
    std::size_t total = 0;
    for (const auto& line : lines) total += line.size() + 1;
    joined.text_.reserve(total);
    joined.starts_.reserve(lines.size());
    for (const auto& line : lines) joined.push_back(line);
    return joined;
}

TextLines TextLines::ofText(std::u16string text)
{
    TextLines lines;
    lines.starts_.push_back(0);
    for (std::size_t end = text.find(u'\n'); end != std::u16string::npos; end = text.find(u'\n', end + 1))
        lines.starts_.push_back(end + 1);
    // Added after the search, so that it starts no further line: "a\nb" becomes "a\nb\n" with
    // starts 0 and 2.
    text += u'\n';
    lines.text_ = std::move(text);
    return lines;
}
