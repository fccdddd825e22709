/*
 * Indents or unindents blocks of lines in a Scintilla view and sends it single line commands. The
 * click functions reach the active edit view and do nothing when there is none, while
 * BlockIndentKeys catches Tab and Shift+Tab in the views it watches. Both ways of indenting meet
 * in indentWithOption(), which turns the interface option into flags for IndentBlock(), where the
 * lines are changed.
 */
#include "mainwindow/viewkeycommands.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>

#include <algorithm>
#include <climits>

namespace {

using Sci = QsciScintillaBase;

constexpr uint32_t SmartIndent = 0x4000000;   // "Flags4"

long send(QsciScintilla* view, unsigned int message, long argument = 0)
{
    return view->SendScintilla(message, static_cast<unsigned long>(argument));
}

long lineStart(QsciScintilla* view, int line) { return send(view, Sci::SCI_POSITIONFROMLINE, line); }
long lineEnd(QsciScintilla* view, int line) { return send(view, Sci::SCI_GETLINEENDPOSITION, line); }
bool isEmptyLine(QsciScintilla* view, int line) { return lineStart(view, line) == lineEnd(view, line); }
// Also true of a line with nothing but spaces or tabs, for which isEmptyLine() is false.
bool isBlankLine(QsciScintilla* view, int line)
{
    return send(view, Sci::SCI_GETLINEINDENTPOSITION, line) == lineEnd(view, line);
}

// An indentation width of 0 means the tab width in QScintilla; the floor of 1 keeps a step from
// being zero.
int indentWidth(QsciScintilla* view)
{
    const int width = view->indentationWidth();
    return std::max(1, width > 0 ? width : view->tabWidth());
}

// The indentation the block's first non-blank line moves to: the nearest
// deeper (shallower) one among the non-blank lines above, else one width on.
int previousIndentTarget(QsciScintilla* view, int top, int current, bool unindent)
{
    // Nearest means closest in depth, not in distance. With lines above at 0, 4 and 8 and a block
    // at 4, indenting gives 8 and unindenting gives 0, whichever order those lines stand in.
    int target = unindent ? -1 : INT_MAX;
    for (int line = top - 1; line >= 0; --line) {
        if (isBlankLine(view, line)) continue;
        const int level = view->indentation(line);
        if (unindent && level < current) target = std::max(target, level);
        if (!unindent && level > current) target = std::min(target, level);
    }
    if (unindent) return target >= 0 ? target : std::max(0, current - indentWidth(view));
    return target != INT_MAX ? target : current + indentWidth(view);
}

// The block indent or unindent with the form the option chooses.
void indentWithOption(QsciScintilla* view, bool unindent)
{
    const bool smart = prg && prg->interfaceSettings && (prg->interfaceSettings->flags4 & SmartIndent);
    IndentBlock(view, (unindent ? IndentFlag::Unindent : 0) | (smart ? IndentFlag::ToPreviousIndent : 0));
}

void indentActiveView(TZorpQEForm& window, bool unindent)
{
    if (QsciScintilla* view = window.GetActiveEditView()) indentWithOption(view, unindent);
}

void runOnActiveView(TZorpQEForm& window, unsigned int command)
{
    if (QsciScintilla* view = window.GetActiveEditView()) send(view, command);
}

} // namespace

void IndentBlock(QsciScintilla* view, int flags)
{
    const bool unindent = flags & IndentFlag::Unindent;
    const long anchor = send(view, Sci::SCI_GETANCHOR);
    const long caret = send(view, Sci::SCI_GETCURRENTPOS);
    const bool selected = anchor != caret;
    const int top = static_cast<int>(send(view, Sci::SCI_LINEFROMPOSITION, std::min(anchor, caret)));
    int bottom = static_cast<int>(send(view, Sci::SCI_LINEFROMPOSITION, std::max(anchor, caret)));
    // A selection ending at a line's start leaves that line alone.
    if (selected && bottom > top && lineStart(view, bottom) == std::max(anchor, caret)) --bottom;

    // The first non-blank line sets the step for the whole block, so the other lines keep their
    // offset to it unless they reach column 0. In a block of blank lines only, the last one is
    // used.
    int first = top;
    while (first < bottom && isBlankLine(view, first)) ++first;
    const int current = view->indentation(first);
    const int change = (flags & IndentFlag::ToPreviousIndent)
                           ? previousIndentTarget(view, top, current, unindent) - current
                           : (unindent ? -indentWidth(view) : indentWidth(view));
    if (change == 0) return;

    view->beginUndoAction();
    for (int line = top; line <= bottom; ++line) {
        // An empty line gets no trailing blanks. For the others the shift stops at column 0: a
        // line at 2 unindented by 4 ends at 0.
        if (change > 0 && isEmptyLine(view, line)) continue;
        view->setIndentation(line, std::max(0, view->indentation(line) + change));
    }
    view->endUndoAction();

    if (!selected) return;
    // The whole lines stay selected, the caret on its side.
    const long lineCount = send(view, Sci::SCI_GETLINECOUNT);
    // Positions are read again because the edits moved them; the line numbers still hold. A block
    // that ends with the last line has no next line start, so the document's end is taken.
    const long blockStart = lineStart(view, top);
    const long blockEnd = bottom + 1 < lineCount ? lineStart(view, bottom + 1) : send(view, Sci::SCI_GETLENGTH);
    // SCI_SETSEL takes the anchor first and the caret second.
    if (caret > anchor)
        view->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(blockStart), blockEnd);
    else
        view->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(blockEnd), blockStart);
}

void IndentBtnClick(TZorpQEForm& window) { indentActiveView(window, false); }

void UnindentBtnClick(TZorpQEForm& window) { indentActiveView(window, true); }

void EditDeleteToEndOfLineClick(TZorpQEForm& window) { runOnActiveView(window, Sci::SCI_DELLINERIGHT); }

void EditDeleteLineClick(TZorpQEForm& window) { runOnActiveView(window, Sci::SCI_LINEDELETE); }

void EditHiddenShiftPlusEnterClick(TZorpQEForm& window) { runOnActiveView(window, Sci::SCI_NEWLINE); }

BlockIndentKeys::BlockIndentKeys(TZorpQEForm& window) : QObject(&window) {}

void BlockIndentKeys::watch(QsciScintilla* view) { view->installEventFilter(this); }

// Returning true keeps the key from the view, which would otherwise handle it as well. Other keys,
// Ctrl, Alt or Meta, a read-only view or no selection leave the event to it. Shift+Tab may come as
// Key_Backtab or as Key_Tab with Shift, and both unindent.
bool BlockIndentKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    auto* view = qobject_cast<QsciScintilla*>(watched);
    if (!tab || !view || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        || !view->hasSelectedText() || view->isReadOnly())
        return QObject::eventFilter(watched, event);
    const bool unindent = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    indentWithOption(view, unindent);
    return true;
}
