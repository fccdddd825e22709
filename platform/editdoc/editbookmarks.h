#pragma once
// EditBookmarks: named line bookmarks of one edit document, each of a kind
// 1 to 3 (the highlight of an error, warning or message line). They are
// line markers of the document itself, so they follow inserted and deleted
// lines; the name map keeps the handle of each. Each line's text also
// carries an indicator of its kind, which gives the line its text colour,
// and on the caret line a box of its background colour under that text
// (caretlinebox.h). Every view that shows the document defines the three
// markers and indicators (EditDocument::attachView, hidden at first); a view
// that shows the highlight defines them shown.

#include <string>
#include <string_view>
#include <unordered_map>

class QsciScintillaBase;
class QColor;

class EditBookmarks {
public:
    static constexpr int FirstKind = 1;
    static constexpr int LastKind = 3;

    explicit EditBookmarks(QsciScintillaBase* holder) : holder(holder) {}
    ~EditBookmarks() { clear(); }
    EditBookmarks(const EditBookmarks&) = delete;
    EditBookmarks& operator=(const EditBookmarks&) = delete;

    // The marker and indicator numbers of a kind, and the background and
    // text colours a view gives it.
    static int markerNumber(int kind) { return 20 + kind; }
    static int indicatorNumber(int kind) { return 26 + kind; }
    static int boxIndicatorNumber(int kind) { return 21 + kind; }
    static QColor background(int kind);
    static QColor textColour(int kind);
    // Defines the markers and indicators of every kind in the view: with
    // their colours when shown, else drawing nothing; the view keeps the box
    // under its caret line.
    static void defineMarkers(QsciScintillaBase* view, bool shown);

    // Adds the bookmark at the line (a bookmark of that name is replaced);
    // false for a kind outside 1 to 3 or a line outside the document.
    bool add(std::u16string_view name, int line, int kind);
    bool remove(std::u16string_view name);
    // The bookmark's current line, -1 when there is none of that name.
    int line(std::u16string_view name) const;
    // The kind of the bookmark at the line, 0 when there is none (the lowest
    // kind when several share the line).
    int kindAtLine(int line) const;
    void clear();
    std::size_t count() const { return handles.size(); }

private:
    // The kind's indicator over the line's text, or off it.
    void markLineText(int line, int kind, bool on);

    QsciScintillaBase* holder;
    std::unordered_map<std::u16string, int> handles;
    std::unordered_map<std::u16string, int> kinds;
};
