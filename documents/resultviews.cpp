// The results window's pages filled from a document: the Message and Line
// lists, the three message trees, the Structure page and the tab images.
#include "documents/fileinfoclass.h"

#include "app/controlhelpers.h"
#include "app/editviewcaret.h"
#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/msginfoclass.h"
#include "documents/resultimages.h"
#include "documents/resultlistview.h"
#include "documents/resulttreeview.h"
#include "documents/resultviews.h"
#include "documents/resultviewset.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QSplitter>

#include <array>

namespace {

// Engine ids of the tag-count table.
constexpr int32_t TagCountsRead = 6005;
// The engine is asked for one row count under this id, then for the cells of each row under the
// four ids below with the row's index.
constexpr int32_t TagCountRows = 6006;
constexpr int32_t TagCountElement = 12003;
constexpr int32_t TagCountStart = 15006;
constexpr int32_t TagCountEnd = 15007;
constexpr int32_t TagCountUsed = 15009;

// Hints of empty results views.
constexpr int MessagesHint = 1;
constexpr int StructureHint = 3;

// What updateResults passes on: the rest of the flags the fills take.
constexpr int FillFlags = fileinfoclass::ResultsForce;

// Gives -1 when there is no main window.
int activePage()
{
    return mainWindowServices ? mainWindowServices->activeResultsPage() : -1;
}

// A program object or run-time state that does not exist counts as not closing. Either the closing
// mark or a received quit is enough to stop updateResults.
bool isClosing()
{
    const volatileclass* state = prg ? prg->runState.get() : nullptr;
    return state && (state->closing || (state->stateFlags & volatileclass::QuitReceived));
}

// The page's image from its group of four counts (error, warning, message,
// comment) of the messages' counts header: the worst present, else nothing.
int groupImage(const MessageStore* messages, int firstEntry)
{
    const IntStoreW* header = messages ? messages->header.get() : nullptr;
    // A missing or short header counts as no messages; the length check also keeps the four reads
    // below inside the array.
    if (!header || header->getCount() < MessageCounts::Size) return ResultImage::Nothing;
    // The loop index doubles as the image number, so the images must keep the order of the counts.
    // With counts 0, 2, 5, 0 the loop stops at the second entry and gives 1, the warning image,
    // whatever follows.
    for (int i = 0; i < 4; ++i)
        if ((*header)[static_cast<unsigned>(firstEntry + i)] > 0) return i;
    return ResultImage::Nothing;
}

// What differs between the three trees in a fill: the view, its hint panel and the bit a category
// must carry to get a top node there.
struct TreeParts {
    ResultTreeView* tree;
    QLabel* panel;
    int categoryMask;
};

// Kind is 0 for the grouped tree, 1 for accessibility and 2 for styles; updateTreeResults refuses
// other values before it asks. Without a view set the tree is null and that fill ends with -1.
TreeParts treeParts(const ResultViewSet* set, int kind)
{
    if (!set) return {nullptr, nullptr, 0};
    switch (kind) {
    case 0: return {set->groupedTree, set->treeViewPanel, msginfoclass::CategoryOther};
    case 1: return {set->accessibilityTree, set->accessibilityPanel, msginfoclass::CategoryAccessibility};
    default: return {set->stylesTree, set->stylesPanel, msginfoclass::CategoryStyle};
    }
}

// A message with both flags belongs to the accessibility and the styles tree alike; the grouped
// tree takes just those with neither.
bool belongsToTree(const msginfoclass& message, int kind)
{
    const bool style = message.messageFlags & msginfoclass::StyleMessage;
    const bool accessibility = message.messageFlags & msginfoclass::AccessibilityMessage;
    switch (kind) {
    case 0: return !style && !accessibility;
    case 1: return accessibility;
    default: return style;
    }
}

// Tree nodes hold markup, so plain text has to be encoded before it goes into one.
QString encoded(const StrStoreW& text)
{
    StrStoreW out;
    StrStoreW::htmlEncode(out, text.getText(), nullptr, 4);
    return toQString(out);
}

// The top node's text: the category's display text (its path encoded), so
// that a "<" or "&" of a path shows as written.
QString categoryDisplay(const StrStoreExW& category)
{
    // The display text goes into the node unencoded, so it must already be valid markup; the path
    // is the fallback when there is none.
    if (const StrStoreW* display = category.getExtraString(0)) return toQString(*display);
    return encoded(category);
}

QString number(int value)
{
    return QString::number(value);
}

// A message page without a result: its view empty and hidden, the hint
// shown, the message view reset. → 1.
template <typename View>
int showNoMessages(View* view, QLabel* panel, fileinfoclass* document)
{
    view->empty();
    showResultsHint(view, panel, MessagesHint);
    clearMessageView(nullptr, 0);
    // The tag marks the view as done for this document even though it is empty, so the next update
    // without force returns 2 instead of showing the hint again.
    view->tag = document;
    return 1;
}

} // namespace

ResultViewSet* resultViewSet()
{
    return mainWindowServices ? mainWindowServices->resultViews() : nullptr;
}

// The pointer to member lets each fill name its list in the window's set. The result is null when
// the document has no list of its own and there is no view set, or the set's list is null.
ResultListView* resultListOf(ResultListView* own, ResultListView* ResultViewSet::*windowList)
{
    if (own) return own;
    const ResultViewSet* set = resultViewSet();
    return set ? set->*windowList : nullptr;
}

void showResultsHint(QWidget* view, QLabel* panel, int hintKind)
{
    if (view) view->hide();
    if (panel) {
        panel->setText(toQString(std::u16string_view(GetEmptyResultsHint(hintKind))));
        panel->show();
    }
}

void showResultsView(QWidget* view, QLabel* panel)
{
    if (panel) panel->hide();
    if (view) view->show();
}

// Returns 3 while closing and otherwise 0 or the negative code of the first step that failed. The
// exception is the line-only path, which passes on what updateLineResults returns, 1 and 2
// included.
int fileinfoclass::updateResults(int flags)
{
    if (isClosing()) return 3;
    const int page = activePage();
    // Does nothing unless the Line page is in front. The remaining flags go on whole, not cut down
    // to FillFlags, so ResultsSyncLines still works inside updateLineResults.
    if (flags & ResultsLineOnly) return page == ResultsPage::Line ? updateLineResults(flags & ~ResultsLineOnly) : 0;

    // The range test below relies on the message pages having consecutive numbers from Message to
    // Styles.
    enum class Summary { None, Links, Messages } summary = Summary::None;
    if (flags & ResultsSummary) {
        if (page == ResultsPage::Links) summary = Summary::Links;
        else if (page >= ResultsPage::Message && page <= ResultsPage::Styles) summary = Summary::Messages;
    }

    // The results are fetched ahead of the link recount, the line sync and the fills, as these
    // read the links and messages.
    getResultsFromDLL(0x1 | 0x10 | 0x8);
    if (links) updateLinkArray(links.get(), (flags & ResultsRecountLinks) ? 2 : 0);
    if (flags & ResultsSyncLines) syncMessageLines();

    // The lines have been synced once by now; cutting the flags down to ResultsForce keeps the
    // fills from doing it again.
    const int fill = flags & FillFlags;
    MainWindowServices* window = mainWindowServices;
    const bool structureShown = (window && window->isStructurePanelVisible()) || page == ResultsPage::Structure;
    int result = 0;
    // Runs the fills in order until one fails. Their positive codes, 1 for a hint shown and 2 for
    // nothing to do, are capped at 0: a fill that returns 2 leaves the result at 0, while -1 stays
    // and skips the fills after it.
    auto step = [&](bool when, auto run) {
        if (result >= 0 && when) result = std::min(result, run());
    };
    step(structureShown, [&] { return std::min(updateStructureResults(fill), 0); });
    step(page == ResultsPage::Links || (flags & ResultsLinksAlways), [&] { return std::min(updateLinksResults(fill), 0); });
    step(page == ResultsPage::Message, [&] { return std::min(updateMessageResults(fill), 0); });
    step(page == ResultsPage::Line, [&] { return std::min(updateLineResults(fill), 0); });
    step(page == ResultsPage::Grouped, [&] { return std::min(updateTreeResults(0, fill), 0); });
    step(page == ResultsPage::Accessibility, [&] { return std::min(updateTreeResults(1, fill), 0); });
    step(page == ResultsPage::Styles, [&] { return std::min(updateTreeResults(2, fill), 0); });
    // After a failed fill the summary, the tab images, the links sheet and the selected message
    // stay as they were.
    if (result < 0) return result;

    if (summary == Summary::Links) showLinkSummary(1);
    else if (summary == Summary::Messages && window) result = std::min(window->ShowResultsSummary(0), 0);

    if (window) {
        // Without a result the four message tabs get the image for nothing found, whatever counts
        // an earlier result left behind.
        const bool hasResult = resultHandle >= 0;
        const std::array<std::pair<int, int>, 4> groups{{{ResultsPage::Message, MessageCounts::Listed},
                                                         {ResultsPage::Grouped, MessageCounts::Grouped},
                                                         {ResultsPage::Styles, MessageCounts::Style},
                                                         {ResultsPage::Accessibility, MessageCounts::Accessibility}}};
        window->setResultsTabImage(ResultsPage::Line, ResultImage::None);
        for (const auto& [tab, firstEntry] : groups)
            window->setResultsTabImage(tab, hasResult ? groupImage(messages.get(), firstEntry) : ResultImage::Nothing);
    }
    updateLinksSheet(1);

    // Comes after the fills, so the pages already hold their rows. The Line page has no case
    // because its own fill passes its first message to the message view.
    if ((flags & ResultsSummary) && window) {
        switch (page) {
        case ResultsPage::Grouped: window->SelectMessage(25); break;
        case ResultsPage::Styles: window->SelectMessage(28); break;
        case ResultsPage::Accessibility: window->SelectMessage(56); break;
        case ResultsPage::Message: window->SelectMessage(26); break;
        default: break;
        }
    }
    return result;
}

// Returns 0 when filled, 1 when the hint is shown, 2 when the list is already current and -1
// without a list or an edit document. The window's list is shared by the documents, so its tag
// tells whose rows it holds.
int fileinfoclass::updateMessageResults(int flags)
{
    ResultViewSet* set = resultViewSet();
    ResultListView* list = resultListOf(messageList, &ResultViewSet::messageList);
    if (!list || !editDocument) return -1;
    if (flags & ResultsSyncLines) syncMessageLines();
    const int lines = editDocument->lineCount();
    // The rows show line numbers, so a changed line count makes them stale although the document
    // is the same: with 120 lines at the last fill and 121 now, the tag is dropped and the check
    // below no longer ends the call.
    if ((flags & ResultsForce) || lines != linesAtLastRefresh) list->tag = nullptr;
    if (list->tag == this) return 2;
    QLabel* panel = set ? set->messagesPanel : nullptr;
    if (resultHandle < 0) {
        // Recorded on this path too, or the next call would see a changed count and show the hint
        // anew.
        linesAtLastRefresh = lines;
        return showNoMessages(list, panel, this);
    }
    WindowControl busy(WindowControl::KeepScreenCursor, list);
    busy.setBusyCursor();
    getResultsFromDLL(0x8);
    std::vector<ResultRow> rows;
    rows.reserve(messages->getCount());
    for (unsigned i = 0, n = messages->getCount(); i < n; ++i) {
        const msginfoclass* m = messages->getPointer(i);
        if (!m || !m->listed) continue;
        // The row keeps a pointer to the message, not a copy, so the rows must be replaced before
        // the document's messages are destroyed.
        rows.push_back({m, m->rank, {toQString(m->typeName), toQString(m->lineText), toQString(m->text)}});
    }
    list->rows()->setRows(std::move(rows));
    showResultsView(list, panel);
    linesAtLastRefresh = lines;
    // Sorting works on the rows in the list and so follows setRows. The tag is set last, so a fill
    // that breaks off is not taken for a current one.
    sortMessages(-1, 0);
    list->tag = this;
    return 0;
}

// Same return codes as updateMessageResults, but the list is current only for the pair of document
// and caret line.
int fileinfoclass::updateLineResults(int flags)
{
    ResultViewSet* set = resultViewSet();
    ResultListView* list = resultListOf(lineList, &ResultViewSet::lineList);
    if (!list || !editDocument) return -1;
    if (flags & ResultsSyncLines) syncMessageLines();
    const int line = GetCaretLine(mainWindowServices ? mainWindowServices->activeEditView() : nullptr) + 1;
    if (flags & ResultsForce) list->tag = nullptr;
    if (list->tag == this && lineShown == line) return 2;
    QLabel* panel = set ? set->linePanel : nullptr;
    // Stored before the check for a result, so that the hint too counts as current until the caret
    // changes lines.
    lineShown = line;
    if (resultHandle < 0) return showNoMessages(list, panel, this);
    WindowControl busy(WindowControl::KeepScreenCursor, list);
    busy.setBusyCursor();
    getResultsFromDLL(0x8);
    std::vector<ResultRow> rows;
    StrStoreW text;
    for (unsigned i = 0, n = messages->getCount(); i < n; ++i) {
        msginfoclass* m = messages->getPointer(i);
        // The listed mark is not asked for here, so a message left out of the Message page can
        // still appear on this one.
        if (!m || m->line != line) continue;
        m->getCategoryText(text, false);
        rows.push_back({m, m->rank, {toQString(m->typeName), toQString(m->lineText), toQString(text)}});
        // The first match in the order of the messages goes to the message view, so the view and
        // the list change together.
        if (rows.size() == 1) fillMessageView(this, m);
    }
    // The placeholder row has no message behind it; code that takes a record from a row of this
    // list must expect null.
    if (rows.empty()) {
        constexpr char16_t none[] = u"No messages for this line.";
        rows.push_back({nullptr, ResultImage::Message, {QStringLiteral("Message"), number(line), toQString(std::u16string_view(none))}});
        clearMessageView(none, 0);
    }
    list->rows()->setRows(std::move(rows));
    showResultsView(list, panel);
    list->tag = this;
    return 0;
}

// Kind is also an index: entries 0 to 2 of a category's intList remember the image for each of the
// three trees, and entry 3 holds the bits of the kinds it belongs to. Other kinds give -7, before
// anything is indexed.
int fileinfoclass::updateTreeResults(int kind, int flags)
{
    if (kind < 0 || kind > 2) return -7;
    const TreeParts parts = treeParts(resultViewSet(), kind);
    ResultTreeView* tree = parts.tree;
    if (!tree || !editDocument) return -1;
    if (flags & ResultsSyncLines) syncMessageLines();
    if (flags & ResultsForce) tree->tag = nullptr;
    if (tree->tag == this) return 2;
    if (resultHandle < 0) return showNoMessages(tree, parts.panel, this);
    WindowControl busy(WindowControl::KeepScreenCursor, tree);
    busy.setBusyCursor();
    getResultsFromDLL(0x8);

    // 1. A top node per category of the tree's kind; the image each
    // category remembers for this tree starts as none.
    auto root = std::make_unique<ResultTreeNode>();
    // Runs parallel to the categories, one slot for each, null where the category has no node in
    // this tree. The categories must therefore keep their order until the last loop is done.
    std::vector<ResultTreeNode*> topOf(categories->getCount(), nullptr);
    for (unsigned i = 0, n = categories->getCount(); i < n; ++i) {
        StrStoreExW* category = categories->getPointer(i);
        // A category that passes gets its node here, before its messages are known, and keeps it
        // even if no message follows.
        if (!category || !category->intList || !((*category->intList)[3] & parts.categoryMask)) continue;
        (*category->intList)[static_cast<unsigned>(kind)] = ResultImage::None;
        topOf[i] = root->addChild(categoryDisplay(*category), category);
    }
    // 2. Each message under its category's node; 3. the node remembers its
    // most serious message's image.
    StrStoreExW probe;
    for (unsigned i = 0, n = messages->getCount(); i < n; ++i) {
        const msginfoclass* m = messages->getPointer(i);
        if (!m || m->categoryPath.isEmpty() || !belongsToTree(*m, kind)) continue;
        probe.setString(m->categoryPath.getText());
        // The search relies on the categories being sorted by compareCategoryName; the probe
        // carries just the path to compare.
        const int at = categories->findSorted(&probe, compareCategoryName);
        // Skips a message whose path is not among the categories, or whose category lacks this
        // tree's bit although the message itself is of the kind.
        if (at < 0 || !topOf[static_cast<unsigned>(at)]) continue;
        topOf[static_cast<unsigned>(at)]->addChild(imageMarkup(m->rank, encoded(m->text)), m);
        int& remembered = (*categories->getPointer(static_cast<unsigned>(at))->intList)[static_cast<unsigned>(kind)];
        // A lower rank is more serious, and a negative value means none yet. Messages ranked 2, 0
        // and 1 set the image to 2, then to 0, and the last changes nothing.
        if (m->rank >= 0 && (remembered < 0 || m->rank < remembered)) remembered = m->rank;
    }
    // A second pass, as the worst rank is known only after all messages are placed. A category
    // without a ranked message keeps its plain text.
    for (unsigned i = 0; i < topOf.size(); ++i) {
        ResultTreeNode* node = topOf[i];
        if (!node) continue;
        const StrStoreExW& category = *categories->getPointer(i);
        const int image = (*category.intList)[static_cast<unsigned>(kind)];
        if (image >= 0) node->markup = imageMarkup(image, categoryDisplay(category));
        // Top nodes end with a null record, unlike the nodes below them, which are added with
        // their message.
        node->record = nullptr;
    }
    // 4. Expanded, nothing selected, at its first node.
    tree->nodes()->setRoot(std::move(root));
    tree->expandAll();
    tree->clearSelection();
    tree->scrollToTop();
    showResultsView(tree, parts.panel);
    tree->tag = this;
    return 0;
}

// Shows the engine's output and the tag counts, with the same return codes as the other fills. The
// list's tag stands for the whole page, so a current list also leaves both structure views alone.
int fileinfoclass::updateStructureResults(int flags)
{
    ResultViewSet* set = resultViewSet();
    ResultListView* list = resultListOf(tagCountList, &ResultViewSet::tagCountList);
    if (!list || !editDocument) return -1;
    if (flags & ResultsForce) list->tag = nullptr;
    if (list->tag == this) return 2;

    // 1. The engine's output in both structure views, else the empty
    // structure document wrapped to the window.
    if (resultHandle >= 0) loadDLLOutputDocument(resultHandle, 6);
    // The output document alone is not enough: it may still be there when the result handle is
    // gone.
    const bool output = outputDocument && resultHandle >= 0;
    EditDocument* shown = output ? outputDocument.get() : set ? set->emptyStructureDocument : nullptr;
    if (set) {
        for (QsciScintilla* view : {set->structureView, set->structureView2}) {
            if (!view) continue;
            // Both views show one and the same edit document. When there is neither output nor an
            // empty document, they keep what they had.
            if (shown) shown->attachView(view);
            view->setWrapMode(output ? QsciScintilla::WrapNone : QsciScintilla::WrapWord);
        }
    }
    QLabel* panel = set ? set->structurePanel : nullptr;
    QSplitter* splitter = set ? set->structureSplitter : nullptr;
    list->empty();
    if (resultHandle < 0) {
        showResultsHint(list, panel, StructureHint);
        if (splitter && panel) splitter->hide();   // the hint stands in for both views
        list->tag = this;
        return 1;
    }

    // 3. The tag counts.
    std::vector<ResultRow> rows;
    // If the engine lacks one of these functions the page still opens, with an empty list.
    if (zorpDll.ZorpSetInteger && zorpDll.ZorpGetIntegerEZ && zorpDll.ZorpGetString2W && zorpDll.ZorpGetInteger2EZ) {
        zorpDll.ZorpSetInteger(resultHandle, TagCountsRead, 1);
        const int32_t n = zorpDll.ZorpGetIntegerEZ(resultHandle, TagCountRows);
        for (int32_t i = 0; i < n; ++i) {
            const char16_t* element = zorpDll.ZorpGetString2W(resultHandle, TagCountElement, i);
            if (!element) continue;
            const int32_t start = zorpDll.ZorpGetInteger2EZ(resultHandle, TagCountStart, i);
            const int32_t end = zorpDll.ZorpGetInteger2EZ(resultHandle, TagCountEnd, i);
            const int32_t used = zorpDll.ZorpGetInteger2EZ(resultHandle, TagCountUsed, i);
            // A zero start count would divide by zero and gets a dash. Otherwise the end tags are
            // given as a share of the start tags: 3 started and 2 ended give 66.67. The cast comes
            // first, as an integer division would give 0 here.
            const QString percent = start == 0 ? QStringLiteral("-")
                                               : QString::number(static_cast<double>(end) / start * 100.0, 'f', 2);
            rows.push_back({nullptr, ResultImage::None,
                            {toQString(std::u16string_view(element)), number(used), number(start), number(end), percent}});
        }
    }
    list->rows()->setRows(std::move(rows));
    showResultsView(list, panel);
    // Undoes the hiding done when the document had no result.
    if (splitter) splitter->show();
    sortTagCounts(-1, 0);
    list->tag = this;
    return 0;
}

// Goes to a message of the first group that has any, in the order of the tests, and looks no
// further. The last three groups count only while their page is visible; the first is not tested
// for that.
int fileinfoclass::selectResultsSheet(int flags)
{
    MainWindowServices* window = mainWindowServices;
    // This return leaves the NewResults mark set, so the results still count as new later.
    if (!window || window->activeMainPage() == MainPage::Other) return 0;
    auto visible = [&](int page) { return window->isResultsPageVisible(page); };
    if (getInteger(0x2000) > 0) window->GoToNextMessage(flags | 0x6);
    else if (getInteger(0x4000) > 0 && visible(ResultsPage::Grouped)) window->GoToNextMessage(flags | 0xa);
    else if (getInteger(0x10000) > 0 && visible(ResultsPage::Styles)) window->GoToNextMessage(flags | 0x12);
    else if (getInteger(0x20000) > 0 && visible(ResultsPage::Accessibility)) window->GoToNextMessage(flags | 0x22);
    // Cleared even when no group had a message. The parameter hides the member of the same name,
    // hence the explicit this.
    this->flags &= ~NewResults;
    return 0;
}

// The order must match the cells that updateMessageResults and updateLineResults put into their
// rows.
QStringList messageColumns()
{
    return {QStringLiteral("Type"), QStringLiteral("Line"), QStringLiteral("Message")};
}

QStringList linksColumns()
{
    return {QStringLiteral("Order"),  QStringLiteral("Link"),  QStringLiteral("Absolute URL"),
            QStringLiteral("Status"), QStringLiteral("Type"),  QStringLiteral("Bytes"),
            QStringLiteral("Content-Type"), QStringLiteral("Comment")};
}

// The order must match the cells of the rows built in updateStructureResults.
QStringList tagCountColumns()
{
    return {QStringLiteral("Element"), QStringLiteral("Used"), QStringLiteral("Start"), QStringLiteral("End"),
            QStringLiteral("Percent")};
}
