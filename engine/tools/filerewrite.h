#pragma once
// Rewrites a text file without a moment in which it is half written (the
// program's safe write: writeFileSafely). A symbolic link keeps pointing at the
// file it names; the file keeps its mode. A file the user may not write is
// refused, though its folder would allow it.

#include <string>
#include <vector>

struct FileFormat {
    int32_t codePage = 0;            // FileStoreW's: 0 the ANSI code page
    bool byteOrderMark = false;
    std::u16string lineEnd = u"\n";
    bool endsWithLineEnd = true;     // the last line ends with a line break
};

// True when the code page can be written here and every character of the
// lines has a place in it (FileStoreW's numbering).
bool codePageHolds(int32_t codePage, const std::vector<std::u16string>& lines);

// False, the file untouched and the reason in `error`, when it cannot be
// written (also when a character has no place in the code page).
bool rewriteFile(const std::u16string& path, const std::vector<std::u16string>& lines, const FileFormat& format,
                 std::u16string& error);
