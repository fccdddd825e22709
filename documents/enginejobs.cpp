// The engine's tools on the current document, the pass over a text, and
// validation.
#include "documents/enginejobs.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/toolsclass.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "documents/fileresults.h"
#include "documents/joboutput.h"
#include "documents/tabinfoclass.h"
#include "documents/viewrecords.h"
#include "documents/viewplacekeeper.h"
#include "foundation/exception.h"
#include "foundation/numberformat.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Job ids.
constexpr int32_t Kind = 5001;
constexpr int32_t ValidationMode = 5004;
constexpr int32_t TargetName = 8000;
constexpr int32_t SourceAddress = 8004;
constexpr int32_t JobFlags = 2000;
constexpr int32_t JobFlags2 = 2002;
constexpr uint32_t TargetIsFile = 0x10 | 0x800 | 0x2;
constexpr uint32_t LinesAreDocument = 0x2000;
constexpr uint32_t ValidationBits = 0x4000 | 0x8000;
constexpr uint32_t BeginnerModeBit = 0x100000;

// Result ids.
constexpr int32_t OutputFlags = 3000;
constexpr uint32_t NoOutput = 0x1;
constexpr uint32_t NothingChanged = 0x10;
constexpr int32_t ToolFlags = 3001;
constexpr uint32_t JobFailedBit = 0x2;
constexpr int32_t QuotedValues = 15016;
constexpr int32_t MessageCount = 6003;
constexpr int32_t MessageLine = 15001;
constexpr int32_t MessageText = 12001;
// The messages a failed tool's report lists; the rest are counted.
constexpr int32_t MessagesListed = 10;

// Engine texts and questions.
constexpr int32_t ToolName = 27002;
constexpr int32_t TidyQuestion = 34003;

constexpr uint32_t BeginnerMode = 0x800;   // interface Flags3

// Does nothing when quiet or without a main window, so callers need not test for either.
void status(const char16_t* text, int colour, bool quiet)
{
    if (!quiet && mainWindowServices) mainWindowServices->ShowStatusText(text, colour);
}
constexpr int Red = MainWindowServices::StatusRed;
constexpr int Green = MainWindowServices::StatusGreen;

QWidget* applicationWindow()
{
    return mainWindowServices ? mainWindowServices->widget() : nullptr;
}

// Gives -1 when there is no run state; the jobs are then run with that value as their
// configuration.
int32_t configuration()
{
    return prg && prg->runState ? prg->runState->getConfigHandle() : -1;
}

// Returns the run state's own text, not a copy: RevalidateLastDocument writes through it to choose
// the file that ValidateDocument reads. The program and its run state must exist.
StrStoreW& dragDropFile()
{
    return prg->runState->dragDropFile;
}

bool flagSet(int32_t handle, int32_t id, uint32_t bit)
{
    // Only a positive answer counts as set; zero and negative answers both read as not set.
    return GetFlag(handle, id, bit) > 0;
}

// The job and its result handle, freed however the job ends.
struct JobHandles {
    // -1 stands for no handle. Code that gives the result away sets the member back to -1,
    // otherwise the destructor would free a handle that now belongs to someone else.
    int32_t job = -1;
    int32_t result = -1;
    ~JobHandles()
    {
        FreeHandle(result, 0);
        FreeHandle(job, 0);
    }
};

// The busy cursor over the main window for a scope.
class BusyCursor {
public:
    BusyCursor() : scope(WindowControl::KeepScreenCursor, applicationWindow()) { scope.setBusyCursor(); }

private:
    WindowControl scope;
};

std::u16string toolNameOf(int32_t kind)
{
    // The engine function may be unbound and the name may be null; both give an empty name. The
    // text is copied, so the engine's pointer is not kept.
    const char16_t* name = zorpDll.ZorpGetString6W ? zorpDll.ZorpGetString6W(ToolName, kind) : nullptr;
    return name ? name : u"";
}

// What the tool said about a document it could not process: a line for
// each message ("Line 3: " and the text), at most MessagesListed of them.
std::u16string toolMessages(int32_t result)
{
    // Without the engine function the count is 0 and the text stays empty, which the caller takes
    // as nothing to show.
    const int32_t count = zorpDll.ZorpGetIntegerEZ ? zorpDll.ZorpGetIntegerEZ(result, MessageCount) : 0;
    std::u16string text;
    // The messages are numbered from 1, so the loop includes the count itself. With 12 messages it
    // lists 1 to 10 and the last line tells of 2 more.
    for (int32_t i = 1; i <= std::min(count, MessagesListed); ++i) {
        const char16_t* message = zorpDll.ZorpGetString2W ? zorpDll.ZorpGetString2W(result, MessageText, i) : nullptr;
        const int32_t line = zorpDll.ZorpGetInteger2EZ ? zorpDll.ZorpGetInteger2EZ(result, MessageLine, i) : 0;
        if (!text.empty()) text += u"\n";
        if (line > 0) text += u"Line " + formatInt(line) + u": ";
        text += message ? message : u"";
    }
    if (count > MessagesListed)
        text += u"\n(" + formatInt(count - MessagesListed) + u" more " +
                std::u16string(StrStoreW::pluralize(u"message", count - MessagesListed).view()) + u")";
    return text;
}

// Consulted twice in takeToolOutput, for the view place and for how much of the current record is
// copied, so adding a kind here changes both.
bool keepsViewPlace(int32_t kind)
{
    return kind == JobKind::LowercaseTags || kind == JobKind::UppercaseTags || kind == JobKind::Template ||
           kind == JobKind::QuoteAttributeValues;
}

bool isTidy(int32_t kind)
{
    return kind == JobKind::TidyWithDialog || kind == JobKind::Tidy;
}

// The tool's output as a new record in the current one's place, the current
// one its previous version. False, with nothing changed, when the output
// cannot be read whole.
bool takeToolOutput(fileinfoclass* current, int32_t kind, int32_t result, const std::u16string& toolName)
{
    std::unique_ptr<ViewPlaceKeeper> place;
    // Taken from the current document before anything is replaced, and held until the function
    // returns.
    if (keepsViewPlace(kind) && current->editDocument) place = std::make_unique<ViewPlaceKeeper>(*current->editDocument);
    auto fresh = std::make_unique<fileinfoclass>(nullptr);
    fresh->assign(current, keepsViewPlace(kind) ? 7 : 15);
    // Returning here destroys only the new record; the current one has not been touched yet.
    if (fresh->loadDLLOutputDocument(result, 1) < 0) return false;
    // Remembered because the current record gets it back if the replacement fails.
    DocumentList* list = current->documentList;
    // Makes the current record the previous version of the new one. From here the new record would
    // take the current one with it when destroyed, so the failure path has to undo the link first.
    fresh->setRedoMajorChange(current, toolName.c_str());
    fresh->setModified(false);
    fresh->rememberShownText();
    if (isTidy(kind)) fresh->flags |= fileinfoclass::DetectCodePageAtLoad;
    // Without tab records or with the current record not in the list nothing
    // is replaced: the current record stays as it was.
    bool replaced = false;
    // An exception is treated like the return value -2: replaced stays false and the failure path
    // below restores the current record.
    try {
        TabRecords* records = prg && prg->runState ? GetTabRecords(*prg->runState) : nullptr;
        replaced = tabinfoclass::UpdateForFileInfoChange(records, fresh.get(), current, list,
                                                         tabinfoclass::ReplaceInList | tabinfoclass::RefreshNewTab |
                                                             tabinfoclass::NoSelection) != -2;
    } catch (const Exception&) {
    }
    // The current record is still in use, so the new one must let go of it before it is destroyed
    // on return. Its list is put back as well.
    if (!replaced) {
        (void)fresh->previousVersion.release();
        current->documentList = list;
        if (mainWindowServices)
            mainWindowServices->ShowMessageDialog(u"tabinfoclass::UpdateForFileInfoChange() failed", nullptr,
                                                  MainWindowServices::MessageError, nullptr, nullptr);
        return false;
    }
    // The unique_ptr gives up the record here, since keeping it would delete a record that the
    // list now uses. The current record lives on as its previous version, which is why it can
    // still be used two lines below.
    fileinfoclass* shown = fresh.release();   // the list holds it now
    shown->updateFileType();
    current->updateOpenedList(0x2);
    // Another record in the same tab: the status fields and the caption follow it.
    if (mainWindowServices) mainWindowServices->selectTab(nullptr, shown, nullptr, MainWindowServices::SelectCountAsChange);
    shown->clearResults(3);
    return true;
}

} // namespace

// Returns 0 when the tool ran, also when it changed nothing, and 1 when the user declined.
// Failures are -1 for no job handle, -2 when the kind could not be set, -3 when the job gave no
// result, -5 without a current record, -6 when the dropped file could not be set as the target,
// and -7 when the tool reported failure or its output could not be taken.
int RunToolOnDocument(QWidget* owner, int32_t kind, int flags)
{
    const bool quiet = (flags & ToolQuiet) != 0;
    const bool onFile = (flags & ToolOnDragDropFile) != 0;
    const std::u16string toolName = toolNameOf(kind);
    status(u"Processing...", Green, quiet);
    fileinfoclass* current = mainWindowServices ? mainWindowServices->getCurrentFileInfo() : nullptr;
    if (!current) return -5;
    // Tidy asks first when the document does not look like HTML. Only the answer 1 goes on; if the
    // engine cannot ask, the answer is -1 and counts as a no.
    if (isTidy(kind) && !onFile && !current->isHtmlLike()) {
        const int32_t answer =
            zorpDll.ZorpDisplayMessage ? zorpDll.ZorpDisplayMessage(engineOwner(nullptr), TidyQuestion, 0) : -1;
        if (answer != 1) {
            status(u"Processing not done.", Red, quiet);
            return 1;
        }
    }
    // Made after the question, so the busy cursor is not shown while the user is being asked. It
    // lasts until the function returns.
    BusyCursor busy;
    JobHandles handles;
    handles.job = GetNewHandle(NewJobHandle);
    if (handles.job < 0) return -1;
    if (SetInteger(handles.job, Kind, kind) < 0) return -2;
    current->applyToHandle(handles.job);
    if (!onFile) {
        if (current->editDocument) {
            const EditDocumentSnapshotPtr snapshot = current->editDocument->takeSnapshot();
            SetJobInputFromDocument(snapshot.get(), handles.job, current);
        }
        StrStoreW name;
        // A document with a file is named by its file; one without is described through the source
        // address instead.
        if (current->hasFile) {
            current->getName(name, 0x402);
            SetStringW(handles.job, TargetName, name.getText());
        } else {
            SetStringW(handles.job, SourceAddress, current->getResultSummary(0x10 | 0x2));
        }
    } else if (SetStringW(handles.job, TargetName, dragDropFile().getText()) < 0 ||
               SetFlag(handles.job, JobFlags, TargetIsFile, 1) < 0) {
        // In this branch the path is the job's input, so a failure to set it ends the call,
        // whereas the naming of an open document above is not checked.
        return -6;
    }
    handles.result = RunJob(owner ? owner : applicationWindow(), configuration(), handles.job, 0);
    if (handles.result < 0) {
        status(u"Processing not done.", Red, quiet);
        return -3;
    }
    if (onFile && kind == JobKind::ConvertFileFormat && prg->toolSettings)
        prg->toolSettings->lastToolFile = dragDropFile();

    const bool unchanged = flagSet(handles.result, OutputFlags, NothingChanged);
    // The failure flag is separate from the handle: a job can return a valid result that says the
    // tool failed, and its messages are read from that result further down.
    int result = flagSet(handles.result, ToolFlags, JobFailedBit) ? -7 : 0;
    // The output replaces the document only if the caller asked for it, the tool succeeded,
    // something changed and there is output. takeToolOutput stands last because it is the one
    // condition that changes anything.
    if (result == 0 && (flags & ToolTakeOutput) && !unchanged && !flagSet(handles.result, OutputFlags, NoOutput) &&
        !takeToolOutput(current, kind, handles.result, toolName))
        result = -7;

    std::u16string text;
    // Failure is tested first, so a tool that failed and also changed nothing is reported as an
    // error.
    if (result < 0) {
        text = toolName + u" processing encountered an error.";
    } else if (unchanged) {
        text = toolName + u" did not change anything.";
    } else if (kind == JobKind::QuoteAttributeValues) {
        // With 3 values the text reads "3 attribute values quoted or changed."
        const int32_t n = zorpDll.ZorpGetInteger2EZ ? zorpDll.ZorpGetInteger2EZ(handles.result, QuotedValues, 0) : 0;
        text = formatInt(n) + u" attribute " +
               std::u16string(StrStoreW::pluralize(u"value", n).view()) + u" quoted or changed.";
    } else {
        text = toolName + u" processing completed successfully.";
    }
    status(text.c_str(), result < 0 ? Red : Green, quiet);
    // The result handle is still held here, so the messages can be read. With no messages the
    // status line alone reports the error.
    if (result < 0 && !quiet && !onFile && mainWindowServices) {
        const std::u16string said = toolMessages(handles.result);
        if (!said.empty())
            mainWindowServices->ShowMessageDialog(said.c_str(), (u"Zorp: " + toolName + u" Error").c_str(),
                                                  MainWindowServices::MessageError | MainWindowServices::NoStatusText,
                                                  text.c_str(), nullptr);
    }
    return result;
}

// Runs a job on a text that need not belong to a record. Returns 0 on success, -1 without a job
// handle, -2 when the kind cannot be set, -3 when the job gives no result and -7 when its output
// cannot be read.
int ProcessTextByEngine(QWidget* owner, EditDocument* document, const char16_t* targetName, int32_t kind)
{
    JobHandles handles;
    handles.job = GetNewHandle(NewJobHandle);
    if (handles.job < 0) return -1;
    if (SetInteger(handles.job, Kind, kind) < 0) return -2;
    if (document) {
        const EditDocumentSnapshotPtr snapshot = document->takeSnapshot();
        SetJobInputFromDocument(snapshot.get(), handles.job, nullptr);
    }
    if (targetName) SetStringW(handles.job, TargetName, targetName);
    handles.result = RunJob(owner ? owner : applicationWindow(), configuration(), handles.job, 0);
    if (handles.result < 0) return -3;
    // Without a document the job works on the target name alone, and its output is not read.
    if (!document) return 0;
    std::vector<std::u16string> lines;
    // The lines are collected completely before putJobOutput touches the document, so output that
    // cannot be read leaves the text as it was.
    switch (readJobOutput(handles.result, lines)) {
    case JobOutput::Read:
        putJobOutput(*document, nullptr, handles.result, lines);
        return 0;
    case JobOutput::NoLineCount:
        return 0;   // nothing to take
    default:
        return -7;
    }
}

// Validates the given document or, with ValidateDragDropFile, the dropped file, and passes the
// result on to its owner. The document may be null only in the second case. Returns 0 when a
// result arrived, whatever it says about the document; negative values mean that the validation
// could not be set up or run.
int ValidateDocument(fileinfoclass* document, int mode, int flags)
{
    const bool quiet = (flags & ValidateQuiet) != 0;
    const bool onFile = (flags & ValidateDragDropFile) != 0;
    if (!onFile && !document) return -7;
    StrStoreW name;
    // For a dropped file this name is used again at the end, when the result is offered to the
    // hook.
    if (onFile) name = dragDropFile();
    else document->getName(name, 0x2 | 0x8);
    status((u"Validating " + std::u16string(name.view()) + u"...").c_str(), Green, quiet);
    BusyCursor busy;

    JobHandles handles;
    handles.job = GetNewHandle(NewJobHandle);
    if (handles.job < 0) return -1;
    if (document) document->applyToHandle(handles.job);
    // A links-only run takes precedence over the file type. Without a document there is no type to
    // ask, so the kind stays Validate.
    int32_t kind = JobKind::Validate;
    if (mode == ValidateLinksOnly) kind = JobKind::LinkCheckOnly;
    else if (document && document->getFileType(3) == fileinfoclass::TypeCss) kind = JobKind::ValidateCss;
    else if (document && document->getFileType(3) == fileinfoclass::TypeJavaScript) kind = JobKind::ValidateJavaScript;
    if (SetInteger(handles.job, Kind, kind) < 0) return -2;
    // The document's remembered mode replaces the request only if it has one, that is, a value of
    // 0 or more.
    if (mode == ValidateOwnMode && document && document->getInfo(4) >= 0) mode = document->getInfo(4);
    // A negative mode leaves the job's mode unset. Any other is also stored in the document under
    // the same index 4, where a later call with ValidateOwnMode finds it.
    if (mode >= 0) {
        if (SetInteger(handles.job, ValidationMode, mode) < 0) return -2;
        if (document) document->setInfo(mode, 4);
    }

    bool failed = false;
    // Failures are collected, not acted on: the remaining settings are still made, and the single
    // test before RunJob turns any failure into -6.
    auto flag = [&](int32_t id, uint32_t bits, bool on) { failed |= SetFlag(handles.job, id, bits, on ? 1 : 0) < 0; };
    if (flags & ValidateSetBit2002x20) flag(JobFlags2, 0x20, true);
    if (flags & ValidateClearBit40000) flag(JobFlags, 0x40000, false);
    flag(JobFlags, ValidationBits, true);
    if (prg->interfaceSettings && (prg->interfaceSettings->flags3 & BeginnerMode)) flag(JobFlags, BeginnerModeBit, true);
    if (!onFile) {
        // The document is not null here, because the test at the top lets null through only for a
        // dropped file.
        if (document->editDocument) {
            const EditDocumentSnapshotPtr snapshot = document->editDocument->takeSnapshot();
            SetJobInputFromDocument(snapshot.get(), handles.job, document);
        }
        flag(JobFlags, LinesAreDocument, true);
        StrStoreW target;
        document->getName(target, 0x10a);
        // The job gets a target text even for a document whose name is empty.
        failed |= SetStringW(handles.job, TargetName, target.isEmpty() ? u"Not Available" : target.getText()) < 0;
    } else {
        failed |= SetStringW(handles.job, TargetName, dragDropFile().getText()) < 0;
        flag(JobFlags, TargetIsFile, true);
    }
    if (flags & ValidateSetBit40000000) flag(JobFlags, 0x40000000, true);
    if (failed) return -6;

    handles.result = RunJob(applicationWindow(), configuration(), handles.job, 0);
    if (handles.result < 0) {
        status(u"Validation failed.", Red, quiet);
        return -3;
    }
    // Recorded for RevalidateLastDocument. A document without a file leaves the earlier entry in
    // place, since there would be no path to validate again.
    if (prg->toolSettings) {
        if (onFile) {
            prg->toolSettings->lastValidateToolFile = dragDropFile();
        } else if (document->hasFile) {
            document->getName(name, 0x402);
            prg->toolSettings->lastValidateToolFile = name;
        }
    }
    if (!onFile) {
        // Ownership moves to the document, so the member is cleared and the destructor does not
        // free a result that is now in use.
        document->setHandle(handles.result, 0);
        handles.result = -1;   // the document's now
    } else if (fileResultsHook && fileResultsHook(name.getText(), handles.result)) {
        handles.result = -1;   // the file's tab's now
    }
    if (!(flags & (ValidateQuiet | ValidateNoSummary)) && mainWindowServices)
        mainWindowServices->ShowResultsSummary(0);
    if (document) document->updateFileType();
    NoteValidationLogNotAFile();
    return 0;
}

// Returns 1 when there is nothing to repeat. Otherwise it returns 0, which says only that a
// validation was attempted, because the outcome of ValidateDocument is not passed on.
int RevalidateLastDocument()
{
    if (!prg || !prg->toolSettings || prg->toolSettings->lastValidateToolFile.isEmpty()) {
        if (mainWindowServices)
            mainWindowServices->ShowMessageDialog(
                u"There is no previous document to validate. Please validate a document first.",
                u"Zorp: No Previous Document", MainWindowServices::MessageInformation, u"Validate a document first.",
                nullptr);
        return 1;
    }
    // ValidateDocument reads the path of a dropped file from the run state, so the remembered file
    // is put there first and replaces whatever path was held before.
    dragDropFile() = prg->toolSettings->lastValidateToolFile;
    // Mode 0 is not negative, so it is written to the job; with no document there is nowhere to
    // remember it.
    ValidateDocument(nullptr, 0, ValidateDragDropFile);
    return 0;
}
