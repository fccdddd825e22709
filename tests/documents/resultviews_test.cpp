// The result views filled from real engine results: hints without a result,
// the Tag cache, the rows of every page, the Links page's long lists, the
// summaries, the message view and the jump to a message.
#include "resultfixture.h"
#include "viewwindow.h"

#include "app/commandqueue.h"
#include "app/editviewcaret.h"
#include "app/editviewsetup.h"
#include "app/interfaceclass.h"
#include "documents/resultimages.h"
#include "documents/resultsort.h"
#include "documents/resultviews.h"

#include <Qsci/qsciscintilla.h>

#include <QHeaderView>

namespace {

// Compared character by character with the first panel's text, so a change of wording in the view
// has to be made here too.
constexpr char16_t MessagesHint[] = u"You must first validate the document (F6 or click here) to see the messages.";

class ResultViews : public ResultFixtureOf<ViewWindow> {
protected:
    // Grouped, style and accessibility messages are listed too.
    ResultViews() { options().flags2V45 |= 0x10 | 0x40 | 0x1000; }

    // A record of the window's list holding the page's text and its result.
    fileinfoclass* open(const std::string& name, const std::string& text)
    {
        // The record goes into the window's list, and the tests keep just a plain pointer that
        // they do not delete.
        auto* record = new fileinfoclass(&window.documents);
        window.documents.addPointer(record);
        load(*record, name, text);
        return record;
    }
    // Takes the same steps as open() up to the loaded text but gives the record no engine result,
    // so the views have nothing to show and fall back to their hints.
    fileinfoclass* openWithoutResult(const std::string& name, const std::string& text)
    {
        auto* record = new fileinfoclass(&window.documents);
        window.documents.addPointer(record);
        writeBytes(file(name), text);
        record->path = StrStoreW(std::u16string_view(file16(name)));
        record->hasFile = 1;
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void. A failed load is
        // reported, but the record is still returned.
        EXPECT_EQ(record->loadFile(record->path.getText()), 0);
        return record;
    }
    static QStringList rowTexts(const ResultListView& list, int row)
    {
        QStringList texts;
        for (int c = 0; c < list.rows()->columnCount(); ++c) texts << list.rows()->text(row, c);
        return texts;
    }
    // Collects the messages marked as listed in the order of the store. The messages must have
    // been read before, and the pointers are the record's own, so a row can be checked by
    // identity.
    std::vector<const msginfoclass*> listed(fileinfoclass& record)
    {
        std::vector<const msginfoclass*> shown;
        for (unsigned i = 0; i < record.messages->getCount(); ++i)
            if (record.messages->getPointer(i)->listed) shown.push_back(record.messages->getPointer(i));
        return shown;
    }
    interfaceclass& options() { return *prg->interfaceSettings; }
};

// Three lines of faults; the stray end tag gives a tag count with no start.
const std::string Page = "<!DOCTYPE html>\n"
                         "<html lang=\"en\"><head><title>t</title></head>\n"
                         "<body><p><blink>old</blink> <img src=\"pic.png\"></p>\n"
                         "<p>plain</p></span>\n"
                         "<p>x & y</p>\n"
                         "</body></html>\n";

} // namespace

// Goes through seven pages with a record that was loaded but not validated. For each, the view
// must give way to a panel with a hint, and the refresh still answers 0.
TEST_F(ResultViews, NoResultShowsTheHintsAndImageFourOnFiveTabs)
{
    fileinfoclass* record = openWithoutResult("plain.html", Page);
    struct PageCase {
        int page;
        QWidget* view;
        QLabel* panel;
    };
    const PageCase pages[] = {
        {ResultsPage::Message, &window.messageList, window.panels[0]},
        {ResultsPage::Line, &window.lineList, window.panels[1]},
        {ResultsPage::Grouped, &window.grouped, window.panels[2]},
        {ResultsPage::Accessibility, &window.accessibility, window.panels[3]},
        {ResultsPage::Styles, &window.styles, window.panels[4]},
        {ResultsPage::Links, &window.linksList, window.panels[5]},
        {ResultsPage::Structure, &window.tagCountList, window.panels[6]},
    };
    for (const PageCase& p : pages) {
        // updateResults fills the page the window names as active, so the page is set before each
        // call.
        window.page = p.page;
        EXPECT_EQ(record->updateResults(fileinfoclass::ResultsForce), 0) << p.page;
        EXPECT_TRUE(p.view->isHidden()) << p.page;
        EXPECT_FALSE(p.panel->isHidden()) << p.page;
        EXPECT_FALSE(p.panel->text().isEmpty()) << p.page;
    }
    EXPECT_EQ(window.panels[0]->text(), QString::fromUtf16(MessagesHint));
    EXPECT_TRUE(window.splitter.isHidden());
    for (int tab : {ResultsPage::Message, ResultsPage::Grouped, ResultsPage::Styles, ResultsPage::Accessibility,
                    ResultsPage::Links})
        EXPECT_EQ(window.tabImages[tab], ResultImage::Nothing) << tab;
    // The Line tab gets no image even without a result, unlike the five tabs in the loop above.
    EXPECT_EQ(window.tabImages[ResultsPage::Line], ResultImage::None);
    EXPECT_EQ(window.messageViewLines(), (std::vector<std::u16string>{u"---"}));
    // The Structure page shows the empty structure document, wrapped.
    EXPECT_TRUE(window.emptyStructure.isAttached(&window.structureView));
    // Word wrap belongs to the empty document's hint; real engine output is shown without
    // wrapping, as the structure test below checks.
    EXPECT_EQ(window.structureView.wrapMode(), QsciScintilla::WrapWord);
}

// Fixes the answers of the update methods: 0 when a view was filled, 2 when it already shows this
// record's current result, and -7 for a tree kind that does not exist.
TEST_F(ResultViews, ARepeatRefreshDoesNothingUnlessForced)
{
    fileinfoclass* record = open("page.html", Page);
    EXPECT_EQ(record->updateMessageResults(0), 0);
    // The tag names the record that last filled the view. It is how a repeated call knows there is
    // nothing to do.
    EXPECT_EQ(window.messageList.tag, record);
    EXPECT_EQ(record->updateMessageResults(0), 2);
    EXPECT_EQ(record->updateMessageResults(fileinfoclass::ResultsForce), 0);
    // The list is filled again when the document's line count changed.
    record->editDocument->append(u"\n<!-- more -->");
    EXPECT_EQ(record->updateMessageResults(0), 0);
    // The first refresh after the edit took in the new line count, so the second finds nothing
    // changed.
    EXPECT_EQ(record->updateMessageResults(0), 2);

    // Kinds 0 to 2 are the three trees; 3 is one past the end and must be refused.
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(record->updateTreeResults(kind, 0), 0);
        EXPECT_EQ(record->updateTreeResults(kind, 0), 2);
    }
    EXPECT_EQ(record->updateTreeResults(3, 0), -7);
    EXPECT_EQ(record->updateStructureResults(0), 0);
    EXPECT_EQ(record->updateStructureResults(0), 2);
    EXPECT_EQ(record->updateLinksResults(0), 0);
    EXPECT_EQ(record->updateLinksResults(0), 2);

    // Another document takes the views over; a record's new result detaches them.
    fileinfoclass* other = open("other.html", Page);
    EXPECT_EQ(other->updateMessageResults(0), 0);
    EXPECT_EQ(window.messageList.tag, other);
    // Each view has its own owner: taking over the message list leaves the grouped tree with the
    // first record.
    EXPECT_EQ(window.grouped.tag, record);
    // A new result detaches just the views tagged with this record. The grouped tree is emptied,
    // while the message list stays with the other document.
    record->setHandle(validate(file("page.html")), 0);
    EXPECT_EQ(window.grouped.tag, nullptr);
    EXPECT_EQ(window.grouped.nodes()->rowCount(), 0);
    EXPECT_EQ(window.messageList.tag, other);
}

TEST_F(ResultViews, MessageAndLineRows)
{
    fileinfoclass* record = open("page.html", Page);
    options().flags2V45 &= ~0x20u;   // the engine's order
    // Sort state 0 together with the option cleared above leaves the rows in the store's order, so
    // row i can be compared with shown[i].
    record->messageSortState = 0;
    ASSERT_EQ(record->updateMessageResults(fileinfoclass::ResultsForce), 0);
    const std::vector<const msginfoclass*> shown = listed(*record);
    // Later steps use shown[0], and two rows are the least that can show an order.
    ASSERT_GE(shown.size(), 2u);
    ASSERT_EQ(window.messageList.rows()->count(), static_cast<int>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ResultRow& row = window.messageList.rows()->row(static_cast<int>(i));
        EXPECT_EQ(row.record, shown[i]);
        // The rank serves directly as the image number, so the two numberings have to stay in
        // step.
        EXPECT_EQ(row.image, shown[i]->rank);
        EXPECT_EQ(rowTexts(window.messageList, static_cast<int>(i)),
                  (QStringList{QString::fromUtf16(shown[i]->typeName.getText()),
                               QString::fromUtf16(shown[i]->lineText.getText()),
                               QString::fromUtf16(shown[i]->text.getText())}));
    }
    EXPECT_FALSE(window.messageList.isHidden());
    EXPECT_TRUE(window.panels[0]->isHidden());

    // The Line page: the messages of the caret's line, the first in the message view.
    SetViewDocument(&window.views[0], record->editDocument.get());
    GotoLineColumn(&window.views[0], shown[0]->line - 1, 0, GotoNoFocus);
    // The Line page reads the caret from the view, so the document must be in the view and the
    // caret placed before this call.
    ASSERT_EQ(record->updateLineResults(0), 0);
    ASSERT_GE(window.lineList.rows()->count(), 1);
    for (int i = 0; i < window.lineList.rows()->count(); ++i) {
        const auto* m = static_cast<const msginfoclass*>(window.lineList.rows()->row(i).record);
        EXPECT_EQ(m->line, shown[0]->line);
        StrStoreW text;
        // The third column shows the category in front of the text, while the Message page above
        // shows the bare text.
        m->getCategoryText(text, false);
        EXPECT_EQ(window.lineList.rows()->text(i, 2), QString::fromUtf16(text.getText()));
    }
    const auto* first = static_cast<const msginfoclass*>(window.lineList.rows()->row(0).record);
    // The message view gets the bare text of the first row, without the category that the row
    // shows.
    EXPECT_EQ(window.messageViewLines().at(0), first->text.view());
    // The caret has not left its line, so there is nothing to fill again.
    EXPECT_EQ(record->updateLineResults(0), 2);

    // A line without messages.
    GotoLineColumn(&window.views[0], 0, 0, GotoNoFocus);
    // The caret moved to another line, which is enough for a new fill without the force flag.
    ASSERT_EQ(record->updateLineResults(0), 0);
    ASSERT_EQ(window.lineList.rows()->count(), 1);
    // A line without messages gets one substitute row with the caret's line counted from 1, so the
    // list is not left empty.
    EXPECT_EQ(rowTexts(window.lineList, 0), (QStringList{"Message", "1", "No messages for this line."}));
    EXPECT_EQ(window.lineList.rows()->row(0).image, ResultImage::Message);
    EXPECT_EQ(window.messageViewLines(), (std::vector<std::u16string>{u"No messages for this line.", u"---"}));
}

// Walks the finished tree instead of the store and works out each category's image again from its
// children.
TEST_F(ResultViews, TreesGroupMessagesUnderTheirCategoryWithTheWorstImage)
{
    fileinfoclass* record = open("page.html", Page);
    ASSERT_EQ(record->updateTreeResults(0, 0), 0);
    const ResultTreeModel& model = *window.grouped.nodes();
    ASSERT_GT(model.rowCount(), 0);
    int messagesShown = 0;
    for (int top = 0; top < model.rowCount(); ++top) {
        const QModelIndex node = model.index(top, 0);
        // Only child nodes carry a message. Code that takes a record from a node has to expect
        // null for a category.
        EXPECT_EQ(model.node(node)->record, nullptr) << "top nodes keep no data";
        // A smaller rank is worse, and -1 means no image so far. Children ranked 2, 0 and 1 leave
        // 0; a child of rank -1 does not take part.
        int worst = -1;
        for (int child = 0; child < model.rowCount(node); ++child) {
            const auto* m = static_cast<const msginfoclass*>(model.node(model.index(child, 0, node))->record);
            ASSERT_NE(m, nullptr);
            EXPECT_FALSE(m->messageFlags & (msginfoclass::StyleMessage | msginfoclass::AccessibilityMessage));
            QString text;
            // The markup holds image and text together; parsing returns the image number and
            // writes the remaining text to the second argument.
            EXPECT_EQ(parseImageMarkup(model.node(model.index(child, 0, node))->markup, &text), m->rank);
            if (m->rank >= 0 && (worst < 0 || m->rank < worst)) worst = m->rank;
            ++messagesShown;
        }
        QString title;
        EXPECT_EQ(parseImageMarkup(model.node(node)->markup, &title), worst);
        EXPECT_TRUE(title.startsWith("<b>")) << title.toStdString();
        EXPECT_TRUE(window.grouped.isExpanded(node));
    }
    // Makes sure the inner checks ran at least once; a tree of empty categories would otherwise
    // pass.
    EXPECT_GT(messagesShown, 0);
    // Filling the tree must not leave a node selected.
    EXPECT_TRUE(window.grouped.selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(ResultViews, TreeTextsAreEncodedTheCategoryNameToo)
{
    // A category whose path holds markup characters.
    fileinfoclass* record = open("page.html", Page);
    // The messages are read first so that they can be altered. The later refresh then works on the
    // altered store, since a result is read once.
    ASSERT_EQ(record->getResultsFromDLL(8), 0);
    msginfoclass* message = nullptr;
    for (unsigned i = 0; i < record->messages->getCount() && !message; ++i) {
        msginfoclass* m = record->messages->getPointer(i);
        // A path and neither style nor accessibility flag: the kind of message that belongs in the
        // grouped tree.
        if (!m->categoryPath.isEmpty() && !(m->messageFlags & 3)) message = m;
    }
    ASSERT_NE(message, nullptr);
    StrStoreExW probe;
    // A copy is needed, because the loop below overwrites the path of this very message while
    // still comparing with the old one.
    const std::u16string oldPath(message->categoryPath.view());
    probe.setString(oldPath.c_str());
    StrStoreExW* category = record->categories->getPointer(
        static_cast<unsigned>(record->categories->findSorted(&probe, compareCategoryName)));
    // The category is taken out before its name changes and put back in sorted place afterwards.
    // Renaming it where it stands could break the order that findSorted relies on.
    record->categories->removePointer(category);
    category->setString(u"A <b> & C");
    // The title shown in the tree is this stored string and not the name, so it has to be replaced
    // along with the name.
    category->setExtraString(0, StrStoreW(u"<b>A &lt;b&gt; &amp; C</b>"));
    record->categories->addPointerSorted(category, compareCategoryName);
    for (unsigned i = 0; i < record->messages->getCount(); ++i)
        if (record->messages->getPointer(i)->categoryPath.view() == oldPath)
            record->messages->getPointer(i)->categoryPath.setString(u"a <B> & c");
    message->text.setString(u"Use <em> & \"quotes\"");
    ASSERT_EQ(record->updateTreeResults(0, fileinfoclass::ResultsForce), 0);
    const ResultTreeModel& model = *window.grouped.nodes();
    bool found = false;
    for (int top = 0; top < model.rowCount(); ++top) {
        const QModelIndex node = model.index(top, 0);
        QString title;
        parseImageMarkup(model.node(node)->markup, &title);
        // Other categories are skipped; the one sought is known by its encoded title.
        if (title != "<b>A &lt;b&gt; &amp; C</b>") continue;
        found = true;
        bool shown = false;
        for (int child = 0; child < model.rowCount(node); ++child) {
            const ResultTreeNode* item = model.node(model.index(child, 0, node));
            if (item->record != message) continue;
            shown = true;
            QString text;
            parseImageMarkup(item->markup, &text);
            // The angle brackets and the ampersand are encoded, and the quotes stay as they are.
            EXPECT_EQ(text, "Use &lt;em&gt; &amp; \"quotes\"");
        }
        EXPECT_TRUE(shown);
    }
    // Needed because the checks in the loop are skipped without a word if the category is not
    // found.
    EXPECT_TRUE(found);
}

// Fills the tag counts and the two structure views from one result, then clears the result to see
// them go back.
TEST_F(ResultViews, StructureRowsAndTheOutput)
{
    fileinfoclass* record = open("page.html", Page);
    ASSERT_EQ(record->updateStructureResults(0), 0);
    const ResultListModel& rows = *window.tagCountList.rows();
    ASSERT_GT(rows.count(), 3);
    bool span = false, paragraph = false;
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.text(i, 0) == "span") {
            span = true;
            // One use, no start tag and one end tag. With no start tag there is nothing to take a
            // percentage of, so the cell holds a dash.
            EXPECT_EQ(rowTexts(window.tagCountList, i), (QStringList{"span", "1", "0", "1", "-"}));
        }
        if (rows.text(i, 0) == "p") {
            paragraph = true;
            // The page has three paragraphs, each with start and end tag, so the share is 100.00.
            EXPECT_EQ(rowTexts(window.tagCountList, i), (QStringList{"p", "3", "3", "3", "100.00"}));
        }
    }
    EXPECT_TRUE(span);
    EXPECT_TRUE(paragraph);
    // Element ascending: the initial order.
    for (int i = 1; i < rows.count(); ++i) EXPECT_LE(QString::compare(rows.text(i - 1, 0), rows.text(i, 0)), 0);
    ASSERT_NE(record->outputDocument, nullptr);
    EXPECT_TRUE(record->outputDocument->isAttached(&window.structureView));
    // One output document is attached to both views, so they show the same text without a second
    // copy of it.
    EXPECT_TRUE(record->outputDocument->isAttached(&window.structureView2));
    EXPECT_EQ(window.structureView.wrapMode(), QsciScintilla::WrapNone);
    EXPECT_FALSE(window.splitter.isHidden());
    // A cleared result puts the empty structure document back.
    record->clearResults(1);
    EXPECT_TRUE(window.emptyStructure.isAttached(&window.structureView));
    // With the tag gone the list no longer counts as filled, so a later refresh does not stop with
    // 2.
    EXPECT_EQ(window.tagCountList.tag, nullptr);
}

// Uses 501 links, one more than the limit of 500, to reach the tip, the notices and the filter
// that come with long lists.
TEST_F(ResultViews, ManyLinksWithBadOnlyKeepWarningsAndDropGoodAndUnchecked)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    for (int i = 0; i < 501; ++i) page += "<a href=\"p" + std::to_string(i) + ".html\">" + std::to_string(i) + "</a>\n";
    page += "</body></html>\n";
    fileinfoclass* record = open("links.html", page);
    ASSERT_EQ(record->getResultsFromDLL(0x1), 0);
    ASSERT_EQ(record->links->getCount(), 501u);
    // The statuses repeat every four links. 501 is 4 * 125 + 1, so the first status falls on 126
    // links and the other three on 125 each.
    const int statuses[] = {EditorLinkStore_Main::NotChecked, EditorLinkStore_Main::Good, EditorLinkStore_Main::Bad,
                            EditorLinkStore_Main::Warning};
    for (unsigned i = 0; i < 501; ++i) record->links->getPointer(i)->main->status = static_cast<int8_t>(statuses[i % 4]);
    // Index 2 has status Bad, so this link stays in the filtered list and its comment is what
    // makes the Comment column visible.
    record->links->getPointer(2)->main->comment = std::make_unique<StrStoreW>(u"moved");
    (*record->links->header)[LinkHeader::Counted] = 1;   // the counts stand as they are

    // The first bit asks for bad links only, the second allows the tip that explains it. Without
    // the tip bit the check on the tips below would fail.
    options().flags4 |= 0x40000;
    options().tipFlags |= 0x10000;
    ASSERT_EQ(record->updateLinksResults(0), 0);
    const ResultListModel& rows = *window.linksList.rows();
    EXPECT_EQ(rows.count(), 250);   // 125 bad and 125 warnings
    for (int i = 0; i < rows.count(); ++i) {
        const auto* entry = static_cast<const EditorLinkStore_Loc*>(rows.row(i).record);
        EXPECT_TRUE(entry->main->status == EditorLinkStore_Main::Bad || entry->main->status == EditorLinkStore_Main::Warning);
        // The image follows the link's status: 0 for bad and 1 for a warning.
        EXPECT_EQ(rows.row(i).image, entry->main->status == EditorLinkStore_Main::Bad ? 0 : 1);
    }
    // Status ascending: bad links first, each group by Order.
    EXPECT_EQ(rowTexts(window.linksList, 0).mid(0, 2), (QStringList{"3", "p2.html"}));
    // Row 125 is the first after the 125 bad links: the warning at index 3, with Order 4.
    EXPECT_EQ(rows.text(125, 0), "4");
    EXPECT_EQ(rows.text(0, LinksColumn::Bytes), "-");
    // The Comment column gets its width when a shown link has a comment and shrinks to 0 when none
    // has, as the second fill below checks.
    EXPECT_EQ(window.linksList.columnWidth(LinksColumn::Comment), 600);
    EXPECT_EQ(window.linkLabel.text(), "NA");
    EXPECT_EQ(window.linkButtonUpdates, 1);
    ASSERT_EQ(window.tips.size(), 1u);
    EXPECT_TRUE(window.tips[0].first.starts_with(u"Because there are more than 500 links"));
    // The tip travels with its bit, which ties the text to the setting that allows it.
    EXPECT_EQ(window.tips[0].second, 0x10000u);

    // All links shown: the other tip is not shown again in this run, the status says what happens.
    options().flags4 &= ~0x40000u;
    // Removes the one comment, so the next fill has none and hides the column.
    record->links->getPointer(2)->main->comment.reset();
    window.statusTexts.clear();
    // Needs the force flag, since the record and its result are the same as in the last fill.
    ASSERT_EQ(record->updateLinksResults(fileinfoclass::ResultsForce), 0);
    EXPECT_EQ(rows.count(), 501);
    EXPECT_EQ(window.linksList.columnWidth(LinksColumn::Comment), 0);
    EXPECT_EQ(window.tips.size(), 1u);
    ASSERT_GE(window.statusTexts.size(), 1u);
    // The list held 250 rows before this fill, too few for a clearing notice, so the notice about
    // populating comes first.
    EXPECT_EQ(window.statusTexts[0].first, u"Populating 501 links... this could take awhile...");
    // A list of more than 500 rows is cleared with a notice.
    window.statusTexts.clear();
    // Now the list does hold 501 rows, so emptying it is announced before it is filled again.
    ASSERT_EQ(record->updateLinksResults(fileinfoclass::ResultsForce), 0);
    ASSERT_GE(window.statusTexts.size(), 1u);
    EXPECT_EQ(window.statusTexts[0].first, u"Clearing 501 links in the 'Links' tab... this could take awhile...");

    // A null entry is no link to show.
    delete record->links->getPointer(7)->main;
    // Set to null after the delete so that nothing later follows or frees the old pointer.
    record->links->getPointer(7)->main = nullptr;
    // An entry without link data ends the refresh with an exception; it is not passed over in
    // silence.
    EXPECT_THROW(record->updateLinksResults(fileinfoclass::ResultsForce), Exception);
}

TEST_F(ResultViews, LinkSummaryAndTabImage)
{
    fileinfoclass* record = open("page.html", PageWithFaults);
    ASSERT_EQ(record->getResultsFromDLL(0x1), 0);
    const int total = static_cast<int>(record->links->getCount());
    // The expected text says "total links", which is right only for two or more.
    ASSERT_GE(total, 2);
    struct Case {
        int bad, warning, good, notChecked;
        std::u16string expected;
        int image;
    };
    // The total comes from the number of stored links and not from the header, so the four made-up
    // counts need not add up to it.
    const std::u16string all = formatInt(total) + u" total links.";
    // One takes the singular, zero and the rest the plural. The image goes by the first kind
    // present in the order bad, warning, not checked, good: with 2 good and 1 not checked it is
    // Message, and with no counts at all it is Nothing.
    const Case cases[] = {
        {0, 0, 0, 0, u"0 bad links, 0 warning links, 0 good links, 0 links not checked, " + all, ResultImage::Nothing},
        {1, 1, 1, 1, u"1 bad link, 1 warning link, 1 good link, 1 link not checked, " + all, ResultImage::Error},
        {0, 2, 2, 2, u"0 bad links, 2 warning links, 2 good links, 2 links not checked, " + all, ResultImage::Warning},
        {0, 0, 2, 1, u"0 bad links, 0 warning links, 2 good links, 1 link not checked, " + all, ResultImage::Message},
        {0, 0, 1, 0, u"0 bad links, 0 warning links, 1 good link, 0 links not checked, " + all, ResultImage::Comment},
    };
    IntStoreW& header = *record->links->header;
    for (const Case& c : cases) {
        header[LinkHeader::BadLinks] = c.bad;
        header[LinkHeader::WarningLinks] = c.warning;
        header[LinkHeader::GoodLinks] = c.good;
        header[LinkHeader::NotCheckedLinks] = c.notChecked;
        // Marks the counts as done, so the summary takes the numbers written above and does not
        // count the links again.
        header[LinkHeader::Counted] = 1;
        // Emptied in each round so that the size check sees the one text of this call.
        window.statusTexts.clear();
        record->showLinkSummary(1);
        ASSERT_EQ(window.statusTexts.size(), 1u);
        EXPECT_EQ(window.statusTexts[0].first, c.expected);
        EXPECT_EQ(window.statusTexts[0].second, MainWindowServices::StatusGreen);
        record->updateLinksSheet(1);
        EXPECT_EQ(window.tabImages[ResultsPage::Links], c.image);
    }
}

// Follows updateResults as it picks the active page, sets the images of the tabs and adds the
// structure views when their panel is open.
TEST_F(ResultViews, UpdateResultsFillsTheActivePageAndSetsTabImages)
{
    fileinfoclass* record = open("page.html", Page);
    window.page = ResultsPage::Grouped;
    EXPECT_EQ(record->updateResults(fileinfoclass::ResultsSummary), 0);
    EXPECT_EQ(window.grouped.tag, record);
    EXPECT_EQ(window.messageList.tag, nullptr) << "only the active page";
    EXPECT_EQ(window.tagCountList.tag, nullptr);
    EXPECT_EQ(window.summaries, 1);
    EXPECT_EQ(window.selectedMessages, (std::vector<int>{25}));
    const IntStoreW& counts = *record->messages->header;
    // A tab shows the first of its four counts that is above zero: 0, 2, 0, 5 gives image 1. With
    // four zeros the answer is 4, the image for nothing found.
    auto expected = [&](int first) {
        for (int i = 0; i < 4; ++i)
            if (counts[static_cast<unsigned>(first + i)] > 0) return i;
        return 4;
    };
    EXPECT_EQ(window.tabImages[ResultsPage::Message], expected(MessageCounts::Listed));
    EXPECT_EQ(window.tabImages[ResultsPage::Grouped], expected(MessageCounts::Grouped));
    EXPECT_EQ(window.tabImages[ResultsPage::Styles], expected(MessageCounts::Style));
    EXPECT_EQ(window.tabImages[ResultsPage::Accessibility], expected(MessageCounts::Accessibility));
    // States the image outright, since the lambda above would also agree with a result that found
    // nothing.
    EXPECT_EQ(window.tabImages[ResultsPage::Message], ResultImage::Error);

    // The structure panel fills the structure views whatever the page; the
    // Line-only flag leaves the other pages.
    window.structurePanelVisible = true;
    window.page = ResultsPage::Links;
    EXPECT_EQ(record->updateResults(fileinfoclass::ResultsSummary), 0);
    // The active page is Links, so the tag counts can only have been filled because the structure
    // panel is visible.
    EXPECT_EQ(window.tagCountList.tag, record);
    EXPECT_EQ(window.linksList.tag, record);
    EXPECT_NE(window.statusTexts.back().first.find(u" total link"), std::u16string::npos);
    EXPECT_EQ(record->updateResults(fileinfoclass::ResultsLineOnly), 0);
    // With Links active, a refresh limited to the Line page leaves the line list untouched.
    EXPECT_EQ(window.lineList.tag, nullptr);

    prg->runState->closing = 1;
    // While the program is closing the refresh answers 3 and does no more.
    EXPECT_EQ(record->updateResults(0), 3);
    // The run state is shared through prg, so the flag is taken back before the test ends.
    prg->runState->closing = 0;
}

TEST_F(ResultViews, MessageViewForTwoMessagesOnOneLine)
{
    fileinfoclass record(nullptr);
    // Puts a message made by hand into the record's store and returns the pointer, so a test can
    // ask for that message later. No result is needed, since the view works from the stored
    // messages.
    auto add = [&](const char16_t* text, int line, unsigned flags) {
        auto* m = new msginfoclass;
        m->text.setString(text);
        m->line = line;
        m->messageFlags = flags;
        record.messages->addPointer(m);
        return m;
    };
    msginfoclass* first = add(u"First message.", 3, 0);
    add(u"Style note.", 3, msginfoclass::StyleMessage);
    add(u"Elsewhere.", 4, 0);
    add(u"Access note.", 3, msginfoclass::AccessibilityMessage);
    // With this option the view adds the other messages of the same line and a count; without it
    // the chosen message stands alone, as the end of the test shows.
    options().flags5 |= 0x2000;
    fileinfoclass::fillMessageView(&record, first);
    EXPECT_EQ(window.messageViewLines(),
              (std::vector<std::u16string>{u"First message.", u"---", u"(Styles) Style note.", u"---",
                                           u"(Accessibility) Access note.", u"---", u"3 messages for line 3"}));
    msginfoclass* alone = record.messages->getPointer(2);
    fileinfoclass::fillMessageView(&record, alone);
    // A single message gets the singular form in the count.
    EXPECT_EQ(window.messageViewLines(), (std::vector<std::u16string>{u"Elsewhere.", u"---", u"1 message for line 4"}));
    options().flags5 &= ~0x2000u;
    fileinfoclass::fillMessageView(&record, first);
    EXPECT_EQ(window.messageViewLines(), (std::vector<std::u16string>{u"First message.", u"---"}));
}

TEST_F(ResultViews, ShowMessageDetailsSelectsOrHighlightsTheSpan)
{
    fileinfoclass* record = open("page.html", Page);
    ASSERT_EQ(record->getResultsFromDLL(8), 0);
    msginfoclass* message = nullptr;
    for (unsigned i = 0; i < record->messages->getCount() && !message; ++i) {
        msginfoclass* m = record->messages->getPointer(i);
        // The jump needs a marker to find the place and a length to have a span. Messages about
        // the whole document may lack both.
        if (m->markerNumber >= 0 && m->character > 0 && m->length > 0) message = m;
    }
    ASSERT_NE(message, nullptr);
    // A span running past its line is cut at the line's end.
    message->length = 10000;
    QsciScintilla& view = window.views[0];
    SetViewDocument(&view, record->editDocument.get());
    const EditDocument& text = *record->editDocument;
    // The start comes from the marker and not from the message's own line and column.
    const int start = record->getMessageMarkOffset(message->markerNumber);
    const int line = text.lineFromOffset(start);
    // The document counts in offsets and Scintilla in positions, so both ends are converted before
    // they are compared with the view's answers.
    const long from = text.positionFromOffset(start);
    const long to = text.positionFromOffset(text.lineStartOffset(line) + text.lineLength(line));
    // The check of the position before the end needs a span that is not empty.
    ASSERT_LT(from, to);

    options().flags2V45 |= 0x2000;   // select
    // Starting on another page shows that the jump itself brings the editor forward.
    window.mainPage = MainPage::Other;
    showMessageDetails(record, message, 0);
    EXPECT_EQ(record->selectedMessage, message);
    EXPECT_EQ(window.messageViewLines().at(0), message->text.view());
    EXPECT_EQ(window.mainPage, MainPage::Editor);
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), from);
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), to);

    options().flags2V45 &= ~0x2000u;   // highlight
    showMessageDetails(record, message, 0);
    // With highlighting the selection must be empty: the caret goes to the start of the span and
    // an indicator marks the text.
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
              view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), from);
    auto highlighted = [&](long position) {
        // The indicator's value is above 0 where the highlight covers the position. The cast picks
        // the right overload of SendScintilla.
        return view.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                  static_cast<unsigned long>(MessageHighlightIndicator), position) != 0;
    };
    EXPECT_TRUE(highlighted(from));
    EXPECT_TRUE(highlighted(to - 1));
    // The end is exclusive: the position before it is marked and the end itself is not.
    EXPECT_FALSE(highlighted(to));

    // Flag 1: the message view only; the highlight is gone, the caret stays.
    view.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    showMessageDetails(record, message, 1);
    EXPECT_FALSE(highlighted(from));
    // The caret was put at 0 just before, away from the span, so a jump made in spite of the flag
    // would show here.
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 0);
}

TEST_F(ResultViews, SelectResultsSheetGoesToTheFirstPageWithFindings)
{
    fileinfoclass* record = open("page.html", Page);
    // Opening a document marks its result as new, and that mark is what selectResultsSheet acts
    // on.
    ASSERT_TRUE(record->flags & fileinfoclass::NewResults);
    window.mainPage = MainPage::Other;   // a page without the editor: nothing happens
    // Without the editor page the call leaves the mark in place, so the jump is still due when the
    // editor comes up.
    record->selectResultsSheet(0x40);
    EXPECT_TRUE(window.nextMessages.empty());
    EXPECT_TRUE(record->flags & fileinfoclass::NewResults);

    window.mainPage = MainPage::Editor;
    // Makes sure there are listed errors or warnings, the condition for choosing the Message page.
    ASSERT_GT(record->getInteger(0x2000), 0);
    record->selectResultsSheet(0x40);
    // The argument is combined with the page's own bits: 0x40 with 0x6 gives 0x46. The Grouped
    // page below uses 0xa, and with argument 0 that is the whole value.
    EXPECT_EQ(window.nextMessages, (std::vector<int>{0x46}));
    // The mark is used up, so a result leads to one jump.
    EXPECT_FALSE(record->flags & fileinfoclass::NewResults);

    // Nothing listed: the Grouped page's errors and warnings.
    options().flags2V45 &= ~(0x10u | 0x40u | 0x1000u);
    // A second document is opened after the options change, because listing is decided when the
    // messages are read and the first record has read its own already.
    fileinfoclass* grouped = open("grouped.html", Page);
    // The two counts set up the case: nothing on the Message page, but errors or warnings on the
    // Grouped page.
    ASSERT_EQ(grouped->getInteger(0x2000), 0);
    ASSERT_GT(grouped->getInteger(0x4000), 0);
    window.nextMessages.clear();
    grouped->selectResultsSheet(0);
    EXPECT_EQ(window.nextMessages, (std::vector<int>{0xa}));
}

// Sends progress commands through the queue and checks what the hook refreshes on the way and at
// the end.
TEST_F(ResultViews, LinkCheckProgressRefreshesTheCurrentDocumentsLinksPage)
{
    fileinfoclass* record = open("page.html", PageWithFaults);
    // The refresh looks up the window's current document, so it has to be set before the queue
    // runs.
    window.current = record;
    // The hook is a global pointer. It is set for this test and put back to null at the end, so
    // that no later test calls it.
    linkCheckRefreshHook = updateLinksAfterCheck;
    for (const char16_t* progress : {u"-LinkCheckMessage 10", u"-LinkCheckMessage 40"})
        prg->runState->postCommand(progress, 0);
    // Posting just stores the commands; nothing is refreshed until the queue is processed here.
    ProcessCommandQueue();
    EXPECT_EQ(window.tabImages.count(ResultsPage::Links), 1u) << "the tab image at 40%";
    EXPECT_EQ(window.linksList.tag, nullptr) << "the list waits for the end";
    EXPECT_EQ(window.linkButtonUpdates, 0);

    // 101 lies above the percentages and marks the end of the check, when the list itself is
    // filled.
    prg->runState->postCommand(u"-LinkCheckMessage 101", 0);
    ProcessCommandQueue();
    EXPECT_EQ(window.linksList.tag, record);
    EXPECT_GT(window.linksList.rows()->count(), 0);
    EXPECT_EQ(window.linkButtonUpdates, 2);   // the list's fill and the end of the check
    linkCheckRefreshHook = nullptr;
}
