#pragma once
// BookmarkCommands: the ten numbered bookmarks "0" to "9" of each edit
// document, kept in a marker set of the document's own so that they follow
// edits, and shown as a symbol in the bookmark margin of the editor panes.
// Toggle always places the bookmark at the caret (one of that number is
// deleted first); Goto moves the caret to it. Owned by the window.

#include "platform/editdoc/editmarkerset.h"

#include <QObject>

#include <map>
#include <utility>

class EditDocument;
class QAction;
class TZorpQEForm;

class BookmarkCommands {
public:
    // The marker whose symbol marks a bookmarked line.
    static constexpr int SymbolMarker = 19;

    explicit BookmarkCommands(TZorpQEForm& window);

    // The items' tags are the bookmarks' numbers.
    void ToggleBookmarkItemClick(QAction* item);
    void GotoBookmarkItemClick(QAction* item);
    // The Toggle items checked for the bookmarks the current document has.
    void updateToggleMarks();
    // Goto Bookmark opened: its items enabled for those bookmarks only.
    void EditorPopupGotoBookmarkPopup();
    // The bookmark of the number in the document, or null.
    const EditMarkerSet::Marker* bookmark(EditDocument* document, int number) const;

private:
    EditMarkerSet* setOf(EditDocument* document, bool create);
    // The current document has a valid bookmark of the number.
    bool isSet(int number) const;
    void forget(EditDocument* document);

    TZorpQEForm& w;
    std::map<EditDocument*, EditMarkerSet*> sets;
    std::map<std::pair<EditDocument*, int>, int> symbols;   // the symbol's marker handle per bookmark
    QObject watcher;   // the documents' ends are heard while the commands live
    QMetaObject::Connection keysBack;
};
