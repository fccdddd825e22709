// The report's course: the pages in their order (duplicate reports, the
// numbered pages, the summary page, important messages, master link report,
// or the one page), each compiled and written as it goes.
#include "batchjob/batchwizardjobclass.h"

#include "batchjob/reportsections.h"
#include "batchjob/reporttext.h"
#include "batchjob/runsupport.h"
#include "batchwizard/batchwizclass.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/numberformat.h"
#include "foundation/timespan.h"

#include <climits>

using namespace ProgressFlags;

namespace {

// reports_Compile2 compares the pending lines with this after each target, so one large section
// may go well beyond it before it is written.
constexpr unsigned MaxPendingLines = 1000;

} // namespace

// The order of the steps matters. The numbered pages fill the master link entries through
// ProcessLinkReport, so the extra reports come after them. In the single page case
// reports_Compile2 keeps the same order inside one call.
void BatchWizardJobClass::createReport()
{
    beginReport();
    if (flags40 & WizardFlags40::MultipleHtmlPageReport) {
        compileDuplicateReports();
        compileReportPages();
        compileExtraReports();
    } else {
        currentPage = -1;
        report.currentFile.clear();
        getJobVariable(u"report", u"filename", report.currentFile);
        if (!reports_Compile2())
            addProgressMessage(1, u"reports_Compile2() failed, aborting further report compilation.", ErrorLine);
    }
    // reports_Compile2 counts the targets, so zero means that no page met a handled one; the
    // duration is then left out and the closing message says so. The cap at INT_MAX milliseconds,
    // a little under 25 days, keeps the cast to int from overflowing.
    if (report.reportedTargets > 0) {
        StrStoreW duration;
        formatDuration(duration,
                       static_cast<int>(std::min<int64_t>(runClockMilliseconds() - report.reportStartTick, INT_MAX)));
        addProgressMessage(1, (u"Report created in " + std::u16string(duration.view()) + u".").c_str(), Ordinary);
    }
    openReport();
    if (report.reportedTargets == 0) addProgressMessage(1, u"No targets were processed.", Ordinary);
}

// Sets back the target counter and the start tick here, once per report, because the reset at the
// start of each page leaves both alone.
void BatchWizardJobClass::beginReport()
{
    report.reportedTargets = 0;
    addProgressMessage(1, u"Creating report (this could take awhile for large jobs)...", NowWithStatus);
    report.reportStartTick = runClockMilliseconds();
    // reports_Compile2 picks the targets of a numbered page by reportPage. report_Prepare assigns
    // that number only when it writes the heading, and for a target with nothing but a link
    // section this would happen inside the very page it has to be picked for. Such targets
    // therefore get their page here, ahead of the count below.
    if (isLinkCheckEnabled() && tempList) {
        for (unsigned i = 0; i < tempList->getUsedRange(); ++i) {
            BatchWizTargetClass* target = tempList->getPointer(i);
            if (target && target->linkStore &&
                (target->badLinks > 0 || (flags40 & WizardFlags40::AlwaysGenerateLinkReport)))
                assignReportPage(target);
        }
    }
    if (flags40 & WizardFlags40::MultipleHtmlPageReport) countReportPages();
}

namespace {

// Compiles one extra page; its failure line names the report.
void compileExtraPage(BatchWizardJobClass& job, int page, const char16_t* failure, const char16_t* place)
{
    // An exception is reported and ends here, so one failing extra page does not keep the
    // following ones from being compiled.
    try {
        // reports_Compile2 takes no argument and chooses its content by currentPage, so this has
        // to be set before the call.
        job.currentPage = page;
        job.getReportLink(job.report.currentFile, page, 0);
        if (!job.reports_Compile2()) {
            const std::u16string line =
                u"reports_Compile2() failed on the " + std::u16string(failure) + u", aborting further report compilation.";
            job.addProgressMessage(1, line.c_str(), ErrorLine);
        }
    } catch (const Exception& e) {
        job.addProgressMessage(1, ReportText::exceptionLine(place, e).c_str(), ErrorNow);
    }
}

} // namespace

// Titles and descriptions are gathered by collectPageVariables, which writeValidatorSection calls
// for the validation tool alone; other tools have nothing to compare.
void BatchWizardJobClass::compileDuplicateReports()
{
    if (tool != batchwizclass::ToolValidate) return;
    if (flags2 & WizardFlags2::IncludeDuplicateMetaDescriptions)
        compileExtraPage(*this, -5, u"duplicate meta descriptions report", u" (2011120606)");
    if (flags2 & WizardFlags2::IncludeDuplicatePageTitles)
        compileExtraPage(*this, -4, u"duplicate page title report", u" (2011120607)");
}

// Both pages gain from coming last: the master link entries are then complete, and messages raised
// while the numbered pages were compiled can still be listed.
void BatchWizardJobClass::compileExtraReports()
{
    if (flags2 & WizardFlags2::IncludeImportantMessages)
        compileExtraPage(*this, -3, u"important messages report", u" (2011040400)");
    if (isLinkCheckEnabled() && (flags2 & WizardFlags2::MasterLinkReport))
        compileExtraPage(*this, -2, u"master link report", u" (2011020702)");
}

// Compiles the numbered pages and reports progress on the way. A false result from
// reports_Compile2 ends the loop, while an exception from the other steps is logged and the next
// page follows.
void BatchWizardJobClass::compileReportPages()
{
    const int n = reportPageCount;
    const bool masterLinks = isLinkCheckEnabled() && (flags2 & WizardFlags2::MasterLinkReport);
    const bool validate = tool == batchwizclass::ToolValidate;
    // The number of extra pages serves the percentage below and does not change which pages the
    // loop compiles.
    const int extra = (masterLinks ? 1 : 0) + ((flags2 & WizardFlags2::IncludeImportantMessages) ? 1 : 0) +
                      (validate && (flags2 & WizardFlags2::IncludeDuplicateMetaDescriptions) ? 1 : 0) +
                      (validate && (flags2 & WizardFlags2::IncludeDuplicatePageTitles) ? 1 : 0);
    // Below 100 pages in total progress is shown for every fifth page, from 100 on for every
    // tenth: 99 / 10 gives 9 and so 5, 100 / 10 gives 10 and so 10.
    const int interval = (n + extra) / 10 < 10 ? 5 : 10;
    for (int i = 0; i < n; ++i) {
        try {
            // A pause takes hold between two pages, and only if the work thread is not running or
            // is itself paused.
            if ((controlBits().load() & ControlBits::Pause) && (!workThreadRunning() || (runFlags & WorkPaused)))
                pauseControlThread();
            // The last round compiles page 0, the summary: four pages are made in the order 1, 2,
            // 3, 0. With a count of one there is only the summary.
            currentPage = i + 1 == n ? 0 : i + 1;
            if (currentPage != 0) report.currentFile.clear();
            if (!reports_Compile2()) {
                addProgressMessage(1, u"reports_Compile2() failed, aborting further report compilation.", ErrorLine);
                break;
            }
            if (i % interval == 0 || i == n - 1) {
                // The extra pages are counted as done from the start. With 10 pages and 2 extra
                // ones the fifth round shows (5 + 2) / 12, or 58.3%, and the last round comes to
                // 100%.
                const double share = static_cast<double>(i + 1 + extra) / (n + extra) * 100;
                requestBar(0, i + 1, ProgressModes::ReportPages, n);
                const std::u16string line = u"Report pages are " + formatFixed(share, 1) + u"% complete [" +
                                            formatInt(i + 1) + u"<>" + formatInt(n) + u"]...";
                addProgressMessage(1, line.c_str(), ReplaceablePercentage);
            }
        } catch (const Exception& e) {
            addProgressMessage(1, ReportText::exceptionLine(u" (2011020700)", e).c_str(), ErrorNow);
        }
    }
}

namespace {

// A target has a section on its page (the inclusion rule).
bool isIncluded(BatchWizardJobClass& job, const BatchWizTargetClass& target, bool linkCheck)
{
    // A failed target is not shut out for good: it misses the first rule but can still get its
    // section through spelling results or bad links below.
    const bool failed = target.flags2 & (BatchWizTargetClass::DroppedForMediaType | BatchWizTargetClass::ProcessingFailed);
    const bool onlyFlagged = wizardOptions().currentFlags40() & WizardFlags40::OnlyErrorOrWarningResults;
    if (!failed && (!onlyFlagged || target.errors > 0 || target.warnings > 0 || target.badLinks > 0)) return true;
    if (job.tool == batchwizclass::ToolSpellCheck && (target.misspellings > 0 || target.repeatedWords > 0)) return true;
    // beginReport and ProcessLinkReport test the same condition. If they drift apart, a target may
    // lack its page number or get a section without its link table.
    return linkCheck && target.linkStore &&
           (target.badLinks > 0 || (job.flags40 & WizardFlags40::AlwaysGenerateLinkReport));
}

const char16_t* toolHeading(int32_t tool)
{
    if (tool == batchwizclass::ToolLinkCheck) return u"\n  <h2><a id=\"linkreports\">Link Reports</a></h2>\n\n";
    if (tool == batchwizclass::ToolSpellCheck)
        return u"\n  <h2><a id=\"spellcheckreports\">Spell Check Reports</a></h2>\n\n";
    return u"\n  <h2><a id=\"validationreports\">Validation Reports</a></h2>\n\n";
}

} // namespace

// Compiles the one page named by currentPage: 0 is the summary, -2 to -5 are the extra reports, -1
// is everything on a single page, and a positive number takes the targets assigned to that page.
// Exceptions are logged and turned into false, on which the callers stop.
bool BatchWizardJobClass::reports_Compile2()
{
    try {
        countReportPages();
        report.reset();
        const bool linkCheck = isLinkCheckEnabled();
        if (currentPage == 0) {
            getReportLink(report.currentFile, 0, 0);
            openReportPage();
            writeSummaryPage();
        } else if (currentPage <= -2) {
            openReportPage();
            if (currentPage == -5) reports_CompileDup_Work(2);
            else if (currentPage == -4) reports_CompileDup_Work(1);
            else if (currentPage == -3) reports_CompileImportantMessages();
            else reports_CompileMasterLinkReport();
        } else {
            if (!tempList) throw Exception(u"BatchWizardJobClass::reports_Compile2(): array is NULL");
            for (unsigned i = 0; i < tempList->getUsedRange(); ++i) {
                BatchWizTargetClass* target = tempList->getPointer(i);
                // Targets not marked as handled are passed over entirely: they are not counted and
                // keep their data.
                if (!target || !(target->flags & BatchWizTargetClass::Handled)) continue;
                if (currentPage > 0 && target->reportPage != currentPage) continue;
                // Counts before the inclusion test, so a handled target without a section still
                // keeps createReport from saying that nothing was processed.
                ++report.reportedTargets;
                if (isIncluded(*this, *target, linkCheck)) {
                    currentTarget = target;
                    // The page is opened at its first included target. A numbered page without one
                    // gets no file name here.
                    if (!report.pageOpened) {
                        getReportLink(report.currentFile, currentPage, 0);
                        openReportPage();
                        if (wizardOptions().currentFlags40() & WizardFlags40::IncludeSummary) writeSummaryPage();
                        ReportText::addText(report.pageLines, toolHeading(tool));
                        writeReportFile(&report.pageLines, 1);
                    }
                    // A target may come here without lines. If its heading is not written yet,
                    // ProcessLinkReport has report_Prepare put a new store in place of this one,
                    // so nothing worth keeping may be added before that call.
                    if (!target->reportLines) target->reportLines = std::make_unique<FileStoreW>();
                    ReportText::addText(*target->reportLines, u"");
                    if (linkCheck) TargetReport::ProcessLinkReport(target);
                    report.pageLines.appendLines(*target->reportLines);
                    writePageFooterLinks(&report.pageLines, 0);
                }
                // Once its section is copied into the page, or left out, the target gives up its
                // lines, link store and request, which keeps memory low on large jobs. This must
                // stay behind ProcessLinkReport, and a second pass over the same target would find
                // these gone.
                target->reportLines.reset();
                target->linkStore.reset();
                target->request.reset();
                if (report.pageLines.getLineCount() > MaxPendingLines) writeReportFile(&report.pageLines, 1);
            }
            // The single page is opened here too, for the case that no target had a section. The
            // master links follow the loop because the loop collects them.
            if (currentPage == -1) {
                openReportPage();
                if (linkCheck && (flags2 & WizardFlags2::MasterLinkReport)) reports_CompileMasterLinkReport();
                if (flags2 & WizardFlags2::IncludeImportantMessages) reports_CompileImportantMessages();
            }
        }
        // The footer joins the lines still pending, so one last write completes the page.
        writeReportFooter();
        writeReportFile(&report.pageLines, 1);
        return true;
    } catch (const Exception& e) {
        addProgressMessage(1, ReportText::exceptionLine(u" in reports_Compile2()", e).c_str(), ErrorNow);
        return false;
    }
}
