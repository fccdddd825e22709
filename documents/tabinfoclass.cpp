#include "documents/tabinfoclass.h"

#include "foundation/exception.h"

int tabinfoclass::UpdateForFileInfoChange(fileinfoclass* newDocument, fileinfoclass* oldDocument, DocumentList* list,
                                          int flags)
{
    if (!newDocument || !oldDocument || !list) return -2;
    if (flags & ReplaceInList) {
        const int index = list->findIndex(oldDocument);
        if (index < 0) throw Exception(u"tabinfoclass::UpdateForFileInfoChange(): index is negative, flag 1 set");
        list->setPointer(newDocument, static_cast<unsigned>(index), false, 1);
    }
    return 0;
}
