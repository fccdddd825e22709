// Running the run's tool on one target through the engine (engine work
// thread): the announcement, the validator job with its link extraction and
// hand-over, the document tools, and the outcome counts.
#include "batchjob/batchwizardjobclass.h"
#include "batchjob/targetrun.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchjob/reportsections.h"
#include "batchjob/runsupport.h"
#include "batchwizard/batchwizardservices.h"
#include "batchwizard/batchwizclass.h"
#include "documents/enginejobs.h"
#include "documents/fileinfoclass.h"
#include "documents/fileinfoextraclass.h"
#include "documents/linkhandover.h"
#include "foundation/char16.h"
#include "foundation/filestorew.h"
#include "foundation/numberformat.h"
#include "platform/editdoc/editdocument.h"
#include "platform/uithread/uithread.h"

#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>

using namespace ProgressFlags;

namespace {

// Engine values of a job.
constexpr int32_t JobFlags = 2000;
constexpr int32_t JobFlags2 = 2002;
constexpr int32_t InputMode = 5000;
constexpr int32_t Kind = 5001;
constexpr int32_t ValidationMode = 5004;
constexpr int32_t TargetName = 8000;
constexpr int32_t SourceName = 8004;
constexpr int32_t ErrorText = 8007;
constexpr int32_t UnknownFileType = 7;
constexpr int32_t CssFileType = 11;
constexpr int32_t JavaScriptFileType = 13;
constexpr int32_t XmlFileType = 22;

struct ToolEntry {
    const char16_t* before;   // the progress text around the display name
    const char16_t* after;
    // ProcessJob sends kind 0 to go_Validate and every other kind to runTool as the engine's job
    // kind.
    int32_t kind;             // 0: the validator tools
};

// By tool number 1 to 11.
constexpr ToolEntry Tools[] = {
    {u"Validating: \"", u"\"...", 0},
    {u"Using the Uppercase Tags Tool on \"", u"\"...", JobKind::UppercaseTags},
    {u"Using the Lowercase Tags Tool on \"", u"\"...", JobKind::LowercaseTags},
    {u"Using the Remove Tags Tool on \"", u"\"...", JobKind::RemoveTags},
    {u"Using the Convert File Format Tool on \"", u"\"...", JobKind::ConvertFileFormat},
    {u"Using the Template Tool on \"", u"\"...", JobKind::Template},
    {u"Extracting links from \"", u"\"...", 0},
    {u"Spell checking \"", u"\"...", 0},
    {u"Using the Quote Attribute Values Tool on \"", u"\"...", JobKind::QuoteAttributeValues},
    {u"Using the HTML Tidy (with dialog) Tool on \"", u"\"...", JobKind::TidyWithDialog},
    {u"Using the HTML Tidy (no dialog) Tool on \"", u"\"...", JobKind::Tidy},
};

QWidget* ownerWindow(const BatchWizardJobClass* job)
{
    // Null is a normal result: a run without a window has no owner for the engine's dialogs.
    return job && job->window ? job->window->widget() : nullptr;
}

int32_t configuration()
{
    // -1 stands for no configuration when the program's run state does not exist.
    return prg && prg->runState ? prg->runState->getConfigHandle() : -1;
}

void markHandled(BatchWizardJobClass& job, BatchWizTargetClass& target)
{
    // The control thread reads the flags of tempList's targets while it
    // inserts followed targets under this lock.
    std::lock_guard lock(job.newTargetsLock);
    // fetch_or returns the flags as they were, so only the first call for a target raises
    // doneCount. go_Validate marks a validated target and ProcessJob marks it again afterwards:
    // the second call finds the bit set and the count stays right.
    if (!(targetBits(target.flags).fetch_or(BatchWizTargetClass::Handled) & BatchWizTargetClass::Handled))
        ++job.doneCount;
}

void markFailed(BatchWizTargetClass& target)
{
    // Set atomically, so that a bit another thread changes in flags2 at the same moment is not
    // lost.
    targetBits(target.flags2).fetch_or(BatchWizTargetClass::ProcessingFailed);
}

// Runs the step; an exception leaving it is written with its place and raised again.
template <typename Step>
auto region(BatchWizTargetClass& target, const char16_t* place, Step&& step)
{
    // Regions nest, and each one the exception passes writes its own line. The lines therefore
    // read from the innermost place outwards, and the last one comes from ProcessJob, which ends
    // the exception.
    try {
        return step();
    } catch (const Exception& e) {
        if (BatchWizardJobClass* job = TargetRun::runOf(&target)) {
            StrStoreW line(place);
            line.append(u" in go_Validate() (jobconfig: ptr:");
            line.append(formatUnsigned(reinterpret_cast<uintptr_t>(job)).c_str());
            line.append(u"): ");
            line.appendExceptionText(e);
            job->addProgressMessage(1, line.getText(), ErrorNow);
        }
        // Raised again so that the callers see the failure; the region only adds the place to the
        // log.
        throw;
    }
}

// The file type of the target: from its response, its document or its extension.
int fileTypeOf(BatchWizTargetClass& target, int documentType)
{
    // The sources are asked in order, and a later one only while the type is still unknown. A
    // local file "a.css" without request or open document starts at 7 and gets its type from the
    // name in the last step.
    int type = target.request ? target.request->guessFileType() : UnknownFileType;
    if (type == UnknownFileType && target.openDocument) type = documentType;
    // The editor's file-type schemes name the type by the extension, as F6 sees it.
    if (type == UnknownFileType && (target.flags & BatchWizTargetClass::KindFile))
        type = findFileTypeByName(target.text.getText(), nullptr, 0);
    return type;
}

// Whether the validator has a check for documents of the file type: the
// style-sheet and script checks, and the HTML check, which also takes XHTML,
// PHP and XML, and a name no scheme recognises (as F6 does). Another type the
// schemes know (C, Python, a text file...) has none.
bool validatorChecks(int type)
{
    switch (type) {
    case fileinfoclass::TypeHtml:
    case fileinfoclass::TypeCss:
    case fileinfoclass::TypeJavaScript:
    case fileinfoclass::TypePhp:
    case XmlFileType:
        return true;
    default:
        // A null name means that no scheme knows the type, and such a target goes to the HTML
        // check.
        return fileTypeSchemeName(type) == nullptr;
    }
}

// What a validator job takes from an open document, read on the window thread.
struct DocumentInput {
    EditDocumentSnapshotPtr snapshot;
    int fileType = UnknownFileType;
    // Negative means that no mode was read, and the job's mode is then left alone.
    int validationMode = -1;
    StrStoreW name;
    std::optional<LinkPageRequest> request;
    bool open = false;
};

DocumentInput readDocument(BatchWizTargetClass& target, int32_t job, bool applyToJob)
{
    DocumentInput input;
    // The lambda fills a local by reference, so it has to be finished before this function
    // returns. Everything later steps need is taken here, so that the work thread need not touch
    // the document again.
    runOnUiThread([&] {
        fileinfoclass* document = target.openDocument;
        const volatileclass::DocumentList* open = prg && prg->runState ? prg->runState->documents : nullptr;
        // The user may have closed the document since the run was set up, so the pointer is looked
        // up in the open list before it is used. If it is gone, the input keeps its defaults: type
        // 7, mode -1 and no snapshot, and the missing snapshot makes the set-up fail.
        if (!document || !open || open->findIndex(document) < 0) return;
        input.open = true;
        input.fileType = document->getFileType(0);
        // Only the validate tool asks for this; the other tools take just the text, name, type and
        // request of the document.
        if (applyToJob) {
            document->applyToHandle(job);
            input.validationMode = document->getInfo(4);
        }
        if (document->editDocument) input.snapshot = document->editDocument->takeSnapshot();
        document->getName(input.name, 0x2a);
        // The page request is kept for extractLinks, which runs after the engine job, when the
        // document may be closed.
        input.request = linkPageRequestOf(document->request.get());
    });
    return input;
}

// Stage one and two of a validator job; false when the set-up failed.
bool setUpValidatorJob(BatchWizardJobClass& job, BatchWizTargetClass& target, int32_t handle, int& result,
                       DocumentInput& document)
{
    bool failed = false;
    // A negative engine answer is remembered instead of ending the set-up at once, so the
    // remaining calls of the stage are still made.
    auto check = [&](int32_t value) {
        if (value < 0) failed = true;
    };
    check(SetFlag(handle, JobFlags, 0x20000, (job.flags40 & WizardFlags40::ShowProgress) ? 1 : 0));
    check(SetFlag(handle, JobFlags, 0x40000, 0));
    if (job.flags2 & WizardFlags2::IncludeLineCharColumn) check(SetFlag(handle, JobFlags2, 0x40, 1));
    // Has to come before fileTypeOf, which falls back on the document's type, and before the
    // settings below, which are made on top of what the document applied to the job.
    if (target.openDocument) document = readDocument(target, handle, job.tool == batchwizclass::ToolValidate);
    const int type = fileTypeOf(target, document.fileType);
    switch (job.tool) {
    case batchwizclass::ToolValidate: {
        int32_t kind = JobKind::Validate;
        // The marks from the response count beside the file type, so a response marked as a style
        // sheet gets the CSS check whatever its type. By type alone, 11 gives the CSS check, 13
        // the JavaScript check, and 22 (XML) passes validatorChecks and keeps the general kind.
        if ((target.flags2 & BatchWizTargetClass::StyleSheetResponse) || type == CssFileType) {
            kind = JobKind::ValidateCss;
        } else if ((target.flags2 & BatchWizTargetClass::ScriptResponse) || type == JavaScriptFileType) {
            kind = JobKind::ValidateJavaScript;
        } else if (!validatorChecks(type)) {
            result = TargetRun::NoCheckForType;
            // Carries the resolved type back to go_Validate, which names it in the progress
            // message.
            document.fileType = type;
            return false;
        }
        check(SetInteger(handle, Kind, kind));
        if (target.openDocument) {
            if (document.validationMode >= 0) check(SetInteger(handle, ValidationMode, document.validationMode));
        } else {
            // -1 means that no mode was chosen for the run. The answer is not checked here, so an
            // engine that refuses the mode does not fail the set-up.
            if (job.jobSubtypeIndex != -1) zorpDll.ZorpSetInteger(handle, ValidationMode, job.jobSubtypeIndex);
            if (target.request) target.request->applyToHandle(handle);
        }
        break;
    }
    case batchwizclass::ToolLinkCheck:
        // Takes back the flag set from ShowProgress above; only the validate tool keeps that
        // choice.
        check(SetFlag(handle, JobFlags, 0x20000, 0));
        zorpDll.ZorpSetInteger(handle, Kind, JobKind::LinkCheckOnly);
        break;
    default:
        check(SetFlag(handle, JobFlags, 0x20000, 0));
        zorpDll.ZorpSetInteger(handle, Kind, 9);
        break;
    }
    // A failure in stage one leaves with KindRefused. One in stage two leaves result at Done, and
    // go_Validate turns that into SetupFailed.
    if (failed) {
        result = TargetRun::KindRefused;
        return false;
    }
    // Stage two: every call is made; a failure marks the set-up failed.
    check(SetFlag(handle, JobFlags, 0x4000, 1));
    check(SetFlag(handle, JobFlags, 0x10000, 1));
    if (zorpDll.ZorpSetStringW(handle, TargetName, target.getTargetString().getText()) < 0) failed = true;
    // The text has three possible sources, in this order: the snapshot of an open document, the
    // data received for a request, or neither, where input mode 1 is set and no text is passed.
    if (target.openDocument) {
        check(SetFlag(handle, JobFlags, 0x8000, 1));
        if (zorpDll.ZorpSetInteger(handle, InputMode, 2) < 0) failed = true;
        if (document.snapshot) SetJobInputFromDocument(document.snapshot.get(), handle, nullptr);
        else failed = true;   // the document was closed
    } else if (target.request && target.request->receivedData) {
        if (zorpDll.ZorpSetStringW(handle, SourceName, target.text.getText()) < 0) failed = true;
        // The received data is given away by the move, so nothing may read it from the request
        // after this call.
        SetJobInputText(std::move(target.request->receivedData), handle, target.request->charset.getText(), type);
    } else if (zorpDll.ZorpSetInteger(handle, InputMode, 1) < 0) {
        failed = true;
    }
    check(SetFlag(handle, JobFlags, 0x2, 1));
    return !failed;
}

// The links of the result into the target's link store.
void extractLinks(BatchWizardJobClass& job, BatchWizTargetClass& target, const DocumentInput& document)
{
    StrStoreW base;
    std::optional<LinkPageRequest> page;
    // For an open document the name is the base unless the page sets its own, and the page request
    // stays with it in both cases.
    if (target.openDocument) {
        base = document.name;
        page = document.request;
    }
    const int32_t result = target.resultHandle;
    // A base address found in the page goes before every other source. A negative index means the
    // result has none.
    const int32_t index = zorpDll.ZorpGetInteger4EZW(result, 23000, u"basehref");
    if (index >= 0) {
        const char16_t* href = zorpDll.ZorpGetString4W(result, 20000, index, 0);
        base.setString(href ? href : u"");
    } else if (base.isEmpty()) {
        // Without a base so far, the request's address is used, or the target's own text if there
        // is no request with an address. A page asked for at address A and redirected to B
        // resolves its relative links against B, since that is where its content came from.
        const fileinfoextraclass* request = target.request.get();
        if (request && !request->url.isEmpty()) {
            const bool redirected =
                (request->flags & fileinfoextraclass::Redirected) && !request->redirectLocation.isEmpty();
            base = redirected ? request->redirectLocation : request->url;
            page = linkPageRequestOf(request);
        } else {
            base = target.text;
        }
    }
    // The page pointer refers to a local, so it is good only for the length of this call.
    EditorLinkStore::setString(result, &target.linkStore, nullptr, job.sharedLinkSupport, page ? &*page : nullptr,
                               nullptr, base.getText());
}

// The links go to the run's shared records and to the engine's link checker.
void handOverLinks(BatchWizardJobClass& job, BatchWizTargetClass& target, bool linkCheck)
{
    // There is no store when the links were neither to be checked nor to be followed.
    if (!target.linkStore) return;
    if (!linkCheck) {
        // The links were extracted only for following, which go_Validate has done by now, so their
        // memory is given back.
        target.linkStore.reset();
        return;
    }
    job.shareTargetLinks(&target);
    // Called for a link to ask whether it may be checked. It goes through the pattern lists and
    // the user function, and so takes the interpreter lock; do not hold that lock around the
    // submission.
    const LinkCheckDecision decision = [&job](EditorLinkStore_Main& link) { return job.onLinkCanLinkCheck(link); };
    // Every link of the run is checked during the run, whatever the checker
    // answered for it before (for the editor or an earlier run).
    submitLinksForChecking(target.linkStore.get(), &decision, 1 | SubmitForRound);
    job.runFlags.fetch_or(BatchWizardJobClass::LinksHandedOver);
    if (engineInteger(16002) == 0) job.startLinkChecker(false);
    // Slots of the store may be null, so each pointer is tested before it is used.
    for (unsigned i = 0; i < target.linkStore->getUsedRange(); ++i)
        if (EditorLinkStore_Loc* entry = target.linkStore->getPointer(i)) entry->minimizeMemory();
}

} // namespace

BatchWizardJobClass* TargetRun::runOf(const BatchWizTargetClass* target)
{
    // Gives null for a null target and for an owner that is not a batch run. The callers differ:
    // go_Validate returns WithoutRun, processValResults throws, and runTool works on without
    // counts.
    return target ? dynamic_cast<BatchWizardJobClass*>(target->owner) : nullptr;
}

void TargetRun::ProcessJob(BatchWizardJobClass* job, BatchWizTargetClass* target)
{
    // One start time in the job is enough, as the work thread processes its targets one after
    // another. It is read again below for the time message.
    job->targetStartTick = runClockMilliseconds();
    int result = 0;
    int changed = 0;
    // Stays false for a tool number out of range, which has its own message and must not be
    // reported a second time as a problem with the target.
    bool toolRan = false;
    bool caught = false;
    try {
        if (job->tool < 1 || job->tool > 11) {
            job->addProgressMessage(1, u"*** Error in switch() in BatchWizTargetClass::ProcessJob() ***", ErrorLine);
        } else {
            // Tool numbers start at 1 and the table at 0: tool 7 reads Tools[6], the link
            // extraction, whose kind 0 leads to go_Validate. The range test above keeps the index
            // inside the table.
            const ToolEntry& tool = Tools[job->tool - 1];
            StrStoreW name;
            target->getDisplayName(name);
            const std::u16string line = tool.before + std::u16string(name.view()) + tool.after;
            job->addProgressMessage(1, line.c_str(), Ordinary);
            toolRan = true;
            if (tool.kind == 0) {
                result = go_Validate(target);
                if (result >= 0) ++job->processedCount;
                // Also covers the early returns of go_Validate, which leave the target unmarked.
                // Without this the done count would fall short for targets that were refused.
                markHandled(*job, *target);
            } else {
                result = runTool(target, tool.kind, &changed);
            }
        }
    } catch (const Exception& e) {
        // One handler serves both cases: low memory also stops the run, and the number in the
        // message tells the two apart.
        const bool outOfMemory = dynamic_cast<const EOutOfMemoryError*>(&e) != nullptr;
        if (outOfMemory) job->stopOnLowMemory();
        StrStoreW line(outOfMemory ? u"*** An exception occurred (2011031500). " : u"*** An exception occurred (2011020701). ");
        line.appendExceptionText(e);
        line.append(pleaseReportText());
        line.append(u". ***");
        job->addProgressMessage(1, line.getText(), ErrorNow);
        caught = true;
    }
    // The caught mark is needed because an exception leaves result at 0, which looks like success.
    // NoCheckForType is negative but has been explained in its own message, so it is not called a
    // problem.
    if (toolRan && ((result < 0 && result != NoCheckForType) || caught)) {
        StrStoreW name;
        target->getDisplayName(name);
        std::u16string line = u"*** A problem occurred processing the target \"" + std::u16string(name.view()) + u"\". ";
        if (target->errorsStore && target->errorsStore->code != 0) {
            StrStoreW details;
            target->errorsStore->getErrorText(details);
            line += u"Details: \"" + std::u16string(details.view()) + u"\" ";
        }
        line += u"***";
        job->addProgressMessage(1, line.c_str(), ErrorLine);
    }
    // The counts were filled by processValResults; the run adds up both the findings and the
    // targets that have them.
    if (target->errors > 0) {
        job->totalErrors += target->errors;
        ++job->targetsWithErrors;
    }
    if (target->warnings > 0) {
        job->totalWarnings += target->warnings;
        ++job->targetsWithWarnings;
    }
    if (target->errors == 0 && target->warnings == 0) ++job->cleanCount;
    if (changed & ToolUnchanged) job->addProgressMessage(1, u"Tool did not change anything.", Ordinary);
    if (job->isMessageLevelEnabled(2)) {
        // Ticks are milliseconds: 1530 of them become 1.53 seconds.
        const double seconds = static_cast<double>(runClockMilliseconds() - job->targetStartTick) * 0.001;
        job->addProgressMessage(2, (u"Target processed in " + formatFixed(seconds, 2) + u" seconds.").c_str(), Ordinary);
    }
    // Memory is looked at only when the processed count is a multiple of 100, to keep the cost
    // low. 0 is one too, so the test also passes before the first success.
    if (job->processedCount % 100 == 0 && (job->flags2 & WizardFlags2::CheckMemory) && job->checkMemory())
        job->stopOnLowMemory();
}

int TargetRun::runTool(BatchWizTargetClass* target, int32_t jobKind, int* changed)
{
    // Cleared first, so the caller never reads an old value after an early return.
    if (changed) *changed = 0;
    BatchWizardJobClass* job = runOf(target);
    int32_t handle = GetNewHandle(NewJobHandle);
    if (handle < 0) return NoJobHandle;
    int result = Done;
    if (SetInteger(handle, Kind, jobKind) < 0) {
        result = KindRefused;
    } else {
        bool failed = zorpDll.ZorpSetStringW(handle, TargetName, target->getTargetString().getText()) < 0;
        // The plain |= does not short-circuit, so every setting is made even after one has failed.
        failed |= SetFlag(handle, JobFlags, 0x10, 1) < 0;
        failed |= SetFlag(handle, JobFlags, 0x10000, 1) < 0;
        failed |= SetFlag(handle, JobFlags, 0x2, 1) < 0;
        if (failed) result = SetupFailed;
    }
    // Done before the job runs and whatever the set-up gave, so a refused target counts as handled
    // as well.
    if (job) markHandled(*job, *target);
    if (result < 0) {
        FreeHandleAndClear(handle, 0);
        markFailed(*target);
        return result;
    }
    int32_t resultHandle = zorpDll.ZorpRunJob(engineOwner(ownerWindow(job)), configuration(), handle, 0);
    // A refused run yields no result handle, so only the job handle is left to free.
    if (resultHandle < 0) {
        FreeHandleAndClear(handle, 0);
        return RunRefused;
    }
    // Both flags have to be read before the result handle is freed below.
    if (changed && GetFlag(resultHandle, 3000, 0x10) > 0) *changed |= ToolUnchanged;
    if (GetFlag(resultHandle, 3001, 0x2) > 0) result = JobFailed;
    FreeHandleAndClear(handle, 0);
    FreeHandleAndClear(resultHandle, 0);
    return result;
}

int TargetRun::go_Validate(BatchWizTargetClass* target)
{
    BatchWizardJobClass* job = runOf(target);
    // These tests come before a job handle exists, so each can return without freeing anything. An
    // open document skips them, since its text comes from the snapshot.
    if (!job) return WithoutRun;
    if (!target->openDocument) {
        if ((target->flags & BatchWizTargetClass::KindFile) && target->text.isEmpty()) return FileWithoutText;
        if (target->flags & BatchWizTargetClass::KindUrl) {
            if (!target->request) return UrlWithoutRequest;
            if (!target->request->receivedData) return UrlNotDownloaded;
        }
    }
    // Kept in the target and not in a local, because processValResults and compactResults work
    // with it later.
    target->jobHandle = GetNewHandle(NewJobHandle);
    if (target->jobHandle < 0) return NoJobHandle;
    return region(*target, u"2011032404", [&] {
        int result = Done;
        DocumentInput document;
        if (!setUpValidatorJob(*job, *target, target->jobHandle, result, document)) {
            // The handle is freed on every path out of a failed set-up, including the one where
            // the validator simply has no check for the type.
            FreeHandleAndClear(target->jobHandle, 0);
            if (result == NoCheckForType) {
                const char16_t* type = fileTypeSchemeName(document.fileType);
                const std::u16string line = u"Not validated: the validator has no check for the file type \"" +
                                            std::u16string(type ? type : u"") + u"\".";
                job->addProgressMessage(1, line.c_str(), ImportantLine);
                return result;
            }
            // Any value but KindRefused here is the untouched Done of a failure in stage two,
            // which must not be returned as success.
            if (result != KindRefused) result = SetupFailed;
            markFailed(*target);
            return result;
        }
        const bool ran = region(*target, u"2011033002", [&] {
            // The innermost of three regions: an Exception raised by the engine run is logged
            // under 2011033101, then 2011033002, then 2011032404, and ends in ProcessJob.
            const int32_t resultHandle = region(*target, u"2011033101", [&] {
                return zorpDll.ZorpRunJob(engineOwner(ownerWindow(job)), configuration(), target->jobHandle, 0);
            });
            if (resultHandle < 0) {
                // The reason belongs to the job handle, so it is copied into the target before the
                // handle is freed.
                const char16_t* reason = zorpDll.ZorpGetStringW(target->jobHandle, ErrorText);
                target->setStringAux(reason ? reason : u"", BatchWizTargetClass::AddError);
                FreeHandleAndClear(target->jobHandle, 0);
                markFailed(*target);
                return false;
            }
            target->resultHandle = resultHandle;
            return true;
        });
        // The cast keeps the lambda's return type int; all its returns must have the same type, or
        // it does not compile.
        if (!ran) return static_cast<int>(RunRefused);
        const bool linkCheck = job->isLinkCheckEnabled();
        const bool follow = target->flags & BatchWizTargetClass::FollowLinks;
        // Following needs the links as much as checking does, so either one is enough to extract
        // them.
        if (linkCheck || follow)
            region(*target, u"2011033001", [&] { extractLinks(*job, *target, document); });
        // Must come before handOverLinks, which drops the link store when links are not checked.
        if (follow) addFLLinks(target);
        markHandled(*job, *target);
        region(*target, u"2011033000", [&] { handOverLinks(*job, *target, linkCheck); });
        // Comes last because it frees the job handle, and for ordinary runs the result handle,
        // which extractLinks reads.
        processValResults(target);
        return static_cast<int>(Done);
    });
}

void TargetRun::processValResults(BatchWizTargetClass* target)
{
    BatchWizardJobClass* job = runOf(target);
    try {
        // Both handles are needed below; a missing one is raised as an exception and so takes the
        // same path as any other failure here.
        if (target->resultHandle < 0 || target->jobHandle < 0) throw Exception(u"bad valresults or jobhandle");
        if (!job) throw Exception(u"jobconfig is NULL");
        // The user function runs while both handles are still open, and before the counts of this
        // result are stored in the target.
        job->onTargetProcessed(target);
        const int32_t result = target->resultHandle;
        target->errors = zorpDll.ZorpGetIntegerEZ(result, 6000);
        target->warnings = zorpDll.ZorpGetIntegerEZ(result, 6001);
        target->misspellings = zorpDll.ZorpGetIntegerEZ(result, 6009);
        target->repeatedWords = zorpDll.ZorpGetIntegerEZ(result, 6020);
        // The report section has to be written before the result handle can go.
        TargetReport::writeValidatorSection(*job, *target);
        // A run over open documents keeps its results after the target is done; other runs free
        // them here to hold memory down over many targets.
        if (!(job->runMode & BatchWizardJobClass::RunOverDocuments)) FreeHandleAndClear(target->resultHandle, 0);
        FreeHandleAndClear(target->jobHandle, 0);
        // A redirected target keeps its request. For the others the released mark is set before
        // the request goes, so that a null request can be told from one that never existed.
        if (!(target->flags & BatchWizTargetClass::Redirected) && target->request) {
            targetBits(target->flags2).fetch_or(BatchWizTargetClass::RequestReleased);
            if (!target->request->bodyFile.isEmpty()) {
                std::error_code ignored;
                // The overload with an error code does not throw for a file it cannot delete, so a
                // leftover body file does not fail a target whose report is already written.
                std::filesystem::remove(toUtf8(target->request->bodyFile.view()), ignored);
            }
            target->request.reset();
        }
    } catch (const Exception& e) {
        markFailed(*target);
        if (job) {
            StrStoreW line(u"*** An exception occurred (2011032402) in processValResults(). jobconfig: ptr:");
            line.append(formatUnsigned(reinterpret_cast<uintptr_t>(job)).c_str());
            line.append(u". ");
            line.appendExceptionText(e);
            line.append(pleaseReportText());
            line.append(u". ***");
            job->addProgressMessage(1, line.getText(), ErrorNow);
        }
        // Passed on so that ProcessJob reports the target as a problem.
        throw;
    }
}

int TargetRun::compactResults(BatchWizTargetClass* target)
{
    // Called after ProcessJob for each target, so that a long run holds as little as possible for
    // the finished ones.
    if (target->folderKey) target->folderKey->minimizeMemory();
    target->text.minimizeMemory();
    target->id.minimizeMemory();
    if (target->jobHandle >= 0) zorpDll.ZorpSetInteger(target->jobHandle, 5009, 1);
    if (target->linkStore)
        for (unsigned i = 0; i < target->linkStore->getUsedRange(); ++i)
            if (EditorLinkStore_Loc* entry = target->linkStore->getPointer(i)) entry->minimizeMemory();
    // Without a kept result the negative handle itself is returned, which callers can read as a
    // failure like a negative engine answer.
    return target->resultHandle >= 0 ? zorpDll.ZorpSetInteger(target->resultHandle, 6021, 1) : target->resultHandle;
}
