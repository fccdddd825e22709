#pragma once
// The Tags menu's insertions as one table: each handler's start and end
// texts and flags, for XHTML documents and for the others. A handler runs
// one insertion, or several in a row (the declarations that take more than
// one line: each line is an insertion of its own, followed by a new line).

#include <string_view>

struct TagInsertion {
    const char16_t* xhtmlStart;
    const char16_t* htmlStart;   // null: as in XHTML
    const char16_t* xhtmlEnd;    // null: no end text
    const char16_t* htmlEnd;     // null: as in XHTML
    int xhtmlFlags;
    int htmlFlags;
};

struct TagHandler {
    const char* name;            // the handler's name ("TagsBoldClick")
    TagInsertion insertions[3];  // the first is always used; the others when they have a start text
    int count;
};

// The handler of that name, or null.
const TagHandler* findTagHandler(std::string_view name);
// Every handler, element pairs first.
int tagHandlerCount();
const TagHandler& tagHandlerAt(int index);
