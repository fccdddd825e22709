#pragma once
// What another thread may see of an edit document: its lines (without line
// breaks), code page and line break, copied on the user-interface thread.
// Nothing in it changes after it was taken, so any thread may read it.

#include <memory>
#include <string>
#include <vector>

struct EditDocumentSnapshot {
    std::vector<std::u16string> lines;
    int codePage = -1;
    int lineBreak = 0;   // EditDocument::LineBreak
};

using EditDocumentSnapshotPtr = std::shared_ptr<const EditDocumentSnapshot>;
