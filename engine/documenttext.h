#pragma once
// The text a run works on, as lines without their line breaks, and what kind
// of document it is.

#include "engine/textlines.h"

#include <string>
#include <vector>

enum class DocumentKind { Html, Xhtml, Xml, Php, Text };

struct DocumentText {
    // The lines as one text, as the markup scan reads them.
    TextLines text;
    // The same lines as separate texts, for the checks that read them so
    // (a run that only extracts links goes without them).
    std::vector<std::u16string> lines;
    DocumentKind kind = DocumentKind::Html;
    std::u16string name;   // the file path or target name, for messages and relative look-ups
    bool readFromFile = false;
    // For a file read: its code page (FileStoreW's: 0 the ANSI code page), its
    // byte-order mark, its first line break ("" when it has none) and whether
    // its last line ends with one.
    int32_t codePage = -1;
    bool byteOrderMark = false;
    std::u16string lineEnd;
    bool endsWithLineEnd = false;
};
