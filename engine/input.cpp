#include "engine/input.h"

#include "engine/documentkind.h"
#include "engine/limits.h"
#include "engine/text.h"
#include "foundation/char16.h"
#include "foundation/filestorew.h"
#include "foundation/numberformat.h"
#include "foundation/pathprocessorw.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr uint32_t targetIsFile = 0x2 | 0x10;   // job flag word 2000
constexpr int32_t linksOnly = 8;                  // the job kind that only extracts links

// The code page the job names: 5008, else the HTTP response charset (8006);
// -1 lets the file's content decide.
int namedCodePage(const JobInput& job)
{
    if (job.codePage >= 0) return job.codePage;
    if (job.charset.empty()) return FileStoreW::DetectCodePage;
    int codePage = StrStoreW::charsetToCodePage(job.charset.c_str());
    return codePage >= 0 ? codePage : FileStoreW::DetectCodePage;
}

// How many lines the text holds, about: its line feeds or its carriage
// returns, whichever are more.
std::size_t lineBreaksIn(std::u16string_view text)
{
    std::size_t feeds = 0, returns = 0;
    for (char16_t c : text) {
        feeds += c == u'\n';
        returns += c == u'\r';
    }
    return std::max(feeds, returns);
}

// The text cut at each line end ("\r\n", "\r" or "\n"); a line end at the
// very end starts no further line.
void cutIntoLines(std::u16string_view text, std::vector<std::u16string>& lines)
{
    for (std::size_t start = 0; start < text.size();) {
        std::size_t stop = EngineText::findLineEnd(text, start);
        lines.emplace_back(text.substr(start, stop - start));
        start = stop + (text.substr(stop).starts_with(u"\r\n") ? 2 : 1);
    }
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
        document.text = std::move(job.lines);
        if (job.kind != linksOnly) document.lines = document.text.toVector();
        document.name = job.target;
        document.kind = documentKind(job.target, job.contentType, document.text);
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
    // The text is decoded whole and cut into the document's lines here.
    FileStoreW file;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(toUtf8(path).c_str(), "rb"), std::fclose);
    if (!stream || loadWholeFile(file, stream.get(), namedCodePage(job), FileStoreW::SniffCharset) == FileStoreW::LoadFailed) {
        error = u"Cannot read the file \"" + path + u"\".";
        return -1;
    }
    stream.reset();
    std::u16string_view text = file.loadedText.view();
    // Each line end takes a character: a shorter text cannot hold too many.
    if (text.size() >= EngineLimits::maxInputLines && lineBreaksIn(text) >= EngineLimits::maxInputLines) {
        error = u"The file \"" + path + u"\" has more lines than the engine accepts (" +
                formatInt(static_cast<int64_t>(EngineLimits::maxInputLines)) + u").";
        return -2;
    }
    cutIntoLines(text, document.lines);
    document.text = TextLines::of(document.lines);
    document.codePage = file.codePage;
    document.byteOrderMark = file.bomFlag;
    document.lineEnd = firstLineEnd(text);
    document.endsWithLineEnd = !text.empty() && (text.back() == u'\n' || text.back() == u'\r');
    document.kind = documentKind(path, job.contentType, document.text);
    document.name = path;
    document.readFromFile = true;
    return 0;
}
