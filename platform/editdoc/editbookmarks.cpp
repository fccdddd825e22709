#include "platform/editdoc/editbookmarks.h"

#include <QColor>
#include <Qsci/qsciscintillabase.h>

QColor EditBookmarks::background(int kind)
{
    switch (kind) {
    case 1: return QColor(0xf2, 0xc4, 0xc4);   // error lines: a light maroon
    case 2: return QColor(0xff, 0xf5, 0xa8);   // warning lines: yellow
    default: return QColor(0xc8, 0xdc, 0xff);  // message lines: blue
    }
}

void EditBookmarks::defineMarkers(QsciScintillaBase* view)
{
    for (int kind = FirstKind; kind <= LastKind; ++kind) {
        const auto number = static_cast<unsigned long>(markerNumber(kind));
        view->SendScintilla(QsciScintillaBase::SCI_MARKERDEFINE, number,
                            static_cast<long>(QsciScintillaBase::SC_MARK_BACKGROUND));
        view->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, number, background(kind));
    }
}

bool EditBookmarks::add(std::u16string_view name, int line, int kind)
{
    if (kind < FirstKind || kind > LastKind) return false;
    if (line < 0 || line >= holder->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)) return false;
    remove(name);
    const long handle = holder->SendScintilla(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(line),
                                              static_cast<long>(markerNumber(kind)));
    if (handle < 0) return false;
    handles.emplace(std::u16string(name), static_cast<int>(handle));
    return true;
}

bool EditBookmarks::remove(std::u16string_view name)
{
    const auto it = handles.find(std::u16string(name));
    if (it == handles.end()) return false;
    holder->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(it->second));
    handles.erase(it);
    return true;
}

int EditBookmarks::line(std::u16string_view name) const
{
    const auto it = handles.find(std::u16string(name));
    if (it == handles.end()) return -1;
    return static_cast<int>(
        holder->SendScintilla(QsciScintillaBase::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(it->second)));
}

int EditBookmarks::kindAtLine(int line) const
{
    if (line < 0) return 0;
    const long mask = holder->SendScintilla(QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(line));
    for (int kind = FirstKind; kind <= LastKind; ++kind)
        if (mask & (1L << markerNumber(kind))) return kind;
    return 0;
}

void EditBookmarks::clear()
{
    for (const auto& [name, handle] : handles)
        holder->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(handle));
    handles.clear();
}
