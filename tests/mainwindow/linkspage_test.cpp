// The Links page of the main window: its rows and labels, finding a link in
// the text, the columns menu, the bad-only option, the exports and copying a
// link, on pages validated by the real engine.
#include "linksfixture.h"

#include "foundation/char16.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/menutree.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>

namespace {

// selectRow works on rows that validatedPage has already listed, so a test opens its page before
// it selects anything.
class LinksPage : public LinksFixture {
protected:
    void selectRow(int row)
    {
        ResultListView& list = *window->LinksListView;
        // One cell is enough: the Rows flag widens the selection to the full row, and
        // ClearAndSelect drops the row selected before. The view's current index stays where it
        // was, because select does not move it.
        list.selectionModel()->select(list.rows()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // QLabel::text returns a temporary, so the characters are copied into a string of their own
    // before the statement ends.
    std::u16string text(const QLabel* label) const { return std::u16string(viewOf(label->text())); }
    std::u16string clipboard() const { return std::u16string(viewOf(QGuiApplication::clipboard()->text())); }
    QAction* columnItem(const char* name) const { return window->menuTree->action(name); }
};

TEST_F(LinksPage, RowsLabelsAndCopyLink)
{
    // The address holds a percent escape, a character reference and a plus, so that the two labels
    // differ: LinkLabel keeps the written form, while AbsoluteLabel shows a space for %20 and a
    // bare ampersand. The plus stays a plus in both.
    const std::string address = "http://127.0.0.1:9/a%20b.html?x=1&amp;amp;y=2+3";
    fileinfoclass* page =
        validatedPage("page.html", "<a href=\"" + address + "\">one</a> <a href=\"two.html\">two</a>");
    ResultListView& list = *window->LinksListView;
    ASSERT_EQ(list.rows()->count(), 2);
    // Fails only when the list is hidden although LinksPanel2 is set to show on its sheet.
    EXPECT_TRUE(list.isVisible() || !window->LinksPanel2->isVisibleTo(window->LinksSheet));
    EXPECT_EQ(text(window->LinkLabel), u"NA");

    selectRow(0);
    EXPECT_EQ(text(window->LinkLabel), u"http://127.0.0.1:9/a%20b.html?x=1&amp;amp;y=2+3") << "as written";
    EXPECT_EQ(text(window->AbsoluteLabel), u"http://127.0.0.1:9/a b.html?x=1&y=2+3");
    EXPECT_EQ(statusText(), u"0 bad links, 0 warning links, 0 good links, 2 links not checked, 2 total links.");

    window->ResultsPopupCopyLinkToClipboardClick();
    EXPECT_EQ(clipboard(), u"http://127.0.0.1:9/a b.html?x=1&y=2+3");

    list.clearSelection();
    // With no row selected there is no link to take, and the status line reports that.
    window->ResultsPopupCopyLinkToClipboardClick();
    EXPECT_EQ(statusText(), u"Couldn't copy any links.");

    // A row's comment goes to the Message Window.
    page->links->getPointer(1)->main->comment = std::make_unique<StrStoreW>(u"moved");
    // The comment was written straight into the link's record, so a forced update must bring the
    // rows up to date before they are read.
    page->updateLinksResults(fileinfoclass::ResultsForce);
    // The row is looked up by its link text in column 1, so the test does not depend on the order
    // of the two rows.
    const int commented = list.rows()->text(0, 1) == QStringLiteral("two.html") ? 0 : 1;
    selectRow(commented);
    EXPECT_EQ(window->LMDResultsMessageEdit->text(), QStringLiteral("moved\n---"));

    // A column click sorts by it, a second one the other way round.
    window->LinksListViewColumnClick(1);
    const QString first = list.rows()->text(0, 1);
    window->LinksListViewColumnClick(1);
    // With two different links, turning the order round moves the text of row 0 to row 1.
    EXPECT_EQ(list.rows()->text(1, 1), first);
    EXPECT_NE(list.rows()->text(0, 1), first);
}

TEST_F(LinksPage, DoubleClickFindsTheLinkThenTheNextOccurrence)
{
    fileinfoclass* page =
        validatedPage("page.html", "<a href=\"one.html\">1</a> <a href=\"two.html\">2</a> <a href=\"one.html\">3</a>");
    const std::u16string text = page->editDocument->text();
    // Offsets in the document text are compared with positions from Scintilla, which count bytes.
    // The two agree because the page is plain ASCII; other characters ahead of a link could make
    // them differ.
    const auto at = [&](const char16_t* link, std::size_t from) {
        return static_cast<int>(text.find(link, from));
    };
    QsciScintilla& view = *window->LMDEdit1;
    const auto selectionStart = [&] { return static_cast<int>(view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)); };
    // Puts the caret at a known place, whatever opening and validating the page did to it.
    view.setCursorPosition(0, 0);

    selectRow(0);
    window->LinksListViewDblClick();
    EXPECT_EQ(selectionStart(), at(u"one.html", 0));
    EXPECT_EQ(view.selectedText(), QStringLiteral("one.html"));
    EXPECT_EQ(statusText(), u"Press F3 to find the next matching link (if any).");
    window->LinksListViewDblClick();
    // Looking from one past the first hit gives the expected second one: the first and third links
    // start 50 characters apart, with two.html between them.
    EXPECT_EQ(selectionStart(), at(u"one.html", at(u"one.html", 0) + 1)) << "the same link again";

    selectRow(1);
    view.setCursorPosition(0, 0);
    window->LinksListViewDblClick();
    EXPECT_EQ(selectionStart(), at(u"two.html", 0));
    // The window points at the search text in use, and that text now holds the link of the row
    // clicked last, no longer one.html.
    EXPECT_EQ(window->currentLinkSearchText, &window->linkSearchText1);
    EXPECT_EQ(window->linkSearchText1.view(), u"two.html");
}

TEST_F(LinksPage, F3ContinuesTheDoubleClicksSearch)
{
    fileinfoclass* page = validatedPage("page.html", "<a href=\"one.html\">1</a> <a href=\"One.html\">2</a> "
                                                     "<a href=\"one.html\">3</a>");
    const std::u16string text = page->editDocument->text();
    QsciScintilla& view = *window->LMDEdit1;
    const auto selectionStart = [&] { return static_cast<int>(view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)); };
    const int first = static_cast<int>(text.find(u"one.html"));
    selectRow(0);
    // The selected row supplies the search text, so the test stops here if row 0 is not the
    // lower-case link.
    ASSERT_EQ(window->LinksListView->rows()->text(0, 1), QStringLiteral("one.html"));
    window->LinksListViewDblClick();
    EXPECT_EQ(selectionStart(), first);
    // Case-sensitive: "One.html" is passed over.
    window->SearchFindAgainClick();
    // u16string::find is case-sensitive too, so the expected position is the third link, 50
    // characters after the first, and not "One.html" at 25.
    EXPECT_EQ(selectionStart(), static_cast<int>(text.find(u"one.html", first + 1)));
}

TEST_F(LinksPage, ColumnsMenu)
{
    validatedPage("page.html", "<a href=\"one.html\">1</a>");
    ResultListView& list = *window->LinksListView;
    // The popup handler runs before each reading of the check marks, because they are brought in
    // line with the columns when the menu opens.
    window->LinksColumnsPopup();
    EXPECT_FALSE(columnItem("LinksColumnsComment")->isChecked()) << "no link has a comment";
    window->LinksColumnsAll->trigger();
    window->LinksColumnsPopup();
    ASSERT_TRUE(columnItem("LinksColumnsComment")->isChecked());
    columnItem("LinksColumnsComment")->trigger();
    // A hidden column is one of width 0. Columns count from 0 in the order of the export's heading
    // line, so Content-Type is 6 and Comment is 7.
    EXPECT_EQ(list.columnWidth(7), 0);
    window->LinksColumnsPopup();
    EXPECT_FALSE(columnItem("LinksColumnsComment")->isChecked());

    // The default set includes the Comment column even though no link here has a comment, unlike
    // the columns found right after validation.
    window->LinksColumnsDefault->trigger();
    window->LinksColumnsPopup();
    for (const char* shown : {"LinksColumnsOrder", "LinksColumnsLink", "LinksColumnsAbsoluteURL", "LinksColumnsType",
                              "LinksColumnsBytes", "LinksColumnsComment"})
        EXPECT_TRUE(columnItem(shown)->isChecked()) << shown;
    EXPECT_FALSE(columnItem("LinksColumnsContentType")->isChecked());
    EXPECT_EQ(list.columnWidth(6), 0);

    window->LinksColumnsAll->trigger();
    EXPECT_EQ(list.columnWidth(6), 150);
    EXPECT_EQ(list.columnWidth(7), 600);
    window->LinksColumnsPopup();
    EXPECT_TRUE(columnItem("LinksColumnsContentType")->isChecked());
    EXPECT_TRUE(settings().flags3 & 0x8u);
}

TEST_F(LinksPage, OnlyTheBadLinksOfALongList)
{
    // 597 links to the page itself and three missing ones on the site.
    std::string body;
    for (int i = 0; i < 600; ++i) {
        // The missing targets sit near the start, in the middle and at the very end (index 599),
        // so a filter that stopped early would lose one. Each has a path of its own.
        const std::string target = i == 3 || i == 300 || i == 599 ? url("/missing" + std::to_string(i))
                                                                  : "long.html";
        body += "<a href=\"" + target + "\">" + std::to_string(i) + "</a>\n";
    }
    fileinfoclass* page = validatedPage("long.html", body);
    // The 597 links to the same page are kept as separate records, not merged into one.
    ASSERT_EQ(page->links->getCount(), 600u);
    ASSERT_TRUE(settings().flags4 & 0x40000u) << "on by default";
    window->LinksPlayBtnClick();
    ASSERT_TRUE(waitForCheck());
    EXPECT_EQ(window->LinksListView->rows()->count(), 3);

    // The command flips the option: the first click turns it off and brings back the full 600
    // rows, the second one below turns it on again.
    window->ResultsPopupShowOnlyBadLinksClick();
    EXPECT_EQ(window->LinksListView->rows()->count(), 600);
    window->ResultsPopupLinksPopup();
    EXPECT_FALSE(window->ResultsPopupShowOnlyBadLinks->isChecked());

    // Starting from another page shows that the command also brings the Links page to the front.
    window->ResultsPageControl->setCurrentIndex(ResultsPage::Message);
    window->ResultsPopupShowOnlyBadLinksClick();
    EXPECT_EQ(window->activeResultsPage(), ResultsPage::Links);
    ASSERT_EQ(window->LinksListView->rows()->count(), 3);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(linkOfRow(row).status, EditorLinkStore_Main::Bad);
    window->ResultsPopupLinksPopup();
    EXPECT_TRUE(window->ResultsPopupShowOnlyBadLinks->isChecked());
}

TEST_F(LinksPage, ExportsIntoANewDocument)
{
    // The single-quoted attribute lets the link contain a double quote, which the comma-separated
    // export has to double.
    fileinfoclass* page =
        validatedPage("page.html", "<a href='q\"uote.html'>1</a> <a href=\"" + url("/ok") + "\">2</a>");
    page->links->getPointer(1)->main->comment = std::make_unique<StrStoreW>(u"said \"hi\"");
    StrStoreW name;
    page->getName(name, 10);
    // The absolute address depends on where the test's page lies, so it is taken from the record
    // and not spelled out.
    const std::u16string absolute = page->links->getPointer(0)->main->absoluteUrl.getText();
    const std::u16string ok = fromUtf8(url("/ok"));
    std::u16string quoted = absolute;
    // Doubles the quote for the expected export field. insert would throw if the address had no
    // quote, and only the first one is doubled, so the address must hold exactly one.
    quoted.insert(quoted.find(u'"'), 1, u'"');

    // Runs one export and returns its text. The new document becomes current, so the page is made
    // current again at the end; otherwise the next export would start from the exported text.
    const auto exported = [&](int flags) {
        const int before = window->LMDTabBar1->count();
        EXPECT_EQ(window->ExportLinks(flags), 0);
        EXPECT_EQ(window->LMDTabBar1->count(), before + 1);
        fileinfoclass* target = window->getCurrentFileInfo();
        EXPECT_NE(target, page);
        EXPECT_FALSE(target->editDocument->canUndo()) << "one edit, its history cleared";
        int line = -1, index = -1;
        window->currentEditView->getCursorPosition(&line, &index);
        EXPECT_EQ(line + index, 0);
        const std::u16string text = target->editDocument->text();
        makeCurrent(page);
        return text;
    };
    const std::u16string header = u"\n" + std::u16string(u"%s") + u" link export for \"" + std::u16string(name.view()) +
                                  u"\":\nGenerated by Zorp Vantor v14.05 (";
    // Puts the kind in place of the two characters "%s" and compares the beginning only. The
    // header stops at the opening bracket, and the checks of the body go on after the first ")"
    // that ends a line.
    const auto starts = [&](const std::u16string& text, const char16_t* kind) {
        std::u16string h = header;
        h.replace(h.find(u"%s"), 2, kind);
        return text.substr(0, h.size()) == h;
    };

    // As the expected texts show, 0x1 lists all the links, adding 0x10 limits the lists to bad
    // ones, and adding 0x20 gives comma-separated lines without the header.
    const std::u16string all = exported(0x1);
    EXPECT_TRUE(starts(all, u"All"));
    EXPECT_EQ(all.substr(all.find(u")\n") + 2),
              u"\nAbsolute URLs:\n-----\n" + absolute + u"\n" + ok + u"\n\nLinks as used in the document:\n-----\n"
              u"q\"uote.html\n" + ok + u"\n\n");

    // No link was checked, so none is bad: the headings are still written, with nothing under
    // them.
    const std::u16string bad = exported(0x11);
    EXPECT_TRUE(starts(bad, u"Error"));
    EXPECT_EQ(bad.substr(bad.find(u")\n") + 2),
              u"\nAbsolute URLs:\n-----\n\nLinks as used in the document:\n-----\n\n");

    // Text fields are quoted and their inner quotes doubled, so the comment said "hi" ends in
    // three quotes: two for its own and one that closes the field. Order and Bytes stay bare
    // numbers.
    EXPECT_EQ(exported(0x21),
              u"Order,Link,Absolute URL,Status,Type,Bytes,Content-Type,Comment\n"
              u"1,\"q\"\"uote.html\",\"" + quoted + u"\",\"[not checked]\",\"a href\",0,\"\",\"\"\n"
              u"2,\"" + ok + u"\",\"" + ok + u"\",\"[not checked]\",\"a href\",0,\"\",\"said \"\"hi\"\"\"\n");

    clearCurrent();
    // Without a current document there is nothing to export, and the call returns -1.
    EXPECT_EQ(window->ExportLinks(0x1), -1);
}

TEST_F(LinksPage, LinkInformationPanel)
{
    // isVisibleTo asks whether the panel would show if its sheet did, so the answer does not
    // depend on which results page is in front.
    ASSERT_TRUE(window->LinksPanel->isVisibleTo(window->LinksSheet));
    window->HideLinkInformationPanelMenuItem->trigger();
    EXPECT_FALSE(window->LinksPanel->isVisibleTo(window->LinksSheet));
    EXPECT_FALSE(settings().flags2V45 & 0x10000u);
    // The View menu's handler must run before the mark is read; it picks up the change made
    // through the other item.
    window->MainViewSubmenuPopup();
    EXPECT_FALSE(window->ViewLinkInfoPanel->isChecked());
    window->ViewLinkInfoPanel->trigger();
    EXPECT_TRUE(window->LinksPanel->isVisibleTo(window->LinksSheet));
}

} // namespace
