/*
 * Sets, finds and shows the numbered bookmarks of the document in the current view. A bookmark's
 * position lives in the document's marker set, while its margin symbol is a Scintilla line marker
 * remembered by handle; toggling has to change both together. The menu updates and the jump look
 * bookmarks up without creating a set. When a document is destroyed, its entries leave both maps.
 */
#include "mainwindow/bookmarkcommands.h"

#include "app/editviewcaret.h"
#include "mainwindow/menutree.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QMenu>

#include <string>

namespace {

using Sci = QsciScintillaBase;

// The bookmark margin of the editor panes.
constexpr unsigned long BookmarkMargin = 1;

// Holds for 0 to 9 alone: 7 gives "7", but 10 would give ":".
std::u16string nameOf(int number)
{
    return std::u16string(1, static_cast<char16_t>(u'0' + number));
}

// A null item or a number out of range gives -1, on which the click handlers return without doing
// anything.
int numberOf(const QAction* item)
{
    const int number = item ? item->data().toInt() : -1;
    return number >= 0 && number <= 9 ? number : -1;
}

} // namespace

BookmarkCommands::BookmarkCommands(TZorpQEForm& window) : w(window)
{
    for (QsciScintilla* view : {w.LMDEdit1, w.LMDEdit2}) {
        view->SendScintilla(Sci::SCI_MARKERDEFINE, static_cast<unsigned long>(SymbolMarker),
                            static_cast<long>(Sci::SC_MARK_BOOKMARK));
        view->SendScintilla(Sci::SCI_MARKERSETBACK, static_cast<unsigned long>(SymbolMarker), QColor(0x40, 0x80, 0xff));
        // Scintilla draws a marker in a margin whose mask has its bit. The bit is added to the
        // mask read back, so other symbols in this margin stay visible.
        const long mask = view->SendScintilla(Sci::SCI_GETMARGINMASKN, BookmarkMargin);
        view->SendScintilla(Sci::SCI_SETMARGINMASKN, BookmarkMargin, mask | (1L << SymbolMarker));
    }
}

EditMarkerSet* BookmarkCommands::setOf(EditDocument* document, bool create)
{
    const auto found = sets.find(document);
    if (found != sets.end()) return found->second;
    if (!create) return nullptr;
    EditMarkerSet* set = document->createMarkerSet();
    sets.emplace(document, set);
    // With watcher as the context object, the connection ends with these commands and the lambda
    // cannot run on a destroyed object.
    QObject::connect(document, &QObject::destroyed, &watcher, [this, document] { forget(document); });
    return set;
}

// Uses the pointer purely as a key, because the document is already being destroyed. Entries left
// behind would be taken for those of a later document at the same address.
void BookmarkCommands::forget(EditDocument* document)
{
    sets.erase(document);
    std::erase_if(symbols, [document](const auto& entry) { return entry.first.first == document; });
}

const EditMarkerSet::Marker* BookmarkCommands::bookmark(EditDocument* document, int number) const
{
    // A null document is not in the map, so callers may pass the result of ofView unchecked.
    const auto found = sets.find(document);
    return found == sets.end() ? nullptr : found->second->find(nameOf(number));
}

void BookmarkCommands::ToggleBookmarkItemClick(QAction* item)
{
    QsciScintilla* view = w.currentEditView;
    EditDocument* document = EditDocument::ofView(view);
    const int number = numberOf(item);
    if (!document || number < 0) return;
    EditMarkerSet* set = setOf(document, true);
    QsciScintilla& holder = document->holderView();
    const std::u16string name = nameOf(number);
    if (set->remove(name)) {
        const auto symbol = symbols.find({document, number});
        if (symbol != symbols.end()) {
            // Deleted by handle, not by line number, since edits may have moved the line since the
            // symbol was added.
            holder.SendScintilla(Sci::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(symbol->second));
            symbols.erase(symbol);
        }
        w.ShowStatusText(u"Deleted old bookmark.", 0);
    }
    const CaretPosition caret = GetCaretLineColumn(view);
    // The marker needs an offset into the whole text: a line starting at 120 with the caret in
    // column 4 gives 124.
    set->add(name, GetLineStartOffset(document, caret.line) + caret.column, nullptr);
    symbols[{document, number}] = static_cast<int>(holder.SendScintilla(
        Sci::SCI_MARKERADD, static_cast<unsigned long>(caret.line), static_cast<long>(SymbolMarker)));
}

void BookmarkCommands::GotoBookmarkItemClick(QAction* item)
{
    QsciScintilla* view = w.currentEditView;
    const int number = numberOf(item);
    if (number < 0) return;
    const EditMarkerSet::Marker* marker = bookmark(EditDocument::ofView(view), number);
    if (marker && marker->isValid()) GotoOffset(view, marker->offset(), 0);
}

bool BookmarkCommands::isSet(int number) const
{
    const EditMarkerSet::Marker* marker = bookmark(EditDocument::ofView(w.currentEditView), number);
    return marker && marker->isValid();
}

void BookmarkCommands::updateToggleMarks()
{
    for (int number = 0; number <= 9; ++number)
        if (QAction* item = w.menuTree->action(("ToggleBookmark" + std::to_string(number)).c_str()))
            item->setChecked(isSet(number));
}

void BookmarkCommands::EditorPopupGotoBookmarkPopup()
{
    QMenu* menu = w.menuTree->menu("EditorPopupGotoBookmark");
    if (!menu) return;
    for (int number = 0; number <= 9; ++number)
        w.menuTree->setEnabled(("GotoBookmark" + std::to_string(number)).c_str(), isSet(number));
    // Closed, the items take their keys again: Ctrl+0 to Ctrl+9 go to the
    // bookmarks of whatever document is current then.
    if (!keysBack)
        keysBack = QObject::connect(menu, &QMenu::aboutToHide, &watcher, [this] {
            for (int number = 0; number <= 9; ++number)
                w.menuTree->setEnabled(("GotoBookmark" + std::to_string(number)).c_str(), true);
        });
}
