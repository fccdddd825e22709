// The reports across all targets: the master link report, the important
// messages and the duplicate page titles and meta descriptions.
#include "reportfixture.h"


namespace {

class BatchReportExtras : public BatchReportFixture {
protected:
    // A new fixture object is built for each test, so this server and its address live exactly as
    // long as one test. The expected strings must take the address from server.url() and can't
    // hold it as a literal.
    ReportLinkServer server;
};

TEST_F(BatchReportExtras, MasterLinkReport)
{
    setFlags40(WizardFlags40::EnableLinkChecking | WizardFlags40::ActuallyLink, true);
    // /missing stands three times on this page and once on b.html. The four occurrences are meant
    // to end up as two rows, since a row stands for one address on one linking page. The space in
    // the folder name is there for the encoding check below.
    page("my site/a.html", server.links({"/missing", "/ok", "/missing", "/missing"}));
    page("b.html", server.links({"/missing"}));
    run();
    const std::string mlr = report("report_MLR.html");
    // The heading counts occurrences, 3 + 1 = 4, while the rows counted below are 2.
    EXPECT_TRUE(has(mlr, "<a id=\"mlr_bad\">Bad Links (4)</a>"));
    const std::string missing = "<a href=\"" + server.url("/missing") + "\">" + server.url("/missing") + "</a>";
    EXPECT_EQ(occurrences(mlr, "<li><span class=\"mlr_status\">"), 2);
    std::string folderUrl = "file://" + path("my site/a.html");
    // The href carries the space as %20 and the visible path keeps it. Just the first space is
    // replaced, so the expectation holds only while the fixture's own folder has no space in its
    // path.
    folderUrl.replace(folderUrl.find(' '), 1, "%20");
    EXPECT_TRUE(has(mlr, missing + "<span class=\"mlr_linkedfrom\"> (linked from <a href=\"" + folderUrl + "\">" +
                             path("my site/a.html") + "</a>) (3)</span></li>"));
    // A page that holds the link once gets no count behind it, unlike the "(3)" above.
    EXPECT_TRUE(has(mlr, missing + "<span class=\"mlr_linkedfrom\"> (linked from <a href=\"file://" + path("b.html") +
                             "\">" + path("b.html") + "</a>)</span></li>"));
    EXPECT_TRUE(has(mlr, "<ul><li>No warning links to report.</li></ul>"));

    setFlags40(WizardFlags40::ActuallyLink, false);
    // The list is emptied so that the /missing links of the first run can't reach the second
    // report.
    list.clearArray();
    page("c.html", server.links({"/ok"}));
    run();
    const std::string clean = report("report_MLR.html");
    EXPECT_TRUE(has(clean, "Bad Links (0)"));
    EXPECT_TRUE(has(clean, "<ul><li>No bad links to report.</li></ul>"));
}

TEST_F(BatchReportExtras, DuplicatePageTitles)
{
    setFlags2(WizardFlags2::IncludeDuplicatePageTitles | WizardFlags2::IncludeDuplicateMetaDescriptions, true);
    page("home1.html", "<p>x</p>", "Home");
    // Case and outer spaces don't count when titles are compared, so this one pairs with "Home".
    // Together with the pair of empty titles that makes the 2 groups in the heading.
    page("home2.html", "<p>x</p>", "  home ");
    page("about.html", "<p>x</p>", "About");
    page("empty1.html", "<p>x</p>", "");
    page("empty2.html", "<p>x</p>", "");
    run();
    const std::string dpt = report("report_DPT.html");
    EXPECT_TRUE(has(dpt, "<h2 class=\"dpt_header\">Duplicate Page Titles (2)</h2>"));
    EXPECT_TRUE(has(dpt, "<li><span class=\"dpt_title\">Title: \"\" (empty/missing)</span>"));
    // Either spelling may head the group, but not both; the sum of 1 accepts the one and rejects a
    // second group.
    EXPECT_EQ(occurrences(dpt, "Title: \"Home\"") + occurrences(dpt, "Title: \"home\""), 1);
    EXPECT_FALSE(has(dpt, "About"));
    EXPECT_TRUE(has(dpt, "<li><a href=\"file://" + path("home1.html") + "\">" + path("home1.html") + "</a></li>"));
    EXPECT_TRUE(has(dpt, "<a href=\"https://www.w3.org/TR/WCAG20-TECHS/F25.html\">F25</a>"));
    // Missing titles form a group, whereas missing descriptions are not extracted at all: hence 0
    // here and no duplicates.
    EXPECT_TRUE(has(report("report_DMD.html"),
                    "<li>No duplicate meta descriptions to report (out of 0 descriptions extracted)</li>"));
    EXPECT_TRUE(has(report("report.html"), "Duplicate Page Titles Report (2)</a>"));

    list.clearArray();
    // "Title 1" is the start of "Title 10" and "Title 11", so a comparison by prefix would wrongly
    // report duplicates here.
    for (int i = 0; i < 12; ++i) page("u" + std::to_string(i) + ".html", "<p>x</p>", "Title " + std::to_string(i));
    run();
    EXPECT_TRUE(has(report("report_DPT.html"), "<li>No duplicate page titles to report (out of 12 titles extracted)</li>"));
    EXPECT_FALSE(has(report("report_DPT.html"), "F25"));
}

// A tag in an important message comes out as text, an address as a link.
TEST_F(BatchReportExtras, ImportantMessages)
{
    BatchWizardJobClass job(nullptr);
    job.setReportFilename(StrStoreW(u"/out/r.html"));
    job.addProgressMessage(1, u"Failed <b>x</b> at https://a.example/p?q=1&r=2 now", ProgressFlags::ErrorLine);
    // Page -3 is the important messages page, the number for which getReportLink gives the
    // "_imsgs" name. No run takes place: the message is added by hand and the page is read from
    // pageLines instead of from a file.
    job.currentPage = -3;
    job.reports_CompileImportantMessages();
    StrStoreW text;
    job.report.pageLines.getAsString(text, 0);
    EXPECT_NE(text.view().find(u"Important Messages/Errors From Job Run (1)</h2>"), std::u16string::npos);
    // The address ends at the space before "now". Its ampersand is escaped both in the href and in
    // the visible text.
    EXPECT_NE(text.view().find(u"<li>Failed &lt;b&gt;x&lt;/b&gt; at <a href=\"https://a.example/p?q=1&amp;r=2\">"
                               u"https://a.example/p?q=1&amp;r=2</a> now</li>"),
              std::u16string::npos);
}

// A one-page report carries the master link report and the important
// messages under their own anchors, with footer links to them.
TEST_F(BatchReportExtras, OnePageAnchors)
{
    setVerbose(true);
    setFlags40(WizardFlags40::MultipleHtmlPageReport, false);
    setFlags40(WizardFlags40::EnableLinkChecking, true);
    page("a.html", server.links({"/missing"}));
    run();
    const std::string one = report("report.html");
    const std::size_t mlr = one.find("<h1 class=\"title\"><a id=\"masterlinkreport\">Master Link Report</a></h1>");
    const std::size_t imp = one.find("<h1 class=\"title\"><a id=\"importantmsgs\">Important Messages/Errors From Job Run");
    // These must be ASSERTs, since substr() below throws when its start is npos.
    ASSERT_NE(mlr, std::string::npos);
    ASSERT_NE(imp, std::string::npos);
    EXPECT_LT(one.find("<h3 class=\"target\">"), mlr);
    EXPECT_LT(mlr, imp);
    // Each footer link is looked for within its own section, from one heading to the next, so that
    // a link elsewhere on the page can't satisfy the check.
    EXPECT_TRUE(has(one.substr(mlr, imp - mlr), "[ <a href=\"#masterlinkreport\">Master Link Report</a> ]"));
    EXPECT_TRUE(has(one.substr(imp), "[ <a href=\"#importantmsgs\">Important Messages Report</a> ]"));
}

} // namespace
