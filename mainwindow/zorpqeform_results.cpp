// The results window's messages: selecting one jumps to its line (guarded
// against jumping to the same message twice in a row), Next and Previous
// Message over the lists and trees, and the selected message.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/windowhelpers.h"
#include "documents/fileinfoclass.h"
#include "documents/msginfoclass.h"
#include "documents/resultviews.h"

#include <Qsci/qsciscintilla.h>

#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTimer>

#include <vector>

namespace {

// How long a second jump to the same message is ignored, counted from the jump that started the
// timer.
constexpr int JumpGuardMilliseconds = 750;
constexpr uint32_t SingleClickFocus = 0x200;           // Flags2V45

// The views hold their records as untyped const pointers; this is the one place where they are
// turned back into messages. Null stays null.
msginfoclass* messageOf(const void* record)
{
    return static_cast<msginfoclass*>(const_cast<void*>(record));
}

// A null message gives false, so category nodes and empty records need no test of their own in the
// searches.
bool isErrorOrWarning(const msginfoclass* message)
{
    return message && (message->type == msginfoclass::TypeError || message->type == msginfoclass::TypeWarning);
}

// The message of the list's selected row (or, with orFocused, its focused
// row), null when none.
msginfoclass* listMessage(const ResultListView* list, bool orFocused)
{
    // The selection and the focused row are separate in Qt: a row can keep the focus after the
    // selection is cleared. That is why the fallback to currentRecord() has to be asked for.
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    if (!rows.isEmpty()) return messageOf(list->rows()->row(rows.first().row()).record);
    return orFocused ? messageOf(list->currentRecord()) : nullptr;
}

// The message of a tree node; category nodes (the top level) carry none.
msginfoclass* nodeMessage(const ResultTreeView* tree, const QModelIndex& node)
{
    // A node without a valid parent is at the top level, so it is a category.
    if (!node.isValid() || !node.parent().isValid()) return nullptr;
    const ResultTreeNode* item = tree->nodes()->node(node);
    return item ? messageOf(item->record) : nullptr;
}

// Null both when nothing is selected and when the selected node is a category.
msginfoclass* treeMessage(const ResultTreeView* tree)
{
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    return selected.isEmpty() ? nullptr : nodeMessage(tree, selected.first());
}

// Every node of the tree in display order (the trees are always expanded).
std::vector<QModelIndex> flatNodes(const ResultTreeView* tree)
{
    std::vector<QModelIndex> nodes;
    const QAbstractItemModel* model = tree->model();
    // Each parent is stored before its children. Two categories with two messages and one give
    // five entries: category 0, messages 1 and 2, category 3, message 4. The lambda takes itself
    // as a parameter because it can't name itself while being defined.
    auto walk = [&](auto& self, const QModelIndex& parent) -> void {
        for (int row = 0, n = model->rowCount(parent); row < n; ++row) {
            const QModelIndex child = model->index(row, 0, parent);
            nodes.push_back(child);
            self(self, child);
        }
    };
    walk(walk, QModelIndex());
    return nodes;
}

// Returns -1 when nothing is selected, so that adding 1 gives the first node to a forward search.
int indexOfSelected(const ResultTreeView* tree, const std::vector<QModelIndex>& nodes)
{
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    if (selected.isEmpty()) return -1;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == selected.first()) return static_cast<int>(i);
    return -1;
}

// Moves the current index and the selection together, since the next step and the selected message
// are both worked out from the selection.
void selectRow(QAbstractItemView* view, const QModelIndex& index)
{
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

// A value of -1 marks a document without results; Next and Previous Message then validate instead
// of moving.
bool hasResults(fileinfoclass* document)
{
    return document && document->getInteger(8) != -1;
}

} // namespace

// The message tree of a results page; the other pages have none.
ResultTreeView* TZorpQEForm::messageTreeOfPage(int page) const
{
    switch (page) {
    case ResultsPage::Grouped: return ResultsTreeViewNew;
    case ResultsPage::Styles: return StyleMessagesTreeView;
    case ResultsPage::Accessibility: return AccessibilityTreeView;
    default: return nullptr;
    }
}

void TZorpQEForm::ResultsListViewSelectItem(ResultListView* sender, const QModelIndex& item)
{
    if (isShuttingDown() || !item.isValid()) return;
    const int from = sender == ResultsLineListView ? MessageOfLineList : MessageOfList;
    SelectMessage(messageOf(sender->rows()->row(item.row()).record), from);
}

void TZorpQEForm::ResultsTreeViewChange(ResultTreeView* sender, const QModelIndex& node)
{
    // The tree can report changes while the form is still being built, hence the test of
    // constructed.
    if (!constructed || isShuttingDown() || !node.isValid()) return;
    SelectMessage(nodeMessage(sender, node), MessageOfGrouped);
}

// A null message is looked up only with MessageOfSelection; otherwise it is passed on as null. If
// several page flags are set, the last one tested here decides, even when it finds nothing.
int TZorpQEForm::SelectMessage(msginfoclass* message, int flags)
{
    if (!message && (flags & MessageOfSelection)) {
        if (flags & MessageOfList) message = listMessage(ResultsListView, false);
        if (flags & MessageOfGrouped) message = treeMessage(ResultsTreeViewNew);
        if (flags & MessageOfStyles) message = treeMessage(StyleMessagesTreeView);
        if (flags & MessageOfAccessibility) message = treeMessage(AccessibilityTreeView);
        if (flags & MessageOfLineList) message = listMessage(ResultsLineListView, false);
    }
    GoToMessageLine(getCurrentFileInfo(), message, (flags & MessageDetailsOnly) != 0);
    return 0;
}

void TZorpQEForm::GoToMessageLine(fileinfoclass* document, msginfoclass* message, bool detailsOnly)
{
    if (!document) return;
    // Created at the first jump and owned by the form, so it needs no deletion here.
    if (!messageJumpTimer) {
        messageJumpTimer = new QTimer(this);
        messageJumpTimer->setObjectName(QStringLiteral("messageJumpTimer"));
        messageJumpTimer->setSingleShot(true);
        messageJumpTimer->setInterval(JumpGuardMilliseconds);
        connect(messageJumpTimer, &QTimer::timeout, this, [this] { MessageJumpTimer(messageJumpTimer); });
    }
    // Messages are compared by address. Selecting one at 0 ms and again at 400 ms jumps once; a
    // different message gets through at any time.
    if (messageJumpTimer->isActive() && messageJumpTag == message) return;
    showMessageDetails(document, message, detailsOnly ? 1 : 0);
    // The tag follows the newest message while the timer keeps its first start. With A at 0 ms and
    // B at 400 ms, B is guarded only until 750 ms.
    messageJumpTag = message;
    // A running period is not restarted.
    if (!messageJumpTimer->isActive()) messageJumpTimer->start();
}

void TZorpQEForm::MessageJumpTimer(QObject* sender)
{
    // The cast gives null for a sender that is no timer, and nothing happens then.
    if (auto* timer = qobject_cast<QTimer*>(sender)) timer->stop();
}

void TZorpQEForm::ResultsViewActivate(QAbstractItemView* view, int kind)
{
    if (!constructed || isShuttingDown()) return;
    if (auto* tree = dynamic_cast<ResultTreeView*>(view)) {
        // Goes through the same guard as a selection change, so a click that has just selected the
        // message doesn't show it twice. For the lists, only the focus step below applies.
        if (msginfoclass* message = treeMessage(tree)) GoToMessageLine(getCurrentFileInfo(), message, false);
    }
    // The focus goes to the editor for kind 2 in any case, and for other kinds only with the
    // option on.
    if (kind == 2 || (prg->interfaceSettings->flags2V45 & SingleClickFocus)) SafeSetFocus(currentEditView);
}

void TZorpQEForm::ResultsListViewEnter()
{
    // With no row selected, Next Message starts again at the first row and Previous Message at the
    // last.
    ResultsListView->selectionModel()->clearSelection();
}

// The lists fall back to the focused row when nothing is selected; the trees go by the selection
// alone.
msginfoclass* TZorpQEForm::getSelectedMessage()
{
    const int page = activeResultsPage();
    if (page == ResultsPage::Message) return listMessage(ResultsListView, true);
    if (page == ResultsPage::Line) return listMessage(ResultsLineListView, true);
    const ResultTreeView* tree = messageTreeOfPage(page);
    return tree ? treeMessage(tree) : nullptr;
}

void TZorpQEForm::ViewNextMessageClick()
{
    if (constructed) GoToNextMessage(0x1);
}

// Returns 1 when a validation was requested instead, 2 when the page has no messages, and 0
// otherwise, including when a search for errors finds none.
int TZorpQEForm::GoToNextMessage(int flags)
{
    fileinfoclass* document = getCurrentFileInfo();
    if (!hasResults(document)) {
        ValidateIt(nullptr, (flags & NextKeepFocus) ? ValidateItCurrent | ValidateItKeepFocus : ValidateItCurrent, -1);
        return 1;
    }
    const std::pair<int, QWidget*> pageFlags[] = {{NextOnMessagePage, MessagesSheet},
                                                  {NextOnGroupedPage, GroupedSheet},
                                                  {NextOnStylesPage, StylesSheet},
                                                  {NextOnAccessibilityPage, AccessibilitySheet}};
    for (const auto& [flag, sheet] : pageFlags) {
        const int index = ResultsPageControl->indexOf(sheet);
        // A hidden tab is not switched to. After a switch the function starts over, and the entry
        // for the sheet now in front no longer matches.
        if ((flags & flag) && ResultsPageControl->currentWidget() != sheet && ResultsPageControl->isTabVisible(index)) {
            ResultsPageControl->setCurrentIndex(index);
            return GoToNextMessage(flags);
        }
    }
    const bool errorsOnly = flags & NextErrorsOnly;
    const int page = activeResultsPage();
    if (page == ResultsPage::Message) {
        const ResultListModel* rows = ResultsListView->rows();
        if (rows->count() == 0) {
            ShowNoMessagesNotice(1);
            return 2;
        }
        const QModelIndexList selected = ResultsListView->selectionModel()->selectedRows();
        // Starts one row below the selected one and wraps: of five rows, 4 leads to 5 and so back
        // to 0.
        int index = selected.isEmpty() ? 0 : selected.first().row() + 1;
        if (index >= rows->count()) index = 0;
        if (errorsOnly) {
            while (index < rows->count() && !isErrorOrWarning(messageOf(rows->row(index).record))) ++index;
            // The search runs to the end of the list without wrapping. When it finds nothing, the
            // selection and the focus stay as they were.
            if (index >= rows->count()) return 0;
        }
        selectRow(ResultsListView, rows->index(index, 0));
    } else if (ResultTreeView* tree = messageTreeOfPage(page)) {
        const std::vector<QModelIndex> nodes = flatNodes(tree);
        const int count = static_cast<int>(nodes.size());
        if (count == 0) {
            ShowNoMessagesNotice(1);
            return 2;
        }
        const int selected = indexOfSelected(tree, nodes);
        int index = selected + 1;
        // True when the search starts from the top, either because nothing was selected or because
        // the last node was.
        const bool wrapped = selected < 0 || index >= count;
        if (index >= count) index = 0;
        while (index < count && !nodes[static_cast<std::size_t>(index)].parent().isValid()) ++index;
        const bool atEnd = index >= count;
        // Scrolls up first so that the category above the first message comes into view; selectRow
        // then scrolls only as far as its row needs.
        if (atEnd || wrapped) tree->scrollToTop();
        if (atEnd) index = 0;
        if (errorsOnly) {
            // nodeMessage gives null for a category, so this loop passes over categories as well
            // as lesser messages.
            while (index < count && !isErrorOrWarning(nodeMessage(tree, nodes[static_cast<std::size_t>(index)])))
                ++index;
            if (index >= count) return 0;
        }
        selectRow(tree, nodes[static_cast<std::size_t>(index)]);
    } else {
        // A page that is neither the message list nor a tree, such as the line list, can't be
        // stepped through here, so the step is made on the message list.
        ResultsPageControl->setCurrentWidget(MessagesSheet);
        return GoToNextMessage(flags);
    }
    if (!(flags & NextKeepFocus)) SafeSetFocus(currentEditView);
    return 0;
}

void TZorpQEForm::ViewPreviousMessageClick()
{
    if (!constructed) return;
    if (!hasResults(getCurrentFileInfo())) {
        ToolsValidateClick();
        return;
    }
    // Each turn either finishes or brings the message list to the front, from which the next turn
    // takes its row.
    for (;;) {
        const int page = activeResultsPage();
        if (page == ResultsPage::Message) {
            const ResultListModel* rows = ResultsListView->rows();
            if (rows->count() == 0) {
                ShowNoMessagesNotice(1);
                return;
            }
            const QModelIndexList selected = ResultsListView->selectionModel()->selectedRows();
            int index = selected.isEmpty() ? 0 : selected.first().row() - 1;
            // Wraps to the end: of five rows, row 3 leads to 2, while row 0 or no selection leads
            // to 4.
            if (index < 0 || selected.isEmpty()) index = rows->count() - 1;
            selectRow(ResultsListView, rows->index(index, 0));
            break;
        }
        if (ResultTreeView* tree = messageTreeOfPage(page)) {
            const std::vector<QModelIndex> nodes = flatNodes(tree);
            const int count = static_cast<int>(nodes.size());
            if (count == 0) {
                ShowNoMessagesNotice(1);
                return;
            }
            const int selected = indexOfSelected(tree, nodes);
            int index = count - 1;
            if (selected >= 0) {
                // Walks back over categories and wraps at the top. With category 0, messages 1 and
                // 2, category 3 and message 4, going back from 4 meets 3 and stops at 2; going
                // back from 1 meets 0, runs out at -1 and ends at 4.
                index = selected - 1 < 0 ? count - 1 : selected - 1;
                while (index >= 0 && !nodes[static_cast<std::size_t>(index)].parent().isValid()) --index;
                if (index < 0) index = count - 1;
            }
            selectRow(tree, nodes[static_cast<std::size_t>(index)]);
            break;
        }
        ResultsPageControl->setCurrentWidget(MessagesSheet);
    }
    // Reached only after a row has been selected; the returns above for an empty page leave the
    // focus where it was.
    SafeSetFocus(currentEditView);
}
