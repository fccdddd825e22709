// The targets' sections: the rows of the messages table, the sections a
// run writes or leaves out, and the link table with its totals row.
#include "reportfixture.h"

#include "batchjob/reportsections.h"
#include "tests/app/answerrecorder.h"
#include "tests/documents/validatefile.h"

#include <climits>

namespace {

using TargetReport::MessageValues;
using TargetReport::RowOptions;

// The flags passed as excerpts decide for which kinds of message the source line is shown. They
// don't decide whether a row is made: the comment case below gets its row with IncludeErrors
// alone, but without an excerpt.
RowOptions options(uint32_t excerpts, bool appendId = false, const std::u16string& note = {})
{
    RowOptions row;
    row.wizardFlags40 = excerpts;
    row.appendId = appendId;
    row.note = note;
    return row;
}

class BatchReportSections : public BatchReportFixture {
protected:
    // Link checking is on for each test of this suite; a test that wants it off has to switch it
    // off itself.
    BatchReportSections() { setFlags40(WizardFlags40::EnableLinkChecking, true); }
    // The totals row of the page's link table.
    static std::string totals(const std::string& page)
    {
        std::smatch match;
        // Gives "columns|text", for example "4|1 link extracted; ...", taken from the first such
        // row. A page without one gives just "|", which fails a comparison without an exception.
        // The pattern takes a colspan of one digit.
        std::regex_search(page, match, std::regex("<tr><td colspan=\"(\\d)\"><strong>([^<]*)</strong>"));
        return match[1].str() + "|" + match[2].str();
    }

    // The content type that the server sends holds markup, so a link table that shows it unescaped
    // would carry a real script tag.
    ReportLinkServer server{"text/html<script>alert(1)</script>"};
};

// A plain TEST is enough, as messageRow works from its two arguments and needs no job, run or
// server.
TEST(BatchReportRows, MessageRows)
{
    const std::u16string line400(400, u'a');
    std::u16string exact(301, u'b');   // marked 1 at 151, exactly 150 behind
    const struct {
        MessageValues message;
        RowOptions options;
        std::u16string expected;
    } cases[] = {
        {{1, 0, 0, 0, 0, -1, u"", u"Error", u"", u"No body.", u"x"}, options(WizardFlags40::IncludeErrors),
         u"    <tr><td class=\"locationcell\">&nbsp;</td><td class=\"msgtypecell\"><span class=\"msgtype "
         u"errormsgtype\">Error</span></td><td class=\"msgdesccell\"><span class=\"msgdescription\">No "
         u"body.</span></td></tr>\n"},
        {{2, 1, 12, 0, 3, 7, u"Style!", u"Warning", u"CSS & co", u"a <b> see https://x.example/?a=1&b=2.",
          u"<p>12"},
         options(WizardFlags40::IncludeWarnings, true),
         u"    <tr><td class=\"locationcell\">12</td><td class=\"msgtypecell\"><span class=\"msgtype "
         u"warningmsgtype\">Style!&nbsp;Warning</span> (CSS &amp; co)</td><td class=\"msgdesccell\"><span "
         u"class=\"msgdescription\">a &lt;b&gt; see <a href=\"https://x.example/?a=1&amp;b=2\">"
         u"https://x.example/?a=1&amp;b=2</a>. [MSGID:7]</span><p class=\"docsource htmlsource\">&lt;p&gt;12<br>"
         u"&nbsp;</p></td></tr>\n"},
        {{4, 0x40, 2, 3, 0, -1, u"Access1", u"Message", u"", u"m", u"abcdef"},
         options(WizardFlags40::IncludeMessages, true, u"note <i>"),
         u"    <tr><td class=\"locationcell\">2:3</td><td class=\"msgtypecell\"><span class=\"msgtype "
         u"messagemsgtype\">Access1 Message</span></td><td class=\"msgdesccell\"><span class=\"msgdescription\">m "
         u"[MSGID:NONE]</span>\nnote &lt;i&gt;<p class=\"docsource htmlsource\">ab<span class=\"docsourcehighlight "
         u"htmlsourcehighlight\"></span>cdef<br>&nbsp;</p></td></tr>\n"},
        {{1, 0, 1, 5, 10, -1, u"", u"Error", u"", u"m", u"abcdef"}, options(WizardFlags40::IncludeErrors),
         u"    <tr><td class=\"locationcell\">1:5</td><td class=\"msgtypecell\"><span class=\"msgtype "
         u"errormsgtype\">Error</span></td><td class=\"msgdesccell\"><span class=\"msgdescription\">m</span><p "
         u"class=\"docsource htmlsource\">abcd<span class=\"docsourcehighlight htmlsourcehighlight\">ef</span><br>"
         u"&nbsp;</p></td></tr>\n"},
        {{3, 0, 1, 1, 1, -1, u"", u"Comment", u"", u"c", u"abc"}, options(WizardFlags40::IncludeErrors),
         u"    <tr><td class=\"locationcell\">1:1</td><td class=\"msgtypecell\"><span class=\"msgtype "
         u"commentmsgtype\">Comment</span></td><td class=\"msgdesccell\"><span "
         u"class=\"msgdescription\">c</span></td></tr>\n"},
    };
    // In the fourth case the mark starts at character 5 of a six-character line and claims 10, so
    // the highlight stops after "ef". In the second, the full stop behind the address stays
    // outside the link.
    for (const auto& c : cases) EXPECT_EQ(TargetReport::messageRow(c.message, c.options), c.expected);
    // A marked length as large as an int holds ends at the line's end too.
    MessageValues huge = cases[3].message;
    // Adding this length to the character position would overflow an int. The row must come out
    // the same as for the length of 10.
    huge.marked = INT_MAX;
    EXPECT_EQ(TargetReport::messageRow(huge, cases[3].options), cases[3].expected);

    // Spread 150: "..." and 150 characters before the mark; after exactly 150 more "..." still follows.
    MessageValues far{1, 0, 1, 300, 1, -1, u"", u"Error", u"", u"m", line400};
    // Before character 300 lie 299 characters, of which the last 150 are shown behind the dots.
    // After it 100 remain, fewer than the spread, so the line runs to its end without dots.
    const std::u16string row = TargetReport::messageRow(far, options(WizardFlags40::IncludeErrors));
    EXPECT_NE(row.find(u"<p class=\"docsource htmlsource\">..." + std::u16string(150, u'a') + u"<span"), std::u16string::npos);
    EXPECT_NE(row.find(u"</span>" + std::u16string(100, u'a') + u"<br>"), std::u16string::npos);
    // Characters count from 1, so index 150 is character 151, with 150 characters on either side
    // of it in a line of 301.
    exact[150] = u'X';
    far.source = exact;
    far.character = 151;
    const std::u16string exactRow = TargetReport::messageRow(far, options(WizardFlags40::IncludeErrors));
    // The two sides differ at the limit: exactly 150 characters in front are shown without dots,
    // while the same number behind still gets them.
    EXPECT_NE(exactRow.find(u"htmlsource\">" + std::u16string(150, u'b') + u"<span"), std::u16string::npos);
    EXPECT_NE(exactRow.find(u">X</span>" + std::u16string(150, u'b') + u"...<br>"), std::u16string::npos);
    // A character outside the line: the line's end without a highlight.
    far.character = 500;
    const std::u16string outside = TargetReport::messageRow(far, options(WizardFlags40::IncludeErrors));
    // For character 500 of 301 the excerpt is the last 150 characters, from index 151 on. The X at
    // index 150 falls just outside, so nothing but b follows the dots.
    EXPECT_NE(outside.find(u"...b" + std::u16string(149, u'b') + u"<br>"), std::u16string::npos);
    EXPECT_EQ(outside.find(u"docsourcehighlight"), std::u16string::npos);
}

// The run's option leaves a clean target without heading; the wizard's
// option alone (on while the target is processed) still gives the heading,
// and, off again when the report is written, the section shows.
TEST_F(BatchReportSections, OnlyErrorOrWarningResults)
{
    setVerbose(true);
    // Takes back what the fixture's constructor set, so that the outcome of the validation alone
    // decides about the section.
    setFlags40(WizardFlags40::EnableLinkChecking, false);
    setFlags40(WizardFlags40::OnlyErrorOrWarningResults, true);
    page("clean.html", "<p>x</p>");
    run();
    EXPECT_TRUE(window.has(u"0 errors, 0 warnings. Not generating validation report because there are no errors or "
                           u"warnings."));
    // Both pages are searched, so a heading can't go unnoticed by landing on the other one.
    EXPECT_FALSE(has(report("report.html") + report("report1.html"), "<h3 class=\"target\">"));

    setFlags40(WizardFlags40::OnlyErrorOrWarningResults, false);
    // The flag is off when the second run starts and goes on once the work on the target begins.
    // That separates the option taken at the start of the run from the one read while a target is
    // processed.
    runTestHook = [this](RunHookPoint point, BatchWizTargetClass&) {
        if (point == RunHookPoint::TargetWork) setFlags40(WizardFlags40::OnlyErrorOrWarningResults, true);
    };
    // The flag goes off again as soon as the line about generating has appeared, before the pages
    // are written. The line of the first run reads "Not generating", so it can't trigger this too
    // early.
    window.onUpdate = [this](const BatchProgressUpdate&) {
        if (window.has(u"0 errors, 0 warnings. Generating validation report...")) {
            setFlags40(WizardFlags40::OnlyErrorOrWarningResults, false);
        }
    };
    list.getPointer(0)->flags |= BatchWizTargetClass::Process;
    run();
    EXPECT_TRUE(window.has(u"0 errors, 0 warnings. Generating validation report..."));
    const std::string page1 = report("report1.html");
    EXPECT_TRUE(has(page1, "<h3 class=\"target\"><a class=\"target\" id=\""));
    EXPECT_TRUE(has(page1, "href=\"file://" + path("clean.html") + "\">" + path("clean.html") + "</a></h3>"));
    // The heading comes without a table of messages, since the clean page has none to list.
    EXPECT_FALSE(has(page1, "<table class=\"validatormsgs\">"));
}

// The link table: one link, the totals row across all columns, a link the
// run never agreed to check, and a server's content type escaped.
TEST_F(BatchReportSections, LinkTable)
{
    setFlags40(WizardFlags40::AlwaysGenerateLinkReport | WizardFlags40::IncludePassedLinks |
                   WizardFlags40::IncludeNotCheckedLinks | WizardFlags40::ActuallyLink,
               true);
    // Without these four optional columns the table has 4, and with all of them 8. The colspan in
    // the totals row must follow, which is the number in front of the bar in the expected strings.
    setFlags2(WizardFlags2::IncludeOrderColumn | WizardFlags2::IncludeLineCharColumn | WizardFlags2::IncludeBytesColumn |
                  WizardFlags2::IncludeContentTypeColumn,
              false);
    page("one.html", server.links({"/missing"}));
    run();
    EXPECT_EQ(totals(report("report1.html")),
              "4|1 link extracted; 1 bad, 0 warning, 0 good, 0 not checked, 0 excluded, 1 in this link report");
    EXPECT_TRUE(has(report("report1.html"), "<td><a href=\"" + server.url("/missing") + "\">"));

    setFlags2(WizardFlags2::IncludeOrderColumn | WizardFlags2::IncludeLineCharColumn | WizardFlags2::IncludeBytesColumn |
                  WizardFlags2::IncludeContentTypeColumn,
              true);
    // The pattern fits the address of /refused whatever the server's host and port are.
    currentListOptions->setString(batchwizclass2::ExcludeLinkStrings, u"*/refused");
    list.clearArray();
    page("two.html", server.links({"/ok", "/refused"}));
    run();
    const std::string page1 = report("report1.html");
    // The excluded link counts as not checked as well as excluded, so the figures add up to more
    // than the 2 links extracted. It is left out of the rows although not-checked links are
    // included, hence 1 in the report.
    EXPECT_EQ(totals(page1),
              "8|2 links extracted; 0 bad, 0 warning, 1 good, 1 not checked, 1 excluded, 1 in this link report");
    EXPECT_TRUE(has(page1, "<td>text/html&lt;script&gt;alert(1)&lt;/script&gt;</td>"));
    // Looking for the start of the tag anywhere on the page also covers places other than the
    // content type cell.
    EXPECT_FALSE(has(page1, "<script"));
}

// Links without an address the checker takes show no box: they are listed
// as not checked with their own text, and the link patterns match them as
// written.
TEST_F(BatchReportSections, LinksWithoutACheckableAddress)
{
    // The recorder has to exist before the run so that it catches each box the run shows.
    AnswerRecorder boxes;
    setFlags40(WizardFlags40::AlwaysGenerateLinkReport | WizardFlags40::IncludeNotCheckedLinks |
                   WizardFlags40::ActuallyLink,
               true);
    setFlags2(WizardFlags2::IncludeOrderColumn | WizardFlags2::IncludeLineCharColumn | WizardFlags2::IncludeBytesColumn |
                  WizardFlags2::IncludeContentTypeColumn,
              false);
    // The pattern is matched against the address as written in the page, since a tel: link has no
    // checkable form.
    currentListOptions->setString(batchwizclass2::ExcludeLinkStrings, u"tel:*");
    page("one.html", server.links({"/missing"}) +
                         "<p><a href=\"mailto:someone@example.test\">m</a> <a href=\"javascript:void(0)\">j</a> "
                         "<a href=\"tel:+123\">t</a> <a href=\"ftp://files.example.test/a.zip\">f</a> "
                         "<img src=\"data:image/png;base64,iVBORw0KGgo=\" alt=\"d\"></p>");
    run();
    EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : toUtf8(boxes.shown.front().content));
    const std::string page1 = report("report1.html");
    // Five addresses are without a check, and /missing is the one that is bad: 6 extracted. tel:
    // is counted as not checked and as excluded but gets no row, so 1 bad and 4 not checked make
    // the 5 in the report.
    EXPECT_EQ(totals(page1),
              "4|6 links extracted; 1 bad, 0 warning, 0 good, 5 not checked, 1 excluded, 5 in this link report");
    const std::string notChecked = "</td><td><span class=\"linkstatus notcheckedlinkstatus\">[not checked]</span>";
    // The address stands in its cell as plain text, directly behind the td tag and without a link
    // around it.
    for (const char* written : {"mailto:someone@example.test", "javascript:void(0)",
                                "data:image/png;base64,iVBORw0KGgo=", "ftp://files.example.test/a.zip"})
        EXPECT_TRUE(has(page1, std::string("<td>") + written + notChecked)) << written;
    EXPECT_FALSE(has(page1, "tel:+123"));
    // No placeholder may take the place of an address that the checker doesn't accept.
    EXPECT_FALSE(has(page1, "(NA)"));
    EXPECT_TRUE(has(page1, "<td><a href=\"" + server.url("/missing") + "\">"));
}

// The report's pages pass the program's own validator: hrefs are
// percent-encoded where an address holds characters a URL may not, local
// file addresses are links, a title with character references is escaped
// once, and an address in a message ends before its closing curly quote.
TEST_F(BatchReportSections, ReportPagesPassTheValidator)
{
    setFlags40(WizardFlags40::AlwaysGenerateLinkReport | WizardFlags40::IncludePassedLinks |
                   WizardFlags40::IncludeNotCheckedLinks | WizardFlags40::ActuallyLink |
                   WizardFlags40::MultipleHtmlPageReport | WizardFlags40::IncludeMessages,
               true);
    setFlags2(WizardFlags2::MasterLinkReport | WizardFlags2::IncludeDuplicatePageTitles, true);
    // The page links to this file, so the link has an existing target with a space in its name.
    file("other page.html", "<p>x</p>");
    const std::string odd = server.url("/x|y");
    const std::string links = server.links({"/ok", "/missing"}) + "<p><a href=\"" + server.url("/a b") +
                              "\">s</a> <a href=\"" + odd + "\">p</a> <a href=\"other page.html\">o</a> "
                              "<a href=\"mailto:a@example.test\">m</a></p>";
    options().defaultCssFile.setString(path16("missing.css").c_str());   // the pages carry the built-in style sheet
    // Both pages have the same title so that it reaches the duplicate titles report. It is written
    // with character references, which must come out as they went in.
    page("one.html", links, "Fish &amp; Chips &lt;3");
    page("two.html", links, "Fish &amp; Chips &lt;3");
    run();

    const std::string page1 = report("report1.html");
    EXPECT_TRUE(has(page1, "<a href=\"" + server.url("/a%20b") + "\">")) << page1;
    // The href holds the encoded address while the visible text keeps the bar as written. The
    // closing quote directly after the end tag shows that it was not taken into the link.
    EXPECT_TRUE(has(page1, "<a href=\"" + server.url("/x%7Cy") + "\">" + odd + "</a>\u201D"));
    EXPECT_TRUE(has(page1, "<a href=\"file://")) << "local addresses are links";
    EXPECT_TRUE(has(page1, "other%20page.html\">"));
    const std::string titles = report("report_DPT.html");
    EXPECT_TRUE(has(titles, "Fish &amp; Chips &lt;3")) << titles;
    // Escaping a title that is already escaped would turn "&amp;" into "&amp;amp;" and "&lt;" into
    // "&amp;lt;".
    EXPECT_FALSE(has(titles, "&amp;amp;") || has(titles, "&amp;lt;"));

    // The style sheet named above doesn't exist, so the pages hold their style inside, and the
    // validator gets to check that as well.
    EXPECT_TRUE(has(page1, "<style><!--"));
    // The validator does see such faults.
    file("reports/faulty.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>f</title>"
                                "<style type=\"text/css\">p { -moz-border-radius: 1em; }</style></head>"
                                "<body><p><a href=\"a b\">x</a></p></body></html>\n");
    std::vector<std::string> pages;
    for (const std::string& name : reportFiles())
        if (name.ends_with(".html")) pages.push_back(name);
    // The loop below would pass on an empty list, so a minimum number of pages is required first.
    // The faulty page is one of them.
    EXPECT_GE(pages.size(), 5u);
    for (const std::string& name : pages) {
        const int32_t result = validateFile(path("reports/" + name));
        ASSERT_GE(result, 0) << name;
        const int32_t messages = zorpDll.ZorpGetIntegerEZ(result, 6003);
        std::string texts;
        for (int32_t m = 1; m <= messages; ++m)
            texts += toUtf8(zorpDll.ZorpGetString2W(result, 12001, m)) + "\n";
        const int32_t faults = zorpDll.ZorpGetIntegerEZ(result, 6000) + zorpDll.ZorpGetIntegerEZ(result, 6001);
        // The faulty page is the control: if the validator found nothing there either, the zeros
        // for the report's pages would prove nothing. The message texts are printed with a
        // failure.
        if (name == "faulty.html") EXPECT_GE(faults, 3) << texts;
        else EXPECT_EQ(faults, 0) << name << "\n" << texts;
        // Each page has its own result handle, freed after its counts and texts have been read.
        FreeHandle(result, 0);
    }
}

} // namespace
