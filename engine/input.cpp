#include "engine/input.h"

#include "engine/documentkind.h"
#include "engine/limits.h"
#include "engine/text.h"
#include "engine/urlresolve.h"
#include "foundation/char16.h"
#include "foundation/codepage.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr uint32_t targetIsFile = 0x2 | 0x10;   // job flag word 2000

bool isValidUtf8(const std::string& bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        int follow = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0 || (follow == 1 && c < 0xC2) || i + follow >= bytes.size()) return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += follow + 1;
    }
    return true;
}

std::vector<std::u16string> splitLines(const std::u16string& text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r') continue;
        lines.emplace_back(text, start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text, start, text.size() - start);
    return lines;
}

std::u16string pathOfTarget(const std::u16string& target)
{
    if (EngineText::startsWithNoCase(target, u"file://")) return target.substr(7);
    return target;
}

} // namespace

std::vector<std::u16string> decodeLines(const std::string& bytes, int32_t codePage)
{
    std::size_t skip = 0;
    auto startsWith = [&](const char* bom, std::size_t n) { return bytes.compare(0, n, bom, n) == 0; };
    if (codePage < 0 || !CodePage::isAvailable(codePage)) {
        if (startsWith("\xEF\xBB\xBF", 3)) codePage = CodePage::Utf8;
        else if (startsWith("\xFF\xFE", 2)) codePage = CodePage::Utf16LE;
        else if (startsWith("\xFE\xFF", 2)) codePage = CodePage::Utf16BE;
        else codePage = isValidUtf8(bytes) ? CodePage::Utf8 : CodePage::ansi();
    }
    if (codePage == CodePage::Utf8 && startsWith("\xEF\xBB\xBF", 3)) skip = 3;
    if ((codePage == CodePage::Utf16LE && startsWith("\xFF\xFE", 2)) ||
        (codePage == CodePage::Utf16BE && startsWith("\xFE\xFF", 2)))
        skip = 2;
    std::u16string text;
    if (!CodePage::toUtf16(codePage, bytes.data() + skip, bytes.size() - skip, text))
        CodePage::toUtf16(CodePage::ansi(), bytes.data() + skip, bytes.size() - skip, text);
    return splitLines(text);
}

int32_t readInput(const JobInput& job, DocumentText& document, std::u16string& error)
{
    bool readTarget = job.inputSource == 1 ||
                      (job.inputSource == 0 && job.lines.empty() && (job.flags2000 & targetIsFile));
    if (!readTarget) {
        if (job.refusedInput) {
            error = u"The document is larger than the engine accepts (" +
                    EngineText::decimal(static_cast<int64_t>(EngineLimits::maxInputChars)) + u" characters).";
            return -2;
        }
        document.lines = job.lines;
        document.name = job.target;
        document.kind = documentKind(job.target, job.contentType, document.lines);
        return 0;
    }
    std::u16string path = pathOfTarget(job.target);
    if (path.empty() || hasUrlScheme(path)) {
        error = u"Cannot read \"" + job.target + u"\": the engine reads files only.";
        return -1;
    }
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(toUtf8(path), ec)) in.open(toUtf8(path), std::ios::binary | std::ios::ate);
    if (!in.is_open()) {
        error = u"Cannot open the file \"" + path + u"\".";
        return -1;
    }
    std::streamoff size = in.tellg();
    if (size < 0) {
        error = u"Cannot read the file \"" + path + u"\".";
        return -1;
    }
    if (static_cast<std::size_t>(size) > EngineLimits::maxInputBytes) {
        error = u"The file \"" + path + u"\" is larger than the engine accepts (" +
                EngineText::decimal(static_cast<int64_t>(EngineLimits::maxInputBytes)) + u" bytes).";
        return -2;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        error = u"Cannot read the file \"" + path + u"\".";
        return -1;
    }
    document.lines = decodeLines(bytes, job.codePage);
    document.kind = documentKind(path, job.contentType, document.lines);
    document.name = path;
    document.readFromFile = true;
    return 0;
}
