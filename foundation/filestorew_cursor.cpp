// The read cursor of FileStoreW: peeking, matching and taking text from the
// lines at a line and column, the way the node-tree reader walks its input.

#include "foundation/filestorew.h"

#include "foundation/charclass.h"
#include "foundation/textmatch.h"

#include <string>

namespace {

// The cursor as 0-based indexes; the column may lie at or past the line's end.
struct Position {
    unsigned line;
    unsigned column;
};

Position positionOf(const FileStoreW& store)
{
    return {store.readLine < 1 ? 0u : static_cast<unsigned>(store.readLine - 1),
            store.readColumn < 1 ? 0u : static_cast<unsigned>(store.readColumn - 1)};
}

// The reverse of positionOf; column 0 is stored as -1, the mark for a line's start, and column 4
// as 5.
void moveTo(FileStoreW& store, Position at)
{
    store.readLine = static_cast<int>(at.line) + 1;
    store.readColumn = at.column == 0 ? -1 : static_cast<int>(at.column) + 1;
}

// A null slot and an index past the end both look like an empty line, so callers that must tell
// them apart check the range themselves.
std::u16string_view lineAt(const FileStoreW& store, unsigned index)
{
    const StrStoreW* line = index < store.lines.getUsedRange() ? store.lines.getPointer(index) : nullptr;
    return line ? line->view() : std::u16string_view();
}

// The cursor's line from the cursor on.
std::u16string_view restOfLine(const FileStoreW& store)
{
    // The view points into the line's own text and is good only while that line is unchanged.
    const Position at = positionOf(store);
    const std::u16string_view line = lineAt(store, at.line);
    return at.column < line.size() ? line.substr(at.column) : std::u16string_view();
}

// The end of the input: behind the last character of the last line.
Position endOfInput(const FileStoreW& store)
{
    const unsigned n = store.lines.getUsedRange();
    if (n == 0) return {0, 0};
    return {n - 1, static_cast<unsigned>(lineAt(store, n - 1).size())};
}

void addPiece(FileStoreW& target, std::u16string_view piece, unsigned addFlags)
{
    // Ownership passes to addString, which also frees the text when it throws.
    StrStoreW* text = new StrStoreW(piece);
    target.addString(&text, addFlags);
}

// Takes the text across lines up to `what`: each line that ends before it is
// added to the target as a complete line, a non-empty piece before it on its
// own line as an open last line. The cursor moves onto `what` (behind it when
// `behind`), or to the end of the input when it is not found.
bool readAcrossLines(FileStoreW& store, FileStoreW* target, std::u16string_view what, bool behind, unsigned addFlags)
{
    // Works on a local position and stores the cursor once, at the match or at the end. For lines
    // "ab" and "cd>e" with ">" sought, the target gets "ab" complete and "cd" open, and the cursor
    // stops on the ">".
    Position at = positionOf(store);
    const unsigned n = store.lines.getUsedRange();
    for (; at.line < n; ++at.line, at.column = 0) {
        const std::u16string_view line = lineAt(store, at.line);
        // The column may lie past the line's end, where substr would throw, so it is clamped.
        const std::size_t from = at.column < line.size() ? at.column : line.size();
        // An empty search text would match at once; it counts as not found, so the rest of the
        // input is taken.
        const std::size_t found = what.empty() ? std::u16string_view::npos : line.find(what, from);
        if (found == std::u16string_view::npos) {
            // Added even when empty, so blank lines and a cursor at a line's end still produce a
            // line in the target.
            if (target) addPiece(*target, line.substr(from), addFlags);
            continue;
        }
        // A match right at the start adds nothing, which leaves the target without an open line
        // from this call.
        if (target && found > from)
            addPiece(*target, line.substr(from, found - from), addFlags | FileStoreW::KeepLastLineOpen);
        moveTo(store, {at.line, static_cast<unsigned>(found + (behind ? what.size() : 0))});
        return true;
    }
    // The text passed over has already gone to the target and stays there when the search fails.
    moveTo(store, endOfInput(store));
    return false;
}

// The first character of an XML Name: the ASCII letters, '_', ':' and the
// non-ASCII NameStartChar ranges.
bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':'
           || StrStoreW::isXmlNameStartChar(c);
}

bool isValueChar(char16_t c)
{
    return CharClass::isLetter(c) || CharClass::isDigit(c) || c == u'-';
}

} // namespace

// The 0 for a line end and for the end of the input is the same; atEnd tells them apart.
char16_t FileStoreW::peekChar() const
{
    const std::u16string_view rest = restOfLine(*this);
    return rest.empty() ? 0 : rest.front();
}

const char16_t* FileStoreW::getCursorText() const
{
    const Position at = positionOf(*this);
    if (at.line >= lines.getUsedRange()) return nullptr;
    const StrStoreW* line = lines.getPointer(at.line);
    if (!line) return u"";
    // Clamped to the line's length, so the pointer is at worst on the closing NUL.
    return line->getText() + (at.column < line->length ? at.column : line->length);
}

char16_t FileStoreW::peekNextNonSpace() const
{
    // Starts at 1 to pass over the cursor character, and does not go on to the next line.
    const std::u16string_view rest = restOfLine(*this);
    for (std::size_t i = 1; i < rest.size(); ++i)
        if (!CharClass::isWhitespace(rest[i])) return rest[i];
    return 0;
}

bool FileStoreW::atEnd() const
{
    const Position at = positionOf(*this);
    const unsigned n = lines.getUsedRange();
    // The first test also covers an empty store, where n - 1 would wrap around. A cursor at the
    // end of a line followed by an empty last line is not yet at the end.
    return at.line >= n || (at.line == n - 1 && at.column >= lineAt(*this, at.line).size());
}

bool FileStoreW::skipWhitespace()
{
    Position at = positionOf(*this);
    for (const unsigned n = lines.getUsedRange(); at.line < n; ++at.line, at.column = 0) {
        const std::u16string_view line = lineAt(*this, at.line);
        while (at.column < line.size() && CharClass::isWhitespace(line[at.column])) ++at.column;
        if (at.column < line.size()) {
            // The cursor is written only here, so input with nothing but white space left keeps it
            // where it was. Line ends are crossed like white space.
            moveTo(*this, at);
            return true;
        }
    }
    return false;
}

bool FileStoreW::matchAt(const char16_t* text, unsigned flags)
{
    const std::u16string_view what = TextMatch::view(text);
    // Case counts, and an empty text matches anywhere, even past the last line.
    if (!restOfLine(*this).starts_with(what)) return false;
    if (flags & MoveBehind) {
        const Position at = positionOf(*this);
        moveTo(*this, {at.line, at.column + static_cast<unsigned>(what.size())});
    }
    return true;
}

bool FileStoreW::findCharOnLine(char16_t ch) const
{
    return restOfLine(*this).find(ch) != std::u16string_view::npos;
}

bool FileStoreW::findStringOnLine(const char16_t* text) const
{
    const std::u16string_view what = TextMatch::view(text);
    // Unlike in matchAt, an empty text is never found.
    return !what.empty() && restOfLine(*this).find(what) != std::u16string_view::npos;
}

bool FileStoreW::readUntilCharOnLine(StrStoreW* target, char16_t ch)
{
    const std::u16string_view rest = restOfLine(*this);
    const std::size_t found = rest.find(ch);
    // On failure both the target and the cursor are left as they were.
    if (found == std::u16string_view::npos) return false;
    if (target) target->setStringAndStringLength(rest.data(), static_cast<int>(found));
    const Position at = positionOf(*this);
    // found counts from the cursor, so the column is added: cursor column 3 and found 2 give
    // column 5.
    moveTo(*this, {at.line, at.column + static_cast<unsigned>(found)});
    return true;
}

bool FileStoreW::readUntilStringOnLine(StrStoreW* target, const char16_t* text)
{
    const std::u16string_view what = TextMatch::view(text);
    const std::u16string_view rest = restOfLine(*this);
    const std::size_t found = what.empty() ? std::u16string_view::npos : rest.find(what);
    if (found == std::u16string_view::npos) return false;
    if (target) target->setStringAndStringLength(rest.data(), static_cast<int>(found));
    const Position at = positionOf(*this);
    // Moves past the match: in "a-->b" from column 0, found is 1 and the cursor lands on column 4,
    // the "b".
    moveTo(*this, {at.line, at.column + static_cast<unsigned>(found + what.size())});
    return true;
}

bool FileStoreW::readUntilChar(FileStoreW* target, char16_t ch, unsigned flags)
{
    // Other flags are masked out; KeepLastLineOpen from a caller would leave the complete lines
    // open too.
    return readAcrossLines(*this, target, std::u16string_view(&ch, 1), false, flags & DecodeReferences);
}

int FileStoreW::readUntilString(FileStoreW* target, const char16_t* text)
{
    // A null target skips the text and only moves the cursor.
    return readAcrossLines(*this, target, TextMatch::view(text), true, 0) ? 0 : TextNotFound;
}

void FileStoreW::readToken(StrStoreW& target, int mode)
{
    // Cleared first, so the end of the input gives an empty token.
    target.clear();
    if (!skipWhitespace()) return;
    Position at = positionOf(*this);
    std::u16string_view line = lineAt(*this, at.line);
    // skipWhitespace has stopped on a character, so this index is within the line.
    const char16_t first = line[at.column];

    // Only the same kind of quote closes the token; the other kind is ordinary content. The quotes
    // themselves are dropped, so "" also gives an empty token, but with the cursor moved.
    if (first == u'"' || first == u'\'') {
        std::u16string token;
        ++at.column;
        for (;;) {
            const std::size_t found = line.find(first, at.column);
            if (found != std::u16string_view::npos) {
                token.append(line.substr(at.column, found - at.column));
                at.column = static_cast<unsigned>(found + 1);
                break;
            }
            token.append(line.substr(at.column < line.size() ? at.column : line.size()));
            at.column = static_cast<unsigned>(line.size());
            // A quote left open takes everything up to the end of the input.
            if (at.line + 1 >= lines.getUsedRange()) break;
            // A line break inside quotes becomes one space, so "a on one line and b" on the next
            // give: a b.
            token += u' ';
            line = lineAt(*this, ++at.line);
            at.column = 0;
        }
        target.setStringAndStringLength(token.data(), static_cast<int>(token.size()));
        moveTo(*this, at);
        return;
    }

    // One character is taken whatever it is, so repeated calls always move forward.
    std::size_t end = at.column + 1;
    // These stay single in both modes: "<a/>" is read as "<", "a", "/" and ">".
    if (first == u'<' || first == u'=' || first == u'/' || first == u'>') {
        // punctuation stands alone
    } else if (mode == 1) {
        // A character that cannot begin a name is returned alone: in mode 1 "1ab" gives "1", then
        // "ab".
        if (isNameStart(first))
            while (end < line.size() && StrStoreW::isXmlNameChar(line[end])) ++end;
    } else {
        while (end < line.size() && isValueChar(line[end])) ++end;
    }
    // In mode 0 the first character is not tested, so "#ff0000" is one token, while "1.5" gives
    // "1" and then ".5".
    target.setStringAndStringLength(line.data() + at.column, static_cast<int>(end - at.column));
    moveTo(*this, {at.line, static_cast<unsigned>(end)});
}

// Stores the values unchecked; positionOf and lineAt cope with any that lie outside the text.
void FileStoreW::setCursor(int line, int column)
{
    readLine = line;
    readColumn = column;
}

void FileStoreW::setCursorToPointer(const char16_t* position)
{
    const Position at = positionOf(*this);
    const StrStoreW* line = at.line < lines.getUsedRange() ? lines.getPointer(at.line) : nullptr;
    // The line's end is a valid position; a pointer outside the cursor's line changes nothing.
    if (!line || !position || position < line->getText() || position > line->getText() + line->length) return;
    moveTo(*this, {at.line, static_cast<unsigned>(position - line->getText())});
}
