#pragma once
// tabinfoclass: the binding of an editor pane's tab row to the document list.
// So far it puts a document record in another's place in the list.

#include "documents/fileinfoclass.h"

class tabinfoclass {
public:
    // Flag of UpdateForFileInfoChange: the new document takes the old one's
    // position in the list (the old one is not deleted there).
    static constexpr int ReplaceInList = 0x1;

    // -2 for a missing argument, else 0. Raises an Exception when flag 0x1 is
    // given and the old document is not in the list.
    static int UpdateForFileInfoChange(fileinfoclass* newDocument, fileinfoclass* oldDocument, DocumentList* list,
                                       int flags);
};
