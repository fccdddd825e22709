/*
 * Inserts text into a Scintilla view, around or in place of its selection, by sending editor
 * messages. insertText narrows the selection, deletes it, inserts the start text, the former
 * selection and the end text in that order, then runs the flag commands and places the caret.
 * insertTextWithCommands plays control characters as editor commands, and insertEnclosedText
 * writes the body back, plain or line by line. Each insertion begins at the caret the one before
 * left, so their order matters. Positions are UTF-8 byte offsets, while the strings are UTF-16.
 */
#include "editortools/insertionengine.h"

#include "app/editviewcaret.h"
#include "editortools/linewrapscratch.h"
#include "editortools/ticlass.h"
#include "foundation/strstorew.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <optional>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

long send(QsciScintilla* view, unsigned int message, unsigned long w = 0, long l = 0)
{
    return view->SendScintilla(message, w, l);
}

long caret(QsciScintilla* view) { return send(view, Sci::SCI_GETCURRENTPOS); }
long documentLength(QsciScintilla* view) { return send(view, Sci::SCI_GETLENGTH); }
void moveCaret(QsciScintilla* view, long position) { send(view, Sci::SCI_SETEMPTYSELECTION, position); }

// SCI_ADDTEXT takes a byte count with the data, so the length is that of the converted text, not
// of the UTF-16 string.
void addText(QsciScintilla* view, std::u16string_view text)
{
    if (text.empty()) return;
    const QByteArray bytes =
        QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
    view->SendScintilla(Sci::SCI_ADDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

void deleteSelection(QsciScintilla* view) { view->SendScintilla(Sci::SCI_REPLACESEL, 0UL, ""); }

std::u16string selectedText(QsciScintilla* view) { return view->selectedText().toStdU16String(); }

// Converts a length in UTF-16 units to document bytes: a no-break space is one unit but two bytes.
long utf8Length(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toUtf8().size();
}

std::u16string upper(std::u16string_view text)
{
    StrStoreW copy(text);
    copy.toUpperCase();
    return std::u16string(copy.view());
}

bool isBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// The line break at the end of the text: its length (CR LF 2, CR or LF 1), else 0.
int finalBreakLength(std::u16string_view text)
{
    if (text.ends_with(u"\r\n")) return 2;
    return !text.empty() && isBreak(text.back()) ? 1 : 0;
}

// Lines at CR, LF, CR LF or LF CR; a break at the end gives an empty last line.
std::vector<std::u16string> splitLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // The index runs one past the last character so that the final line is stored too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBreak(text[i])) continue;
        lines.emplace_back(text.substr(start, i - start));
        // Two different break characters in a row are one break, two equal ones are two: "a\n\nb"
        // gives "a", "" and "b".
        if (i < text.size() && i + 1 < text.size() && isBreak(text[i + 1]) && text[i + 1] != text[i]) ++i;
        start = i + 1;
    }
    return lines;
}

std::u16string trimmed(std::u16string_view text)
{
    auto white = [](char16_t c) { return QChar(c).isSpace(); };
    while (!text.empty() && white(text.front())) text.remove_prefix(1);
    while (!text.empty() && white(text.back())) text.remove_suffix(1);
    return std::u16string(text);
}

// Backspace unindents for the duration of an insertion (trailing blanks
// survive a new line in Scintilla anyway); the view's setting comes back.
class InsertionSettings {
public:
    explicit InsertionSettings(QsciScintilla* view)
        : view(view), backspaceUnindents(send(view, Sci::SCI_GETBACKSPACEUNINDENTS))
    {
        send(view, Sci::SCI_SETBACKSPACEUNINDENTS, 1);
    }
    ~InsertionSettings() { send(view, Sci::SCI_SETBACKSPACEUNINDENTS, static_cast<unsigned long>(backspaceUnindents)); }
    InsertionSettings(const InsertionSettings&) = delete;
    InsertionSettings& operator=(const InsertionSettings&) = delete;

private:
    QsciScintilla* view;
    long backspaceUnindents;
};

// One undo step on the view's document.
class UndoStep {
public:
    // A view with an EditDocument gets the document's compound edit, any other the view's own undo
    // action; the destructor closes whichever was opened.
    explicit UndoStep(QsciScintilla* view) : view(view)
    {
        if (EditDocument* document = EditDocument::ofView(view))
            compound.emplace(*document);
        else
            view->beginUndoAction();
    }
    ~UndoStep()
    {
        if (!compound) view->endUndoAction();
    }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    QsciScintilla* view;
    std::optional<EditDocument::CompoundEdit> compound;
};

} // namespace

void insertTextWithCommands(QsciScintilla* view, int flags, std::u16string_view text)
{
    if (!view || text.empty()) return;
    std::u16string all(text);
    if (flags & InsertFlag::SpaceBefore) {
        const long position = caret(view);
        const long virtualSpace =
            send(view, Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, send(view, Sci::SCI_GETMAINSELECTION));
        // At column 0 no blank is added. Virtual space counts as columns, so a caret past the end
        // of an empty line still gets one.
        if (send(view, Sci::SCI_GETCOLUMN, position) + virtualSpace > 0) {
            // A caret past the line's end has no blank before it.
            bool white = false;
            if (virtualSpace == 0) {
                // The whole character before the caret: a no-break space is white space too.
                const long start = send(view, Sci::SCI_POSITIONBEFORE, position);
                const QString before = view->text(static_cast<int>(start), static_cast<int>(position));
                white = before.size() == 1 && before.at(0).isSpace();
            }
            if (!white) all.insert(0, u" ");
        }
    }
    // Plain runs are flushed before each command, because the command acts at the caret:
    // "a\r\n\tb" adds "a", sends new line and tab, then adds "b". An LF without a CR before it
    // stays in the run and is inserted as it is.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const char16_t c = all[i];
        if (c != u'\r' && c != u'\t' && c != u'\b') continue;
        addText(view, std::u16string_view(all).substr(runStart, i - runStart));
        if (c == u'\r') {
            send(view, Sci::SCI_NEWLINE);
            if (i + 1 < all.size() && all[i + 1] == u'\n') ++i;
        } else if (c == u'\t') {
            send(view, Sci::SCI_TAB);
        } else {
            send(view, Sci::SCI_DELETEBACK);
        }
        runStart = i + 1;
    }
    addText(view, std::u16string_view(all).substr(runStart));
}

int insertEnclosedText(QsciScintilla* view, std::u16string_view body, const ticlass* item)
{
    if (!view) return 0;
    if (!item || !item->wrapsLines() || body.empty()) {
        addText(view, body);
        return 0;
    }
    std::u16string copy(body);
    // Each CR LF shrinks to LF, so a final break is one character to take off here and put back
    // after the last line.
    for (std::size_t at; (at = copy.find(u"\r\n")) != std::u16string::npos;) copy.erase(at, 1);
    const bool lineBreakTaken = copy.ends_with(u'\n');
    if (lineBreakTaken) copy.pop_back();
    const std::vector<std::u16string> lines = splitLines(copy);
    std::optional<LineWrapScratch> scratch;
    // A single line is written straight into the view; several lines go to the scratch editor if
    // they fit it, and finish() must follow the last of them.
    if (lines.size() > 1 && LineWrapScratch::fits(view, *item)) scratch.emplace(view);
    QsciScintilla* target = scratch ? scratch->editor() : view;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        const std::u16string line = trimmed(lines[i]);
        // An empty line gets neither per-line text, only its break: "a\r\n\r\n b \r\n" gives a
        // wrapped "a", an empty line and a wrapped "b", each followed by a new line.
        if (!line.empty()) {
            insertTextWithCommands(target, 0, item->extra->prependEachLine);
            addText(target, line);
            insertTextWithCommands(target, 0, item->extra->appendEachLine);
        }
        // The line break taken off the end comes back after the last line,
        // so the block never joins the line after it.
        if (!last || lineBreakTaken) {
            send(target, Sci::SCI_NEWLINE);
            if (scratch) scratch->lineDone();
        }
    }
    if (scratch) scratch->finish();
    return 0x1;
}

InsertResult insertText(QsciScintilla* view, std::u16string_view startText, std::u16string_view endText, int flags,
                        const ticlass* item, bool upperCase)
{
    std::u16string start(startText), end(endText);
    if (upperCase && !(flags & InsertFlag::KeepCase)) {
        start = upper(start);
        end = upper(end);
    }
    // Both refusals come before the guard objects are made, so a refused call changes neither the
    // text nor the backspace setting.
    if (!view) return InsertResult::NoView;
    const EditDocument* document = EditDocument::ofView(view);
    if (view->isReadOnly() || (document && document->isReadOnly())) return InsertResult::ReadOnly;

    // The two guards are destroyed in reverse order: the undo step closes first, then the
    // backspace setting comes back.
    InsertionSettings settings(view);
    UndoStep step(view);
    const bool perLine = item && item->wrapsLines();
    auto hasSelection = [&] {
        return send(view, Sci::SCI_GETSELECTIONSTART) != send(view, Sci::SCI_GETSELECTIONEND);
    };
    // With no end text and no per-line texts there is nothing to wrap, so the selection goes and
    // the start text takes its place.
    if (end.empty() && !perLine && hasSelection()) deleteSelection(view);

    std::u16string selected;
    bool caretAtEnd = true;
    if (hasSelection()) {
        long first = send(view, Sci::SCI_GETSELECTIONSTART);
        long last = send(view, Sci::SCI_GETSELECTIONEND);
        // Must be read before the selection is changed below, since SCI_SETSEL puts the caret at
        // the end in every case.
        caretAtEnd = first < caret(view);
        NormalizeSelection(view);
        selected = selectedText(view);
        // An end text with its own new line would double the break that ends the selection, so
        // that break is left in the document behind the wrapped part. CR and LF are one byte each,
        // so their count can be taken from a position directly.
        if (end.find(u'\r') != std::u16string::npos && finalBreakLength(selected) > 0) {
            last -= finalBreakLength(selected);
            send(view, Sci::SCI_SETSEL, first, last);
            selected = selectedText(view);
        }
        // Leading blanks stay in front of a start text that breaks the line. With "  ab" selected
        // from 10 to 14, first becomes 12 and only "ab" is wrapped.
        if (start.find(u'\r') != std::u16string::npos) {
            std::size_t blanks = 0;
            while (blanks < selected.size() && QChar(selected[blanks]).isSpace()) ++blanks;
            first += utf8Length(std::u16string_view(selected).substr(0, blanks));
            send(view, Sci::SCI_SETSEL, first, last);
            selected = selectedText(view);
        }
    }

    // A selection of blanks that shrank to nothing above counts as no selection, unless the item
    // has per-line texts.
    const bool wrap = (!selected.empty() && !end.empty()) || perLine;
    if (wrap) deleteSelection(view);
    insertTextWithCommands(view, (flags & InsertFlag::SpaceBefore) && !wrap ? InsertFlag::SpaceBefore : 0, start);
    const long afterStart = caret(view);
    long bodyStart = afterStart, bodyEnd = afterStart, finalCaret = afterStart;
    int enclosed = 0;
    if (wrap) {
        enclosed = insertEnclosedText(view, selected, item);
        bodyEnd = caret(view);
        if (caretAtEnd) finalCaret = bodyEnd;
    }
    insertTextWithCommands(view, 0, end);

    // The commands of the flags act right after the start text, before any body.
    if (flags & (InsertFlag::NewLine | InsertFlag::Unindent)) {
        // The end text is already in, so the caret returns to afterStart for the commands, and the
        // change in length corrects the saved positions: a new line that adds 5 bytes moves a body
        // from 20..25 to 25..30. The shift is negative when the backspace removes more than was
        // added.
        const long before = documentLength(view);
        moveCaret(view, afterStart);
        if (flags & InsertFlag::NewLine) send(view, Sci::SCI_NEWLINE);
        if (flags & InsertFlag::Unindent) send(view, Sci::SCI_DELETEBACK);
        const long shift = documentLength(view) - before;
        bodyStart += shift;
        bodyEnd += shift;
        finalCaret += shift;
    } else if (!wrap) {
        // The caret stands behind the end text at this point; it goes back between the two texts.
        moveCaret(view, afterStart);
    }
    // SCI_SETSEL takes the anchor first and the caret second, so swapping the two ends keeps the
    // caret on the side it had.
    if (wrap && !(enclosed & 0x1)) {
        if (caretAtEnd)
            send(view, Sci::SCI_SETSEL, bodyStart, bodyEnd);
        else
            send(view, Sci::SCI_SETSEL, bodyEnd, bodyStart);
    } else if (wrap) {
        moveCaret(view, finalCaret);
    }
    send(view, Sci::SCI_SCROLLCARET);
    return InsertResult::Inserted;
}
