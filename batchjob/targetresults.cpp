// The result counters of a run's targets: reset for a pass, merged into the
// targets they came from, and the search without case for followed links.
#include "batchjob/targetrun.h"

// The flags combine, and the same target is returned.
BatchWizTargetClass* TargetRun::resetResults(BatchWizTargetClass* target, unsigned flags)
{
    if (flags & (ResetCounters | ResetForPass)) {
        // -1 means not counted, unlike a counted 0. The link counts have no such state and start
        // at 0.
        target->errors = -1;
        target->warnings = -1;
        target->misspellings = -1;
        target->repeatedWords = -1;
        target->badLinks = 0;
        target->warningLinks = 0;
    }
    if (flags & ResetForPass) {
        target->flags &= ~(BatchWizTargetClass::Handled | BatchWizTargetClass::DownloadRequested);
        target->flags2 &= ~BatchWizTargetClass::ProcessingFailed;
    }
    if (flags & ResetProcess) target->flags |= BatchWizTargetClass::Process;
    if (flags & ResetHandled) target->flags &= ~BatchWizTargetClass::Handled;
    return target;
}

// Moves the counts rather than copying them, so each is added once and a repeated call returns
// false. updateArrayFromArray() relies on that to finish.
bool TargetRun::mergeResults(BatchWizTargetClass* from, BatchWizTargetClass* into)
{
    bool moved = false;
    for (int32_t BatchWizTargetClass::*counter : {&BatchWizTargetClass::errors, &BatchWizTargetClass::warnings,
                                                  &BatchWizTargetClass::repeatedWords,
                                                  &BatchWizTargetClass::misspellings}) {
        // A counted 0 is moved too: it turns a parent's -1 into 0, which setProcessFlag() needs to
        // see.
        if (from->*counter < 0) continue;
        // With 3 coming in, -1 becomes 3 and not 2, while 2 becomes 5.
        into->*counter = into->*counter < 0 ? from->*counter : into->*counter + from->*counter;
        from->*counter = -1;
        moved = true;
    }
    for (int32_t BatchWizTargetClass::*counter : {&BatchWizTargetClass::badLinks, &BatchWizTargetClass::warningLinks}) {
        // Zero must not count as moved here, or the caller's loop would never end.
        if (from->*counter <= 0) continue;
        into->*counter += from->*counter;
        from->*counter = 0;
        moved = true;
    }
    return moved;
}

int TargetRun::compareTargetsNoCase(const BatchWizTargetClass* a, const BatchWizTargetClass* b)
{
    return BatchWizTargetClass::compare(a, b, BatchWizTargetClass::UrlsWithoutCase);
}

// Looks at the elements in turn, so the comparator need not match the list's sort order. The first
// match wins and null elements are skipped.
int TargetRun::findTargetLinear(const BatchTargetList* list, const BatchWizTargetClass* target,
                                int (*comparator)(const BatchWizTargetClass*, const BatchWizTargetClass*))
{
    if (!list || !target || !comparator) return LinearMissing;
    for (unsigned i = 0; i < list->getUsedRange(); ++i) {
        const BatchWizTargetClass* element = list->getPointer(i);
        if (element && comparator(element, target) == 0) return static_cast<int>(i);
    }
    return LinearNotFound;
}
