// The report's files and pages: names, the navigation bar, the spread of the
// targets over pages, the footer file, the page progress, and how the pages
// are written (byte-order mark, CR LF, a page that cannot be written).
#include "reportfixture.h"

#include "app/registrysettings.h"
#include "tests/documents/validatefile.h"

namespace {

// No members are added; the class gives these tests a suite name of their own on top of the shared
// fixture.
class BatchReportPages : public BatchReportFixture {};

// The navigation bar as "label" for a plain entry and "label>href" for a link.
std::vector<std::string> navigation(const std::u16string& bar)
{
    std::vector<std::string> entries;
    const std::string text = toUtf8(bar);
    // Group 1 is the whole link tag and stays unmatched for a plain entry, group 2 is its href and
    // group 4 the label. Group 3 merely lets "navbarlink" and "navbarnolink" both match.
    const std::regex entry("(<a href=\"([^\"]*)\">)?<span class=\"navbar(no)?link\">([^<]*)</span>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
        std::string label = (*it)[4].str();
        // The order matters. "&laquo;&nbsp;Prev" must lose its arrow and space together to become
        // "Prev"; with the plain "&nbsp;" replaced first, "&laquo; Prev" would be left. The inner
        // loop ends because no replacement contains the text it replaces.
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"&laquo;&nbsp;", ""}, {"&nbsp;&raquo;", ""},
                                       {"&nbsp;", " "}})
            for (std::size_t at = label.find(from); at != std::string::npos; at = label.find(from)) label.replace(at, from.size(), to);
        entries.push_back((*it)[1].matched ? label + ">" + (*it)[2].str() : label);
    }
    return entries;
}

TEST_F(BatchReportPages, NavigationBar)
{
    // One target a page turns the reportCount of 20 set below into 20 numbered pages.
    options().reportsPerPage = 1;
    // A spread of 3 gives a window of seven pages, 7 to 13 around page 10. At either end the
    // window is shifted, not cut: page 1 shows 1 to 7 and page 20 shows 14 to 20.
    options().navSpread = 3;
    BatchWizardJobClass job(nullptr);
    job.setOptionFlags(WizardFlags40::MultipleHtmlPageReport, 0);
    job.setReportFilename(StrStoreW(u"/out/r.html"));
    job.reportCount = 20;
    using V = std::vector<std::string>;
    // Page 0 is the summary and negative numbers are the extra pages. The lone number outside the
    // window fits the midpoint towards the end, with 0 and 21 as the outer bounds: for page 10
    // that is (0 + 7) / 2 = 3 and (13 + 21) / 2 = 17, for page 1 it is (7 + 21) / 2 = 14. Entries
    // that would lead nowhere, such as Next on page 20, are plain text.
    const std::pair<int, V> cases[] = {
        {10, V{"Prev>r9.html", "Summary>r.html#top", "First>r1.html", "3>r3.html", "7>r7.html", "8>r8.html",
               "9>r9.html", "10", "11>r11.html", "12>r12.html", "13>r13.html", "17>r17.html", "Last (20)>r20.html",
               "Next>r11.html"}},
        {1, V{"Prev>r.html", "Summary>r.html#top", "First", "1", "2>r2.html", "3>r3.html", "4>r4.html", "5>r5.html",
              "6>r6.html", "7>r7.html", "14>r14.html", "Last (20)>r20.html", "Next>r2.html"}},
        {20, V{"Prev>r19.html", "Summary>r.html#top", "First>r1.html", "7>r7.html", "14>r14.html", "15>r15.html",
               "16>r16.html", "17>r17.html", "18>r18.html", "19>r19.html", "20", "Last (20)", "Next"}},
        {0, V{"Prev", "Summary", "First>r1.html", "1>r1.html", "2>r2.html", "3>r3.html", "4>r4.html", "5>r5.html",
              "6>r6.html", "7>r7.html", "14>r14.html", "Last (20)>r20.html", "Next>r1.html"}},
        {-5, V{"Prev", "Summary>r.html#top", "First>r1.html", "1>r1.html", "2>r2.html", "3>r3.html", "4>r4.html",
               "5>r5.html", "6>r6.html", "7>r7.html", "14>r14.html", "Last (20)>r20.html", "Next>r_DPT.html"}},
        {-2, V{"Prev", "Summary>r.html#top", "First>r1.html", "1>r1.html", "2>r2.html", "3>r3.html", "4>r4.html",
               "5>r5.html", "6>r6.html", "7>r7.html", "14>r14.html", "Last (20)>r20.html", "Next"}},
    };
    // One string serves every case. If writeNavigationBar appended instead of replacing, the
    // entries of the earlier cases would show up and the comparison would fail.
    StrStoreW bar;
    for (const auto& [page, expected] : cases) {
        job.writeNavigationBar(bar, page);
        EXPECT_EQ(navigation(std::u16string(bar.view())), expected) << page;
        EXPECT_TRUE(bar.view().starts_with(u"  <p class=\"navbar\">20 page report: ")) << page;
    }
    // With no spread the window shrinks to one page: page 1 when seen from the summary, otherwise
    // the current page. The midpoints stay, so page 10 gets (0 + 10) / 2 = 5 and (10 + 21) / 2 =
    // 15.
    options().navSpread = 0;
    job.writeNavigationBar(bar, 0);
    EXPECT_EQ(navigation(std::u16string(bar.view())),
              (V{"Prev", "Summary", "First>r1.html", "1>r1.html", "11>r11.html", "Last (20)>r20.html", "Next>r1.html"}));
    job.writeNavigationBar(bar, 10);
    EXPECT_EQ(navigation(std::u16string(bar.view())),
              (V{"Prev>r9.html", "Summary>r.html#top", "First>r1.html", "5>r5.html", "10", "15>r15.html",
                 "Last (20)>r20.html", "Next>r11.html"}));
    // Without numbered pages there is nothing to link to, so the bar is one fixed sentence and is
    // compared as a whole.
    job.reportCount = 0;
    job.writeNavigationBar(bar, 0);
    EXPECT_EQ(bar.view(), u"  <p class=\"navbar\">0 page report (summary page only)</p>");
}

// Report names and the deletion of an earlier run's files: the extension
// with case, the base name without; no folders or dot files.
TEST_F(BatchReportPages, NamesAndOldFileDeletion)
{
    BatchWizardJobClass job(nullptr);
    job.setOptionFlags(WizardFlags40::MultipleHtmlPageReport | WizardFlags40::EnableLinkChecking,
                       WizardFlags2::MasterLinkReport);
    job.setJobVariable(nullptr, u"1", u"linkcheck");
    StrStoreW link;
    job.setReportFilename(StrStoreW(path16("reports/report").c_str()));
    EXPECT_EQ(job.getReportLink(link, 2, 0).view(), path16("reports/report2"));
    // LinkRelative drops the folder and keeps the name, here for page -3, the important messages.
    EXPECT_EQ(job.getReportLink(link, -3, BatchWizardJobClass::LinkRelative).view(), u"report_imsgs");
    // The deletion pattern is wide, the base name with a star behind it. It is not the whole
    // decision, as report2 below fits it and still stays.
    EXPECT_EQ(job.getReportLink(link, 0, BatchWizardJobClass::LinkDeletionPattern).view(), path16("reports/report*"));
    file("reports/report2", "old");
    job.deleteOldReportFiles(StrStoreW());
    EXPECT_TRUE(exists("report2"));

    // Each an earlier run's page by its start; which of them go is the name's matter.
    for (const char* name : {"Report.HTML", "Report3.html", "Report3.HTML", "report_dpt.HTML", "Report12.HTML",
                             "Report_notes.HTML", "Report3.HTML.bak", ".Report4.HTML", "Other3.HTML"})
        file(std::string("reports/") + name, "\xEF\xBB\xBF<!DOCTYPE html>\r\n\r\n<!-- Created by Zorp Vantor v14.05 (14.0500). -->\r\n");
    // A folder whose name fits that of a numbered page; it has to survive along with the files
    // that don't qualify.
    std::filesystem::create_directories(path("reports/Report5.HTML"));
    job.setReportFilename(StrStoreW(path16("reports/Report.HTML").c_str()));
    EXPECT_EQ(job.getReportLink(link, 2, 0).view(), path16("reports/Report2.HTML"));
    EXPECT_EQ(job.getReportLink(link, -2, 0).view(), path16("reports/Report_MLR.HTML"));
    job.deleteOldReportFiles(StrStoreW());
    // Gone are Report.HTML, Report3.HTML, Report12.HTML and report_dpt.HTML, the last because the
    // base name is compared without case. Report3.html stays for the case of its extension,
    // Report_notes.HTML for a suffix that is no page's, and Report3.HTML.bak for its ending. The
    // test needs a file system that tells Report3.html from Report3.HTML.
    const std::set<std::string> kept{"report2", "Report3.html", "Report_notes.HTML", "Report3.HTML.bak", ".Report4.HTML",
                                     "Other3.HTML", "Report5.HTML"};
    EXPECT_EQ(reportFiles(), kept);
}

// A report named without extension: its pages and stylesheet copy carry none.
TEST_F(BatchReportPages, NameWithoutExtension)
{
    options().defaultReportFile.setString(path16("reports/report").c_str());
    page("a.html", "<p>a</p>");
    run();
    // The style sheet is still called report.css, while the pages end right after their number or
    // suffix. There is no report_MLR, as this test doesn't turn link checking on.
    EXPECT_EQ(reportFiles(), (std::set<std::string>{"report", "report1", "report.css", "report_DMD", "report_DPT",
                                                    "report_imsgs"}));
    EXPECT_TRUE(has(report("report1"), "<link href=\"report.css\" type=\"text/css\" rel=stylesheet>"));
    // The summary links to a target's section by page name and anchor, so the missing extension
    // has to carry over into these hrefs too.
    EXPECT_TRUE(has(report("report"), "<a href=\"report1#"));
}

// 25 targets at 10 per page: 10, 10 and 5 sections on three pages.
TEST_F(BatchReportPages, TargetsSpreadOverPages)
{
    // The number of targets per page isn't set here. The expected 10, 10 and 5 rest on the value
    // in force when the test starts and have to change with it.
    for (int i = 0; i < 25; ++i) page("p" + std::to_string(100 + i) + ".html", "<p>x</p>");
    run();
    EXPECT_EQ(occurrences(report("report1.html"), "<h3 class=\"target\">"), 10);
    EXPECT_EQ(occurrences(report("report2.html"), "<h3 class=\"target\">"), 10);
    EXPECT_EQ(occurrences(report("report3.html"), "<h3 class=\"target\">"), 5);
    EXPECT_FALSE(exists("report4.html"));
    // The bar counts the numbered pages; the summary and the extra pages are not among the 3.
    EXPECT_TRUE(has(report("report2.html"), "<p class=\"navbar\">3 page report: "));
    EXPECT_TRUE(has(report("report.html"), "[Summary Page] Batch Wizard Report"));
    EXPECT_TRUE(window.has(u"Report pages are 100.0% complete [4<>4]..."));
}

// The footer file with its placeholders, after the navigation bar again.
TEST_F(BatchReportPages, FooterFile)
{
    // The date placeholder appears twice on purpose: replacing the first occurrence alone would
    // leave the second in the page.
    options().defaultFooterFile.setString(
        file("footer.html", "<p>Made $\"CURRENTDATE\", again $\"CURRENTDATE\" at $\"CURRENTTIME\".</p>\n").c_str());
    page("a.html", "<p>a</p>");
    run();
    const auto [time, date] = startTimeAndDate();
    // With an empty date the check below would also pass on placeholders that were replaced by
    // nothing.
    ASSERT_FALSE(date.empty());
    const std::string page1 = report("report1.html");
    // The footer file ends its line with a bare LF, yet the page has CR LF there, so the file's
    // text goes through the same line handling as the rest of the page.
    EXPECT_TRUE(has(page1, "<p>Made " + date + ", again " + date + " at " + time + ".</p>\r\n\r\n </body>\r\n</html>\r\n"));
    EXPECT_FALSE(has(page1, "Begin default footer"));
    // One bar stands at the top of the page and one before the footer.
    EXPECT_EQ(occurrences(page1, "<p class=\"navbar\">"), 2);
}

// onReportFooterLoaded reads and changes the footer, the file's or the
// default one.
TEST_F(BatchReportPages, UserFunctionChangesTheFooter)
{
    // The two branches tell the cases apart. Without a footer file the property is unset when the
    // function runs, and setting it takes the place of the default footer; with a file it holds
    // the file's text.
    functions("function onReportFooterLoaded() {\n"
              "  if (isSet($_JOB.report.footer)) { $_JOB.report.footer = '<p>[' + $_JOB.report.footer + ']</p>'; }\n"
              "  else { $_JOB.report.footer = '<p>own footer</p>'; } }\n");
    setVerbose(true);
    page("a.html", "<p>a</p>");
    run();
    // The report has several pages but the event runs once, so a change made by the function
    // counts for the whole run.
    EXPECT_EQ(window.count(u"Executing user function onReportFooterLoaded()..."), 1) << "its level-3 line, as every event's";
    EXPECT_TRUE(has(report("report1.html"), "<p>own footer</p>"));
    EXPECT_FALSE(has(report("report1.html"), "Begin default footer"));

    // The function stays in force for the second run, where the brackets around the file's text
    // prove that it saw the loaded footer and that its change was used.
    options().defaultFooterFile.setString(file("footer.html", "<i>file</i>").c_str());
    page("b.html", "<p>b</p>");
    run();
    EXPECT_TRUE(has(report("report1.html"), "<p>[<i>file</i>]</p>"));
}

// The page progress counts the extra pages: 3 numbered pages with the
// important messages and master link reports.
TEST_F(BatchReportPages, PageProgressLines)
{
    options().reportsPerPage = 1;
    setFlags40(WizardFlags40::EnableLinkChecking, true);
    // With the two duplicate reports off, the extra pages are down to the two this test counts.
    setFlags2(WizardFlags2::IncludeDuplicatePageTitles | WizardFlags2::IncludeDuplicateMetaDescriptions, false);
    for (const char* name : {"a.html", "b.html", "c.html"}) page(name, "<p>x</p>");
    run();
    // One of four would be 25%, so the percentage doesn't follow from the bracket alone. 50% fits
    // three of six files: three numbered pages, the summary, the important messages and the master
    // link report.
    EXPECT_TRUE(window.has(u"Report pages are 50.0% complete [1<>4]..."));
    EXPECT_TRUE(window.has(u"Report pages are 100.0% complete [4<>4]..."));
    EXPECT_TRUE(exists("report_MLR.html"));
    EXPECT_TRUE(exists("report_imsgs.html"));
}

// The files of a one-page and a multi-page report; every page begins with
// the byte-order mark and ends its lines with CR LF; the report is opened.
TEST_F(BatchReportPages, FilesOfOneAndManyPages)
{
    setFlags40(WizardFlags40::EnableLinkChecking, true);
    page("a.html", "<p>a</p>");
    run();
    const std::set<std::string> many{"report.html", "report1.html", "report.css", "report_DMD.html",
                                     "report_DPT.html", "report_imsgs.html", "report_MLR.html"};
    EXPECT_EQ(reportFiles(), many);
    for (const std::string& name : many) {
        // The style sheet is a copy of another file, so the rules for the byte-order mark and the
        // line ends don't apply to it.
        if (name == "report.css") continue;
        const std::string all = bytes(name);
        EXPECT_EQ(all.substr(0, 3), "\xEF\xBB\xBF") << name;
        // Equal counts mean that no LF stands without a CR before it.
        EXPECT_EQ(occurrences(all, "\n"), occurrences(all, "\r\n")) << name;
        EXPECT_TRUE(all.ends_with("</html>\r\n")) << name;
    }
    // Seven files are written but a single one is opened, the summary, and its path is also kept
    // as the last report.
    ASSERT_EQ(openedUrls.opened.size(), 1u);
    EXPECT_EQ(openedUrls.opened[0].toLocalFile().toStdString(), path("reports/report.html"));
    EXPECT_EQ(toUtf8(options().lastReportFile.view()), path("reports/report.html"));

    // The folder is emptied by hand so that the second set of names shows what the one-page run
    // writes, whatever the deletion of old files would have left.
    std::filesystem::remove_all(path("reports"));
    std::filesystem::create_directories(path("reports"));
    setFlags40(WizardFlags40::MultipleHtmlPageReport, false);
    // a.html is still in the list from the first run, so it is marked for processing again rather
    // than added a second time.
    list.getPointer(0)->flags |= BatchWizTargetClass::Process;
    run();
    EXPECT_EQ(reportFiles(), (std::set<std::string>{"report.html", "report.css"}));
    const std::string one = report("report.html");
    EXPECT_FALSE(has(one, "<p class=\"navbar\">"));
    EXPECT_TRUE(has(one, "<h3 class=\"target\">"));
    // The master link report has no file of its own here and must be found by its anchor inside
    // the one page.
    EXPECT_TRUE(has(one, "id=\"masterlinkreport\""));
}

// onBeforeReportOpen may keep the report from opening.
TEST_F(BatchReportPages, UserFunctionKeepsTheReportClosed)
{
    // The function finds $obro_open at 1 when the report is about to be opened, and setting it to
    // 0 prevents that. The condition makes the test fail if the variable doesn't arrive as 1.
    functions("function onBeforeReportOpen() { if ($obro_open == 1) { $obro_open = 0; } }\n");
    page("a.html", "<p>a</p>");
    run();
    // The function's veto ends in the same message as the switched-off option.
    EXPECT_TRUE(window.has(u"Report file(s) successfully written. The option to automatically open the report is not "
                           u"enabled."));
    EXPECT_TRUE(openedUrls.opened.empty());
    EXPECT_EQ(window.find(u"An error occurred"), -1);
}

// A page whose file name a folder holds: an error line per failed write, and
// the run and the other pages go on.
TEST_F(BatchReportPages, PageTakenByAFolder)
{
    // A folder in the file's place makes opening it for writing fail without any change of
    // permissions, so the failure also occurs for a user whom permissions don't stop.
    std::filesystem::create_directories(path("reports/report1.html"));
    page("a.html", "<p>a</p>");
    run();
    // Both error lines end alike. The first comes from creating the page and the second from
    // adding to it, so a page is written in more than one step and each failed step is reported.
    const std::u16string name = u"\"" + path16("reports/report1.html") + u"\". ***";
    EXPECT_TRUE(window.has(u"*** Error writing report file " + name));
    EXPECT_TRUE(window.has(u"*** Error appending to report file " + name));
    EXPECT_TRUE(window.has(u"Processing complete."));
    EXPECT_TRUE(has(report("report.html"), "Summary Report (Complete)"));
}

// A fresh user's first run: the settings name the per-user style sheet, the
// run puts the shipped one there and links its copy; no error is logged. A
// style sheet the user changed is never replaced.
TEST_F(BatchReportPages, FreshUserGetsTheShippedStyleSheet)
{
    // The path is cleared so that the value checked below can only come from LoadSettings.
    options().defaultCssFile.clear();
    ASSERT_TRUE(LoadSettings());
    const std::string perUser = toUtf8(prg->folders.perUserDataFolder.view()) + "/batchreporttemplate.css";
    ASSERT_EQ(toUtf8(options().defaultCssFile.view()), perUser);
    // The file must be absent before the run; otherwise finding it afterwards would not prove that
    // the run put it there.
    ASSERT_FALSE(std::filesystem::exists(perUser));
    // These options are set after LoadSettings so that loaded values can't replace them.
    options().tool = batchwizclass::ToolValidate;
    options().defaultReportFile.setString(path16("reports/report.html").c_str());
    page("one.html", "<p>x</p>");
    run();
    // Files are read in binary, so the comparisons below hold byte for byte. A file that can't be
    // opened gives an empty string, which is why the shipped text is first asserted not to be
    // empty: two unreadable files would compare as equal.
    const auto text = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string shipped = text(builtEngineFolder() + "/batchreporttemplate.css");
    ASSERT_FALSE(shipped.empty());
    // The style sheet itself passes the engine's check.
    const int32_t checked = validateFile(builtEngineFolder() + "/batchreporttemplate.css", 10);
    ASSERT_GE(checked, 0);
    std::string messages;
    // Message numbers start at 1 and run up to and including the count. The texts are gathered so
    // that a failing check below can print them.
    for (int32_t m = 1; m <= zorpDll.ZorpGetIntegerEZ(checked, 6003); ++m)
        messages += toUtf8(zorpDll.ZorpGetString2W(checked, 12001, m)) + "\n";
    EXPECT_EQ(zorpDll.ZorpGetIntegerEZ(checked, 6000), 0) << messages;
    EXPECT_EQ(zorpDll.ZorpGetIntegerEZ(checked, 6001), 0) << messages;
    // The checks above are EXPECTs and not ASSERTs, so the handle is also freed when they fail,
    // and only after its messages have been read.
    FreeHandle(checked, 0);
    EXPECT_EQ(text(perUser), shipped);
    EXPECT_EQ(bytes("report.css"), shipped);
    EXPECT_TRUE(has(report("report.html"), "<link href=\"report.css\" type=\"text/css\" rel=stylesheet>"));
    for (const auto& line : window.lines) EXPECT_FALSE(line.flags & ProgressFlags::Error) << toUtf8(line.text);
    EXPECT_EQ(window.find(u"External CSS file"), -1);

    // The temporary stream is closed at the end of this statement, so the new text is on disk
    // before the run starts.
    std::ofstream(perUser, std::ios::trunc) << "body { color: maroon; }\n";
    run();
    // The report's copy follows the user's file; had the run put the shipped one back, its text
    // would appear here.
    EXPECT_EQ(bytes("report.css"), "body { color: maroon; }\n");
}

} // namespace
