// The Links page's commands of the results popup (the items are the menu
// table's): its "&Links" submenu, the columns shown, the bad-only option, the
// link information panel and the link exports into a new document.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "documents/fileinfoclass.h"
#include "documents/resultsort.h"
#include "mainwindow/addnewfiletabparmclass.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <array>

namespace {

constexpr uint32_t OnlyBadLinksWhenMany = 0x40000;   // Flags4
constexpr uint32_t LinkInfoPanelShown = 0x10000;     // Flags2V45

// A column of the list, its option bit and the width it gets when shown again.
struct LinksColumnOption {
    // The logical column of LinksListView that this entry controls.
    int column;
    // A pointer to member, so that one table can cover options kept in different words: the
    // content type bit is in flags3, the others in flags4.
    uint32_t interfaceclass::*word;
    uint32_t bit;
    // Used only when the column stands at width 0; a width that the user has set is kept.
    int width;
};

// The Status column has no option: it always shows.
constexpr std::array<LinksColumnOption, 7> columnOptions{{
    {LinksColumn::Order, &interfaceclass::flags4, 0x1000, 50},
    {LinksColumn::Link, &interfaceclass::flags4, 0x2000, 150},
    {LinksColumn::AbsoluteUrl, &interfaceclass::flags4, 0x4000, 200},
    {LinksColumn::Type, &interfaceclass::flags4, 0x8000, 100},
    {LinksColumn::Bytes, &interfaceclass::flags4, 0x10000, 60},
    {LinksColumn::ContentType, &interfaceclass::flags3, 0x8, 150},
    {LinksColumn::Comment, &interfaceclass::flags4, 0x20000, 600},
}};

interfaceclass& settings()
{
    return *prg->interfaceSettings;
}

bool shownByOption(const LinksColumnOption& option)
{
    return (settings().*option.word & option.bit) != 0;
}

// Changes only the option's bit in the settings. The list itself follows when UpdateLinksColumns
// runs, so callers make that call after their last change.
void setOption(const LinksColumnOption& option, bool shown)
{
    uint32_t& word = settings().*option.word;
    word = shown ? word | option.bit : word & ~option.bit;
}

} // namespace

void TZorpQEForm::ResultsPopupLinksPopup()
{
    ResultsPopupShowOnlyBadLinks->setChecked(settings().flags4 & OnlyBadLinksWhenMany);
}

// Reads the options back from the list: a column that the user has dragged to width 0 becomes a
// hidden one, and a width of 1 or more counts as shown.
void TZorpQEForm::SaveLinksColumns()
{
    for (const LinksColumnOption& option : columnOptions)
        setOption(option, LinksListView->columnWidth(option.column) >= 1);
}

void TZorpQEForm::LinksColumnsPopup()
{
    // Must come before the check marks are set, as they are taken from the options and not from
    // the widths.
    SaveLinksColumns();
    // The same order as columnOptions, since the loop below pairs the two by index: entry 5 is the
    // content type in both.
    const std::array<QAction*, 7> columnItems{LinksColumnsOrder, LinksColumnsLink,  LinksColumnsAbsoluteURL,
                                              LinksColumnsType,  LinksColumnsBytes, LinksColumnsContentType,
                                              LinksColumnsComment};
    for (std::size_t i = 0; i < columnItems.size(); ++i) columnItems[i]->setChecked(shownByOption(columnOptions[i]));
}

// Flips the stored option, not the present width, so the two have to agree beforehand;
// SaveLinksColumns brings them into step. A column without an entry, such as Status, changes no
// option.
void TZorpQEForm::LinksColumnsClick(int column)
{
    for (const LinksColumnOption& option : columnOptions)
        if (option.column == column) setOption(option, !shownByOption(option));
    UpdateLinksColumns();
}

void TZorpQEForm::LinksColumnsAllClick()
{
    for (const LinksColumnOption& option : columnOptions) setOption(option, true);
    UpdateLinksColumns();
}

void TZorpQEForm::LinksColumnsDefaultClick()
{
    for (const LinksColumnOption& option : columnOptions)
        setOption(option, option.column != LinksColumn::ContentType);
    UpdateLinksColumns();
}

// Applies the options to the list. Width 0 is how a column is hidden, and only a column at exactly
// 0 gets its table width: with its option on, the Link column goes from 0 to 150 but stays at 320
// if it was 320.
void TZorpQEForm::UpdateLinksColumns()
{
    for (const LinksColumnOption& option : columnOptions) {
        if (!shownByOption(option)) LinksListView->setColumnWidth(option.column, 0);
        else if (LinksListView->columnWidth(option.column) == 0) LinksListView->setColumnWidth(option.column, option.width);
    }
}

void TZorpQEForm::ResultsPopupShowOnlyBadLinksClick()
{
    // Exclusive or flips just this bit and leaves the column options in the same word alone.
    settings().flags4 ^= OnlyBadLinksWhenMany;
    // Done before the refresh, so that the refresh runs with the Links page in front.
    ResultsPageControl->setCurrentIndex(ResultsPage::Links);
    ResultsListRefreshClick();
}

void TZorpQEForm::ViewLinkInfoPanelClick()
{
    settings().flags2V45 ^= LinkInfoPanelShown;
    UpdateViewState(0);
}

// Returns 0 when the export was made, -1 without a current document, -2 when opening the tab
// failed and -3 when no new document came out of it.
int TZorpQEForm::ExportLinks(int flags)
{
    // Taken before the tab is opened, because opening can select the new document and make it the
    // current one.
    fileinfoclass* source = getCurrentFileInfo();
    if (!source) return -1;
    fileinfoclass* target = nullptr;
    AddNewFileTabParmClass blank;
    blank.documentOut = &target;
    if (AddNewFileTab(&blank) < 0) return -2;
    // AddNewFileTab also returns positive values when it opens nothing, such as 3 while the
    // program is closing. These pass the test above and are caught here.
    if (!target) return -3;
    // Bit 1 is passed every time and the choices are added to it: bad links only gives 1 | 2 = 3,
    // and CSV gives 1 | 0x20 = 0x21.
    int exportFlags = 1;
    if (flags & ExportLinksBadOnly) exportFlags |= 2;
    if (flags & ExportLinksCsv) exportFlags |= 0x20;
    source->exportLinks(target, exportFlags);
    if (currentEditView) currentEditView->setCursorPosition(0, 0);
    return 0;
}

void TZorpQEForm::ResultsPopupExportLinksAllClick()
{
    ExportLinks(ExportLinksText);
}

void TZorpQEForm::ResultsPopupExportLinksBadClick()
{
    ExportLinks(ExportLinksText | ExportLinksBadOnly);
}

void TZorpQEForm::ResultsPopupExportLinksCSVAllClick()
{
    ExportLinks(ExportLinksText | ExportLinksCsv);
}
