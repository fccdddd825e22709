// The first phase of a run: the start line, the report file, the user
// functions file, the stylesheet, the pattern lists and the temporary list.
#include "batchjob/batchwizardjobclass.h"

#include "app/peruserfiles.h"
#include "app/prgclass.h"
#include "batchjob/runsupport.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwizclass2.h"
#include "foundation/char16.h"
#include "foundation/datetimetext.h"
#include "foundation/numberformat.h"
#include "foundation/pathprocessorw.h"
#include "foundation/safefilewrite.h"
#include "foundation/textmatch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace ProgressFlags;

namespace {

// The per-user data folder's default style sheet, shipped in the program folder.
constexpr std::u16string_view DefaultStyleSheet = u"batchreporttemplate.css";

// The write test of the report file: opened for appending (made when
// missing, and then removed again) and closed. A pipe or a folder of that
// name fails; a link there is removed, as the report's pages never go
// through one.
bool canAppendTo(const StrStoreW& name)
{
    if (name.isEmpty()) return false;
    const std::string path = toUtf8(name.view());
    struct stat before {};
    // lstat does not follow a link, so a link counts as not existing. The file that the test then
    // makes in its place is removed again below, just like one made for a missing name.
    const bool existed = ::lstat(path.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    const int fd = openOwnFile(path, OwnFile::Append);
    if (fd < 0) return false;
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return true;
}

// The external style sheet's copy beside the report, never written through a
// link at its name. False with errno set when it cannot be read or written.
bool copyStyleSheet(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // Opened after the source was read completely, so a failed read leaves an older style sheet at
    // the target as it was.
    const int fd = openOwnFile(to, OwnFile::Fresh);
    std::string reason;
    // A failed open ends here without a write. The reason text is dropped, as the caller words its
    // own message.
    return fd >= 0 && writeAndClose(fd, bytes, to, reason);
}

void cutTo64(StrStoreW& text)
{
    // removeFromEnd takes the number of characters to drop: a length of 70 drops 6. The test keeps
    // shorter texts from giving a negative number.
    if (text.length > 64) text.removeFromEnd(static_cast<int>(text.length) - 64);
}

} // namespace

// The text in where follows "occurred" directly, so it has to bring its own leading space. The
// catch blocks call this before they throw the exception on.
void BatchWizardJobClass::writeExceptionLine(const char16_t* where, const Exception& e)
{
    StrStoreW line(u"*** An exception occurred");
    line.append(where);
    line.append(u": ");
    line.appendExceptionText(e);
    line.append(pleaseReportText());
    line.append(u". ***");
    addProgressMessage(1, line.getText(), ErrorNow);
}

// Prepares a run in an order that later steps rely on: start time and options, the report file,
// the user functions, the style sheet and pattern lists, and last the temporary list. A report
// file or functions file that fails throws nothing by itself; it sets the Stop bit, and the method
// returns before any target is copied.
void BatchWizardJobClass::process_Initialize(const std::vector<fileinfoclass*>& documents, uint32_t mode)
{
    try {
        // Comes first, as the steps below raise bits in the same word and a later store would wipe
        // them out.
        uiControlBits->store(0);
        runMode = mode;
        startTick = runClockMilliseconds();
        StrStoreW date;
        StrStoreW time;
        getDateString(date, nullptr, nullptr);
        getTimeString(time, nullptr, nullptr);
        cutTo64(date);
        cutTo64(time);
        setJobStringVariable(date.getText(), u"startdate");
        setJobStringVariable(time.getText(), u"starttime");
        const std::u16string begin = u"Begin processing at " + std::u16string(time.view()) + u" on " +
                                     std::u16string(date.view()) + u" with Zorp Vantor v14.0500.";
        addProgressMessage(1, begin.c_str(), Ordinary);

        const batchwizclass& options = wizardOptions();
        jobSubtypeIndex = options.findJobSubtypeIndex();
        // Has to come before testReportFile, which reads flags2 to decide whether old report pages
        // are deleted.
        setOptionFlags(options.currentFlags40(), options.flags2);
        const bool overDocuments = mode & RunOverDocuments;
        // A run over open documents uses no functions file. The mark is set before the file is
        // loaded because setReportFilename reads it to decide on the folder variable;
        // loadUserFunctions takes it back on failure.
        functionsLoaded = currentListOptions && !currentListOptions->functionsFile.isEmpty() && !overDocuments;
        // Cleared first, so a run without a list file does not keep an earlier name.
        listFileName.clear();
        listFileNameHtml.clear();
        if (!overDocuments && !options.currentListFile.isEmpty()) {
            PathProcessorW::getFileNamePart(listFileName, options.currentListFile.getText(), false);
            StrStoreW::htmlEncode(listFileNameHtml, listFileName.getText(), nullptr, 0);
        }
        // Comes before the user functions are loaded: after a successful test the report's name,
        // extension and folder are already in _JOB when onFunctionsLoad runs.
        if (toolWritesReport(tool) || overDocuments) testReportFile();
        if (functionsLoaded) loadUserFunctions();
        // One test serves both steps above, since either of them may have set Stop.
        if (stopped()) return;

        // Needs reportBase, which testReportFile has set by way of setReportFilename.
        if (htmlReport && toolWritesReport(tool)) chooseStyleSheet();
        loadReportFooter();
        int64_t count = 0;
        if (overDocuments) {
            // There is no window list to merge into; process_Finalize gives the results to the
            // documents instead. The tool is validation here, whatever the options say.
            windowList = nullptr;
            tool = batchwizclass::ToolValidate;
            count = static_cast<int64_t>(documents.size());
        } else {
            readPatternLists();
            windowList = windowTargetList;
            tool = static_cast<int32_t>(options.tool);
            if (tool == batchwizclass::ToolLinkCheck)
                flags40 |= WizardFlags40::OnlyErrorOrWarningResults | WizardFlags40::EnableLinkChecking;
            count = windowList ? windowList->getCount() : 0;
        }
        const std::u16string initial = formatInt(count) + u" initial " + plural(count, u"target") + u" to process.";
        addProgressMessage(1, initial.c_str(), Ordinary);
        addProgressMessage(3, u"Generating a temporary list of targets to process...", Ordinary);
        if (overDocuments) {
            addDocumentTargets(documents);
        } else {
            addProgressMessage(3,
                               u"Adding targets with process set to 'Yes' (active targets) to the temporary list "
                               u"(excluding URLs if not using the validator, targets flagged 'N' if using the "
                               u"validator, and targets matching exclude strings)...",
                               Ordinary);
            copyTargetsForRun(windowList, CopyForRun);
        }
        // Counted after the copying, so the line shows how many targets passed the filters,
        // against the initial count given above.
        const int64_t active = tempList->getCount();
        const std::u16string added = formatInt(active) + u" active " + plural(active, u"target") +
                                     u" added to the temporary list.";
        addProgressMessage(2, added.c_str(), Ordinary);
        // One of the two duplicate flags is enough. An existing deque is kept with its entries.
        if (tool == batchwizclass::ToolValidate &&
            (flags2 & (WizardFlags2::IncludeDuplicatePageTitles | WizardFlags2::IncludeDuplicateMetaDescriptions)) &&
            !pageVariables)
            pageVariables = std::make_unique<std::deque<PageVariableClass>>();
    } catch (const Exception& e) {
        writeExceptionLine(u" (2011061700)", e);
        throw;
    }
}

// Finds the report's name and tests that it can be written. On success the name goes to
// setReportFilename and old pages may be deleted; otherwise Stop and SkipReport are set, so
// process_Initialize returns early and process_Finalize makes no report.
void BatchWizardJobClass::testReportFile()
{
    const batchwizclass& options = wizardOptions();
    StrStoreW name((runMode & RunOverDocuments) ? options.defaultReportFile
                                                : options.getString(batchwizclass::ReportFile | batchwizclass::FromList));
    // The four characters removed include the dot, so "site.xml" becomes "site.html".
    if (TextMatch::endsWith(name.view(), u".xml", true)) {
        name.removeFromEnd(4);
        name.append(u".html");
    }
    // An address is never a file: it is not even tried.
    const bool address = TextMatch::startsWith(name.view(), u"http:", true);
    if (!address && canAppendTo(name)) {
        const std::u16string file = quoted(name);
        addProgressMessage(2, (u"Report file is " + file + u".").c_str(), ImportantLine);
        addProgressMessage(3, (u"Successfully verified write access to the report file " + file + u".").c_str(),
                           Ordinary);
        // Must come before the deletion, which matches file names against reportBaseName and the
        // extension variable, both set by this call.
        setReportFilename(name);
        if (flags2 & WizardFlags2::AutoDeleteReportFiles) deleteOldReportFiles(name);
        return;
    }
    const char16_t* reason = address ? u"The report file must be a file. It cannot be an HTTP link."
                                     : u"Does the folder path exist? Do you have permission to write to the report "
                                       u"file and folder?";
    const std::u16string line = u"Cannot write to the report file " + quoted(name) + u". " + reason + u" Aborting...";
    addProgressMessage(1, line.c_str(), Error);
    uiControlBits->fetch_or(ControlBits::Stop | ControlBits::SkipReport);
}

// Splits the name into the parts used later: for "/r/out.html" the extension is "html", reportBase
// is "/r/out" and reportBaseName is "out". The name and the extension also go into the report
// variables of _JOB.
bool BatchWizardJobClass::setReportFilename(const StrStoreW& name)
{
    try {
        setJobVariable(u"report", name.getText(), u"filename");
        reportBase = name;
        StrStoreW extension;
        StrStoreW::getFileExtension(extension, name.getText(), 1);
        setJobVariable(u"report", extension.getText(), u"filenameext");
        if (extension.isEmpty()) {
            // A name such as "out." has no extension, but its dot must not stay in the base, to
            // which endings like ".css" are added.
            reportBase.removeTrailingChar(u'.');
        } else {
            StrStoreW ending(u".");
            ending.append(extension);
            reportBase.removeSuffixNoCase(ending);
        }
        if (functionsLoaded) {
            // The last component is cut from a copy, as reportBase itself is still needed whole
            // for the base name below.
            StrStoreW folder(reportBase);
            folder.removeLastPathComponent(1);
            setJobVariable(u"report", folder.getText(), u"folder");
        }
        return PathProcessorW::getFileNamePart(reportBaseName, reportBase.getText(), false);
    } catch (const Exception& e) {
        writeExceptionLine(u" in setReportFilename() (2012091111)", e);
        throw;
    }
}

void BatchWizardJobClass::loadUserFunctions()
{
    // Not tested for null: the caller has to check functionsLoaded first, which process_Initialize
    // sets only with list options and a file name present.
    const StrStoreW& file = currentListOptions->functionsFile;
    ErrorStoreW errors;
    {
        // The lock covers the loading alone; the block ends it before the messages and the call of
        // onFunctionsLoad below.
        std::lock_guard lock(interpreterLock);
        interpreter.loadFunctionsFile(errors, file.getText());
    }
    if (errors.code != 0) {
        addProgressMessage(1, (u"Cannot properly initialize the functions file " + quoted(file) + u". Aborting...").c_str(),
                           Error);
        StrStoreW line(u"ERROR: ");
        errors.appendErrorText(line);
        addProgressMessage(1, line.getText(), Error);
        uiControlBits->fetch_or(ControlBits::Stop | ControlBits::SkipReport);
        // Taken back, so code that tests the mark treats the run as one without user functions.
        functionsLoaded = false;
        return;
    }
    addProgressMessage(3, (u"Successfully loaded the functions file " + quoted(file) + u".").c_str(), Ordinary);
    callUserFunction(u"onFunctionsLoad", -1, nullptr, LogCall);
}

// Decides between an external style sheet and the internal one. ExternalStyleSheet is cleared near
// the start and set again in the last line, so each early return leaves the internal CSS in use.
void BatchWizardJobClass::chooseStyleSheet()
{
    // Holds the full path of the copy during this method, for example "/r/out.css"; after a
    // success it is cut down to "out.css".
    cssFileName = reportBase;
    cssFileName.append(u".css");
    const StrStoreW source(wizardOptions().getString(batchwizclass::CssFile | batchwizclass::FromList));
    reportFlags.fetch_and(~ExternalStyleSheet);
    // Has to come before the existence test below, which would otherwise miss a default style
    // sheet provided here.
    if (prg) ProvidePerUserFile(prg->folders, source.view(), DefaultStyleSheet);
    std::error_code failure;
    const std::filesystem::path from(toUtf8(source.view()));
    // This form of exists reports errors through failure instead of throwing, so a path that
    // cannot be looked up counts as missing.
    if (source.isEmpty() || !std::filesystem::exists(from, failure)) {
        addProgressMessage(1, (u"External CSS file " + quoted(source) +
                               u" cannot be accessed. Does it exist? Falling back to using the internal default CSS "
                               u"instead.").c_str(),
                           Error);
        return;
    }
    // File names compare with case: another case is another file.
    if (source.view() == cssFileName.view()) {
        addProgressMessage(3, (u"Not copying external CSS file " + quoted(source) +
                               u" to itself but still using this external stylesheet.").c_str(),
                           Ordinary);
    } else if (!copyStyleSheet(from.string(), toUtf8(cssFileName.view()))) {
        addProgressMessage(1, (u"Failed to copy external CSS file " + quoted(source) + u" to " + quoted(cssFileName) +
                               u". Falling back to using the internal default CSS instead.").c_str(),
                           Error);
        return;
    } else {
        addProgressMessage(3, (u"Successfully copied external CSS file " + quoted(source) + u" to " +
                               quoted(cssFileName) + u". Using this external stylesheet.").c_str(),
                           Ordinary);
    }
    StrStoreW fileName;
    PathProcessorW::getFileNamePart(fileName, cssFileName.getText(), false);
    // The bare name is enough to refer to the sheet from the report, since both lie in the same
    // folder.
    cssFileName = fileName;
    reportFlags.fetch_or(ExternalStyleSheet);
}

void BatchWizardJobClass::readPatternLists()
{
    // Without list options each text is empty, so the four lists below end up without patterns
    // instead of failing.
    auto listText = [](int number) -> const char16_t* {
        return currentListOptions ? currentListOptions->getString(number).getText() : u"";
    };
    const std::pair<StringArrayStoreW*, int> lists[] = {
        {&excludeStrings, batchwizclass2::ExcludeStrings},
        {&excludeLinkStrings, batchwizclass2::ExcludeLinkStrings},
        {&checkOnlyLinkStrings, batchwizclass2::CheckOnlyLinkStrings},
        {&processOnlyStrings, batchwizclass2::ProcessOnlyStrings},
    };
    for (const auto& [list, number] : lists) {
        // Cleared before the split texts are added, so patterns from an earlier reading do not
        // stay in the list.
        list->clearArray();
        list->addSplit(listText(number), u';', 1);
    }
    caseInsensitiveStrings.clearArray();
    // Both marks are cleared first because at most one may hold afterwards. An empty text sets
    // NoneCaseInsensitive and a lone "*" sets AllCaseInsensitive; other texts leave both clear and
    // fill caseInsensitiveStrings. In "a;*" the star is therefore just one more entry of the list.
    reportFlags.fetch_and(~(AllCaseInsensitive | NoneCaseInsensitive));
    const StrStoreW& ci = wizardOptions().getString(batchwizclass::CiStrings | batchwizclass::FromList);
    if (ci.isEmpty()) reportFlags.fetch_or(NoneCaseInsensitive);
    else if (ci.view() == u"*") reportFlags.fetch_or(AllCaseInsensitive);
    else caseInsensitiveStrings.addSplit(ci.getText(), u';', 1);
}
