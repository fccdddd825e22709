/*
 * Moves validator results from a run's targets to their documents, after checking each document
 * against the run-time state's list of open ones.
 */
#include "batchwizard/documentresults.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"

void attachDocumentResults(BatchTargetList& runList)
{
    const volatileclass::DocumentList* open = prg && prg->runState ? prg->runState->documents : nullptr;
    if (!open) return;
    for (unsigned i = 0; i < runList.getUsedRange(); ++i) {
        BatchWizTargetClass* target = runList.getPointer(i);
        if (!target || !target->openDocument || target->resultHandle < 0) continue;
        // The target's pointer may outlive the document, so it is only compared with the open ones
        // before it is used.
        if (open->findIndex(target->openDocument) < 0) continue;
        target->openDocument->setHandle(target->resultHandle, fileinfoclass::KeepExistingHandle);
        target->resultHandle = -1;
    }
}
