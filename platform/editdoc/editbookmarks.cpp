/*
 * Keeps each named bookmark as a Scintilla marker handle plus its kind, and asks Scintilla for the
 * line when needed instead of storing it. Adding a bookmark sets the marker and then paints the
 * line's text with the kind's indicator; removing takes both away again. The marks are set through
 * the holder, while how they look is defined separately in each view, so one view can show them
 * while another hides them.
 */
#include "platform/editdoc/editbookmarks.h"

#include "platform/editdoc/caretlinebox.h"

#include <QColor>
#include <Qsci/qsciscintillabase.h>

namespace {

using Sci = QsciScintillaBase;

} // namespace

QColor EditBookmarks::background(int kind)
{
    switch (kind) {
    case 1: return QColor(0x80, 0x00, 0x00);   // error lines: dark red
    case 2: return QColor(0xff, 0xff, 0x00);   // warning lines: yellow
    default: return QColor(0x00, 0x00, 0x80);  // message lines: navy
    }
}

QColor EditBookmarks::textColour(int kind)
{
    // Black is readable on the yellow of kind 2; the two dark backgrounds need white.
    return kind == 2 ? QColor(Qt::black) : QColor(Qt::white);
}

void EditBookmarks::defineMarkers(QsciScintillaBase* view, bool shown)
{
    for (int kind = FirstKind; kind <= LastKind; ++kind) {
        const auto marker = static_cast<unsigned long>(markerNumber(kind));
        const auto indicator = static_cast<unsigned long>(indicatorNumber(kind));
        // An empty marker draws nothing but stays in the document, so kindAtLine still finds it.
        // Calling this again with the other flag switches the view.
        view->SendScintilla(Sci::SCI_MARKERDEFINE, marker,
                            static_cast<long>(shown ? Sci::SC_MARK_BACKGROUND : Sci::SC_MARK_EMPTY));
        view->SendScintilla(Sci::SCI_MARKERSETBACK, marker, background(kind));
        view->SendScintilla(Sci::SCI_INDICSETSTYLE, indicator,
                            static_cast<long>(shown ? Sci::INDIC_TEXTFORE : Sci::INDIC_HIDDEN));
        view->SendScintilla(Sci::SCI_INDICSETFORE, indicator, textColour(kind));
        defineLineBox(view, boxIndicatorNumber(kind), background(kind), shown);
        keepLineBoxUnderCaret(view, {markerNumber(kind), indicatorNumber(kind), boxIndicatorNumber(kind)});
    }
}

void EditBookmarks::markLineText(int line, int kind, bool on)
{
    if (line < 0) return;
    const long start = holder->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = holder->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // An empty line has no text to colour, so it carries the marker alone.
    if (start < 0 || end <= start) return;
    // The fill and clear messages take no indicator number; they act on the current one, so it
    // must be chosen first.
    holder->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicatorNumber(kind)));
    holder->SendScintilla(on ? Sci::SCI_INDICATORFILLRANGE : Sci::SCI_INDICATORCLEARRANGE,
                          static_cast<unsigned long>(start), end - start);
    if (!on) clearLineBox(holder, boxIndicatorNumber(kind), start, end - start);
}

bool EditBookmarks::add(std::u16string_view name, int line, int kind)
{
    if (kind < FirstKind || kind > LastKind) return false;
    if (line < 0 || line >= holder->SendScintilla(Sci::SCI_GETLINECOUNT)) return false;
    // Only after the checks: a rejected call leaves an existing bookmark of this name in place.
    remove(name);
    const long handle = holder->SendScintilla(Sci::SCI_MARKERADD, static_cast<unsigned long>(line),
                                              static_cast<long>(markerNumber(kind)));
    if (handle < 0) return false;
    handles.emplace(std::u16string(name), static_cast<int>(handle));
    kinds.emplace(std::u16string(name), kind);
    markLineText(line, kind, true);
    return true;
}

bool EditBookmarks::remove(std::u16string_view name)
{
    const std::u16string key(name);
    const auto it = handles.find(key);
    if (it == handles.end()) return false;
    const auto handle = static_cast<unsigned long>(it->second);
    // Must come before the marker is deleted, since the handle is what gives the line. If
    // Scintilla no longer knows the handle it answers -1, which markLineText ignores.
    markLineText(static_cast<int>(holder->SendScintilla(Sci::SCI_MARKERLINEFROMHANDLE, handle)), kinds[key], false);
    holder->SendScintilla(Sci::SCI_MARKERDELETEHANDLE, handle);
    handles.erase(it);
    kinds.erase(key);
    return true;
}

int EditBookmarks::line(std::u16string_view name) const
{
    const auto it = handles.find(std::u16string(name));
    if (it == handles.end()) return -1;
    return static_cast<int>(
        holder->SendScintilla(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(it->second)));
}

int EditBookmarks::kindAtLine(int line) const
{
    if (line < 0) return 0;
    const long mask = holder->SendScintilla(Sci::SCI_MARKERGET, static_cast<unsigned long>(line));
    // The mask has one bit per marker number: kinds 1 and 3 on one line set bits 21 and 23, and
    // the loop returns 1.
    for (int kind = FirstKind; kind <= LastKind; ++kind)
        if (mask & (1L << markerNumber(kind))) return kind;
    return 0;
}

void EditBookmarks::clear()
{
    const long length = holder->SendScintilla(Sci::SCI_GETLENGTH);
    for (int kind = FirstKind; kind <= LastKind; ++kind) {
        holder->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicatorNumber(kind)));
        // Clears the whole text in one pass per kind, so no bookmark's line has to be looked up.
        holder->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, length);
        clearLineBox(holder, boxIndicatorNumber(kind), 0, length);
    }
    // Deleting by handle leaves markers set by others alone. The destructor comes through here
    // too, so the holder must outlive this object.
    for (const auto& [name, handle] : handles)
        holder->SendScintilla(Sci::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(handle));
    handles.clear();
    kinds.clear();
}
