#pragma once
// JkFindTagClass: the tag scanner of Find Matching Tag, Insert Auto End Tag
// and the end-tag completion. It reads a document line by line through a
// TagLines source and walks backwards or forwards from a line and column to
// the tags around it. Columns count UTF-16 units of a line; line breaks are
// not characters of the walk (leaving a line's start continues at the last
// character of the line before, empty lines included).

#include <cstdint>
#include <string>
#include <string_view>

// The lines a scanner reads.
class TagLines {
public:
    virtual ~TagLines() = default;
    virtual int lineCount() const = 0;
    virtual std::u16string line(int index) const = 0;
};

class JkFindTagClass {
public:
    // Flags.
    static constexpr std::uint8_t Loaded = 0x1;
    static constexpr std::uint8_t EndTag = 0x2;        // the last tag is an end tag
    static constexpr std::uint8_t SelfClosing = 0x4;   // the last tag ends with "/>"
    // Mode of findTagAtCaret.
    static constexpr int StopAtTagEnd = 0x1;

    JkFindTagClass(const TagLines& document, int lineIndex, int column);

    // The tag holding or before the start position: its "<", name and name end.
    bool findTagAtCaret(int mode);
    // The tag before (after) the current position; the walk goes on from it.
    bool previousTag();
    bool nextTag();
    // The ">" ending the tag found at the caret, searched from the start column.
    bool findTagEnd();

    const std::u16string& elementName() const { return name; }
    bool isEndTag() const { return flags & EndTag; }
    bool isSelfClosing() const { return flags & SelfClosing; }
    int line() const { return lineIndex; }
    // The line of the last tag found (the walk may have left it).
    int tagLine() const { return tagLineIndex; }
    int tagStartColumn() const { return tagStart; }
    int tagEndColumn() const { return tagEnd; }
    int nameEndColumn() const { return nameEndCol; }
    int nameStartColumn() const { return nameStart; }
    // Where the next walk begins.
    void setStart(int line, int column);

private:
    bool load(int index);
    bool loadAtStart(bool forwards);
    bool back();
    bool forward();
    char16_t at() const { return position >= 0 && position < static_cast<int>(text.size()) ? text[position] : 0; }
    char16_t charAt(int column) const
    {
        return column >= 0 && column < static_cast<int>(text.size()) ? text[column] : 0;
    }
    void readName(int from);
    bool skipCommentBackward();
    bool skipCommentForward();
    bool ranOff()
    {
        exhausted = true;
        return false;
    }

    std::u16string text;   // the current line
    std::u16string name;
    int position = 0;
    int nameEnd = 0, nameStart = 0;
    const TagLines& document;
    int startColumn = 0;
    int lineIndex = 0;
    int tagStart = 0;
    int tagLineIndex = 0;
    std::uint8_t flags = 0;
    int tagEnd = 0;
    int nameEndCol = 0;
    bool exhausted = false;   // a walk ran off the document
};

// An element name's first character, and the characters after it.
bool isTagNameStart(char16_t c);
bool isTagNameChar(char16_t c);
