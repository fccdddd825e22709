/*
 * Sets the look and behaviour of Qt controls that the caller has made, and keeps no state of its
 * own between calls. The folder tree and the file list share one helper, to which the list adds
 * its row selection and header. SetupDocumentTabControl with TabFirstSetup resets the tab shape,
 * so SetTabControlStyle has to come after it. SaveColumnWidths and RestoreColumnWidths are a pair
 * and must agree on the order of the numbers they exchange.
 */
#include "app/controlhelpers.h"

#include "foundation/char16.h"
#include "foundation/intstorew.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/windowcontrol.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLayout>
#include <QTabBar>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

// Lays the control over the whole of its parent.
void fillParent(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    if (!parent) return;
    // A Qt widget holds one layout at a time, so an existing one is used as it is and keeps its
    // margins.
    if (!parent->layout()) {
        auto* layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // indexOf gives -1 for a control that is not in the layout yet, so a second call does not add
    // it again.
    if (parent->layout()->indexOf(control) < 0) parent->layout()->addWidget(control);
}

void showHiddenFiles(QTreeView* view)
{
    // The view needs its file system model before this runs; with none, or one of another kind,
    // the cast gives null and nothing changes.
    if (auto* model = qobject_cast<QFileSystemModel*>(view->model()))
        model->setFilter(model->filter() | QDir::Hidden);
}

void setupShellView(QTreeView* view)
{
    fillParent(view);
    view->setFrameShape(QFrame::NoFrame);
    view->setFocusPolicy(Qt::ClickFocus);
    showHiddenFiles(view);
}

int compareTemplateNames(const StrStoreExW* a, const StrStoreExW* b)
{
    return StrStoreW::compareNoCase(a, b);
}

} // namespace

void SetupDocumentTabControl(QTabBar* tabs, int flags)
{
    if (!tabs) return;
    if (flags & TabFirstSetup) {
        while (tabs->count() > 0) tabs->removeTab(tabs->count() - 1);
        tabs->setShape(QTabBar::RoundedSouth);
        tabs->setFocusPolicy(Qt::NoFocus);
        tabs->setUsesScrollButtons(true);
        tabs->setExpanding(false);
        tabs->setElideMode(Qt::ElideMiddle);
        tabs->setDocumentMode(true);
        // Makes the next block run as well, so a first set-up also gets the background.
        flags |= TabRows;
    }
    if (flags & TabRows) {
        tabs->setAutoFillBackground(true);
        tabs->setBackgroundRole(QPalette::Light);
    }
}

int SetTabControlStyle(QTabBar* tabs, int flags)
{
    if (!tabs) return -1;
    // The present shape counts as well as the flag: with TabSlanted alone, a RoundedNorth row
    // becomes TriangularNorth and a RoundedSouth row TriangularSouth.
    const bool onTop = (flags & TabOnTop) || tabs->shape() == QTabBar::RoundedNorth
        || tabs->shape() == QTabBar::TriangularNorth;
    if (flags & (TabOnTop | TabSlanted)) {
        tabs->setAutoFillBackground(true);
        tabs->setBackgroundRole(QPalette::Light);
        if (flags & TabSlanted)
            tabs->setShape(onTop ? QTabBar::TriangularNorth : QTabBar::TriangularSouth);
        else
            tabs->setShape(onTop ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
    }
    return 0;
}

void SetupShellTree(QTreeView* tree)
{
    if (!tree) return;
    setupShellView(tree);
}

void SetupShellList(QTreeView* list)
{
    if (!list) return;
    setupShellView(list);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setHeaderHidden(false);
}

void SaveColumnWidths(const QTreeView* list, StrStoreExW& text)
{
    if (!list) return;
    const QHeaderView* header = list->header();
    IntStoreW values;
    int sortColumn = 0;
    // Counted from 1 so that the first column can carry a sign and 0 stays free for no sorting:
    // section 2 in descending order is stored as -3.
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() >= 0)
        sortColumn = (header->sortIndicatorSection() + 1) * (header->sortIndicatorOrder() == Qt::AscendingOrder ? 1 : -1);
    values.append(sortColumn);
    // These two places carry no column data, but they must be written, because RestoreColumnWidths
    // reads the widths from index 3 on.
    values.append(-1);
    values.append(-1);
    for (int column = 0; column < header->count(); ++column) values.append(header->sectionSize(column));
    text.writeLocationList(values);
}

void RestoreColumnWidths(QTreeView* list, const StrStoreExW& text)
{
    if (!list) return;
    QHeaderView* header = list->header();
    IntStoreW values;
    const int count = text.readLocationList(values);
    const int columns = header->count();
    // Five numbers are the three leading ones and at least two widths. With fewer, the list is
    // left untouched.
    if (count < 5 || columns <= 3) return;
    const int sortColumn = values[0];
    // A stored -3 sorts section 2 in descending order. The range test drops a column that this
    // list does not have, such as 5 in a list of four.
    if (sortColumn != 0 && sortColumn >= -columns && sortColumn <= columns)
        list->sortByColumn(std::abs(sortColumn) - 1, sortColumn > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Stops at the shorter side: with six numbers and four columns, the first three columns get
    // widths and the last keeps its own.
    for (int column = 0; column < columns && 3 + column < count; ++column) {
        const int width = values[static_cast<unsigned>(3 + column)];
        // A hidden section is saved with width 0, which the lower bound keeps from being applied.
        if (width > 5 && width < 1024) header->resizeSection(column, width);
    }
}

int SetupResultsTreeView(QTreeView* tree, int flags, int itemHeight)
{
    if (!tree) return -1;
    tree->setFrameShape(QFrame::Box);
    tree->setLineWidth(1);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setAutoExpandDelay(-1);
    tree->setExpandsOnDoubleClick(false);
    tree->setMouseTracking(false);
    tree->setAttribute(Qt::WA_Hover, false);
    tree->setIndentation(19);
    // Lets Qt take one row's height for all, which holds because the style sheet below gives every
    // item the same height.
    tree->setUniformRowHeights(true);
    tree->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(itemHeight > 0 ? itemHeight : 18));
    // The selection stays visible without the focus: button face with black text.
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Button));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    if (flags & 4) {
        tree->setRootIsDecorated(false);
        tree->setFont(QFont(QStringLiteral("Courier New"), 10));
        palette.setColor(QPalette::Text, QColor(0, 0, 0x80));
    }
    // The palette was changed as a copy, so the colours take effect only here, after flag 4 has
    // added its own.
    tree->setPalette(palette);
    return 0;
}

int SetResultsPanelsCaption(QWidget* panel, int flags)
{
    if (!panel) return -1;
    setControlText(panel, StrStoreW((flags & 2) ? u"A problem occurred." : u"Validating..."));
    // Paints now instead of waiting for the event loop, so the caption shows even if the thread is
    // busy right afterwards.
    panel->repaint();
    return 1;
}

void GetListItemSecondSubItem(StrStoreW& text, const QTreeWidgetItem* item, int flags)
{
    // Without flag 1 or an item the text keeps its old value, while an item with fewer than three
    // columns empties it.
    if (!(flags & 1) || !item) return;
    text = StrStoreW(viewOf(item->columnCount() > 2 ? item->text(2) : QString()));
}

const char16_t* GetEmptyResultsHint(int kind)
{
    switch (kind) {
    case 1: return u"You must first validate the document (F6 or click here) to see the messages.";
    case 2: return u"You must first validate the document (F6 or click here) to extract the links.";
    case 3: return u"You must first validate the document (F6 or click here) to see the structure.";
    default: return u"";
    }
}

void SetupMenuBarToolbar(QToolBar* toolbar, int flags)
{
    if (!toolbar || !(flags & 3)) return;
    toolbar->setFloatable(false);
    toolbar->setMovable(true);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void DisableHotTrack(QAbstractItemView* view)
{
    if (!view) return;
    view->setMouseTracking(false);
    view->setAttribute(Qt::WA_Hover, false);
}

void ListTemplateFiles(PointerArrayManagerT<StrStoreExW>& list, const char16_t* pattern)
{
    if (!pattern) return;
    const QFileInfo where(toQString(std::u16string_view(pattern)));
    const QDir folder = where.dir();
    // Left unsorted, because each name is put in its place when it is added to the list.
    const QFileInfoList found = folder.entryInfoList({where.fileName()}, QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& file : found) {
        StrStoreW name(viewOf(file.fileName()));
        // Checked although the pattern may say so already: one such as "*" finds other files too,
        // and the four characters cut off next must be this ending.
        if (!name.endsWithNoCase(u".txt")) continue;
        name.removeFromEnd(4);
        if (name.isEmpty()) continue;   // ".txt" names no template
        // Handed to the list as a pointer and not deleted here.
        auto* entry = new StrStoreExW();
        entry->setStringAndStringLength(name.getText(), static_cast<int>(name.view().size()));
        list.addPointerSorted(entry, compareTemplateNames);
    }
}
