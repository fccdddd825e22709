#pragma once
// The target list of the batch wizard: an owning array of targets kept sorted
// by BatchWizTargetClass::compareTargets. The low byte of its first header
// word is its unchanged flag: 1 while the list equals its file (after a load,
// a save or New List), 0 after any change to a target or to the list.

#include "batchwizard/batchwiztargetclass.h"
#include "foundation/pointerarraymanagert.h"

using BatchTargetList = PointerArrayManagerExT<BatchWizTargetClass>;

// The window's target list; null while the window has none. Its owner sets it.
inline BatchTargetList* windowTargetList = nullptr;

inline bool isListUnchanged(const BatchTargetList& list)
{
    return (list.ownerWord0 & 0xff) != 0;
}

inline void setListUnchanged(BatchTargetList& list, bool unchanged)
{
    list.ownerWord0 = (list.ownerWord0 & ~0xff) | (unchanged ? 1 : 0);
}

// Inserts the target at its sorted place, after the targets equal to it
// (equal targets are all kept, in the order they came); returns its index.
inline int insertTarget(BatchTargetList& list, BatchWizTargetClass* target)
{
    if (!target) return -1;
    int at = list.findInsertPosition(target, &BatchWizTargetClass::compareTargets);
    while (at >= 0 && static_cast<unsigned>(at) < list.getCount() &&
           BatchWizTargetClass::compareTargets(target, list.getPointer(static_cast<unsigned>(at))) == 0)
        ++at;
    return list.insertAt(target, at);
}

// The index of a target equal to the probe; BatchTargetList::NotFound when none is.
inline int findTarget(const BatchTargetList& list, const BatchWizTargetClass* probe)
{
    return list.findSorted(probe, &BatchWizTargetClass::compareTargets);
}
