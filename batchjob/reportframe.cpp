// The frame every report page shares: its opening (head with the stylesheet,
// title, navigation bar and grand totals), the links at the end of each
// section and the page end with the footer.
#include "batchjob/batchwizardjobclass.h"

#include "batchjob/reporttext.h"
#include "batchwizard/batchwizclass.h"
#include "batchjob/runsupport.h"
#include "foundation/numberformat.h"

#include <algorithm>

#ifndef ZORP_MAKER_SITE
#error "ZORP_MAKER_SITE (the maker's web site) is a setting of the build"
#endif

namespace {

// Builds the HTML around a page's own sections. openReportPage() starts a page: it stores title,
// prefix, stylesheet choice and navigation bar in report, composes the opening from them and
// writes it to the page's file. Section text is gathered in report.pageLines afterwards, with
// writePageFooterLinks() supplying the links that close a section. writeReportFooter() ends the
// page and repeats the stored navigation bar, so the page must have been opened first. Page 0 is
// the summary, positive numbers are the numbered pages and -2 to -5 the special reports.
constexpr char16_t HomePage[] = u"" ZORP_MAKER_SITE;

// The built-in stylesheet, its groups parted by an empty line.
constexpr const char16_t* StyleRules[] = {
    u"body { background-color: white; font-family: arial, helvetica, sans-serif; font-size: small; color: black; }",
    u"a:link:hover, a:visited:hover { color: red; }",
    u"",
    u"*.reportfooter { text-align: right; }",
    u"",
    u"h1 { font-weight: bold; font-size: x-large; }",
    u"h1.title { font-weight: bold; font-size: x-large; color: #202070; }",
    u"h2 { font-size: large; }",
    u"h3 { font-size: medium; }",
    u"h3.target, a.target { color: #202070; text-decoration: none; }",
    u"",
    u"th { padding: .3em; background-color: navy; color: white; font-weight: bold; text-align: left; font-size: 1.1em; }",
    u"td { padding: .3em; background-color: #f2f2fd; color: black; }",
    u"",
    u"td.grandtotaldata1 { text-align: right; }",
    u"td.grandtotaldata2 { text-align: right; font-weight: bold; }",
    u"",
    u"table.validatormsgs { width: 100%; }",
    u"table.linkcheck { margin-top: 10px; width: 100%; }",
    u"",
    u"*.msgdescription { color: black; }",
    u"*.docsource { margin-bottom: .1em; font-family: consolas, \"courier new\", monospace; color: blue; font-size:1.1em; }",
    u"*.docsourcehighlight { padding: .1em; background-color: black; color: #88ff88; font-weight: bold; }",
    u"",
    u"th.locationcell { width: 5em; }",
    u"th.msgtypecell { width: 12em; }",
    u"td.locationcell { text-align: center; font-weight: bold; }",
    u"td.msgdesccell { vertical-align: top; }",
    u"td.msgtypecell { text-align: center; vertical-align: top; }",
    u"td.linkordercell { text-align: center; }",
    u"td.linkloc { text-align: center; }",
    u"",
    u"span[class=\"mlr_status\"] { font-weight: bold }",
    u"ul[class=\"mlr_errors\"] li span[class=\"mlr_status\"] { color: maroon; }",
    u"ul[class=\"mlr_warnings\"] li span[class=\"mlr_status\"] { color: black; }",
    u"",
    u"*.linkstatus { display: block; border-radius: .4em; padding: .1em .2em; margin: .1em; "
    u"font-weight: bold; font-size: 1em; text-align: center; }",
    u"*.badlinkstatus { color: white; background-color: maroon; border: 1px solid black; }",
    u"*.warninglinkstatus { color: black; background-color: yellow; border: 1px solid #bfbf00; }",
    u"*.notcheckedlinkstatus { color: white; background-color: navy; border: 1px solid black; }",
    u"*.oklinkstatus { color: white; background-color: darkgreen; border: 1px solid black; }",
    u"",
    u"*.msgtype { display: block; border-radius: .4em; padding: .3em .5em; margin: .1em 0 .3em; "
    u"font-weight: bold; font-size: 1.1em; text-align: center; }",
    u"*.errormsgtype { color: white; background-color: maroon; border: 1px solid black; }",
    u"*.warningmsgtype { color: black; background-color: yellow; border: 1px solid #bfbf00; }",
    u"*.messagemsgtype { color: white; background-color: navy; border: 1px solid black; }",
    u"*.commentmsgtype { color: white; background-color: darkgreen; border: 1px solid black; }",
    u"",
    u"p.cloud { font-family: consolas, arial, helvetica, sans-serif; margin: .8em 0; color: navy; }",
    u"span.cloudword { padding: .1em .2em; }",
    u"span.cloudword:hover { background-color: black; color: yellow; }",
    u"",
    u"p.navbar { font-weight: bold; background: #e6f6e6; padding: .3em .4em; line-height: 2em; }",
    u"p.navbar a, p.navbar a:link, p.navbar a:visited { text-decoration: none; color: navy; }",
    u"*.navbarlink { border-radius: .3em; padding: .15em .4em; margin: 0em; color: navy; "
    u"background-color: white; border: 1px solid #c4c4cc; }",
    u"*.navbarlink:hover { border-radius: .3em; padding: .15em .4em; margin: 0em; color: black; "
    u"background-color: #fdfdbf; border: 1px solid #bbbb89; }",
    u"*.navbarnolink { border-radius: .3em; padding: .15em .4em; margin: 0em; color: white; "
    u"background-color: #444444; border: 1px solid black; }",
    u"",
    u"*.footer { font-family: tahoma, verdana, sans-serif; font-size: small; }",
    u"",
    u"div.note { background-color: #EEEEEE; max-width: 50em; padding: 0 1em; border: 3px #36648B solid; "
    u"border-radius: .4em; box-shadow: .1em .2em .5em #aaaaaa; }",
    u"span.dpt_title, span.dmd_desc { color: navy; font-weight: bold; }",
};

// A bullet between two thin spaces. It follows each entry of the navigation bar but the last.
constexpr char16_t Separator[] = u"&#x2009;&bull;&#x2009;";

// Page 3 gives "[Page 3] ". The trailing space parts the prefix from the title that
// writeReportHead() puts after it.
std::u16string titlePrefixOf(int page)
{
    switch (page) {
    case 0: return u"[Summary Page] ";
    case -1: return u"";
    case -2: return u"[Master Link Report] ";
    case -3: return u"[Important Messages Report] ";
    case -4: return u"[Duplicate Page Titles Report] ";
    case -5: return u"[Duplicate Meta Descriptions Report] ";
    default: return u"[Page " + formatInt(page) + u"] ";
    }
}

} // namespace

void BatchWizardJobClass::openReportPage()
{
    if (report.pageOpened) return;
    // Set before the work starts, so further calls for this page return at once until reset()
    // clears it.
    report.pageOpened = true;
    report.titlePrefix.setString(titlePrefixOf(currentPage).c_str());
    // Read once and kept, since writeReportHead() tests it twice and must make the same choice:
    // either a link to the stylesheet or the built-in rules.
    report.linkStylesheet = (reportFlags.load() & ExternalStyleSheet) != 0;
    std::u16string title = u"Batch Wizard Report";
    if (!listFileName.isEmpty()) title += u" for " + std::u16string(listFileName.view());
    title += u" - Zorp Vantor";
    // Encoded here, which is why writeReportHead() inserts the title unchanged. It has to be set
    // before that call.
    report.pageTitle.setString(ReportText::encode(title, ReportText::EncodeAll).c_str());
    FileStoreW opening;
    StrStoreW text;
    writeReportHead(text);
    ReportText::addText(opening, text.view());
    // Kept in report rather than in a local, because writeReportFooter() shows the same bar again
    // at the bottom. It stays empty for a report on a single page.
    writeNavigationBar(report.navigationBar, currentPage);
    if (!report.navigationBar.isEmpty()) ReportText::addText(opening, report.navigationBar);
    writeGrandTotalsReport(text, currentPage);
    if (!text.isEmpty()) ReportText::addText(opening, text.view());
    // Replaces whatever pageLines held, so sections may be added only after the page is opened.
    // The write below starts the file anew and empties pageLines for them.
    report.pageLines = opening;
    writeReportFile(&report.pageLines, 0);
}

void BatchWizardJobClass::writeReportHead(StrStoreW& out)
{
    std::u16string head = u"<!DOCTYPE html>\n\n<!-- Created by Zorp Vantor v14.05 (14.0500). -->\n\n<html lang=\"en\">\n"
                          u" <head>\n  <title>";
    head += report.pageTitle.view();
    head += u"</title>\n";
    if (report.linkStylesheet)
        head += u"  <link href=\"" + ReportText::pageHref(cssFileName.view()) + u"\" type=\"text/css\" rel=stylesheet>\n";
    head += u"  <meta charset=\"utf-8\">\n  <meta name=\"Generator\" content=\"Zorp Vantor v14.05\">\n";
    if (!report.linkStylesheet) {
        head += u"  <style><!--\n";
        // The empty entries of the table become blank lines between the groups of rules.
        for (const char16_t* rule : StyleRules) head += std::u16string(rule) + u"\n";
        head += u"  --></style>\n";
    }
    head += u" </head>\n <body>\n  <h1 class=\"title\"><a id=\"top\">";
    head += report.titlePrefix.view();
    head += u"Batch Wizard Report</a></h1>";
    out.setString(head.c_str());
}

// Leaves out empty unless the report has several pages. The bar holds Prev, Summary, First, a
// window of page numbers around the current page, Last and Next; a target that is the current page
// or does not exist is shown as plain text.
void BatchWizardJobClass::writeNavigationBar(StrStoreW& out, int page)
{
    out.clear();
    if (!(flags40 & WizardFlags40::MultipleHtmlPageReport)) return;
    // Has to come first, as reportPageCount is read right after it. That count includes the
    // summary, so with 21 pages the last numbered one is 20.
    countReportPages();
    const int n = reportPageCount;
    const int last = n - 1;
    if (n == 1) {
        out.setString(u"  <p class=\"navbar\">0 page report (summary page only)</p>");
        return;
    }
    const int spread = std::max(0, wizardOptions().navSpread);
    // The window covers spread pages on either side, cut off at the ends. With 20 numbered pages
    // and a spread of 3, page 10 gives 7 to 13.
    int lo = std::max(1, page - spread);
    int hi = std::min(last, page + spread);
    // A window cut off at one end is widened at the other, so the bar keeps its length. Page 1
    // starts with 1 to 4 and grows to 1 to 7; page 20 starts with 17 to 20 and grows to 14 to 20.
    while (hi - lo < 2 * spread) {
        if (lo == 1) ++hi;
        else if (hi == last) --lo;
        else break;
        // Ends the loop when there are too few pages to fill the window. With 3 numbered pages and
        // a spread of 3, page 1 starts at 1 to 3, hi becomes 4 and the loop stops; the limits
        // below bring hi back to 3.
        if (lo <= 1 && hi >= last) break;
    }
    lo = std::max(lo, 1);
    hi = std::min(hi, last);
    StrStoreW link;
    // Overwrites the shared link variable, so a value fetched earlier is lost after a call.
    auto linked = [&](int target, const std::u16string& label, const char16_t* anchor = u"") {
        getReportLink(link, target, LinkRelative);
        return u"<a href=\"" + ReportText::pageHref(link.view(), anchor) +
               u"\"><span class=\"navbarlink\">" + label + u"</span></a>";
    };
    auto plain = [](const std::u16string& label) { return u"<span class=\"navbarnolink\">" + label + u"</span>"; };
    std::u16string bar = u"  <p class=\"navbar\">" + formatInt(last) + u" page report: ";
    // Page 1 leads back to page 0, the summary. The summary itself and the special reports, with
    // their negative numbers, have no previous page.
    bar += (page - 1 >= 0 ? linked(page - 1, u"&laquo;&nbsp;Prev") : plain(u"&laquo;&nbsp;Prev")) + Separator;
    bar += (page == 0 ? plain(u"Summary") : linked(0, u"Summary", u"top")) + Separator;
    bar += (page == 1 ? plain(u"First") : linked(1, u"First")) + Separator;
    // A jump halfway towards the start, given only if the window begins well past it: for lo = 7
    // it is page 3.
    if (lo > 5) bar += linked(lo / 2, formatInt(lo / 2)) + Separator;
    for (int p = lo; p <= hi; ++p) bar += (p == page ? plain(formatInt(p)) : linked(p, formatInt(p))) + Separator;
    // The same jump towards the end. With n = 21 and hi = 13, m is 13 + 8 / 2 = 17, which always
    // lies between the window and the last page.
    if (n - hi > 5) {
        const int m = hi + (n - hi) / 2;
        bar += linked(m, formatInt(m)) + Separator;
    }
    const std::u16string lastLabel = u"Last&nbsp;(" + formatInt(last) + u")";
    bar += (page == last ? plain(lastLabel) : linked(last, lastLabel)) + Separator;
    // Fetched just to learn whether the next page exists. From page -3 the next is -2, whose link
    // is empty when there is no master link report.
    getReportLink(link, page + 1, LinkRelative);
    // Page -2 is excluded because -1 is not a page of its own in a report of several pages. For
    // the last page, page + 1 equals n and the entry stays plain.
    if (page + 1 < n && page != -2 && !link.isEmpty())
        bar += linked(page + 1, u"Next&nbsp;&raquo;");
    else
        bar += plain(u"Next&nbsp;&raquo;");
    bar += u"</p>";
    out.setString(bar.c_str());
}

// The bits in which add links to sections within the same page, so they suit only a page that
// holds those sections. The link to the summary depends on the report having several pages, not on
// which.
void BatchWizardJobClass::writePageFooterLinks(FileStoreW* lines, unsigned which)
{
    if (!lines) return;
    std::u16string text = u"\n  <p class=\"reportfooter\">";
    if (flags40 & WizardFlags40::MultipleHtmlPageReport) {
        StrStoreW link;
        getReportLink(link, 0, LinkRelative);
        text += u"[ <a href=\"" + ReportText::pageHref(link.view(), u"top") + u"\">Summary</a> ] ";
    }
    if (which & FooterLinkMasterLinks) text += u"[ <a href=\"#masterlinkreport\">Master Link Report</a> ] ";
    if (which & FooterLinkImportant) text += u"[ <a href=\"#importantmsgs\">Important Messages Report</a> ] ";
    text += u"[ <a href=\"#top\">To the top</a> ]</p>\n\n";
    ReportText::addText(*lines, text);
}

// Adds the closing lines to report.pageLines but does not write them to disk; that is left to the
// caller.
void BatchWizardJobClass::writeReportFooter()
{
    report.footerLines.clear();
    try {
        ReportText::addText(report.footerLines, report.navigationBar);
        StrStoreW footer;
        // Finds the text stored by loadReportFooter(), or one set under the same name elsewhere.
        // The closing body and html tags are added below in either case, so a custom footer should
        // not contain them.
        if (getJobVariable(u"report", u"footer", footer)) {
            ReportText::addText(report.footerLines, footer);
        } else {
            std::u16string text = u"\n<!-- Begin default footer (can be changed in the Batch Wizard Options) -->\n"
                                  u"  <p class=\"footer\">Report created by <a href=\"" +
                                  ReportText::encode(HomePage, ReportText::EncodeAll) +
                                  u"\">Zorp Vantor v14.0500</a>.<br>\n";
            if (!listFileNameHtml.isEmpty()) text += u"  Target list: " + std::u16string(listFileNameHtml.view()) + u"<br>\n";
            StrStoreW created(u"  Created ");
            appendStartDateAndTime(created);
            created.append(u".</p>\n<!-- End default footer -->");
            text += created.view();
            ReportText::addText(report.footerLines, text);
        }
        ReportText::addText(report.footerLines, u"\n </body>\n</html>");
    } catch (...) {
        // Even on failure the part gathered so far reaches the page before the exception goes on
        // to the caller.
        report.pageLines.appendLines(report.footerLines);
        throw;
    }
    report.pageLines.appendLines(report.footerLines);
}
