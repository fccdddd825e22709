#pragma once
// EditBookmarks: named line bookmarks of one edit document, each of a kind
// 1 to 3 (the highlight of an error, warning or message line). They are
// line markers of the document itself, so they follow inserted and deleted
// lines; the name map keeps the handle of each. Every view that shows the
// document defines the background of the three marker numbers
// (EditDocument::attachView).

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

    // The marker number of a kind, and the background a view gives it.
    static int markerNumber(int kind) { return 20 + kind; }
    static QColor background(int kind);
    // Defines the backgrounds of every kind in the view.
    static void defineMarkers(QsciScintillaBase* view);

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
    QsciScintillaBase* holder;
    std::unordered_map<std::u16string, int> handles;
};
