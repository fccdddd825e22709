#pragma once
// The lines of an edit document as the tag scanner reads them.

#include "editortools/jkfindtagclass.h"
#include "platform/editdoc/editdocument.h"

class DocumentTagLines : public TagLines {
public:
    explicit DocumentTagLines(const EditDocument& document) : document(document) {}
    int lineCount() const override { return document.lineCount(); }
    std::u16string line(int index) const override { return document.line(index); }

private:
    const EditDocument& document;
};
