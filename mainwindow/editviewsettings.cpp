/*
 * Carries the user's view options over to two QScintilla panes and keeps them true while the panes
 * are used. Applying sets the plain options first and the right margin last, because that margin
 * is worked out from the gutter's widths. After that two events drive the code: a resize of a text
 * area sizes the margin again, and a typed line break trims the line above. The options are read
 * from the program object at each use, so a changed option governs later events at once, but the
 * views' own settings change only when the options are applied again.
 */
#include "mainwindow/editviewsettings.h"

#include "app/editviewsetup.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "mainwindow/viewoptions.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>

namespace {

using Sci = QsciScintillaBase;

// The right margin Scintilla starts with, in pixels.
constexpr int PlainRightMargin = 1;

// Null while the program object or its interface options do not exist. The callers then leave the
// views as they are.
const interfaceclass* settings()
{
    return prg ? prg->interfaceSettings.get() : nullptr;
}

} // namespace

// Both views must exist, as they are used here without a test.
EditViewSettings::EditViewSettings(QsciScintilla* first, QsciScintilla* second) : views{first, second}
{
    for (QsciScintilla* view : views) {
        // The text area's own size: the view's resize comes before it.
        view->viewport()->installEventFilter(this);
        // The connection has this object as its context, so it ends when either the view or this
        // object is destroyed.
        connect(view, &QsciScintillaBase::SCN_CHARADDED, this, [view](int character) {
            dropTrailingBlanks(view, character);
        });
    }
}

// Both options must be on: the margin option has no effect while word wrap is off.
bool EditViewSettings::wrapsAtMargin()
{
    const interfaceclass* s = settings();
    return s && ViewOption::WordWrap.isOn(*s) && ViewOption::WrapAtMargin.isOn(*s);
}

void EditViewSettings::apply()
{
    for (QsciScintilla* view : views) apply(view);
}

void EditViewSettings::apply(QsciScintilla* view)
{
    const interfaceclass* s = settings();
    if (!s || !view) return;
    // Column 80 stands in while there are no editor options; sizeWrapMargin uses the same default,
    // so the line drawn and the wrap agree.
    const int column = prg->editorOptions ? prg->editorOptions->rightMargin : 80;
    view->setEdgeMode(ViewOption::RightMarginLine.isOn(*s) ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    view->setEdgeColumn(column);
    view->setBackspaceUnindents(ViewOption::BackspaceUnindents.isOn(*s));
    // A caret bound to the characters stops at each line's end; otherwise it
    // moves freely into the space after it.
    view->SendScintilla(Sci::SCI_SETVIRTUALSPACEOPTIONS,
                        ViewOption::CaretBoundToCharacters.isOn(*s)
                            ? static_cast<unsigned long>(Sci::SCVS_NONE)
                            : static_cast<unsigned long>(Sci::SCVS_RECTANGULARSELECTION | Sci::SCVS_USERACCESSIBLE));
    view->setIndentationsUseTabs(ViewOption::InsertTabs.isOn(*s));
    view->setAutoIndent(ViewOption::AutoIndent.isOn(*s));
    view->setCaretLineVisible(ViewOption::CaretLineHighlight.isOn(*s));
    ApplyGutterAndTabSettings(view, GutterAllParts);
    const QsciScintilla::WrapMode wrap = ViewOption::WordWrap.isOn(*s) ? QsciScintilla::WrapWord : QsciScintilla::WrapNone;
    // QScintilla chooses a layout cache of its own when the wrap mode is set, so the cache message
    // below has to stay after this call.
    if (view->wrapMode() != wrap) view->setWrapMode(wrap);
    // QScintilla keeps the layout of every line of a wrapped text; one page
    // of layouts serves, and a large text does not hold its layouts twice.
    view->SendScintilla(Sci::SCI_SETLAYOUTCACHE, static_cast<unsigned long>(Sci::SC_CACHE_PAGE));
    // Must follow the gutter settings, since sizing reads the margin widths. Without wrapping at
    // the margin, the plain value takes back a wide margin set earlier.
    if (wrapsAtMargin()) sizeWrapMargin(view);
    else setRightMargin(view, PlainRightMargin);
}

// The base class's result is returned after a resize too, so the event still reaches the text
// area.
bool EditViewSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && wrapsAtMargin())
        for (QsciScintilla* view : views)
            if (view->viewport() == watched) sizeWrapMargin(view);
    return QObject::eventFilter(watched, event);
}

// Leaves room for exactly the wanted columns. With a text area 1000 pixels wide, margins of 60,
// characters of 8 and column 80, the text has 940 and needs 640, so the right margin is 300. At a
// width of 600 the result would be -100, and the plain margin of 1 is used.
void EditViewSettings::sizeWrapMargin(QsciScintilla* view)
{
    const int column = prg && prg->editorOptions ? prg->editorOptions->rightMargin : 80;
    int margins = static_cast<int>(view->SendScintilla(Sci::SCI_GETMARGINLEFT));
    for (unsigned long margin = 0; margin < 5; ++margin)
        margins += static_cast<int>(view->SendScintilla(Sci::SCI_GETMARGINWIDTHN, margin));
    // One digit in the default style stands for the width of a column, which is exact for a font
    // of fixed pitch.
    const long characterWidth =
        view->SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<unsigned long>(Sci::STYLE_DEFAULT), "0");
    const int text = view->viewport()->width() - margins;
    const int right = std::max<long>(PlainRightMargin, text - column * characterWidth);
    setRightMargin(view, right);
}

void EditViewSettings::setRightMargin(QsciScintilla* view, int pixels)
{
    // A margin set anew has the whole text wrapped again.
    if (view->SendScintilla(Sci::SCI_GETMARGINRIGHT) != pixels)
        view->SendScintilla(Sci::SCI_SETMARGINRIGHT, 0UL, static_cast<long>(pixels));
}

// Runs after the break is in the text, so the caret is already on the new line. For "ab", two
// spaces and a tab, the scan goes back from 5 to 2 and three characters are deleted.
void EditViewSettings::dropTrailingBlanks(QsciScintilla* view, int character)
{
    const interfaceclass* s = settings();
    if (!s || ViewOption::KeepTrailingBlanks.isOn(*s) || (character != '\n' && character != '\r')) return;
    int line = 0, index = 0;
    view->getCursorPosition(&line, &index);
    if (line < 1) return;
    const unsigned long left = static_cast<unsigned long>(line - 1);
    const long start = view->SendScintilla(Sci::SCI_POSITIONFROMLINE, left);
    const long end = view->SendScintilla(Sci::SCI_GETLINEENDPOSITION, left);
    long blankStart = end;
    // Stops at the line's start, so a line of blanks alone is emptied and the break before it
    // stays. The positions count bytes; in UTF-8 no byte of a longer character equals a space or a
    // tab.
    while (blankStart > start) {
        const long before = view->SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(blankStart - 1));
        if (before != ' ' && before != '\t') break;
        --blankStart;
    }
    if (blankStart < end)
        view->SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(blankStart), end - blankStart);
}
