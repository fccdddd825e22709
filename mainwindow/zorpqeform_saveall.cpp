// Saving by tab: the document of a tab, every document of a pane, and every
// document of the program (Save All).
#include "mainwindow/zorpqeform.h"

#include "app/errorreport.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/documenttabbar.h"
#include "documents/tabinfoclass.h"
#include "documents/viewrecords.h"
#include "foundation_qt/windowcontrol.h"

#include <QTabBar>

// Saves documents by walking the tabs of a row. Save All visits the tab record of each pane, which
// calls the per-row pass, which saves tab by tab through SaveFileTab(). Results travel back up: 1
// or a negative value from one tab ends the whole run, while 0 lets it go on.
int TZorpQEForm::SaveTabAtIndex(QTabBar* tabRow, int index, const char16_t* folder, int flags)
{
    QTabBar* row = tabRow ? tabRow : getCurrentTabControl();
    if (!row) return -3;
    if (index < 0) index = row->currentIndex();
    return SaveFileTab(getTabDocument(row, index), folder, flags);
}

int TZorpQEForm::SaveAllTabFiles(QTabBar* tabRow)
{
    if (isShuttingDown()) return -4;
    tabinfoclass* tabinfo = tabRecordOfRow(tabRow);
    if (!tabinfo) return ReportFunctionError(-1, u"SaveAllTabFiles", u"tabinfo is NULL");
    if (!tabinfo->documentList) return ReportFunctionError(-2, u"SaveAllTabFiles", u"filearray is NULL");
    for (int index = 0; index < tabRow->count(); ++index) {
        // Unchanged and read-only documents are passed over by these flags, with no folder given.
        // Any negative result is folded into -3.
        const int result = SaveTabAtIndex(tabRow, index, nullptr, SaveIfChanged | SaveSkipReadOnly);
        if (result == 1) return 1;
        if (result < 0) return -3;
    }
    return 0;
}

int TZorpQEForm::SaveALLFiles()
{
    if (isShuttingDown()) return -3;
    WindowControl busy(WindowControl::KeepScreenCursor, this);
    busy.setBusyCursor();
    TabRecords& records = *GetTabRecords(*prg->runState);
    if (records.getCount() == 0) return ReportFunctionError(-2, u"SaveALLFiles", u"tabinfoarray is NULL");
    QTabBar* currentRow = tabRowOfView(currentEditView);
    fileinfoclass* current = getCurrentFileInfo();
    int result = 0;
    // Records may have gaps, so the loop runs over the used range and skips null entries. A
    // nonzero result ends it.
    for (unsigned i = 0; i < records.getUsedRange() && result == 0; ++i) {
        tabinfoclass* tabinfo = records.getPointer(i);
        if (!tabinfo || !tabinfo->tabControl) continue;
        const int saved = SaveAllTabFiles(tabinfo->tabControl);
        if (saved == 1) result = 1;
        else if (saved < 0) result = -1;
    }
    // Runs after a stopped pass too, so the user returns to the document that was current.
    if (current && currentRow) selectTab(currentRow, current, SelectStopWhenSelected, nullptr);
    return result;
}
