// The grand totals and the summary of a report, from a run's counters and
// targets.
#include "reportfixture.h"

#include "app/enginebinding.h"
#include "app/prgclass.h"

namespace {

// Runs the report writers on a job without a window, whose counters and targets the tests fill in
// by hand, and looks for exact pieces of HTML in the result. In totals() and summary() a page of
// -1 is the single-page report, 0 the summary page of a paged report, and 1 upwards a numbered
// page.
class BatchReportSummary : public BatchReportFixture {
protected:
    BatchReportSummary() : job(nullptr)
    {
        job.setReportFilename(StrStoreW(u"/out/r.html"));
        job.setOptionFlags(WizardFlags40::MultipleHtmlPageReport | WizardFlags40::IncludeGrandTotalReport, 0);
    }

    // A target handled in the run with its counts and report page.
    BatchWizTargetClass* handled(const char16_t* name, int errors, int warnings, int page = 1)
    {
        BatchWizTargetClass* added = BatchWizTargetClass::createTarget(&job, name, nullptr,
                                                                       BatchWizTargetClass::File |
                                                                           BatchWizTargetClass::WithoutExtra);
        job.insertTarget(*job.tempList, added);
        // The summary lists only targets that carry this flag; ValidateLists clears it on one
        // target to show that it drops out.
        added->flags |= BatchWizTargetClass::Handled;
        added->errors = errors;
        added->warnings = warnings;
        added->reportPage = page;
        // Grows with each target, whatever its page argument, so a test that needs a certain
        // number of pages sets reportCount again after adding its targets.
        ++job.reportCount;
        return added;
    }
    std::string totals(int page)
    {
        StrStoreW out;
        job.writeGrandTotalsReport(out, page);
        return toUtf8(out.view());
    }
    std::string summary(int page)
    {
        job.currentPage = page;
        // The page count is worked out anew from reportCount before writing, so a test may change
        // reportCount between two calls.
        job.countReportPages();
        // The summary is written into these lines. Text left from an earlier call would satisfy or
        // spoil the checks of the next one.
        job.report.pageLines.clear();
        job.writeSummaryPage();
        StrStoreW out;
        job.report.pageLines.getAsString(out, 0);
        return toUtf8(out.view());
    }
    // Builds a whole table row, so that one match proves the label, document count, percentage and
    // total stand together in this order.
    static std::string row(const std::string& name, const std::string& docs, const std::string& percent,
                           const std::string& total)
    {
        return "<tr><td>" + name + "</td><td class=\"grandtotaldata1\">" + docs + "</td><td class=\"grandtotaldata1\">" +
               percent + "</td><td class=\"grandtotaldata1\">" + total + "</td></tr>";
    }

    BatchWizardJobClass job;
};

TEST_F(BatchReportSummary, GrandTotals)
{
    // Each percentage is a row's document count over processedCount: 1 of 3 gives 33.3%, 2 of 3
    // gives 66.7%, 3 of 3 gives 100.0%. The counts need not add up to 3, since each row is worked
    // out on its own.
    job.processedCount = 3;
    job.targetsWithErrors = 1;
    job.totalErrors = 4;
    job.targetsWithWarnings = 2;
    job.totalWarnings = 2;
    job.cleanCount = 3;
    std::string text = totals(-1);
    EXPECT_TRUE(has(text, row("Errors", "1", "33.3%", "4")));
    EXPECT_TRUE(has(text, row("Warnings", "2", "66.7%", "2")));
    EXPECT_TRUE(has(text, row("No errors or warnings", "3", "100.0%", "-")));
    EXPECT_FALSE(has(text, "Bad links"));
    EXPECT_TRUE(has(text, "<td class=\"grandtotaldata2\" colspan=\"3\">3 documents in "));
    EXPECT_TRUE(has(totals(0), "<tr><td><a href=\"#docswitherrors\">Errors</a></td>"));
    // A numbered page carries no grand totals, so the writer leaves the output empty.
    EXPECT_EQ(totals(1), "");

    // With nothing processed there is no divisor, and the percentage becomes a dash while the rows
    // stay.
    job.processedCount = 0;
    job.targetsWithErrors = job.totalErrors = job.targetsWithWarnings = job.totalWarnings = job.cleanCount = 0;
    // Turning on link checking for the job brings in the bad links row, even with a count of 0.
    job.setJobVariable(nullptr, u"1", u"linkcheck");
    text = totals(-1);
    EXPECT_TRUE(has(text, row("Errors", "0", "-", "0")));
    EXPECT_TRUE(has(text, row("Bad links", "0", "-", "0")));
    EXPECT_TRUE(has(text, "colspan=\"3\">0 documents in "));

    // The link check tool: only the rows with something to show.
    job.tool = batchwizclass::ToolLinkCheck;
    // One processed document makes the divisor 1, so zero bad links now read 0.0% instead of a
    // dash.
    job.processedCount = 1;
    job.cleanCount = 1;
    text = totals(-1);
    EXPECT_FALSE(has(text, "Errors"));
    EXPECT_FALSE(has(text, "No errors or warnings"));
    EXPECT_TRUE(has(text, row("Bad links", "0", "0.0%", "0")));
    EXPECT_TRUE(has(text, "colspan=\"3\">1 document in "));
    // A single warning brings back both the warnings row and the clean row, the latter with 0 of 1
    // documents.
    job.totalWarnings = 1;
    job.targetsWithWarnings = 1;
    job.cleanCount = 0;
    text = totals(-1);
    EXPECT_TRUE(has(text, row("Warnings", "1", "100.0%", "1")));
    EXPECT_TRUE(has(text, row("No errors or warnings", "0", "0.0%", "-")));
}

// The validate tool's lists: errors with their warnings, clean documents
// not listed on the summary page, folders and failed targets never.
TEST_F(BatchReportSummary, ValidateLists)
{
    BatchWizTargetClass* two = handled(u"/s/two.html", 2, 1);
    handled(u"/s/one.html", 1, 0, 2);
    handled(u"/s/warn.html", 0, 3);
    handled(u"/s/clean.html", 0, 0);
    // handled() returns the target, so a flag can be changed after it has been listed.
    handled(u"/s/folder", 0, 0)->flags |= BatchWizTargetClass::KindFolder;
    handled(u"/s/failed.html", 5, 0)->flags2 |= BatchWizTargetClass::ProcessingFailed;
    handled(u"/s/skipped.html", 5, 0)->flags &= ~BatchWizTargetClass::Handled;
    // Names are text in the list, never markup or entities.
    handled(u"/s/a<b>&c.html", 0, 1);
    handled(u"/s/q.php?a=1&copy=2", 0, 1);
    options().reportsPerPage = 1;
    // Replaces the 9 that handled() has counted; at one report per page this leaves two numbered
    // pages.
    job.reportCount = 2;   // pages 1 and 2
    const std::string id = toUtf8(two->id.view());
    const std::string page0 = summary(0);
    EXPECT_TRUE(has(page0, "Summary Report (Complete)"));
    // Only two.html and one.html count here: failed.html and skipped.html have 5 errors each but
    // are left out of the number too.
    EXPECT_TRUE(has(page0, "1. Documents with errors (2 listed)"));
    EXPECT_TRUE(has(page0, "<li><a href=\"r1.html#" + id + "\">/s/two.html</a> (2), [and 1 warning]</li>"));
    EXPECT_TRUE(has(page0, "r2.html#"));
    EXPECT_TRUE(has(page0, "/s/one.html</a> (1), [and 0 warnings]</li>"));
    // The warnings list takes targets without errors; the warning of two.html is shown on its
    // error line instead.
    EXPECT_TRUE(has(page0, "/s/warn.html</a> (3)</li>"));
    EXPECT_TRUE(has(page0, "\">/s/a&lt;b&gt;&amp;c.html</a> (1)</li>"));
    EXPECT_TRUE(has(page0, "\">/s/q.php?a=1&amp;copy=2</a> (1)</li>"));
    EXPECT_TRUE(has(page0, "3. Documents with no errors or warnings (0 listed)"));
    EXPECT_TRUE(has(page0, "<li>1 document not listed here because the reporting option to do so was not enabled.</li>"));
    for (const char* never : {"folder", "failed", "skipped", "clean.html"}) EXPECT_FALSE(has(page0, never)) << never;

    // A numbered page: its own targets by anchor, the clean one listed and linked.
    const std::string page1 = summary(1);
    EXPECT_TRUE(has(page1, "Summary Report (Partial)"));
    // The report is on this same page, so the link is a bare anchor without the "r1.html" seen on
    // page 0.
    EXPECT_TRUE(has(page1, "<li><a href=\"#" + id + "\">/s/two.html</a>"));
    EXPECT_FALSE(has(page1, "/s/one.html"));
    EXPECT_TRUE(has(page1, "\">/s/clean.html</a></li>"));

    // The only numbered page is complete and lists the other reports.
    job.reportCount = 1;
    job.flags2 = WizardFlags2::MasterLinkReport | WizardFlags2::IncludeImportantMessages |
                 WizardFlags2::IncludeDuplicatePageTitles;
    job.duplicateTitleCount = 2;
    const std::string only = summary(1);
    EXPECT_TRUE(has(only, "Summary Report (Complete)"));
    EXPECT_TRUE(has(only, "<li><a href=\"r_DPT.html\">Duplicate Page Titles Report (2)</a></li>"));
    EXPECT_TRUE(has(only, "<li><a href=\"r_imsgs.html\">Important Messages/Errors From Job Run (0)</a></li>"));
    EXPECT_FALSE(has(only, "Master Link Report"));
    // The one page: anchors, and no duplicate reports (it holds none).
    const std::string one = summary(-1);
    EXPECT_TRUE(has(one, "<li><a href=\"#importantmsgs\">"));
    EXPECT_FALSE(has(one, "Duplicate"));
}

TEST_F(BatchReportSummary, SpellCheckAndLinkCheckLists)
{
    job.tool = batchwizclass::ToolSpellCheck;
    // Errors and warnings of -1 do not keep a target out of these lists, which go by misspellings
    // and repeated words.
    handled(u"/s/a.html", -1, -1)->misspellings = 3;
    BatchWizTargetClass* b = handled(u"/s/b.html", -1, -1);
    b->misspellings = 1;
    b->repeatedWords = 1;
    handled(u"/s/c.html", -1, -1)->misspellings = 0;
    std::string text = summary(0);
    EXPECT_TRUE(has(text, "/s/a.html</a> (3 unique misspellings)</li>"));
    EXPECT_TRUE(has(text, "/s/b.html</a> (1 unique misspelling, 1 repeated word)</li>"));
    EXPECT_TRUE(has(text, "\">/s/c.html</a></li>"));
    // The headings follow the engine's repeated-word check.
    const int32_t configuration = prg->runState->getConfigHandle();
    // The flag lives in the engine's configuration, outside this job, so its value is kept here
    // and put back after the loop.
    const bool repeatedWords = zorpDll.ZorpGetFlag(configuration, 1035, 0x20) > 0;
    for (const bool on : {false, true}) {
        zorpDll.ZorpSetFlag(configuration, 1035, 0x20, on);
        text = summary(0);
        const std::string words = on ? " or repeated words" : "";
        EXPECT_TRUE(has(text, "1. Documents with possible misspellings" + words + "</a></h3>")) << on;
        EXPECT_TRUE(has(text, "2. Documents with no found possible misspellings" + words + "</a></h3>")) << on;
    }
    zorpDll.ZorpSetFlag(configuration, 1035, 0x20, repeatedWords);

    job.tool = batchwizclass::ToolLinkCheck;
    // Drops the spell check targets, so that the counts below cover only the two link check ones.
    job.tempList->clearArray();
    handled(u"/s/bad.html", 0, 0)->badLinks = 2;
    handled(u"/s/good.html", 0, 0);
    text = summary(0);
    EXPECT_TRUE(has(text, "1. Documents with bad links"));
    EXPECT_TRUE(has(text, "/s/bad.html</a> (2)</li>"));
    EXPECT_TRUE(has(text, "<li>1 document not listed here because the reporting option to do so was not enabled.</li>"));
    job.flags40 |= WizardFlags40::IncludeCleanDocsInSummary;
    // Once the option is on, the clean document is listed as plain text, without a link.
    EXPECT_TRUE(has(summary(0), "<li>/s/good.html</li>"));
}

} // namespace
