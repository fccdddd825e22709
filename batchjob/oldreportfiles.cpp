// Deleting the report pages an earlier run left under this run's report
// name: only pages the program wrote (their "Created by" comment), never a
// link or what it points to; the progress names every file deleted and every
// file of that name kept.
#include "batchjob/batchwizardjobclass.h"

#include "batchjob/reporttext.h"
#include "batchjob/runsupport.h"
#include "foundation/char16.h"
#include "foundation/textmatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

using namespace ProgressFlags;

namespace {

constexpr const char16_t* ExtraSuffixes[] = {u"_MLR", u"_imsgs", u"_DPT", u"_DMD"};

// The comment near the start of every report page (see writeReportHead).
constexpr std::string_view CreatedByComment = "<!-- Created by Zorp Vantor v";
constexpr std::size_t HeadBytes = 512;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Whether the name is one of the report's page names: the base name, then
// digits or one of the extra pages' suffixes, then "." and the extension.
bool isPageName(std::u16string_view name, std::u16string_view baseName, std::u16string_view ending)
{
    if (name.empty() || name.front() == u'.' || name.size() < baseName.size()) return false;
    if (!TextMatch::equal(name.substr(0, baseName.size()), baseName, true)) return false;
    std::u16string_view rest = name.substr(baseName.size());
    std::size_t digits = 0;
    while (digits < rest.size() && isDigit(rest[digits])) ++digits;
    rest.remove_prefix(digits);
    if (digits == 0)
        for (const char16_t* suffix : ExtraSuffixes)
            if (TextMatch::startsWith(rest, suffix, true)) {
                rest.remove_prefix(std::char_traits<char16_t>::length(suffix));
                break;
            }
    return rest == ending;
}

// A regular file (a link is not followed) whose start holds the comment.
bool writtenAsReport(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char head[HeadBytes];
    ssize_t n = -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n > 0 && std::string_view(head, static_cast<std::size_t>(n)).find(CreatedByComment) != std::string_view::npos;
}

} // namespace

void BatchWizardJobClass::deleteOldReportFiles(const StrStoreW&)
{
    try {
        StrStoreW pattern;
        getReportLink(pattern, 0, LinkDeletionPattern);
        if (pattern.length <= 1) return;
        addProgressMessage(1, (u"Deleting old report files " + quoted(pattern) + u"...").c_str(), OrdinaryNow);
        StrStoreW folder(pattern);
        if (folder.removeLastPathComponent(1) <= 0 || folder.isEmpty()) return;
        StrStoreW extension;
        getJobVariable(u"report", u"filenameext", extension);
        const std::u16string ending = u"." + std::u16string(extension.view());
        std::error_code failure;
        std::vector<std::filesystem::path> doomed;
        std::vector<std::filesystem::path> kept;
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator(toUtf8(folder.view()), failure)) {
            if (entry.symlink_status(failure).type() != std::filesystem::file_type::regular) continue;
            if (!isPageName(fromUtf8(entry.path().filename().string()), reportBaseName.view(), ending)) continue;
            (writtenAsReport(entry.path()) ? doomed : kept).push_back(entry.path());
        }
        for (const std::filesystem::path& file : kept)
            addProgressMessage(1, (u"-- Not deleting \"" + fromUtf8(file.string()) +
                                   u"\": it is not a report page that Zorp wrote.").c_str(),
                               Ordinary);
        for (const std::filesystem::path& file : doomed) {
            addProgressMessage(1, (u"-- Deleting \"" + fromUtf8(file.string()) + u"\"...").c_str(), Ordinary);
            // A link put in the file's place meanwhile goes, never what it points to.
            ::unlink(file.c_str());
        }
    } catch (const Exception& e) {
        addProgressMessage(1, ReportText::exceptionLine(u" (2011061701)", e).c_str(), ErrorNow);
        throw;
    }
}
