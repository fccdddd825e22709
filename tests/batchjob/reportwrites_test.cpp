// Report files of whole runs where the disk is full or the report folder is
// shared: a page that cannot be written is reported, a link planted at a
// page's name is never written through, and the clean-up of an earlier
// run's pages deletes only pages the program wrote.
#include "reportfixture.h"

#include "tests/support/filebytes.h"
#include "tests/support/fulldisk.h"

#include <sys/stat.h>

namespace {

using namespace ProgressFlags;

// The start of a page an earlier run wrote.
constexpr const char* EarlierPage =
    "\xEF\xBB\xBF<!DOCTYPE html>\r\n\r\n<!-- Created by Zorp Vantor v14.05 (14.0500). -->\r\n<p>earlier</p>\r\n";

class FullDiskWrites : public BatchReportFixture {};
class UnwritableFiles : public BatchReportFixture {
protected:
    bool isLink(const std::string& name) const
    {
        struct stat info {};
        return ::lstat(path(name).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }
    bool isRegular(const std::string& name) const
    {
        struct stat info {};
        return ::lstat(path(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
};

} // namespace

TEST_F(FullDiskWrites, AReportPageThatDoesNotFitIsReportedAndTheRunGoesOn)
{
    FullDisk disk(256);   // where the size limit stands in, the page's head does not fit
    const std::string report = disk.file("report.html");
    writeBytes(report, "<p>an earlier report</p>\n");
    options().defaultReportFile.setString(fromUtf8(report).c_str());
    page("a.html", "<p>a</p>");
    disk.fill();
    run();
    const std::u16string line = u"*** Error writing report file \"" + fromUtf8(report) + u"\". ***";
    const int at = window.find(line);
    ASSERT_GE(at, 0);
    EXPECT_EQ(window.lines[static_cast<std::size_t>(at)].flags, Error);
    EXPECT_TRUE(window.has(u"Processing complete."));
}

// Links and a pipe another user planted at the names of the report's pages
// and of its style-sheet copy are removed, and the pages are written anew:
// what the links point to stays as it was, and the run does not hang.
TEST_F(UnwritableFiles, LinksPlantedInTheReportFolderAreNeverWrittenThrough)
{
    setFlags40(WizardFlags40::MultipleHtmlPageReport, true);
    file("mine/page.html", "mine");
    file("mine/style.css", "mine");
    const std::pair<const char*, const char*> links[] = {
        {"reports/report.html", "mine/page.html"},
        {"reports/report1.html", "mine/page.html"},
        {"reports/report.css", "mine/style.css"},
        {"reports/report_imsgs.html", "mine/made-by-the-run.html"},
    };
    for (const auto& [name, target] : links) ASSERT_EQ(::symlink(path(target).c_str(), path(name).c_str()), 0) << name;
    ASSERT_EQ(::mkfifo(path("reports/report_DPT.html").c_str(), 0666), 0);
    page("a.html", "<p>a</p>");
    run();
    EXPECT_EQ(window.find(u"*** Error"), -1);
    EXPECT_EQ(readBytes(path("mine/page.html")), "mine");
    EXPECT_EQ(readBytes(path("mine/style.css")), "mine");
    EXPECT_FALSE(std::filesystem::exists(path("mine/made-by-the-run.html")));
    for (const char* name : {"report.html", "report1.html", "report.css", "report_imsgs.html", "report_DPT.html"}) {
        EXPECT_TRUE(isRegular(std::string("reports/") + name)) << name;
    }
    EXPECT_TRUE(has(report("report1.html"), "<link href=\"report.css\""));
    EXPECT_EQ(bytes("report.css"), "body { color: black; }\n");
}

// With the report named page.html in a site folder, the clean-up deletes the
// earlier run's pages and says so; the user's own files that merely share a
// page's name, and a link to an earlier page elsewhere, are kept and named.
TEST_F(UnwritableFiles, TheCleanUpDeletesOnlyPagesTheProgramWrote)
{
    setFlags2(WizardFlags2::AutoDeleteReportFiles, true);
    options().defaultReportFile.setString(path16("site/page.html").c_str());
    file("site/page3.html", EarlierPage);
    file("site/page_DMD.html", EarlierPage);
    file("site/page2.html", "<p>the user's second page</p>");
    file("site/page_MLR.html", "<p>the user's own</p>");
    file("elsewhere/page9.html", EarlierPage);
    ASSERT_EQ(::symlink(path("elsewhere/page9.html").c_str(), path("site/page9.html").c_str()), 0);
    page("a.html", "<p>a</p>");
    run();
    for (const char* name : {"page3.html", "page_DMD.html"})
        EXPECT_TRUE(window.has(u"-- Deleting \"" + path16(std::string("site/") + name) + u"\"...")) << name;
    for (const char* name : {"page2.html", "page_MLR.html"})
        EXPECT_TRUE(window.has(u"-- Not deleting \"" + path16(std::string("site/") + name) +
                               u"\": it is not a report page that Zorp wrote."))
            << name;
    EXPECT_FALSE(std::filesystem::exists(path("site/page3.html")));
    EXPECT_EQ(readBytes(path("site/page2.html")), "<p>the user's second page</p>");
    EXPECT_EQ(readBytes(path("site/page_MLR.html")), "<p>the user's own</p>");
    EXPECT_TRUE(isLink("site/page9.html"));
    EXPECT_EQ(readBytes(path("elsewhere/page9.html")), EarlierPage);
    EXPECT_EQ(window.find(u"-- Deleting \"" + path16("site/page9.html")), -1);
}
