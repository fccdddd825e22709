#pragma once
// FileStoreW: a text file held as lines, with the code page and byte-order-mark
// decision of the file it came from. It loads a file whole with encoding
// detection, serves as a line buffer whose last line can stay open between
// appends (the node-tree writer and reader use it so), and writes its lines back
// in the ANSI code page, UTF-16LE, UTF-16BE, UTF-8 or any other code page.
// Beside it: the character-set sniffers, the file-size query and the file-type
// guessers.

#include "foundation/errorstorew.h"
#include "foundation/pointerarraymanagert.h"
#include "foundation/strstoreexw.h"
#include "foundation/strstorew.h"

#include <cstdint>
#include <cstdio>
#include <string>

class FileStoreW {
public:
    // addString flags.
    static constexpr unsigned KeepLastLineOpen = 0x1;
    static constexpr unsigned DecodeReferences = 0x8;
    static constexpr unsigned StartNewLine = 0x20;
    // getAsString flags.
    static constexpr unsigned JoinWithCrLf = 0x2;
    static constexpr unsigned ReturnText = 0x4;
    static constexpr unsigned AppendToTarget = 0x8;
    // loadFileEx / loadWholeFile flags.
    static constexpr unsigned SniffCharset = 0x4;
    // loadWholeFile: a file decided UTF-8 whose bytes are all well-formed, or
    // decided ANSI whose bytes are all ASCII, keeps its bytes (loadedUtf8)
    // in place of the decoded text.
    static constexpr unsigned KeepUtf8Bytes = 0x10;
    // saveFile / writeFile flags.
    static constexpr unsigned WriteAnsi = 0x2;
    static constexpr unsigned AppendToFile = 0x4;
    static constexpr unsigned WriteUtf8 = 0x8;
    static constexpr unsigned EmptyAfterWrite = 0x80;
    static constexpr unsigned NoEndAfterLastLine = 0x100;   // line ends only between lines
    static constexpr unsigned RefuseUnencodable = 0x200;    // see Unencodable
    static constexpr unsigned OwnFileNoLinks = 0x400;       // saveFile: never through a link (openOwnFile)
    // Code-page argument of loadFileEx: detect from the content.
    static constexpr int DetectCodePage = -1;
    static constexpr int LoadFailed = -1000000000;

    FileStoreW();
    FileStoreW(const FileStoreW&) = delete;
    ~FileStoreW();
    FileStoreW& operator=(const FileStoreW& other);

    void clear();
    void appendLines(const FileStoreW& other);
    // Appends a text cut into lines; the store takes the text over (it is
    // deleted and the pointer nulled, also when an exception leaves).
    void addString(StrStoreW** text, unsigned flags);
    // The line at a 0-based index (null past the end); moves the read cursor
    // to the start of that line.
    StrStoreW* getLine(unsigned index);
    unsigned getLineCount() const { return lines.getCount(); }
    const char16_t* getAsString(StrStoreW& target, unsigned flags) const;
    bool containsLine(const StrStoreW& line) const;
    int removeDuplicateLines();
    int replaceAll(const char16_t* find, const char16_t* replacement);
    void trimLines();
    void sortLines();
    void sortLinesDescending();
    void sortLinesNoCase();
    void sortLinesNoCaseDescending();

    // Content sniffers.
    bool looksLikeCss() const;
    bool looksLikeHtml() const;
    bool looksLikeJavaScript() const;
    bool looksLikeXml() const;

    // Loading: 1, or LoadFailed with the error in the error slot.
    int loadFileEx(const char16_t* fileName, const char* mode, int codePage, unsigned flags);
    void splitLines();

    // Writing: 0, or negative when the file could not be written. With
    // RefuseUnencodable a line holding a character the code page cannot hold
    // stops the write at that line with Unencodable and an error naming the
    // line (1-based) and the code page; otherwise such characters become "?".
    static constexpr int Unencodable = -3;
    int writeFile(std::FILE* file, const char16_t* lineEnd, unsigned flags);
    int writeFileEx(std::FILE* file, int codePage, bool markWanted, const char16_t* lineEnd, unsigned flags);
    // 0; -1 when the file cannot be opened; -2 when writing or closing fails,
    // with the reason in the error slot. The file is replaced through the
    // safe write (writeFileSafely), so it is never left cut; AppendToFile
    // appends instead.
    int saveFile(const StrStoreW& fileName, const char16_t* lineEnd, unsigned flags);

    // The error slot, made on first use.
    ErrorStoreW& error();

    bool bomFlag = true;            // write a byte-order mark in UTF-16 and UTF-8
    int openLastLine = 0;           // 1: the next addString continues the last line
    StrStoreW fileName;
    StrStoreExW loadedText;         // the decoded text of the last load
    std::string loadedUtf8;         // with KeepUtf8Bytes: the bytes kept, without a byte-order mark
    int readLine = -1;              // read cursor: 1-based line (-1 reads as the first)
    int readColumn = -1;            // read cursor: 1-based column (-1: start of the line)
    PointerArrayManagerT<StrStoreW> lines;
    int codePage = 0;               // 0 the ANSI code page, 1200, 1201, 65001 or any other
    ErrorStoreW* errorSlot = nullptr;

private:
    void appendPiece(std::u16string_view piece, bool continueLast);

    // --- Read cursor: the node-tree reader walks the lines with it. The cursor
    // is readLine/readColumn; "on the line" means the cursor's line from the
    // cursor on. Past the last line every peek gives 0. ---
public:
    // matchAt flag: move the cursor behind the text found.
    static constexpr unsigned MoveBehind = 0x2;
    // readUntilString: the input ended before the text.
    static constexpr int TextNotFound = -3;

    char16_t peekChar() const;                 // 0 at a line end or past the last line
    const char16_t* getCursorText() const;     // null past the last line
    char16_t peekNextNonSpace() const;         // after the cursor character; 0 when none
    bool atEnd() const;
    bool skipWhitespace();                     // false at the end of the input (cursor unchanged)
    bool matchAt(const char16_t* text, unsigned flags);
    bool findCharOnLine(char16_t ch) const;
    bool findStringOnLine(const char16_t* text) const;
    // The text from the cursor up to ch into the target (replaced); the cursor
    // stays on ch. False when the line lacks it.
    bool readUntilCharOnLine(StrStoreW* target, char16_t ch);
    // The same up to a text; the cursor moves behind it.
    bool readUntilStringOnLine(StrStoreW* target, const char16_t* text);
    // Across lines up to ch: each line that ends before it becomes a complete
    // line of the target, a piece before it on its own line an open last line.
    // The cursor stays on ch; false when the input ends first (cursor at the end).
    // With DecodeReferences each piece has its character references decoded.
    bool readUntilChar(FileStoreW* target, char16_t ch, unsigned flags);
    // The same up to a text, cursor behind it: 0, or TextNotFound.
    int readUntilString(FileStoreW* target, const char16_t* text);
    // Mode 0 values and punctuation, mode 1 names.
    void readToken(StrStoreW& target, int mode);
    void setCursor(int line, int column);
    void setCursorToPointer(const char16_t* position);   // a position in the cursor's line
};

// Reads an open file into the store's loaded text and decides its code page:
// 1, or LoadFailed with the error in the store's error slot.
int loadWholeFile(FileStoreW& store, std::FILE* file, int codePage, unsigned flags);

// The character-set sniffer over a NUL-terminated byte buffer. Mode 1 looks for
// an HTML meta charset whatever the text begins with.
bool detectCharset(const char* buffer, int& codePage, int mode);
// detectCharset, else 65001 for a text that is well-formed UTF-8 with at least
// one multi-byte sequence; -1 when neither.
int detectCharsetInBuffer(const char* buffer, int mode);
// detectCharset over the file's first 1,023 bytes; -1 when it finds nothing
// (the UTF-8 rule is left to a check of the whole text).
int detectCharsetInFile(const char16_t* fileName, int mode);
// True when the bytes are well-formed UTF-8 holding at least one multi-byte
// sequence (no overlong forms, surrogates or code points above U+10FFFF).
bool isMultiByteUtf8(const unsigned char* bytes, std::size_t count);

// False for a null name or a file that cannot be examined (size 0 then).
bool getFileSize(const char16_t* fileName, std::uint64_t* size = nullptr);

// File-type numbers of the editor's file-type schemes.
namespace DocType {
constexpr int Html = 1;
constexpr int NotRecognised = 7;
} // namespace DocType

int getDocTypeFromContentType(const StrStoreW& contentType);
