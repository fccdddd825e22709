#pragma once
// The text a run works on, as lines without their line breaks, and what kind
// of document it is.

#include <string>
#include <vector>

enum class DocumentKind { Html, Xhtml, Xml, Php, Text };

struct DocumentText {
    std::vector<std::u16string> lines;
    DocumentKind kind = DocumentKind::Html;
    std::u16string name;   // the file path or target name, for messages and relative look-ups
    bool readFromFile = false;
};
