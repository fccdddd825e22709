/*
 * Reduces the lines of a Unicode database to ranges of consecutive code points and saves them as a
 * text table. convertUnicodeDataFile does the reading and writing, unicodeRangeTable the work
 * between. The lines must come in ascending order, because a run grows only from the line just
 * before.
 */
#include "mainwindow/unicoderange.h"

#include "foundation/filestorew.h"
#include "foundation/hexdigitvalue.h"
#include "foundation/pathjoin.h"

#include <optional>

namespace {

constexpr char32_t WalkEnd = 0xF0000;

bool containsNoCase(const std::u16string& line, const char16_t* text)
{
    return StrStoreW::findStringNoCase(line.c_str(), text) >= 0;
}

// Reads hex digits up to the first other character: "0041;" gives 4 * 16 + 1 = 65. A line without
// a leading digit gives 0.
char32_t leadingCodePoint(const std::u16string& line)
{
    char32_t value = 0;
    for (char16_t c : line) {
        const int digit = hexDigitValue(c);
        if (digit < 0) break;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
}

std::u16string rangeLine(char32_t first, char32_t last)
{
    const std::string text = " {" + std::to_string(first) + ", " + std::to_string(last) + "},";
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::vector<std::u16string> unicodeRangeTable(const std::vector<std::u16string>& database)
{
    std::vector<std::u16string> table;
    std::optional<char32_t> first;
    char32_t last = 0;
    for (const std::u16string& line : database) {
        if (containsNoCase(line, u"<control>")) continue;
        const char32_t codePoint = leadingCodePoint(line);
        // A ", Last>" line extends the run across the gap: 3400 followed by 4DBF gives {13312,
        // 19903}. Otherwise 0041, 0042, 0061 give {65, 66} and {97, 97}.
        if (first && (codePoint == last + 1 || line.find(u", Last>") != std::u16string::npos)) {
            last = codePoint;
            continue;
        }
        if (first) table.push_back(rangeLine(*first, last));
        first.reset();
        // Tested after the open run is stored, so that run is kept while U+F0000 itself starts
        // none.
        if (codePoint == WalkEnd) return table;
        first = codePoint;
        last = codePoint;
    }
    if (first) table.push_back(rangeLine(*first, last));
    return table;
}

int convertUnicodeDataFile(const StrStoreW& folder)
{
    FileStoreW database;
    const StrStoreW input = joinPath(folder.view(), u"UnicodeData.txt");
    if (database.loadFileEx(input.getText(), "rb", FileStoreW::DetectCodePage, 0) != 1) return -1;
    std::vector<std::u16string> lines;
    for (unsigned i = 0; i < database.getLineCount(); ++i) lines.emplace_back(database.getLine(i)->view());
    FileStoreW table;
    for (const std::u16string& line : unicodeRangeTable(lines)) {
        auto* text = new StrStoreW(line.c_str());
        table.addString(&text, 0);
    }
    return table.saveFile(joinPath(folder.view(), u"UnicodeDataOut.txt"), u"\n", 0) == 0 ? 0 : -2;
}
