#include "engine/input.h"

#include "engine/documentkind.h"
#include "engine/limits.h"
#include "foundation/char16.h"
#include "foundation/filestorew.h"
#include "foundation/numberformat.h"
#include "foundation/pathprocessorw.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

constexpr uint32_t targetIsFile = 0x2 | 0x10;   // job flag word 2000

// The code page the job names: 5008, else the HTTP response charset (8006);
// -1 lets the file's content decide.
int namedCodePage(const JobInput& job)
{
    if (job.codePage >= 0) return job.codePage;
    if (job.charset.empty()) return FileStoreW::DetectCodePage;
    int codePage = StrStoreW::charsetToCodePage(job.charset.c_str());
    return codePage >= 0 ? codePage : FileStoreW::DetectCodePage;
}

// About how many lines the file's bytes hold, without decoding them: the line
// feeds or the carriage returns, whichever are more.
std::size_t lineBreaksIn(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::size_t feeds = 0, returns = 0;
    char buffer[65536];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        std::string_view bytes(buffer, static_cast<std::size_t>(file.gcount()));
        feeds += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        returns += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
    }
    return std::max(feeds, returns);
}

std::u16string firstLineEnd(std::u16string_view text)
{
    std::size_t at = text.find_first_of(u"\r\n");
    if (at == std::u16string_view::npos) return {};
    if (text[at] == u'\n') return u"\n";
    return at + 1 < text.size() && text[at + 1] == u'\n' ? u"\r\n" : u"\r";
}

} // namespace

int32_t readInput(JobInput& job, DocumentText& document, std::u16string& error)
{
    bool readTarget = job.inputSource == 1 ||
                      (job.inputSource == 0 && job.lines.empty() && (job.flags2000 & targetIsFile));
    if (!readTarget) {
        if (job.refusedInput) {
            error = u"The document is larger than the engine accepts (" +
                    formatInt(static_cast<int64_t>(EngineLimits::maxInputChars)) + u" characters).";
            return -2;
        }
        document.lines = std::move(job.lines);
        document.name = job.target;
        document.kind = documentKind(job.target, job.contentType, document.lines);
        return 0;
    }
    StrStoreW target(std::u16string_view(job.target));
    PathProcessorW::fileUrlToPath(target);
    std::u16string path(target.view());
    if (path.empty() || PathProcessorW::hasUrlScheme(path.c_str())) {
        error = u"Cannot read \"" + job.target + u"\": the engine reads files only.";
        return -1;
    }
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(toUtf8(path), ec);
    if (ec || !std::filesystem::is_regular_file(toUtf8(path), ec)) {
        error = u"Cannot open the file \"" + path + u"\".";
        return -1;
    }
    if (size > EngineLimits::maxInputBytes) {
        error = u"The file \"" + path + u"\" is larger than the engine accepts (" +
                formatInt(static_cast<int64_t>(EngineLimits::maxInputBytes)) + u" bytes).";
        return -2;
    }
    if (lineBreaksIn(toUtf8(path)) >= EngineLimits::maxInputLines) {
        error = u"The file \"" + path + u"\" has more lines than the engine accepts (" +
                formatInt(static_cast<int64_t>(EngineLimits::maxInputLines)) + u").";
        return -2;
    }
    FileStoreW file;
    if (file.loadFileEx(path.c_str(), "rb", namedCodePage(job), FileStoreW::SniffCharset) == FileStoreW::LoadFailed) {
        error = u"Cannot read the file \"" + path + u"\".";
        return -1;
    }
    for (unsigned i = 0; i < file.getLineCount(); ++i) document.lines.emplace_back(file.getLine(i)->view());
    document.codePage = file.codePage;
    document.byteOrderMark = file.bomFlag;
    std::u16string_view text = file.loadedText.view();
    document.lineEnd = firstLineEnd(text);
    document.endsWithLineEnd = !text.empty() && (text.back() == u'\n' || text.back() == u'\r');
    document.kind = documentKind(path, job.contentType, document.lines);
    document.name = path;
    document.readFromFile = true;
    return 0;
}
