/*
 * Appends the list's entries in index order, skipping null ones, so positions in the two lists can
 * differ.
 */
#include "foundation_qt/stringlistcopy.h"

#include "foundation_qt/qtext.h"

void copyToStrings(const StringArrayStoreW& list, QStringList& strings, unsigned flags)
{
    if (flags & 1) strings.clear();
    for (unsigned i = 0; i < list.getCount(); ++i)
        if (const StringArrayStoreObject* entry = list.getPointer(i)) strings.append(toQString(*entry));
}
