#pragma once
// The program-wide list of encodings: every code page a document can be read
// and written in, each with its display name, whether it is a Unicode
// encoding, and its group (the open and save dialogs show a line between
// groups). Code page 0 stands for the "ANSI code page" setting. Only code
// pages the conversion layer converts both ways are listed.

#include <string>
#include <vector>

struct EncodingDescription {
    std::u16string displayName;
    int codePage = 0;
    bool unicode = false;
    int group = 0;
};

// Builds the list afresh (the name of code page 0 follows the ANSI code page
// setting of the moment). The main window's set-up after its construction
// calls it.
void FillEncodingList();
// The list, in group order; built on first use.
const std::vector<EncodingDescription>& EncodingList();
// The first entry with the code page, or null.
const EncodingDescription* FindEncoding(int codePage);
// UTF-7, UTF-8, UTF-16 and UTF-32 in either byte order.
bool IsUnicodeCodePage(int codePage);
