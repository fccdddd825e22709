// The validation road: from a validate command to the engine job and back to
// the results window and the status line.
#include "mainwindow/zorpqeform.h"

#include "app/controlhelpers.h"
#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "documents/enginejobs.h"
#include "documents/fileinfoclass.h"
#include "documents/msginfoclass.h"
#include "platform/editdoc/editdocument.h"
#include "foundation/exception.h"
#include "mainwindow/countedtext.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QLabel>
#include <QTabWidget>

namespace {

// Interface options.
constexpr uint32_t ResultsWindowShown = 0x400;          // "Flags40"
constexpr uint32_t JumpToFirstMessage = 0x2000000;      // "Flags2V45"

// Engine counts of a result.
constexpr int32_t ErrorCount = 6000;
constexpr int32_t WarningCount = 6001;
constexpr int32_t MessageCount = 6007;
constexpr int32_t CommentCount = 6008;

// More open documents than this make the jobs of a Reload All bulk jobs.
constexpr int BulkReloadDocuments = 20;

int openDocumentCount()
{
    const DocumentList* list = prg->runState->documents;
    int count = 0;
    for (unsigned i = 0; list && i < list->getUsedRange(); ++i)
        if (list->getPointer(i)) ++count;
    return count;
}

} // namespace

int TZorpQEForm::roadJobFlags(int flags)
{
    int job = ValidateSetBit2002x20;
    if (flags & ValidateItClear40000) job |= ValidateClearBit40000;
    if (reloadAllRunning && openDocumentCount() > BulkReloadDocuments) job |= ValidateSetBit40000000;
    return job;
}

int TZorpQEForm::ValidateIt(fileinfoclass* document, int flags, int mode)
{
    if (isShuttingDown()) return -2;
    if ((flags & ValidateItCurrent) && validateCurrent(flags, mode) == 1) return 1;
    if (flags & ValidateItGiven) {
        if (!document) throw Exception(u"TZorpQEForm::ValidateIt(): ficptr is NULL");
        if (document == getCurrentFileInfo() && !(flags & ValidateItDirect))
            ValidateIt(nullptr, ValidateItCurrent | (flags & ValidateItKeepFocus), ValidateOwnMode);
        else
            ValidateDocument(document, mode, roadJobFlags(flags) | ValidateNoSummary);
    }
    return 0;
}

// The current document's road: 1 when it is blank or missing (nothing sent to
// the engine), else the job's result.
int TZorpQEForm::validateCurrent(int flags, int mode)
{
    fileinfoclass* document = getCurrentFileInfo();
    if (!document) return 1;
    if (isDocumentBlank(document->editDocument.get())) {
        if (openDocumentCount() == 1) {
            const int answer = ShowMessageDialog(
                u"The current document is empty and cannot be validated. Would you like to open a document to "
                u"validate now?",
                u"Zorp: Open Document Now?", MessageQuestion, u"Open a document now?", nullptr);
            if (answer == TaskButton::Yes) FileOpenClick();
        } else {
            ShowMessageDialog(u"Please select a different document, open a document, or create a new document and "
                              u"try again.",
                              u"Zorp: Empty Document", MessageInformation,
                              u"The current document is empty and cannot be validated.", nullptr);
        }
        return 1;
    }
    if (document->fileType == fileinfoclass::TypeNotRecognised) document->updateFileType();
    showResultsPanelsCaption(0);
    const int job = ValidateDocument(document, mode, roadJobFlags(flags));
    if (job < 0) {
        // The previous results stay; the status line already tells.
        showResultsPanelsCaption(2);
        return job;
    }
    if (!(prg->interfaceSettings->flags40 & ResultsWindowShown)) {
        prg->interfaceSettings->flags40 |= ResultsWindowShown;
        ShowResultsPanel(1, 0);
        // Message lines may be coloured only while the results show.
        UpdateLineHighlighting();
    }
    ShowDocumentResults(document, 4, (flags & ValidateItKeepFocus) ? 0x40 : 0);
    // A page the result has nothing for gives way to the Message page.
    const int page = activeResultsPage();
    if ((page == ResultsPage::Styles && document->getInteger(12) == 0)
        || (page == ResultsPage::Accessibility && document->getInteger(11) == 0)
        || (page == ResultsPage::Grouped && document->getInteger(10) == 0))
        ResultsPageControl->setCurrentWidget(MessagesSheet);
    return job;
}

// The placeholder panels of the results pages read "Validating..." or, with
// flag 2, "A problem occurred.".
void TZorpQEForm::showResultsPanelsCaption(int flags)
{
    const ResultViewSet& set = resultViewSet;
    for (QLabel* panel : {set.messagesPanel, set.treeViewPanel, set.stylesPanel, set.accessibilityPanel,
                          set.linksPanel, set.structurePanel})
        SetResultsPanelsCaption(panel, flags);
}

int TZorpQEForm::ShowDocumentResults(fileinfoclass* document, int flags, int focusFlag)
{
    if (isShuttingDown()) return 3;
    if (!document) document = getCurrentFileInfo();
    if (!ResultsPanel->isVisibleTo(this)) return 1;
    if (!document) return 0;
    document->updateResults(flags & 0x27);
    ShowSelectedMessage(document);
    if ((prg->interfaceSettings->flags2V45 & JumpToFirstMessage) && (document->flags & fileinfoclass::NewResults))
        document->selectResultsSheet(focusFlag);
    return 0;
}

void TZorpQEForm::ShowSelectedMessage(fileinfoclass* document)
{
    if (!document || !document->editDocument) return;
    messageWindowLines = document->editDocument->lineCount();
    if (activeResultsPage() == ResultsPage::Line) return;
    msginfoclass* message = document->selectedMessage;
    if (message && isMessageInStore(document->messages.get(), message)) {
        document->syncMessageLines();
        fileinfoclass::fillMessageView(document, message);
    } else {
        document->selectedMessage = nullptr;
        LMDResultsMessageEditDoc->clear();
    }
}

int TZorpQEForm::ShowResultsSummary(int)
{
    if (isShuttingDown()) return 1;
    fileinfoclass* document = getCurrentFileInfo();
    if (!document) return 2;
    if (activeResultsPage() == ResultsPage::Links) {
        document->showLinkSummary(1);
    } else if (document->resultHandle >= 0) {
        const int32_t result = document->resultHandle;
        const std::u16string text = countedText(zorpDll.ZorpGetIntegerEZ(result, ErrorCount), u"error") + u", "
                                    + countedText(zorpDll.ZorpGetIntegerEZ(result, WarningCount), u"warning") + u", "
                                    + countedText(zorpDll.ZorpGetIntegerEZ(result, MessageCount), u"message") + u", "
                                    + countedText(zorpDll.ZorpGetIntegerEZ(result, CommentCount), u"comment") + u".";
        ShowStatusText(text.c_str(), StatusGreen);
    } else {
        ShowStatusText(nullptr, StatusClear);
    }
    return 0;
}
