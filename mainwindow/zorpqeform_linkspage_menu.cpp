// The Links page's commands of the results popup: its "&Links" submenu, the
// columns shown, the bad-only option, the link information panel and the
// link exports into a new document.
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
    int column;
    uint32_t interfaceclass::*word;
    uint32_t bit;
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

void setOption(const LinksColumnOption& option, bool shown)
{
    uint32_t& word = settings().*option.word;
    word = shown ? word | option.bit : word & ~option.bit;
}

QAction* addItem(QMenu* menu, const char* name, const char* caption, const char* hint = nullptr)
{
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (hint) action->setStatusTip(QString::fromUtf8(hint));
    return action;
}

} // namespace

void TZorpQEForm::buildLinksMenu()
{
    ResultsPopupLinks = new QMenu(QStringLiteral("&Links"), this);
    ResultsPopupLinks->setObjectName(QStringLiteral("ResultsPopupLinks"));
    QMenu* menu = ResultsPopupLinks;
    ResultsPopupCheckLinks = addItem(menu, "ResultsPopupCheckLinks", "&Check Links",
                                     "Check document links (must first validate document for links to be extracted).");
    ResultsPopupStopCheckingLinks = addItem(menu, "ResultsPopupStopCheckingLinks", "&Stop Checking Links",
                                            "Stop checking links (abort any link checking in progress).");
    menu->addSeparator();
    ResultsPopupExportLinksAll = addItem(menu, "ResultsPopupExportLinksAll", "E&xport Links to Text (all)");
    ResultsPopupExportLinksBad = addItem(menu, "ResultsPopupExportLinksBad", "Export Links to Text (bad)");
    ResultsPopupExportLinksCSVAll = addItem(menu, "ResultsPopupExportLinksCSVAll", "Export Links to CSV (all)");
    menu->addSeparator();
    ResultsPopupShowOnlyBadLinks = addItem(menu, "ResultsPopupShowOnlyBadLinks", "Show Only Bad Links When >500");
    ResultsPopupShowOnlyBadLinks->setCheckable(true);
    menu->addSeparator();
    LinksColumns = menu->addMenu(QStringLiteral("Show C&olumns"));
    LinksColumns->setObjectName(QStringLiteral("LinksColumns"));
    LinksColumnsOrder = addItem(LinksColumns, "LinksColumnsOrder", "&Order");
    LinksColumnsLink = addItem(LinksColumns, "LinksColumnsLink", "&Link");
    LinksColumnsAbsoluteURL = addItem(LinksColumns, "LinksColumnsAbsoluteURL", "&Absolute URL");
    LinksColumnsType = addItem(LinksColumns, "LinksColumnsType", "&Type");
    LinksColumnsBytes = addItem(LinksColumns, "LinksColumnsBytes", "&Bytes");
    LinksColumnsContentType = addItem(LinksColumns, "LinksColumnsContentType", "&Content-Type");
    LinksColumnsComment = addItem(LinksColumns, "LinksColumnsComment", "Co&mment");
    LinksColumns->addSeparator();
    LinksColumnsAll = addItem(LinksColumns, "LinksColumnsAll", "All", "Show all columns.");
    LinksColumnsDefault = addItem(LinksColumns, "LinksColumnsDefault", "&Default", "Show default columns.");
    ResultsPopupResetLinkCache = addItem(menu, "ResultsPopupResetLinkCache", "&Reset Link Cache",
                                         "Causes all links to be rechecked at the next link check.");
    ResultsPopupNetworkOptions = addItem(menu, "ResultsPopupNetworkOptions", "&Link Checking Options");

    connect(menu, &QMenu::aboutToShow, this, &TZorpQEForm::ResultsPopupLinksPopup);
    connect(LinksColumns, &QMenu::aboutToShow, this, &TZorpQEForm::LinksColumnsPopup);
    connect(ResultsPopupCheckLinks, &QAction::triggered, this, &TZorpQEForm::LinksPlayBtnClick);
    connect(ResultsPopupStopCheckingLinks, &QAction::triggered, this, &TZorpQEForm::LinksStopBtnClick);
    connect(ResultsPopupExportLinksAll, &QAction::triggered, this, &TZorpQEForm::ResultsPopupExportLinksAllClick);
    connect(ResultsPopupExportLinksBad, &QAction::triggered, this, &TZorpQEForm::ResultsPopupExportLinksBadClick);
    connect(ResultsPopupExportLinksCSVAll, &QAction::triggered, this,
            &TZorpQEForm::ResultsPopupExportLinksCSVAllClick);
    connect(ResultsPopupShowOnlyBadLinks, &QAction::triggered, this, &TZorpQEForm::ResultsPopupShowOnlyBadLinksClick);
    const std::array<QAction*, 7> columnItems{LinksColumnsOrder, LinksColumnsLink,        LinksColumnsAbsoluteURL,
                                              LinksColumnsType,  LinksColumnsBytes,       LinksColumnsContentType,
                                              LinksColumnsComment};
    for (std::size_t i = 0; i < columnItems.size(); ++i) {
        columnItems[i]->setCheckable(true);
        columnItems[i]->setData(columnOptions[i].column);
        connect(columnItems[i], &QAction::triggered, this,
                [this, column = columnOptions[i].column] { LinksColumnsClick(column); });
    }
    connect(LinksColumnsAll, &QAction::triggered, this, &TZorpQEForm::LinksColumnsAllClick);
    connect(LinksColumnsDefault, &QAction::triggered, this, &TZorpQEForm::LinksColumnsDefaultClick);
    connect(ResultsPopupResetLinkCache, &QAction::triggered, this, &TZorpQEForm::ResultsPopupResetLinkCacheClick);
    connect(ResultsPopupNetworkOptions, &QAction::triggered, this, &TZorpQEForm::LinksNetworkOptionsBtnClick);
}

void TZorpQEForm::ResultsPopupLinksPopup()
{
    ResultsPopupShowOnlyBadLinks->setChecked(settings().flags4 & OnlyBadLinksWhenMany);
}

void TZorpQEForm::SaveLinksColumns()
{
    for (const LinksColumnOption& option : columnOptions)
        setOption(option, LinksListView->columnWidth(option.column) >= 1);
}

void TZorpQEForm::LinksColumnsPopup()
{
    SaveLinksColumns();
    for (QAction* item : LinksColumns->actions()) {
        if (!item->isCheckable()) continue;
        for (const LinksColumnOption& option : columnOptions)
            if (item->data().toInt() == option.column) item->setChecked(shownByOption(option));
    }
}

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

void TZorpQEForm::UpdateLinksColumns()
{
    for (const LinksColumnOption& option : columnOptions) {
        if (!shownByOption(option)) LinksListView->setColumnWidth(option.column, 0);
        else if (LinksListView->columnWidth(option.column) == 0) LinksListView->setColumnWidth(option.column, option.width);
    }
}

void TZorpQEForm::ResultsPopupShowOnlyBadLinksClick()
{
    settings().flags4 ^= OnlyBadLinksWhenMany;
    ResultsPageControl->setCurrentIndex(ResultsPage::Links);
    ResultsListRefreshClick();
}

void TZorpQEForm::ViewLinkInfoPanelClick()
{
    settings().flags2V45 ^= LinkInfoPanelShown;
    const bool shown = settings().flags2V45 & LinkInfoPanelShown;
    LinksPanel->setVisible(shown);
    ViewLinkInfoPanel->setChecked(shown);
}

int TZorpQEForm::ExportLinks(int flags)
{
    fileinfoclass* source = getCurrentFileInfo();
    if (!source) return -1;
    fileinfoclass* target = nullptr;
    AddNewFileTabParmClass blank;
    blank.documentOut = &target;
    if (AddNewFileTab(&blank) < 0) return -2;
    if (!target) return -3;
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
