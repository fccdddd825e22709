#include "engine/textposition.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t block = 256;

bool startsPair(const std::u16string& text, std::size_t i)
{
    return text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] < 0xE000;
}

constexpr uint64_t asciiHigh = 0xFF80FF80FF80FF80ull, ones = 0x0001000100010001ull, tops = 0x8000800080008000ull;

// Four UTF-16 units, all ASCII other than NUL, which UTF-8 keeps as they are.
bool plainAscii(uint64_t units) { return (units & asciiHigh) == 0 && ((units - ones) & ~units & tops) == 0; }

// Copies the plain ASCII units from `i` on to `o`, four at a time; answers
// where the copy stopped in `text`.
std::size_t copyAsciiRun(const std::u16string& text, std::size_t i, char*& o)
{
    static_assert(std::endian::native == std::endian::little, "units are packed in memory order");
    for (; text.size() - i >= 4; i += 4, o += 4) {
        uint64_t units;
        std::memcpy(&units, text.data() + i, sizeof units);
        if (!plainAscii(units)) break;
        auto bytes = static_cast<uint32_t>((units & 0xFF) | ((units >> 8) & 0xFF00) | ((units >> 16) & 0xFF0000) |
                                           ((units >> 24) & 0xFF000000));
        std::memcpy(o, &bytes, sizeof bytes);
    }
    for (; i < text.size() && text[i] < 0x80 && text[i] != 0; ++i) *o++ = static_cast<char>(text[i]);
    return i;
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
    // Sized as if every unit were ASCII, one byte each and one for each line
    // end; grown where other characters need more, and cut to what was written.
    std::size_t after = 0;   // units and line ends from the current line's start on
    for (const auto& line : lines) after += line.size() + 1;
    std::string out(after, '\0');
    char* o = out.data();
    for (const auto& line : lines) {
        after -= line.size() + 1;
        for (std::size_t i = 0; i < line.size(); ++i) {
            i = copyAsciiRun(line, i, o);
            if (i == line.size()) break;
            // A character takes at most two bytes more than its units; a byte
            // stays kept for each unit and line end behind it.
            std::size_t needed = line.size() - i + 1 + after + 2;
            if (static_cast<std::size_t>(out.data() + out.size() - o) < needed) {
                std::size_t at = static_cast<std::size_t>(o - out.data());
                out.resize(std::max(out.size() * 2, at + needed));
                o = out.data() + at;
            }
            char32_t c = line[i];
            if (startsPair(line, i)) {
                c = 0x10000 + ((c - 0xD800) << 10) + (line[++i] - 0xDC00);
                *o++ = static_cast<char>(0xF0 | (c >> 18));
                *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            } else {
                if (c == 0 || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
                if (c < 0x800) {
                    *o++ = static_cast<char>(0xC0 | (c >> 6));
                    *o++ = static_cast<char>(0x80 | (c & 0x3F));
                    continue;
                }
                *o++ = static_cast<char>(0xE0 | (c >> 12));
            }
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        *o++ = '\n';
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}
