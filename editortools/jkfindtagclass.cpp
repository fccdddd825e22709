/*
 * Finds tags by stepping through the lines one character at a time, with text, lineIndex and
 * position as the shared cursor. The constructor and setStart only note a place; the first walk
 * loads its line through loadAtStart, and later calls of previousTag or nextTag go on where the
 * last one stopped. back and forward cross line ends, so a tag may span lines, while a name or a
 * comment mark must lie on one. findTagEnd relies on the line and start column that findTagAtCaret
 * leaves behind the name.
 */
#include "editortools/jkfindtagclass.h"

#include "foundation/strstorew.h"

#include <QChar>

#include <algorithm>

bool isTagNameStart(char16_t c)
{
    return QChar(c).isLetter() || (c >= u'0' && c <= u'9') || c == u':';
}

bool isTagNameChar(char16_t c)
{
    return QChar(c).isLetter() || StrStoreW::isXmlNameChar(c);
}

namespace {

bool isWhite(char16_t c) { return QChar(c).isSpace(); }

} // namespace

JkFindTagClass::JkFindTagClass(const TagLines& document, int lineIndex, int column)
    : document(document), startColumn(column), lineIndex(lineIndex)
{
}

// Dropping Loaded makes the next walk read the line again and begin at this column; otherwise it
// would go on from the old position.
void JkFindTagClass::setStart(int line, int column)
{
    lineIndex = line;
    startColumn = column;
    flags &= static_cast<std::uint8_t>(~Loaded);
    exhausted = false;
}

bool JkFindTagClass::load(int index)
{
    // An index outside the document leaves the current line and lineIndex as they were.
    if (index < 0 || index >= document.lineCount()) return false;
    text = document.line(index);
    lineIndex = index;
    flags |= Loaded;
    return true;
}

// The first walk begins at the start column: backwards from the character
// there (the last one when the column lies past the line's end), forwards
// from it.
bool JkFindTagClass::loadAtStart(bool forwards)
{
    if (flags & Loaded) return !exhausted;
    if (!load(lineIndex)) return !(exhausted = true);
    const int size = static_cast<int>(text.size());
    if (forwards) {
        position = startColumn;
        if (position < size) return true;
        // Standing on the last character, or at -1 on an empty line, makes forward() go straight
        // to the next line that has text.
        position = size - 1;
        return !(exhausted = !forward());
    }
    position = std::min(startColumn, size - 1);
    if (position >= 0) return true;
    position = 0;
    return !(exhausted = !back());
}

bool JkFindTagClass::back()
{
    if (position > 0) {
        --position;
        return true;
    }
    // Empty lines have no character to stand on and are passed over. lineIndex may have moved even
    // when this fails, which is why findTagAtCaret sets its start again.
    for (int index = lineIndex - 1; index >= 0; --index) {
        load(index);
        if (!text.empty()) {
            position = static_cast<int>(text.size()) - 1;
            return true;
        }
    }
    return false;
}

bool JkFindTagClass::forward()
{
    if (position + 1 < static_cast<int>(text.size())) {
        ++position;
        return true;
    }
    for (int index = lineIndex + 1; index < document.lineCount(); ++index) {
        load(index);
        if (!text.empty()) {
            position = 0;
            return true;
        }
    }
    return false;
}

// The start may equal the line's length, as after a "<" at its end; charAt then gives 0 and the
// name comes out empty.
void JkFindTagClass::readName(int from)
{
    nameStart = from;
    int end = from;
    if (isTagNameStart(charAt(end)))
        for (++end; end < static_cast<int>(text.size()) && isTagNameChar(text[end]); ++end) {
        }
    nameEnd = end;
    name = text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from));
}

bool JkFindTagClass::findTagAtCaret(int mode)
{
    const int startLine = lineIndex;
    const int startCol = startColumn;
    if (loadAtStart(false)) {
        for (;;) {
            const char16_t c = at();
            // A "<" before anything else, as in "<!" or "< ", is passed over and the walk
            // continues to the left.
            if (c == u'<' && (QChar(charAt(position + 1)).isLetter() || charAt(position + 1) == u'/')) {
                tagStart = position;
                tagLineIndex = lineIndex;
                int from = position + 1;
                if (charAt(from) == u'/') {
                    flags |= EndTag;
                    ++from;
                } else {
                    flags &= static_cast<std::uint8_t>(~EndTag);
                }
                readName(from);
                nameEndCol = nameEnd;
                // findTagEnd begins its search here, behind the name.
                startColumn = nameEnd;
                return true;
            }
            if ((mode & StopAtTagEnd) && c == u'>') break;
            if (!back()) break;
        }
    }
    setStart(startLine, startCol);
    return false;
}

bool JkFindTagClass::skipCommentBackward()
{
    for (;;) {
        // Matches on the second dash of "<!--". The final back() leaves the comment, so the result
        // is false when nothing stands before it.
        if (at() == u'-' && position >= 3 && std::u16string_view(text).substr(position - 3, 3) == u"<!-") {
            position -= 3;   // on the "<"
            return back();
        }
        if (!back()) return false;
    }
}

bool JkFindTagClass::previousTag()
{
    flags &= static_cast<std::uint8_t>(~SelfClosing);
    if (!loadAtStart(false)) return false;
    bool inside = false;
    char16_t quote = 0;
    for (;;) {
        const char16_t c = at();
        // Quotes count only between a ">" and its "<", so an apostrophe in running text has no
        // effect. In title="x>y" the inner ">" lies between two quotes and is skipped.
        if (inside && (c == u'"' || c == u'\'')) {
            if (!quote)
                quote = c;
            else if (quote == c)
                quote = 0;
        } else if (quote && (c == u'<' || c == u'>')) {
        } else if (c == u'>' && position >= 2 && text[position - 1] == u'-' && text[position - 2] == u'-') {
            position -= 2;
            if (!skipCommentBackward()) return ranOff();
            continue;
        } else if (c == u'>') {
            inside = true;
            if (!back()) return ranOff();
            // Blanks and line ends may stand between the "/" and the ">".
            while (isWhite(at()))
                if (!back()) return ranOff();
            if (at() == u'/') {
                flags |= SelfClosing;
                if (!back()) return ranOff();
            }
            continue;
        } else if (c == u'<') {
            inside = false;
            quote = 0;
            const int lt = position;
            const bool endTag = charAt(lt + 1) == u'/';
            readName(endTag ? lt + 2 : lt + 1);
            // A "<" with neither a slash nor a name after it, as in "a < b", is taken as text.
            if (endTag || !name.empty()) {
                if (endTag)
                    flags |= EndTag;
                else
                    flags &= static_cast<std::uint8_t>(~EndTag);
                tagStart = lt;
                // Saved before back(), which may move lineIndex to an earlier line.
                tagLineIndex = lineIndex;
                // Stepping off the "<" keeps the next call from finding this tag again. At the
                // document's start this tag is still returned and only the next call fails.
                exhausted = !back();
                return true;
            }
        }
        if (!back()) return ranOff();
    }
}

bool JkFindTagClass::skipCommentForward()
{
    for (;;) {
        // The result is also false when the comment ends the document, since no character follows
        // it.
        if (at() == u'>' && position >= 2 && text[position - 1] == u'-' && text[position - 2] == u'-') return forward();
        if (!forward()) return false;
    }
}

// Unlike previousTag, this also stops at a "<" without a name: "<!DOCTYPE" gives an empty
// elementName. SelfClosing is left clear, because the walk has not reached the tag's end.
bool JkFindTagClass::nextTag()
{
    flags &= static_cast<std::uint8_t>(~SelfClosing);
    if (!loadAtStart(true)) return false;
    for (;;) {
        if (at() == u'<') {
            if (std::u16string_view(text).substr(static_cast<std::size_t>(position), 4) == u"<!--") {
                position += 3;   // on the second "-"; "-->" may not share it
                if (!forward() || !skipCommentForward()) return ranOff();
                continue;
            }
            const int lt = position;
            const bool endTag = charAt(lt + 1) == u'/';
            if (endTag)
                flags |= EndTag;
            else
                flags &= static_cast<std::uint8_t>(~EndTag);
            readName(endTag ? lt + 2 : lt + 1);
            tagStart = lt;
            tagLineIndex = lineIndex;
            exhausted = !forward();
            return true;
        }
        if (!forward()) return ranOff();
    }
}

bool JkFindTagClass::findTagEnd()
{
    if (!load(lineIndex)) return false;
    // Kept outside the line loop, so a ">" in a quoted value that runs over several lines does not
    // end the tag.
    char16_t quote = 0;
    int column = startColumn;
    if (column > static_cast<int>(text.size())) column = static_cast<int>(text.size());
    for (;;) {
        for (; column < static_cast<int>(text.size()); ++column) {
            const char16_t c = text[column];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                tagEnd = column;
                // In "<br / >" the ">" is at 6, the blank at 5 is skipped and the "/" at 4 makes
                // the tag self-closing. Only the line of the ">" is examined.
                int before = column - 1;
                while (before >= 0 && isWhite(text[before])) --before;
                if (before >= 0 && text[before] == u'/')
                    flags |= SelfClosing;
                else
                    flags &= static_cast<std::uint8_t>(~SelfClosing);
                // The next walk begins after the ">", on its line.
                setStart(lineIndex, column + 1);
                return true;
            }
        }
        // load moves lineIndex along, so after a success line() is the line of the ">".
        if (!load(lineIndex + 1)) return false;
        column = 0;
    }
}
