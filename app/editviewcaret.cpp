/*
 * Moves the caret and reads its place by translating between Scintilla positions and the edit
 * document's offsets. GotoLineColumn turns a line and column into an offset; GotoOffset normalises
 * it, makes its line visible, places the caret and may flash the line. The document is looked up
 * from the view on each call, so no caret state is kept here. The bookmark functions stand apart
 * and work on the marks they are given.
 */
#include "app/editviewcaret.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/windowhelpers.h"
#include "foundation/numberformat.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

constexpr uint32_t FlashTargetLine = 0x400000;   // Flags4

// The lines a jump keeps visible above and below its target.
constexpr long JumpContextLines = 3;

// Scrolls the line into the view with the lines of context, as far as the
// view's height leaves room for them.
void showWithContext(QsciScintilla* view, int line)
{
    const long onScreen = view->SendScintilla(Sci::SCI_LINESONSCREEN);
    // Half the remaining lines, at most three: 20 lines on screen give 19 / 2 = 9, cut to 3; 4
    // lines give 1; a single line leaves no context.
    const long context = std::clamp((onScreen - 1) / 2, 0L, JumpContextLines);
    view->SendScintilla(Sci::SCI_SETVISIBLEPOLICY, static_cast<unsigned long>(Sci::VISIBLE_SLOP | Sci::VISIBLE_STRICT),
                        context);
    // The policy has to be set first because this message applies it. It also opens any fold that
    // hides the line.
    view->SendScintilla(Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
}

// The caret's offset in the view's document; -1 without one.
int caretOffset(const QsciScintilla* view, const EditDocument* doc)
{
    return doc ? doc->offsetFromPosition(view->SendScintilla(Sci::SCI_GETCURRENTPOS)) : -1;
}

} // namespace

CaretPosition GetCaretLineColumn(const QsciScintilla* view)
{
    const EditDocument* doc = EditDocument::ofView(view);
    if (!doc) return {};
    const int offset = caretOffset(view, doc);
    const int line = doc->lineFromOffset(offset);
    // With offset 25 on a line that starts at 20, the column is 5.
    return {offset - doc->lineStartOffset(line), line};
}

int GetCaretLine(const QsciScintilla* view)
{
    const EditDocument* doc = EditDocument::ofView(view);
    return doc ? doc->lineFromOffset(caretOffset(view, doc)) : -1;
}

int GetLineStartOffset(const EditDocument* document, int line)
{
    return document ? document->lineStartOffset(line) : -1;
}

bool NormalizeCaretOffset(const EditDocument* document, int offset, int& out)
{
    if (!document) {
        out = offset;
        return false;
    }
    const int line = document->lineFromOffset(offset);
    const int start = document->lineStartOffset(line);
    const int length = document->lineLength(line);
    // Both ends count, since the caret may stand after the last character: with start 20 and
    // length 5, offsets 20 to 25 pass unchanged.
    if (offset >= start && offset <= start + length) {
        out = offset;
        return true;
    }
    out = start + length + 1;
    return false;
}

bool GotoOffset(QsciScintilla* view, int offset, int flags)
{
    EditDocument* doc = EditDocument::ofView(view);
    if (!doc || offset < 0 || offset > doc->length()) return false;
    int target = offset;
    // The result can be ignored, as target receives an offset in either case.
    NormalizeCaretOffset(doc, offset, target);
    const long position = doc->positionFromOffset(target);
    const int line = doc->lineFromOffset(target);
    // SCI_ENSUREVISIBLE only opens folds around the line; the scrolling is then left to
    // SCI_GOTOPOS below.
    if (flags & GotoNoContext) view->SendScintilla(Sci::SCI_ENSUREVISIBLE, static_cast<unsigned long>(line));
    else showWithContext(view, line);
    // Scintilla's caret is one end of the selection: placing it leaves an
    // empty selection, which is what GotoClearSelection asks.
    view->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(position));
    // A flash needs the caller's flag, the setting in flags4 and the editor options, which hold
    // the colour.
    const bool flashOn = prg && prg->interfaceSettings && (prg->interfaceSettings->flags4 & FlashTargetLine);
    if ((flags & GotoFlash) && flashOn && prg->editorOptions) FlashLineAtOffset(view, target, prg->editorOptions->focusLineBgColor);
    return true;
}

bool FlashLineAtOffset(QsciScintilla* view, int offset, uint32_t colour)
{
    if (!view || !flashLineHooks.flashAtOffset) return false;
    flashLineHooks.flashAtOffset(view, offset, colour);
    return true;
}

void GotoLineColumn(QsciScintilla* view, int line, int column, int flags)
{
    EditDocument* doc = EditDocument::ofView(view);
    if (!doc) return;
    // The range check below must see the replaced line, so this comes first.
    if (line < 0) line = GetCaretLine(view);
    if (line < 0 || line >= doc->lineCount()) return;
    int offset = doc->lineStartOffset(line);
    // Column 12 on a line of 5 characters adds only 5; a negative column stays at the line's
    // start.
    if (column >= 0) offset += std::min(column, doc->lineLength(line));
    // The flags are translated, not passed on, because 0x2 means GotoNoScroll here but
    // GotoClearSelection in GotoOffset.
    GotoOffset(view, offset, (flags & GotoFlash) | ((flags & GotoNoScroll) ? GotoNoContext : 0));
    if (!(flags & GotoNoScroll)) view->SendScintilla(Sci::SCI_SCROLLCARET);
    if (!(flags & GotoNoFocus)) SafeSetFocus(view);
}

bool GotoLineColumnSafe(QsciScintilla* view, CaretPosition position, int flags)
{
    if (!view) return false;
    GotoLineColumn(view, position.line, position.column, flags);
    return true;
}

bool SetTopLineSafe(QsciScintilla* view, int line, int)
{
    if (!view || line < 0) return false;
    view->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(line));
    return true;
}

void NormalizeSelection(QsciScintilla* view)
{
    if (!view) return;
    const long anchor = view->SendScintilla(Sci::SCI_GETANCHOR);
    const long caret = view->SendScintilla(Sci::SCI_GETCURRENTPOS);
    // SCI_SETSEL takes the anchor and then the caret, so anchor 30 and caret 10 become anchor 10
    // and caret 30. An empty or forward selection is left alone.
    if (caret < anchor) view->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(caret), anchor);
}

int GetMarkLine(const EditBookmarks* marks, std::u16string_view name)
{
    if (!marks) return 0;
    const int line = marks->line(name);
    return line < 0 ? 0 : line;
}

void SetLineMark(EditBookmarks* marks, int line, int value)
{
    if (!marks) return;
    const std::u16string name = u"line" + formatInt(line);
    marks->remove(name);
    marks->add(name, line, value);
}
