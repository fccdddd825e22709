// Reloading documents from their files or the web, one or all, and the check
// for documents changed on disk that runs when the program becomes active.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "mainwindow/browserpanel.h"
#include "documents/enginejobs.h"
#include "documents/fileinfoclass.h"
#include "foundation/numberformat.h"
#include "platform/editdoc/editdocument.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <string>

namespace {

// Interface option (Flags5): every open document is checked on activation.
constexpr uint32_t CheckAllDocumentsOnActivation = 0x8000;
// Interface option (Flags2V45): a validated document is validated again when reloaded.
constexpr uint32_t RevalidateWhenReloaded = 0x20000000;

}  // namespace

// Returns 0 when reloaded, 1 for no document, 2 when it can't be reloaded, 3 when the user keeps
// the edits, 4 for any other answer, 5 when the browser does the work, and ReloadFailed on an
// error. ReloadAllDocuments and handleFileTimeChange both depend on 0, 3 and 4, so these must keep
// their meaning.
int TZorpQEForm::ReloadDocument(fileinfoclass* document, int flags)
{
    if (!document) return 1;
    if (!document->canReload()) {
        TaskMessageBox(this, u"This document cannot be reloaded.", u"Zorp: Can't Reload", 0x30,
                       u"Can't reload document.");
        return 2;
    }
    if (document->flags & fileinfoclass::BrowserSource) {
        // The integrated browser refills its source document itself.
        ShowStatusText(u"Reloading/refreshing source from the integrated web browser.", 0);
        browserPanel->WBRefreshBtnClick();
        // Distinct from 0, so ReloadAllDocuments doesn't count a refresh left to the browser.
        return 5;
    }
    StrStoreW caption;
    document->getCaption(caption, 1);
    if (document->editDocument && document->editDocument->isModified()) {
        // Brings the document to the front so that the user sees which edits the question is
        // about.
        selectTab(nullptr, document, SelectEvenWhenRunning | SelectTestDisk | SelectStopWhenSelected | SelectNoPreview, nullptr);
        StrStoreW text(u"Lose changes and reload ");
        text.append(caption);
        text.append(u"?");
        JkTDInfo info;
        // Cancel is offered only on request. ReloadAllDocuments asks for it, because there it ends
        // the whole pass and not just this reload.
        info.flags |= JkTDInfo::ReloadButtons | ((flags & ReloadOffersCancel) ? 0 : JkTDInfo::NoCancel);
        info.setFooterWarning(u"The changes will be lost if the document is reloaded.");
        const int answer =
            TaskMessageBox(this, text.getText(), u"Zorp: Reload Document?", 0x20, u"Reload document?", &info);
        // The first custom button goes on to the reload, the second keeps the edits, and anything
        // else, such as Cancel, counts as cancelled.
        if (answer == TaskButton::FirstCustom + 1) return 3;
        if (answer != TaskButton::FirstCustom) return 4;
    }
    // Read before reload() so that it tells whether the old contents had been validated.
    const bool validated = document->getInfo(3) != 0;
    const int reloaded = document->reload();
    // All negative results are failures; -2 selects the wording for the web and the others the
    // wording for a file.
    if (reloaded < 0) {
        StrStoreW text(u"Error reloading ");
        text.append(caption);
        text.append(reloaded == -2 ? u". Could not reload from the web."
                                   : u". The document may have been renamed, deleted, or moved.");
        ShowMessageDialog(text.getText(), u"Zorp: Error", MessageError, u"Can't reload document.", nullptr);
        return ReloadFailed;
    }
    // Validates only when the document had been validated before and the option is on. A reload in
    // the background adds ValidateItDirect.
    if (validated && (prg->interfaceSettings->flags2V45 & RevalidateWhenReloaded))
        ValidateIt(document, ValidateItGiven | ((flags & ReloadInBackground) ? ValidateItDirect : 0), ValidateOwnMode);
    StrStoreW notice(u"Reloaded ");
    notice.append(caption);
    StrStoreW encoding;
    document->getStatusText(encoding, 1 | 8);
    notice.append(encoding);
    ShowStatusText(notice.getText(), StatusGreen);
    return 0;
}

// Without ReloadAllOnlyChanged every reloadable document is reloaded. With it, only those changed
// on disk are handled, either through the question of checkDocumentOnDisk or directly through
// ReloadDocument. In both cases unsaved edits still bring up ReloadDocument's own question.
void TZorpQEForm::ReloadAllDocuments(int flags)
{
    volatileclass& state = *prg->runState;
    if (!state.startupFinished) return;
    reloadAllRunning = 1;
    fileinfoclass* const previous = getCurrentFileInfo();
    bool asking = (flags & ReloadAllOnlyChanged) && (flags & ReloadAllAsking);
    bool cancelled = false;
    int count = 0;
    // The range is taken once, so documents added beyond it during the pass are not visited. Empty
    // slots within it are skipped.
    const unsigned listed = state.documents ? state.documents->getUsedRange() : 0;
    for (unsigned i = 0; i < listed && !cancelled; ++i) {
        fileinfoclass* document = state.documents->getPointer(i);
        if (!document || !document->canReload()) continue;
        // Only status 1, changed, goes on; a missing file (status 2) is passed over without a
        // warning here.
        if ((flags & ReloadAllOnlyChanged) && document->checkFileChanged(0) != 1) continue;
        selectTab(nullptr, document, SelectTestDisk | SelectStopWhenSelected | SelectNoPreview, nullptr);
        if (asking) {
            int word = 0;
            // Neither FileCheckAll nor FileCheckStartsReloadAll is passed, which keeps
            // handleFileTimeChange from starting a second pass inside this one.
            checkDocumentOnDisk(document, FileCheckInPass | FileCheckCancel | FileCheckNoPrompts, &word);
            if (word & FileChoiceCancelled) cancelled = true;
            else if (word & FileChoiceReloaded) ++count;
            // From the next document on, the pass calls ReloadDocument directly and the question
            // about the change on disk is no longer put.
            if (word & FileChoiceNoPrompts) asking = false;
        } else {
            const int result = ReloadDocument(document, ReloadOffersCancel);
            if (result == 4) cancelled = true;
            else if (result == 0) ++count;
            // A change on disk answered with "Do&n't Reload" or Cancel is not asked about again.
            if ((flags & ReloadAllOnlyChanged) && (result == 3 || result == 4))
                document->setFileTime(document->path.getText());
        }
    }
    reloadAllRunning = 0;
    if (!(flags & ReloadAllKeepSelection) && previous)
        selectTab(nullptr, previous, SelectEvenWhenRunning | SelectStopWhenSelected | SelectNoPreview, nullptr);
    // The caller has already reloaded one document before the pass. If two more are reloaded here,
    // the notice says 3.
    if (flags & ReloadAllCountOneMore) ++count;
    StrStoreW notice(formatInt(count).c_str());
    notice.append(u" ");
    notice.append(StrStoreW::pluralize(u"document", count));
    notice.append(u" reloaded.");
    if (cancelled) notice.append(u" Operation cancelled by user.");
    ShowStatusText(notice.getText(), StatusGreen);
}

// Returns 3 during shutdown, 0 when nothing was reloaded, 1 when a change was found but only a
// test was wanted, and 2 when the document was reloaded.
int TZorpQEForm::CheckForFileTimeChange(int flags, int* inOut)
{
    if (isShuttingDown()) return 3;
    volatileclass& state = *prg->runState;
    if ((flags & FileCheckAll) && (prg->interfaceSettings->flags5 & CheckAllDocumentsOnActivation)) {
        // The first changed or missing document is handled; the others at later activations.
        if (!state.documents) return 0;
        for (unsigned i = 0; i < state.documents->getUsedRange(); ++i) {
            fileinfoclass* document = state.documents->getPointer(i);
            if (!document) continue;
            const int status = document->checkFileChanged(1);
            // The loop ends here even when more documents have changed: for a changed one,
            // handleFileTimeChange itself can start ReloadAllDocuments over the rest.
            if (status == 1 || status == 2) return handleFileTimeChange(document, status, flags, inOut);
        }
        return 0;
    }
    fileinfoclass* document = getCurrentFileInfo();
    if (!document || !document->hasFile) return 0;
    // FileCheckAll is removed because only the current document is checked on this path; left in,
    // it would make handleFileTimeChange start a pass over all of them.
    return checkDocumentOnDisk(document, flags & ~FileCheckAll, inOut);
}

int TZorpQEForm::checkDocumentOnDisk(fileinfoclass* document, int flags, int* inOut)
{
    return handleFileTimeChange(document, document->checkFileChanged(1), flags, inOut);
}

// Acts on a status from checkFileChanged: 2 warns that the file is gone, 1 is a change to reload,
// keep or ask about, and others do nothing. The word behind inOut brings in earlier answers and
// takes back the new ones; it may be null.
int TZorpQEForm::handleFileTimeChange(fileinfoclass* document, int status, int flags, int* inOut)
{
    StrStoreW caption;
    document->getCaption(caption, 1);
    if (status == 2) {
        StrStoreW text(u"Warning! Document ");
        text.append(caption);
        text.append(u" appears to no longer exist.\n\nIt may have been deleted, renamed, moved.\n\nIf this is a "
                    u"document on a networked drive then the network connection may have failed.");
        TaskMessageBox(this, text.getText(), u"Zorp: Warning", 0x30, u"Warning! Document gone.");
        return 0;
    }
    if (status != 1) return 0;
    if (flags & FileCheckTestOnly) return 1;

    int word = inOut ? *inOut : 0;
    enum class Decision { Reload, Keep, Ask } decision = Decision::Keep;
    bool allDocuments = false;
    bool noPrompts = false;
    // Answers carried in the word outrank the user's option, so the option is looked at only when
    // neither bit is set.
    if (word & FileChoiceReloadAll) {
        decision = Decision::Reload;
    } else if (word & FileChoiceKeep) {
        decision = Decision::Keep;
    } else {
        switch (prg->editorOptions->docChangeAction) {
        case 1: decision = Decision::Ask; break;
        case 2:
            decision = Decision::Reload;
            // The option to reload without asking also holds for the pass started below, which
            // then runs without ReloadAllAsking.
            if (flags & FileCheckAll) noPrompts = true;
            break;
        default: decision = Decision::Keep; break;
        }
    }

    fileinfoclass* const current = getCurrentFileInfo();
    const bool otherSelected = document != current;
    // The document is shown while it is asked about and reloaded; the tab that was current is
    // selected again at the end.
    if (otherSelected) selectTab(nullptr, document, SelectEvenWhenRunning | SelectTestDisk | SelectNoPreview, nullptr);

    bool cancelled = false;
    if (decision == Decision::Ask) {
        StrStoreW text(u"Document ");
        text.append(caption);
        text.append(u" has changed on disk. Reload?");
        JkTDInfo info;
        info.flags |= JkTDInfo::RemoveOk;
        info.addButton(u"&Yes");
        info.addButton(u"&No");
        // Custom buttons are numbered in the order they are added: Yes is FirstCustom and No the
        // next. With both optional buttons, Reload All is FirstCustom + 2 and No Prompts is + 3;
        // without Reload All, No Prompts moves down to + 2. A value of 0 means the button was not
        // offered.
        int next = TaskButton::FirstCustom + 2;
        int reloadAllButton = 0, noPromptsButton = 0;
        if ((flags & (FileCheckInPass | FileCheckStartsReloadAll)) && !(flags & FileCheckAll)) {
            info.addButton(u"Reload &All");
            reloadAllButton = next++;
        }
        if (flags & FileCheckNoPrompts) {
            info.addButton(u"Reload All (No &Prompts)");
            noPromptsButton = next++;
        }
        if (flags & (FileCheckCancel | FileCheckAll)) info.flags |= JkTDInfo::AddCancel;
        const int answer =
            TaskMessageBox(this, text.getText(), u"Zorp: Reload Document?", 0x20, u"Reload document?", &info);
        if (answer == TaskButton::FirstCustom) {
            decision = Decision::Reload;
        } else if (reloadAllButton && answer == reloadAllButton) {
            decision = Decision::Reload;
            allDocuments = true;
            word |= FileChoiceReloadAll;
        } else if (noPromptsButton && answer == noPromptsButton) {
            decision = Decision::Reload;
            allDocuments = noPrompts = true;
            word |= FileChoiceReloadAll | FileChoiceNoPrompts;
        } else if (answer == TaskButton::FirstCustom + 1) {
            decision = Decision::Keep;
        } else {
            cancelled = true;
            word |= FileChoiceCancelled;
        }
    }

    int result = 0;
    // The change is asked about once, whatever the answer: kept, cancelled,
    // or a reload whose "Lose changes?" question kept the edits.
    bool answered = cancelled || decision == Decision::Keep;
    if (!cancelled && decision == Decision::Reload) {
        // Only a reload that happened counts as one.
        const int reload = ReloadDocument(document, otherSelected ? ReloadInBackground : 0);
        if (reload == 0) {
            result = 2;
            word |= FileChoiceReloaded;
        } else if (reload == 3 || reload == 4) {
            answered = true;
        }
    }
    // Must come before the pass below, which tests this document again with the others and could
    // otherwise put the same question twice. After a failed reload the time is left alone, since
    // nothing was settled.
    if (answered) document->setFileTime(document->path.getText());
    if (inOut) *inOut = word;
    // A pass starts when the user picked one of the Reload All buttons and the caller allows it,
    // or when all documents are being checked and the user did not cancel. Keeping this document
    // still lets the pass go on to the others.
    if (((flags & FileCheckStartsReloadAll) && allDocuments) || ((flags & FileCheckAll) && !cancelled))
        ReloadAllDocuments(ReloadAllOnlyChanged | (noPrompts ? 0 : ReloadAllAsking) |
                           (result == 2 ? ReloadAllCountOneMore : 0) | (otherSelected ? ReloadAllKeepSelection : 0));
    if (otherSelected && current) selectTab(nullptr, current, SelectEvenWhenRunning | SelectTestDisk, nullptr);
    return result;
}
