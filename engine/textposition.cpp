#include "engine/textposition.h"

#include "foundation/char16.h"

int32_t utf16Column(const std::u16string& line, int32_t column)
{
    if (column < 1) return 0;
    std::size_t i = 0;
    for (int32_t cp = 1; cp < column && i < line.size(); ++cp) {
        bool pair = line[i] >= 0xD800 && line[i] < 0xDC00 && i + 1 < line.size() && line[i + 1] >= 0xDC00 &&
                    line[i + 1] < 0xE000;
        i += pair ? 2 : 1;
    }
    return static_cast<int32_t>(i + 1);
}

int32_t markedLength(const std::vector<std::u16string>& lines, int32_t line, int32_t column)
{
    if (line < 1 || column < 1 || static_cast<std::size_t>(line) > lines.size()) return 0;
    const std::u16string& text = lines[line - 1];
    std::size_t at = static_cast<std::size_t>(column - 1);
    if (at >= text.size()) return 0;
    if (text[at] != u'<') return 1;
    std::size_t close = text.find(u'>', at);
    return static_cast<int32_t>((close == std::u16string::npos ? text.size() : close + 1) - at);
}

std::string joinedUtf8(const std::vector<std::u16string>& lines)
{
    std::string out;
    for (const auto& line : lines) {
        std::string bytes = toUtf8(line);
        for (char c : bytes) {
            if (c == '\0') out += "\xEF\xBF\xBD";
            else out += c;
        }
        out += '\n';
    }
    return out;
}
