// The overview blocks of the report: the grand totals table and the summary
// with the other reports and the documents listed by outcome.
#include "batchjob/batchwizardjobclass.h"

#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchjob/reporttext.h"
#include "batchjob/runsupport.h"
#include "batchwizard/batchwizclass.h"
#include "foundation/numberformat.h"
#include "foundation/timespan.h"

#include <climits>

namespace {

constexpr int32_t RepeatedWordCheck = 1035;

// k of the documents processed as a percentage; "-" when none was processed.
std::u16string percentage(int k, int processed)
{
    // With nothing processed the division below would be 0/0, so the dash is returned first.
    // Otherwise 3 of 8 gives 0.375 and "37.5%"; the casts keep the integer division from cutting
    // that to 0.
    if (processed == 0) return u"-";
    const float share = static_cast<float>(k) / static_cast<float>(processed);
    return formatFixed(share * 100.0f, 1) + u"%";
}

std::u16string pluralized(const char16_t* word, int count)
{
    // The space before the word is the caller's business: it is either part of the word, as in "
    // document", or ends the text in front of it, as in " repeated ".
    return std::u16string(StrStoreW::pluralize(word, count).view());
}

bool repeatedWordCheckOn()
{
    // Without a program object or run state the handle is -1, which the next line treats like a
    // check that is off.
    const int32_t configuration = prg && prg->runState ? prg->runState->getConfigHandle() : -1;
    // The engine function is tested before it is called, as it may not be bound. A result of zero
    // or below counts as off.
    return configuration >= 0 && zorpDll.ZorpGetFlag && zorpDll.ZorpGetFlag(configuration, RepeatedWordCheck, 0x20) > 0;
}

void addList(FileStoreW& page, const FileStoreW& store)
{
    // An empty store adds nothing, so no empty list element follows the heading; the heading
    // itself is the caller's and stays.
    if (store.getLineCount() == 0) return;
    ReportText::addText(page, u"  <ul>");
    page.appendLines(store);
    ReportText::addText(page, u"  </ul>");
}

void addNotListed(FileStoreW& store, int count)
{
    // The note is a list item put into the same store as the documents. It must therefore be added
    // before addList, which then opens a list even when the note is its only entry.
    if (count <= 0) return;
    ReportText::addText(store, u"   <li>" + formatUnsigned(static_cast<uint32_t>(count)) +
                                   pluralized(u" document", count) +
                                   u" not listed here because the reporting option to do so was not enabled.</li>");
}

} // namespace

// Builds the table as one string from the job's counters and hands it over in a single piece at
// the end. Only page 0 and the one page (-1) get it; for other pages, or with the option off, the
// output is left empty.
void BatchWizardJobClass::writeGrandTotalsReport(StrStoreW& out, int page)
{
    out.clear();
    if (!(flags40 & WizardFlags40::IncludeGrandTotalReport) || (page != 0 && page != -1)) return;
    const bool linked = page == 0;
    // Validation-like tools show the error, warning and clean rows even at zero. Link and spell
    // checks show them only when they say something: a nonzero total, or at least one document
    // that is not clean.
    const bool all = tool != batchwizclass::ToolLinkCheck && tool != batchwizclass::ToolSpellCheck;
    std::u16string text = u"\n  <h2><a id=\"grandtotalsreport\">Grand Totals Report</a></h2>\n\n"
                          u"  <table class=\"grandtotal\">\n"
                          u"  <tr><th scope=\"col\">&nbsp;</th><th scope=\"col\"># of docs with</th><th scope=\"col\">% "
                          u"of docs with</th><th scope=\"col\">Total number of</th></tr>\n";
    // The number of documents comes twice: as a number for the percentage and as text for the
    // cell. The anchor is used only on page 0; on the one page the label stays plain text.
    auto row = [&](const char16_t* name, const char16_t* anchor, int docs, const std::u16string& docsText,
                   const std::u16string& total) {
        const std::u16string label =
            linked ? u"<a href=\"" + std::u16string(anchor) + u"\">" + name + u"</a>" : std::u16string(name);
        text += u"  <tr><td>" + label + u"</td><td class=\"grandtotaldata1\">" + docsText +
                u"</td><td class=\"grandtotaldata1\">" + percentage(docs, processedCount) +
                u"</td><td class=\"grandtotaldata1\">" + total + u"</td></tr>\n";
    };
    if (all || totalErrors > 0)
        row(u"Errors", u"#docswitherrors", targetsWithErrors, formatInt(targetsWithErrors), formatInt(totalErrors));
    if (all || totalWarnings > 0)
        row(u"Warnings", u"#docswithwarnings", targetsWithWarnings, formatInt(targetsWithWarnings),
            formatInt(totalWarnings));
    if (all || cleanCount != processedCount)
        row(u"No errors or warnings", u"#docswithnoerrorsorwarnings", cleanCount,
            formatUnsigned(static_cast<uint32_t>(cleanCount)), u"-");
    // This row depends on the link check and not on the tool, but bad links already counted bring
    // it up even when the check is off.
    if (isLinkCheckEnabled() || totalBadLinks > 0)
        row(u"Bad links", u"#docswithbadlinks", targetsWithBadLinks, formatInt(targetsWithBadLinks),
            formatInt(totalBadLinks));
    // The end time is taken here and kept in the job, so the duration shown runs up to the writing
    // of this table, and each further call that gets this far moves it.
    endTick = runClockMilliseconds();
    StrStoreW duration;
    // The difference is 64 bits wide and is capped before the cast to int: past 2,147,483,647 ms,
    // about 24.8 days, it would no longer fit.
    formatDuration(duration, static_cast<int>(std::min<int64_t>(endTick - startTick, INT_MAX)));
    text += u"  <tr><td>Total documents processed</td><td class=\"grandtotaldata2\" colspan=\"3\">" +
            formatUnsigned(static_cast<uint32_t>(processedCount)) + pluralized(u" document", processedCount) +
            u" in " + std::u16string(duration.view()) + u"</td></tr>\n";
    StrStoreW created(u"  <tr><td>Report created</td><td class=\"grandtotaldata2\" colspan=\"3\">");
    appendStartDateAndTime(created);
    created.append(u"</td></tr>\n  </table>\n");
    text += created.view();
    out.setString(text.c_str());
}

// Appends the summary for the current page to the report's pending lines. One pass over the
// targets sorts them into stores by outcome, and the tool then decides which stores are written
// and under which headings. Pages below 1 cover all targets, numbered pages only their own.
void BatchWizardJobClass::writeSummaryPage()
{
    const int page = currentPage;
    // A numbered page is complete only as page 1 with a page count of 2; with a count of 3 it is
    // headed "(Partial)" and gets no list of other reports.
    const bool complete = page < 1 || (page == 1 && reportPageCount == 2);
    const bool validate = tool == batchwizclass::ToolValidate;
    const bool linkCheck = isLinkCheckEnabled();
    // The one page holds no duplicate reports: they are left out of its list.
    const bool duplicates = validate && page != -1;
    const bool dmd = duplicates && (flags2 & WizardFlags2::IncludeDuplicateMetaDescriptions);
    const bool dpt = duplicates && (flags2 & WizardFlags2::IncludeDuplicatePageTitles);
    const bool mlr = linkCheck && (flags2 & WizardFlags2::MasterLinkReport);
    const bool imp = flags2 & WizardFlags2::IncludeImportantMessages;
    FileStoreW& lines = report.pageLines;
    StrStoreW link;
    // The negative targets passed in (-2 to -5) select the special reports. An anchor on the one
    // page is only HTML-encoded, because pageHref would turn its "#" into "%23" and the link would
    // leave the page.
    auto linkTo = [&](int target) {
        getReportLink(link, target, LinkRelative | LinkOnePageAnchor);
        // The one page links its own anchors.
        return page == -1 ? ReportText::encode(link.view(), ReportText::EncodeAll) : ReportText::pageHref(link.view());
    };
    if (complete && (dmd || dpt || mlr || imp)) {
        ReportText::addText(lines, u"\n  <h2><a id=\"otherreports\">Other Reports</a></h2>\n");
        ReportText::addText(lines, u"  <ul>");
        if (dmd)
            ReportText::addText(lines, u"   <li><a href=\"" + linkTo(-5) + u"\">Duplicate Meta Descriptions Report (" +
                                           formatUnsigned(static_cast<uint32_t>(duplicateDescriptionCount)) +
                                           u")</a></li>");
        if (dpt)
            ReportText::addText(lines, u"   <li><a href=\"" + linkTo(-4) + u"\">Duplicate Page Titles Report (" +
                                           formatUnsigned(static_cast<uint32_t>(duplicateTitleCount)) + u")</a></li>");
        if (mlr) ReportText::addText(lines, u"   <li><a href=\"" + linkTo(-2) + u"\">Master Link Report</a></li>");
        if (imp) {
            // The flush has to come before the count is read, so that the number in the link text
            // is taken after it.
            flushProgressMessages(true);
            ReportText::addText(lines, u"   <li><a href=\"" + linkTo(-3) + u"\">Important Messages/Errors From Job Run (" +
                                           formatUnsigned(static_cast<uint32_t>(importantMessages.count())) +
                                           u")</a></li>");
        }
        ReportText::addText(lines, u"  </ul>");
    }
    ReportText::addText(lines, std::u16string(u"\n  <h2><a id=\"summaryreport\">Summary Report ") +
                                   (complete ? u"(Complete)" : u"(Partial)") + u"</a></h2>\n\n");

    // Entries are gathered first because the validation headings state how many documents are
    // listed, and these headings come before their lists.
    FileStoreW withErrors;
    FileStoreW withWarnings;
    FileStoreW clean;
    FileStoreW withBadLinks;
    FileStoreW withoutBadLinks;
    int cleanNotListed = 0;
    int withoutBadLinksNotListed = 0;
    const bool always = flags40 & WizardFlags40::AlwaysGenerateLinkReport;
    const bool listClean = flags40 & WizardFlags40::IncludeCleanDocsInSummary;
    // Decides whether a clean document's name is a link. With only error or warning results
    // reported it is plain text, unless the link check runs and a link report is always generated.
    const bool linkable = !(flags40 & WizardFlags40::OnlyErrorOrWarningResults) || (linkCheck && always);
    // Without a target list the loop is skipped, and the headings are still written over empty
    // lists.
    for (unsigned i = 0; tempList && i < tempList->getUsedRange(); ++i) {
        BatchWizTargetClass* target = tempList->getPointer(i);
        if (!target || (page >= 1 && target->reportPage != page)) continue;
        if (!(target->flags & BatchWizTargetClass::Handled) || (target->flags & BatchWizTargetClass::KindFolder)) continue;
        // Dropped and failed documents appear under no outcome, nor in the "not listed" counts, so
        // the lists can add up to fewer than the targets.
        if (target->flags2 & (BatchWizTargetClass::DroppedForMediaType | BatchWizTargetClass::ProcessingFailed)) continue;
        const std::u16string id = ReportText::encode(target->id.view(), ReportText::EncodeAll);
        std::u16string href;
        // A document on this same page needs only its anchor; from page 0 the link names the file
        // of the page holding the document.
        if (page == -1 || target->reportPage == page) {
            href = u"#" + id;
        } else {
            getReportLink(link, target->reportPage, LinkRelative);
            // The raw id goes in here, not the encoded one, since pageHref escapes the whole href:
            // an "&" already written as "&amp;" would become "&amp;amp;".
            href = ReportText::pageHref(link.view(), target->id.view());
        }
        StrStoreW displayName;
        target->getDisplayName(displayName);
        const std::u16string name = ReportText::encode(displayName.view(), ReportText::EncodeContent);
        const std::u16string linkedName = u"<a href=\"" + href + u"\">" + name + u"</a>";
        // This is independent of the outcome below, so a document can be listed here and again
        // under errors or warnings.
        if (target->badLinks > 0)
            ReportText::addText(withBadLinks, u"   <li>" + linkedName + u" (" + formatInt(target->badLinks) + u")</li>");
        // Spell check borrows the warnings store for documents with findings and the clean store
        // for the rest, and lists the latter whatever the clean documents option says.
        if (tool == batchwizclass::ToolSpellCheck) {
            if (target->misspellings > 0 || target->repeatedWords > 0) {
                std::u16string entry = u"   <li>" + linkedName + u" (" + formatInt(target->misspellings) + u" unique " +
                                       pluralized(u"misspelling", target->misspellings);
                // A negative count leaves this part out, while 0 is shown, as in "(3 unique
                // misspellings, 0 repeated words)".
                if (target->repeatedWords >= 0)
                    entry += u", " + formatInt(target->repeatedWords) + u" repeated " +
                             pluralized(u"word", target->repeatedWords);
                ReportText::addText(withWarnings, entry + u")</li>");
            } else {
                ReportText::addText(clean, u"   <li>" + (linkable ? linkedName : name) + u"</li>");
            }
            continue;
        }
        if (tool == batchwizclass::ToolLinkCheck && target->badLinks <= 0) {
            if (listClean || (page > 0 && always))
                ReportText::addText(withoutBadLinks, u"   <li>" + (always ? linkedName : name) + u"</li>");
            else
                ++withoutBadLinksNotListed;
        }
        // Errors take precedence: a document with 2 errors and 1 warning is listed only here, as
        // "(2), [and 1 warning]", and not among the documents with warnings.
        if (target->errors > 0) {
            ReportText::addText(withErrors, u"   <li>" + linkedName + u" (" + formatInt(target->errors) + u"), [and " +
                                                formatInt(target->warnings) + pluralized(u" warning", target->warnings) +
                                                u"]</li>");
        } else if (target->warnings > 0) {
            // On a numbered page clean documents are listed even without the option, provided
            // their names can be links. Otherwise they are only counted for the note.
            ReportText::addText(withWarnings, u"   <li>" + linkedName + u" (" + formatInt(target->warnings) + u")</li>");
        } else if (listClean || (page > 0 && linkable)) {
            ReportText::addText(clean, u"   <li>" + (linkable ? linkedName : name) + u"</li>");
        } else {
            ++cleanNotListed;
        }
    }
    // An entry is one line as long as its name holds no line feed, so the line count serves as the
    // number of documents.
    auto count = [](const FileStoreW& store) { return formatUnsigned(store.getLineCount()); };
    if (tool == batchwizclass::ToolLinkCheck) {
        ReportText::addText(lines, u"  <h3><a id=\"docswithbadlinks\">1. Documents with bad links</a></h3>\n");
        addList(lines, withBadLinks);
        ReportText::addText(lines,
                            u"\n  <h3><a id=\"docswithnobadlinks\">2. Documents that do not have bad links</a></h3>\n");
        addNotListed(withoutBadLinks, withoutBadLinksNotListed);
        addList(lines, withoutBadLinks);
        ReportText::addText(lines, u"");
    } else if (tool == batchwizclass::ToolSpellCheck) {
        const bool repeated = repeatedWordCheckOn();
        ReportText::addText(lines, repeated ? u"  <h3><a id=\"docswithmisspellings\">1. Documents with possible "
                                              u"misspellings or repeated words</a></h3>\n"
                                            : u"  <h3><a id=\"docswithmisspellings\">1. Documents with possible "
                                              u"misspellings</a></h3>\n");
        addList(lines, withWarnings);
        ReportText::addText(lines, repeated ? u"\n  <h3><a id=\"docswithnomisspellings\">2. Documents with no found "
                                              u"possible misspellings or repeated words</a></h3>\n"
                                            : u"\n  <h3><a id=\"docswithnomisspellings\">2. Documents with no found "
                                              u"possible misspellings</a></h3>\n");
        addList(lines, clean);
        if (linkCheck) {
            ReportText::addText(lines, u"\n  <h3><a id=\"docswithbadlinks\">3. Documents with bad links</a></h3>\n");
            addList(lines, withBadLinks);
            ReportText::addText(lines, u"");
        }
    } else {
        // The ids of these headings are the anchors that the rows of writeGrandTotalsReport link
        // to, so both must be changed together.
        ReportText::addText(lines, u"  <h3><a id=\"docswitherrors\">1. Documents with errors (" + count(withErrors) +
                                       u" listed)</a></h3>\n");
        addList(lines, withErrors);
        ReportText::addText(lines, u"  <h3><a id=\"docswithwarnings\">2. Documents with warnings (" +
                                       count(withWarnings) + u" listed)</a></h3>");
        addList(lines, withWarnings);
        // The count is read before the note joins the store, so the note is not counted. With 12
        // clean documents and the option off, page 0 says "0 listed" above a single item naming
        // the 12.
        ReportText::addText(lines, u"\n  <h3><a id=\"docswithnoerrorsorwarnings\">3. Documents with no errors or "
                                   u"warnings (" + count(clean) + u" listed)</a></h3>\n");
        addNotListed(clean, cleanNotListed);
        addList(lines, clean);
        if (linkCheck)
            ReportText::addText(lines, u"\n  <h3><a id=\"docswithbadlinks\">4. Documents with bad (error) links</a></h3>\n");
        addList(lines, withBadLinks);
        ReportText::addText(lines, u"");
    }
}
