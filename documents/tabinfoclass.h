#pragma once
// tabinfoclass: binds an editor pane's tab row to the document list. Every
// pane has one record, all bound to the run-time state's one list
// (GetTabRecords, viewrecords.h); a tab shows one document of the list with its display
// name as caption (told apart from a document of the same name, tabcaptions.h),
// its full name as hint, its tab colour and, while its edit document is
// modified, image 5.

#include "documents/documenttabbar.h"
#include "documents/fileinfoclass.h"

#include <QPointer>

class tabinfoclass;
using TabRecords = PointerArrayManagerT<tabinfoclass>;

class tabinfoclass {
public:
    // Flags of DeleteTab.
    static constexpr int DeleteDocument = 0x1;      // also out of the list, and deleted
    static constexpr int SelectNone = 0x2;          // no tab selected afterwards
    static constexpr int SelectOption68 = 0x4;      // the selection with option 68 instead of 64
    static constexpr int PassedSelectionBits = 0xF000;
    // Flags of UpdateForFileInfoChange.
    static constexpr int ReplaceInList = 0x1;       // the new document takes the old one's position
    static constexpr int ReplaceOpenedRows = 0x2;
    static constexpr int RefreshNewTab = 0x4;
    static constexpr int NoSelection = 0x8;
    // Flag of UpdateTabCaptions: no document is no failure.
    static constexpr int NullDocumentAllowed = 0x1;

    tabinfoclass() = default;
    // Clears the tab row's Tag.
    ~tabinfoclass();
    tabinfoclass(const tabinfoclass&) = delete;
    tabinfoclass& operator=(const tabinfoclass&) = delete;

    // Binds the record to the list and the row (the row's Tag becomes the record).
    void bind(DocumentList* list, DocumentTabBar* tabs);

    // A tab for the document in every row bound to the list; a row left
    // without a selected tab selects its last one. -2 a missing argument, 3 a
    // bound record without a row, 5 a tab not added, else 0.
    static int AddNewTabNew(TabRecords* records, DocumentList* list, fileinfoclass* document);
    // Removes the document's tab from every row bound to the list and selects
    // the tab the user expects next (the same document when the removed tab
    // was left of the selected one, else the one that took the removed
    // place, the last tab when that was the last). Tab-change handling is off
    // meanwhile. Raises an Exception for a missing argument.
    static void DeleteTab(TabRecords* records, fileinfoclass* document, DocumentList* list, int flags);
    // Puts the new document in the old one's place. -2 a missing argument, -3
    // a bound record without a row, else 0. Raises an Exception when
    // ReplaceInList is given and the old document is not in the list.
    static int UpdateForFileInfoChange(TabRecords* records, fileinfoclass* newDocument, fileinfoclass* oldDocument,
                                       DocumentList* list, int flags);
    // The caption, hint, modified image and colour of the document's tabs.
    // -2 without records or list; without a document 1 with
    // NullDocumentAllowed, else -4; -3 a bound record without a row; else 0.
    static int UpdateTabCaptions(TabRecords* records, fileinfoclass* document, DocumentList* list, int flags);

    DocumentList* documentList = nullptr;   // not owned
    QPointer<DocumentTabBar> tabControl;    // not owned; null once the row is gone
};
