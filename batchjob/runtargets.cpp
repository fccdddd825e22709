// The run's temporary list: targets added by text, copies of the window's
// active targets, and one target per open document.
#include "batchjob/batchwizardjobclass.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchjob/runsupport.h"
#include "batchwizard/addtarget.h"
#include "batchwizard/batchwizclass.h"
#include "documents/fileinfoclass.h"
#include "platform/uithread/uithread.h"

int BatchWizardJobClass::addTarget(BatchTargetList* list, const char16_t* text, unsigned flags,
                                   BatchWizTargetClass** added)
{
    return ::addTarget(list, text, flags, this, added);
}

void BatchWizardJobClass::insertTarget(BatchTargetList& list, BatchWizTargetClass* target)
{
    ::insertTarget(list, target);
    setListUnchanged(list, false);
}

int BatchWizardJobClass::copyTargetsForRun(BatchTargetList* list, unsigned flags)
{
    if (!list || !tempList) return -1;
    if ((flags & CopyFollowSettings) && !(flags & CopyActive)) throw Exception(u"2012112800");
    if (!(flags & CopyActive)) return 0;
    const unsigned cloneOptions = flags & (CopyActive | CopyFollowSettings | CopyFollowLinksBit | CopyWithoutRow);
    for (unsigned i = 0; i < list->getUsedRange(); ++i) {
        const BatchWizTargetClass* target = list->getPointer(i);
        if (!target || !(target->flags & BatchWizTargetClass::Process)) continue;
        if ((target->flags & BatchWizTargetClass::KindUrl) && !toolWritesReport(tool)) continue;
        if ((target->flags & BatchWizTargetClass::NeverValidate) && tool == batchwizclass::ToolValidate) continue;
        if (!(flags & CopyUnscreened) && !checkTargetCanAdd(*target)) continue;
        BatchWizTargetClass* copy = target->cloneForRun(cloneOptions);
        copy->owner = this;
        insertTarget(*tempList, copy);
    }
    return 0;
}

void BatchWizardJobClass::addDocumentTargets(const std::vector<fileinfoclass*>& documents)
{
    // The list the window handed over does not own the documents: each is
    // looked up among the open ones, on the window thread they belong to,
    // before it is read.
    runOnUiThread([&] {
        const volatileclass::DocumentList* open = prg && prg->runState ? prg->runState->documents : nullptr;
        for (fileinfoclass* document : documents) {
            if (!document || !open || open->findIndex(document) < 0) continue;
            auto* target = new BatchWizTargetClass(this);
            target->openDocument = document;
            const char16_t* location = document->getLocation();
            target->text.setString(location ? location : u"");
            tempList->addPointer(target);
        }
    });
}
