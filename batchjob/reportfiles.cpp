// The files of a run's report: the names and links of its pages, writing a
// page's lines, the footer file and opening the finished report.
#include "batchjob/batchwizardjobclass.h"

#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "batchjob/reporttext.h"
#include "batchjob/runsupport.h"
#include "batchwizard/batchwizardservices.h"
#include "batchwizard/batchwizclass.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"
#include "platform/uithread/uithread.h"
#include "script/jkprogramstore.h"

#include <cmath>

using namespace ProgressFlags;

// Handles the report as files: which name a page has, how its lines reach the disk, which footer
// it ends with and whether the result is opened. getReportLink() derives page names from one base
// name. writeReportFile() writes the buffered lines to report.currentFile and leaves the buffer
// empty for the next part of the page. loadReportFooter() stores its text as a job variable, where
// writeReportFooter() looks for it. openReport() comes after the files are written and leaves the
// chosen name in reportToOpen.
void ReportPageClass::reset()
{
    pageLines.clear();
    footerLines.clear();
    titlePrefix.clear();
    navigationBar.clear();
    pageTitle.clear();
    pageOpened = false;
}

// Builds base name, page part and extension. With base "rep" and extension "html", page 0 gives
// "rep.html", page 3 "rep3.html", page -4 "rep_DPT.html" and the deletion pattern "rep*.html". The
// result is empty when there is no base name or when page -2 is asked for while link checking or
// the master link report is off, so callers must test for that.
StrStoreW& BatchWizardJobClass::getReportLink(StrStoreW& out, int page, unsigned how)
{
    out.clear();
    // With currentPage -1 the special reports are sections of the one page, so an anchor replaces
    // the file name. Pages without an anchor go on to the normal name.
    if ((how & LinkOnePageAnchor) && currentPage == -1) {
        const char16_t* anchor = page == -5   ? u"#dupmetadescreport"
                                 : page == -4 ? u"#duppagetitlereport"
                                 : page == -3 ? u"#importantmsgs"
                                 : page == -2 ? u"#masterlinkreport"
                                              : nullptr;
        if (anchor) {
            out.setString(anchor);
            return out;
        }
    }
    out = (how & LinkRelative) ? reportBaseName : reportBase;
    if (out.isEmpty()) return out;
    StrStoreW extension;
    getJobVariable(u"report", u"filenameext", extension);
    if (how & LinkDeletionPattern) {
        out.append(u"*");
    } else if (page == -5) {
        out.append(u"_DMD");
    } else if (page == -4) {
        out.append(u"_DPT");
    } else if (page == -3) {
        out.append(u"_imsgs");
    } else if (page == -2) {
        if (!isLinkCheckEnabled() || !(flags2 & WizardFlags2::MasterLinkReport)) {
            out.clear();
            return out;
        }
        out.append(u"_MLR");
    } else if (page > 0) {
        out.append(formatInt(page).c_str());
    }
    if (!extension.isEmpty()) {
        out.append(u".");
        out.append(extension);
    }
    return out;
}

// Returns false without a message if there are no lines or no current file. A failed write is
// reported, marks the run as failed and also returns false, but throws nothing itself.
bool BatchWizardJobClass::writeReportFile(FileStoreW* lines, unsigned append)
{
    if (!lines || report.currentFile.isEmpty()) return false;
    const bool appending = append & 0x1;
    lines->bomFlag = true;
    // A report folder may be one others can write to: a page is never
    // written through a link planted at its name.
    const unsigned how = FileStoreW::WriteUtf8 | FileStoreW::EmptyAfterWrite | FileStoreW::OwnFileNoLinks |
                         (appending ? FileStoreW::AppendToFile : 0);
    // saveFile() reports success as 0. EmptyAfterWrite clears the lines, so a later append does
    // not write them twice.
    if (lines->saveFile(report.currentFile, u"\r\n", how) == 0) return true;
    const std::u16string line = (appending ? u"*** Error appending to report file " : u"*** Error writing report file ") +
                                quoted(report.currentFile) + u". ***";
    addProgressMessage(1, line.c_str(), Error);
    controlBits().fetch_or(ControlBits::Failed);
    return false;
}

void BatchWizardJobClass::loadReportFooter()
{
    if (!toolWritesReport(static_cast<int32_t>(wizardOptions().tool))) return;
    const StrStoreW file(wizardOptions().getString(batchwizclass::FooterFile | batchwizclass::FromList));
    if (file.isEmpty()) {
        addProgressMessage(3, u"Footer filename not specified so using internal default footer.", Ordinary);
    } else {
        FileStoreW footer;
        if (footer.loadFileEx(file.getText(), "rb", FileStoreW::DetectCodePage, 0) != FileStoreW::LoadFailed) {
            StrStoreW date;
            StrStoreW time;
            getJobStringVariable(u"startdate", date);
            getJobStringVariable(u"starttime", time);
            // The placeholders include the dollar sign and the quotes. They receive the job's
            // start date and time, not the time of loading.
            footer.replaceAll(u"$\"CURRENTDATE\"", date.getText());
            footer.replaceAll(u"$\"CURRENTTIME\"", time.getText());
            addProgressMessage(3, (u"Successfully using footer file " + quoted(file) + u".").c_str(), Ordinary);
            StrStoreW text;
            footer.getAsString(text, 0);
            addStringVariable(u"report", text.getText(), u"footer");
        } else {
            // No footer variable is set here, and without one writeReportFooter() uses its
            // built-in text.
            addProgressMessage(1, (u"External footer file " + quoted(file) +
                                   u" cannot be opened. Does it exist? Falling back to using the internal default "
                                   u"footer instead.").c_str(),
                               Error);
        }
    }
    // Called whether or not a file was loaded, and after the variable is set, so the function
    // finds the footer in place.
    callUserFunction(u"onReportFooterLoaded", -1, nullptr, LogCall);
}

void BatchWizardJobClass::openReport()
{
    bool open = (wizardOptions().currentFlags40() & WizardFlags40::AutoOpenHtmlReport) != 0;
    {
        // Held from setting obro_open until it is read back, so no other holder of the lock can
        // change it in between. The call inside therefore has to be the unlocked variant.
        std::lock_guard lock(interpreterLock);
        if (functionsLoaded && interpreter.program && interpreter.program->findFunction(u"onBeforeReportOpen", 0) >= 0) {
            interpreter.symbols.findOrAddSymbol(u"obro_open")->setInt(open ? 1 : 0);
            if (callUserFunctionUnlocked(u"onBeforeReportOpen", -1, nullptr, 0)) {
                const VariableStore* value = interpreter.symbols.findSymbol(u"obro_open");
                // The script may have removed the variable, which counts as yes. A fractional
                // value is rounded, so 0.4 means no and 0.6 means yes. If the call returns false,
                // the option's own setting stands.
                if (!value) open = true;
                else if (value->type == VariableStore::TypeDouble) open = std::lround(value->floatReading()) != 0;
                else open = variableToInt(value) != 0;
            }
        }
    }
    if (!open) {
        addProgressMessage(1,
                           u"Report file(s) successfully written. The option to automatically open the report is not "
                           u"enabled.",
                           Ordinary);
        return;
    }
    addProgressMessage(2, u"Opening HTML report file...", Ordinary);
    StrStoreW file;
    getJobVariable(u"report", u"filename", file);
    // The window's options belong to its thread, which also writes this
    // value from its own Reopen Last Report.
    runOnUiThread([&file] {
        if (prg && prg->batchWizardOptions)
            prg->batchWizardOptions->setString(file.getText(), batchwizclass::SetLastReportFile);
    });
    reportToOpen = file;
}
