#include "engine/textposition.h"

#include "foundation/char16.h"

namespace {

constexpr std::size_t block = 256;

bool startsPair(const std::u16string& text, std::size_t i)
{
    return text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] < 0xE000;
}

} // namespace

const MessagePositions::LineIndex& MessagePositions::index(int32_t line)
{
    auto [it, added] = indexes_.try_emplace(line);
    if (!added) return it->second;
    const std::u16string& text = lines_[line - 1];
    LineIndex& index = it->second;
    std::size_t column = 0;   // code points passed
    for (std::size_t i = 0; i < text.size(); ++column) {
        if (column % block == 0) index.blockStarts.push_back(i);
        i += startsPair(text, i) ? 2 : 1;
    }
    index.nextCloses.assign(text.size() / block + 1, std::u16string::npos);
    std::size_t next = std::u16string::npos;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == u'>') next = i;
        if (i % block == 0) index.nextCloses[i / block] = next;
    }
    return index;
}

void MessagePositions::place(int32_t line, int32_t column, int32_t& character, int32_t& length)
{
    character = length = 0;
    if (line < 1 || static_cast<std::size_t>(line) > lines_.size() || column < 1) return;
    const std::u16string& text = lines_[line - 1];
    const LineIndex& lineIndex = index(line);
    // From the nearest indexed code point to the column, as far as the line goes.
    std::size_t passed = static_cast<std::size_t>(column - 1);
    std::size_t i = text.size();
    std::size_t steps = 0;
    if (passed / block < lineIndex.blockStarts.size()) {
        i = lineIndex.blockStarts[passed / block];
        steps = passed % block;
    }
    for (; steps > 0 && i < text.size(); --steps) i += startsPair(text, i) ? 2 : 1;
    character = static_cast<int32_t>(i + 1);
    if (i >= text.size()) return;
    if (text[i] != u'<') {
        length = 1;
        return;
    }
    std::size_t close = i;
    std::size_t blockEnd = std::min(text.size(), (i / block + 1) * block);
    while (close < blockEnd && text[close] != u'>') ++close;
    if (close == blockEnd) close = blockEnd < text.size() ? lineIndex.nextCloses[blockEnd / block] : text.npos;
    length = static_cast<int32_t>((close == text.npos ? text.size() : close + 1) - i);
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
