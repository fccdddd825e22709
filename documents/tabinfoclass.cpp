/*
 * Keeps the tab rows in step with a document list. Each record ties one tab row to one list, and
 * the static methods walk the records of a list to add, remove, replace or refresh a document's
 * tab in every row bound to it. A record has to be bound to its row before tabs are added. The two
 * fileinfoclass methods at the end apply this to a document's own list.
 */
#include "documents/tabinfoclass.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/documenttabbar.h"
#include "documents/openedlist.h"
#include "documents/resultimages.h"
#include "documents/tabcaptions.h"
#include "foundation/exception.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"

#include <vector>

namespace {

// Selection option of DeleteTab's re-selection.
constexpr int SelectAfterDelete = 64;
constexpr int SelectAfterDelete68 = 68;

// Skips empty slots and records of other lists, but also visits records that have no tab row. The
// callers that use the row unchecked rule those out first with anyBoundWithoutRow.
template <typename Visit>
void forEachBoundRecord(TabRecords* records, const DocumentList* list, Visit visit)
{
    for (unsigned i = 0; i < records->getUsedRange(); ++i) {
        tabinfoclass* record = records->getPointer(i);
        if (record && record->documentList == list) visit(*record);
    }
}

bool anyBoundWithoutRow(TabRecords* records, const DocumentList* list)
{
    bool missing = false;
    forEachBoundRecord(records, list, [&](tabinfoclass& record) { missing = missing || !record.tabControl; });
    return missing;
}

QString fullName(const fileinfoclass* document)
{
    StrStoreW name;
    document->getName(name, 0x2 | 0x8);
    return toQString(name.view());
}

// The captions are redone for the whole row, since this document's name can add or remove the
// parentheses of other tabs; the rest concerns its own tab alone.
void refreshTab(QTabBar* tabs, int index, const fileinfoclass* document)
{
    CaptionTabs(tabs);
    tabs->setTabToolTip(index, fullName(document));
    const bool modified = document->editDocument && document->editDocument->isModified();
    setTabImage(tabs, index, modified ? ResultImage::Modified : ResultImage::None);
    setTabColour(tabs, index, document->getTabColor());
}

// Switches the main window's tab-change handling and tab selection and puts
// both back as they were.
class TabChangeSwitch {
public:
    // Both setters return the former value, so a switch inside another one puts back the outer
    // one's off state and not simply on.
    TabChangeSwitch()
    {
        if (!mainWindowServices) return;
        handling = mainWindowServices->setTabChangeHandling(false);
        selection = mainWindowServices->setTabSelectionEnabled(false);
    }
    ~TabChangeSwitch()
    {
        restoreSelection();
        if (mainWindowServices) mainWindowServices->setTabChangeHandling(handling);
    }
    // DeleteTab calls this early and the destructor calls it again; the mark makes the second call
    // do nothing.
    void restoreSelection()
    {
        if (mainWindowServices && !selectionRestored) mainWindowServices->setTabSelectionEnabled(selection);
        selectionRestored = true;
    }

private:
    bool handling = true;
    bool selection = true;
    bool selectionRestored = false;
};

} // namespace

// The row's tag is cleared only while it still points here, as another record may have been bound
// to the row since.
tabinfoclass::~tabinfoclass()
{
    if (tabControl && tabControl->tag == this) tabControl->tag = nullptr;
}

// Links both ways. A null row is accepted, but adding tabs to the list is then refused until the
// record is bound to a real one.
void tabinfoclass::bind(DocumentList* list, DocumentTabBar* tabs)
{
    documentList = list;
    tabControl = tabs;
    if (tabs) tabs->tag = this;
}

// Returns -2 for a missing argument and 3 if a record has no row, in both cases before any row is
// changed. A row that refuses the tab gives 5, yet the other rows still get theirs.
int tabinfoclass::AddNewTabNew(TabRecords* records, DocumentList* list, fileinfoclass* document)
{
    if (!records || !list || !document) return -2;
    if (anyBoundWithoutRow(records, list)) return 3;
    bool rowWithoutSelection = false;
    int result = 0;
    forEachBoundRecord(records, list, [&](tabinfoclass& record) {
        QTabBar* tabs = record.tabControl;
        const int index = tabs->addTab(QString());
        if (index < 0) {
            result = 5;
            return;
        }
        // The document must be attached before the captions are made, since CaptionTabs reads it
        // from the tab.
        setTabDocument(tabs, index, document);
        CaptionTabs(tabs);
        tabs->setTabToolTip(index, fullName(document));
        setTabColour(tabs, index, document->getTabColor());
        if (tabs->currentIndex() < 0) rowWithoutSelection = true;
    });
    // Selecting waits until all rows have the tab. The last index is the new tab, as addTab
    // appends.
    if (rowWithoutSelection) {
        forEachBoundRecord(records, list, [](tabinfoclass& record) {
            if (record.tabControl->currentIndex() < 0) record.tabControl->setCurrentIndex(record.tabControl->count() - 1);
        });
    }
    return result;
}

// Takes the document out of all rows first, then out of the list if asked, and selects again last.
void tabinfoclass::DeleteTab(TabRecords* records, fileinfoclass* document, DocumentList* list, int flags)
{
    if (!records || !document || !list)
        throw Exception(u"tabinfoclass::DeleteTab(PointerArrayManagerW(): a needed parameter is NULL");
    struct Change {
        QTabBar* tabs;
        int next;
    };
    std::vector<Change> changes;
    {
        TabChangeSwitch off;
        forEachBoundRecord(records, list, [&](tabinfoclass& record) {
            QTabBar* tabs = record.tabControl;
            const int removed = findTabIndex(tabs, document);
            if (!tabs || removed < 0) return;
            const int selected = tabs->currentIndex();
            tabs->removeTab(removed);
            CaptionTabs(tabs);
            // With tab 3 selected, removing tab 1 gives 2, the same document as before; removing
            // tab 3 keeps 3, now the following document.
            int next = removed >= selected ? selected : selected - 1;
            // The last tab was selected and removed: of four tabs, index 3 becomes 2. An emptied
            // row ends with -1, which the count check before selecting leaves out.
            if (next > tabs->count() - 1) {
                if (tabs->count() > 0) tabs->setCurrentIndex(0);
                next = tabs->count() - 1;
            }
            changes.push_back({tabs, next});
        });
        // Selecting below needs the selection enabled again, while tab-change handling stays off
        // to the end of the block. With SelectNone the destructor restores both.
        if (!(flags & SelectNone)) off.restoreSelection();
        if (flags & DeleteDocument) list->removePointer(document);
        if (!(flags & SelectNone) && mainWindowServices) {
            const int option = ((flags & SelectOption68) ? SelectAfterDelete68 : SelectAfterDelete) |
                               (flags & PassedSelectionBits);
            for (const Change& change : changes)
                if (change.tabs->count() > 0) mainWindowServices->selectTabWithIndex(change.tabs, change.next, option);
        }
    }
    // Deleted only after the list has let go of it, other tabs are selected and handling is back
    // on.
    if (flags & DeleteDocument) delete document;
}

int tabinfoclass::UpdateForFileInfoChange(TabRecords* records, fileinfoclass* newDocument, fileinfoclass* oldDocument,
                                          DocumentList* list, int flags)
{
    if (!records || !newDocument || !oldDocument || !list) return -2;
    if (flags & ReplaceOpenedRows) updateOpenedListData(oldDocument, newDocument, 1);
    // The new document takes the old one's index, so the order of the list stays the same.
    if (flags & ReplaceInList) {
        const int index = list->findIndex(oldDocument);
        if (index < 0) throw Exception(u"tabinfoclass::UpdateForFileInfoChange(): index is negative, flag 1 set");
        list->setPointer(newDocument, static_cast<unsigned>(index), false, 1);
    }
    if (anyBoundWithoutRow(records, list)) return -3;
    forEachBoundRecord(records, list, [&](tabinfoclass& record) {
        const int index = findTabIndex(record.tabControl, oldDocument);
        if (index < 0) return;
        setTabDocument(record.tabControl, index, newDocument);
        if (!(flags & NoSelection) && mainWindowServices)
            mainWindowServices->selectTab(record.tabControl, newDocument, nullptr, 1);
    });
    // Must follow the loop: the tab is looked up by the new document, which the rows hold only
    // now.
    if (flags & RefreshNewTab) UpdateTabCaptions(records, newDocument, list, 0);
    return 0;
}

// Rows without the document are passed over and the result is still 0. A null document gives 1 or
// -4, depending on whether the caller allows it.
int tabinfoclass::UpdateTabCaptions(TabRecords* records, fileinfoclass* document, DocumentList* list, int flags)
{
    if (!records || !list) return -2;
    if (!document) return (flags & NullDocumentAllowed) ? 1 : -4;
    if (anyBoundWithoutRow(records, list)) return -3;
    forEachBoundRecord(records, list, [&](tabinfoclass& record) {
        const int index = findTabIndex(record.tabControl, document);
        if (index >= 0) refreshTab(record.tabControl, index, document);
    });
    return 0;
}

void fileinfoclass::updateTab(int flags)
{
    // Without tab records there are no tabs; the records are not made again
    // while the run-time state lets go of them.
    if (!documentList || !prg || !prg->runState || !prg->runState->tabRecords) return;
    tabinfoclass::UpdateTabCaptions(prg->runState->tabRecords, this, documentList, flags & 0x2);
}

// The document itself and its place in the list remain, and no other tab is selected in its stead.
void fileinfoclass::removeTabs()
{
    if (!documentList || !prg || !prg->runState || !prg->runState->tabRecords) return;
    tabinfoclass::DeleteTab(prg->runState->tabRecords, this, documentList, tabinfoclass::SelectNone);
}
