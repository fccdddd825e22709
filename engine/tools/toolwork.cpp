/*
 * Changes between the one text the tools edit and its lines, and applies collected edits in a
 * single pass over that text.
 */
#include "engine/tools/toolwork.h"

void ToolWork::fail(std::u16string why)
{
    Message m;
    m.type = TypeError;
    m.text = std::move(why);
    messages.push_back(std::move(m));
    failed = true;
}

void applyEdits(std::u16string& text, const std::vector<TextEdit>& edits)
{
    if (edits.empty()) return;
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t at = 0;
    for (const auto& edit : edits) {
        // Copies the untouched text between two edits. An edit that began before `at` would make
        // this length wrap around, hence the ascending order.
        out.append(text, at, edit.begin - at);
        out += edit.replacement;
        at = edit.end;
    }
    out.append(text, at, std::u16string::npos);
    text = std::move(out);
}

std::u16string joinLines(const std::vector<std::u16string>& lines)
{
    std::size_t total = 0;
    for (const auto& line : lines) total += line.size() + 1;
    std::u16string text;
    text.reserve(total);
    for (const auto& line : lines) {
        text += line;
        text += u'\n';
    }
    return text;
}

std::vector<std::u16string> splitLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        // Steps over the break: "a\nb" and "a\nb\n" both give two lines, and an empty text gives
        // none.
        start = end + 1;
    }
    return lines;
}
