// PENDING-MERGE: a stand-in until the results commands are merged.
#include "mainwindow/zorpqeform.h"

#include "documents/msginfoclass.h"

// Takes the current record from the view on the active results page. On a page outside the five
// cases the record stays null, and so does the result. The const_cast is needed because the record
// is held as const.
msginfoclass* TZorpQEForm::getSelectedMessage()
{
    const void* record = nullptr;
    switch (activeResultsPage()) {
    case ResultsPage::Message: record = ResultsListView->currentRecord(); break;
    case ResultsPage::Line: record = ResultsLineListView->currentRecord(); break;
    case ResultsPage::Grouped: record = ResultsTreeViewNew->currentRecord(); break;
    case ResultsPage::Accessibility: record = AccessibilityTreeView->currentRecord(); break;
    case ResultsPage::Styles: record = StyleMessagesTreeView->currentRecord(); break;
    default: break;
    }
    return static_cast<msginfoclass*>(const_cast<void*>(record));
}
