// The Links page: its toolbar (the menu table's), the link information panel, the list's rows
// (selecting one, searching its link in the text, sorting) and copying a
// row's address.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "documents/fileinfoclass.h"
#include "documents/resultsort.h"
#include "documents/resultviews.h"
#include "editortools/editorsearch.h"
#include "editortools/textsearch.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/menutree.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr uint32_t LinksTabShown = 0x40000;           // Flags3
constexpr uint32_t LinkInfoPanelShown = 0x10000;      // Flags2V45

// Plain text is forced because QLabel otherwise guesses the format, and a link containing markup
// characters could be rendered as rich text.
QLabel* plainLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A link's address as shown to people: character references and percent
// escapes (as UTF-8 bytes) decoded, "+" kept.
StrStoreW decodedAddress(const QString& address)
{
    // Character references go first, as they belong to the document's markup and the escapes to
    // the address inside it. "%26amp;" thus ends as "&amp;"; the reverse order would decode it
    // twice, to "&".
    StrStoreW text(viewOf(address));
    text.decodeCharacterReferences(nullptr, nullptr, 0);
    text.urlDecode(1);
    return text;
}

// Texts of a Links row: the caption, then one per column after it.
constexpr int LinkText = LinksColumn::Link;
constexpr int AbsoluteText = LinksColumn::AbsoluteUrl;
constexpr int CommentText = LinksColumn::Comment;

int selectedRow(const ResultListView* list)
{
    // A view has no selection model until it has a model, so a null one counts as nothing
    // selected. With several rows selected only the first one listed is returned.
    const QModelIndexList rows = list->selectionModel() ? list->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

} // namespace

void TZorpQEForm::buildLinksPage()
{
    // The cast is unchecked: the sheet must already have a QVBoxLayout when this runs, with the
    // list in it, since the toolbar is inserted at index 0 and the panel appended at the end.
    auto* layout = static_cast<QVBoxLayout*>(LinksSheet->layout());

    // The page's toolbar, fixed above its list.
    ResultsLinksToolbar = menuTree->toolBar("ResultsLinksToolbar");
    ResultsLinksToolbar->setParent(LinksSheet);
    ResultsLinksToolbar->setMovable(false);
    layout->insertWidget(0, ResultsLinksToolbar);

    LinksPanel = new QWidget(LinksSheet);
    LinksPanel->setObjectName(QStringLiteral("LinksPanel"));
    auto* grid = new QGridLayout(LinksPanel);
    grid->setContentsMargins(4, 2, 4, 2);
    LinkLabel = plainLabel("NA", LinksPanel);
    LinkLabel->setObjectName(QStringLiteral("LinkLabel"));
    AbsoluteLabel = plainLabel("NA", LinksPanel);
    AbsoluteLabel->setObjectName(QStringLiteral("AbsoluteLabel"));
    for (QLabel* value : {LinkLabel, AbsoluteLabel}) value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(plainLabel("Link:", LinksPanel), 0, 0);
    grid->addWidget(LinkLabel, 0, 1);
    grid->addWidget(plainLabel("Abs:", LinksPanel), 1, 0);
    grid->addWidget(AbsoluteLabel, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(LinksPanel);
    LinksPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LinksPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { LinkInfoPanelPopupMenu->popup(LinksPanel->mapToGlobal(at)); });

    // The result views share these two labels with the page, so both write to the same widgets;
    // the labels must be created before this point.
    resultViewSet.linkLabel = LinkLabel;
    resultViewSet.absoluteLabel = AbsoluteLabel;

    // The Comment column's width says whether it shows: the last column does not stretch.
    LinksListView->header()->setStretchLastSection(false);
    // The connection is to the current selection model. Giving the list another model replaces
    // that object, and the row handler would no longer be called until connected again.
    connect(LinksListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // When a selection is only cleared, the selected part is empty and the row just
                // left is used instead. A change covering several rows shows the top row of its
                // first range: rows 3 to 5 give row 3.
                const QItemSelection& changed = selected.isEmpty() ? deselected : selected;
                if (!changed.isEmpty()) LinksListViewSelectItem(changed.first().top());
            });
    connect(LinksListView, &QAbstractItemView::doubleClicked, this, [this] { LinksListViewDblClick(); });
    connect(LinksListView->header(), &QHeaderView::sectionClicked, this, &TZorpQEForm::LinksListViewColumnClick);

    const interfaceclass& settings = *prg->interfaceSettings;
    // The panel and its menu item start from the same bit, so the check mark agrees with what is
    // visible.
    LinksPanel->setVisible(settings.flags2V45 & LinkInfoPanelShown);
    ViewLinkInfoPanel->setChecked(settings.flags2V45 & LinkInfoPanelShown);
    UpdateLinksColumns();
    // The idle pass enables them by the checker's state.
    for (QAction* item : {LinksPlayBtn, LinksStopBtn, ResultsPopupCheckLinks, ResultsPopupStopCheckingLinks})
        item->setEnabled(false);
}

void TZorpQEForm::showLinksPage()
{
    // A hidden tab is switched on through its settings bit before it is made current. The bit
    // stays set, so the tab remains after the jump.
    if (!ResultsPageControl->isTabVisible(ResultsPage::Links)) {
        prg->interfaceSettings->flags3 |= LinksTabShown;
        UpdateResultsTabs();
    }
    ResultsPageControl->setCurrentIndex(ResultsPage::Links);
}

void TZorpQEForm::LinksListViewSelectItem(int row)
{
    const ResultListModel& rows = *LinksListView->rows();
    // The row can come from a deselected range, so it is checked against the list's present count.
    // An out-of-range row leaves the labels as they are, but the link summary below is still
    // refreshed.
    if (row >= 0 && row < rows.count()) {
        const QStringList& texts = rows.row(row).texts;
        if (texts.size() > 2) {
            LinkLabel->setText(texts[LinkText]);
            AbsoluteLabel->setText(toQString(decodedAddress(texts[AbsoluteText])));
        }
        // A row with three to five texts updates the labels above but leaves the message view
        // alone.
        if (texts.size() > 5) {
            const StrStoreW comment(viewOf(texts[CommentText]));
            clearMessageView(comment.getText(), 0);
        }
    }
    if (fileinfoclass* document = getCurrentFileInfo()) document->showLinkSummary(1);
}

void TZorpQEForm::LinksListViewDblClick()
{
    // 1.
    QsciScintilla* view = currentEditView;
    // Only the two main editors have a remembered link; with no view or another one current, the
    // double click does nothing.
    if (view != LMDEdit1 && view != LMDEdit2) return;
    const int row = selectedRow(LinksListView);
    if (!getCurrentFileInfo() || row < 0) return;
    // Each editor remembers its own last link, so a double click made for one does not count as a
    // repeat in the other.
    currentLinkSearchText = view == LMDEdit1 ? &linkSearchText1 : &linkSearchText2;
    // 2.
    const QString link = LinksListView->rows()->row(row).texts.value(LinkText);
    // Must be worked out before the next statement overwrites the remembered text. An empty link
    // never counts as a repeat.
    const bool repeat = !link.isEmpty() && viewOf(link) == currentLinkSearchText->view();
    *currentLinkSearchText = StrStoreW(viewOf(link));
    // 3. The view's own search: F3 continues it.
    EditorSearch::ViewSearch& viewSearch = editorSearch->of(view);
    // Continues only if the view's own search is still for this link. Double-clicking "a.html"
    // twice searches from the text's start, then finds the next match; if "foo" was searched in
    // that view in between, the second double click starts again from the top.
    if (repeat && viewSearch.state != EditorSearch::State::Nothing && viewSearch.arguments.searchText == viewOf(link)) {
        editorSearch->searchNext(view);
    } else {
        SearchArguments arguments;
        arguments.searchText = viewOf(link);
        arguments.options = SearchOption::CaseSensitive;
        arguments.start = SearchFromTextStart;
        editorSearch->searchFirst(view, arguments);
    }
    // 4.
    view->setFocus();
    ShowStatusText(u"Press F3 to find the next matching link (if any).", 0);
}

void TZorpQEForm::LinksListViewColumnClick(int column)
{
    // The document does the sorting, so without a current one a header click has no effect.
    if (fileinfoclass* document = getCurrentFileInfo()) document->sortLinks(column, 1);
}

void TZorpQEForm::ResultsPopupCopyLinkToClipboardClick()
{
    QStringList lines;
    const QModelIndexList rows =
        LinksListView->selectionModel() ? LinksListView->selectionModel()->selectedRows() : QModelIndexList();
    for (const QModelIndex& index : rows) {
        const QStringList& texts = LinksListView->rows()->row(index.row()).texts;
        // Rows too short to hold an address are skipped silently: three selected rows with one
        // short give two lines. The decoded address is copied, as the panel shows it, not the raw
        // text.
        if (texts.size() > 2) lines << toQString(decodedAddress(texts[AbsoluteText]));
    }
    // Returning here keeps the clipboard's earlier content when no row gave an address.
    if (lines.isEmpty()) {
        ShowStatusText(u"Couldn't copy any links.", StatusNavy);
        return;
    }
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}
