/*
 * Exercises the Qt helpers on real widgets: finding, naming, selecting and deleting tree nodes by
 * text, pointing a file dialog at a path, moving focus, and waiting for a browser. The wait tests
 * replace the browser with a scripted one and the pause with a callback that only records, so
 * durations are compared as numbers and no time passes. The browser script advances on each query,
 * so the number of queries a wait makes is part of what is tested.
 */
#include "foundation_qt/browserwait.h"
#include "foundation_qt/filedialog.h"
#include "foundation_qt/focushelpers.h"
#include "foundation_qt/treehelpers.h"

#include "foundation/char16.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

TEST(WindowHelpers, TreeNodesByText)
{
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Site")});
    auto* pages = new QTreeWidgetItem(root, QStringList{QStringLiteral("Pages")});
    auto* index = new QTreeWidgetItem(pages, QStringList{QStringLiteral("index.html")});
    // This later root differs from the nested "Pages" only in case, so the node returned for
    // "PAGES" shows which one the search meets first.
    new QTreeWidgetItem(&tree, QStringList{QStringLiteral("pages")});
    // Collapsed on purpose: selecting index.html further down has to open this parent again.
    pages->setExpanded(false);

    EXPECT_EQ(findTreeNodeByText(&tree, u"PAGES"), pages);       // tree order: children before the next root
    EXPECT_EQ(findTreeNodeByText(&tree, u"Index.HTML"), index);
    EXPECT_EQ(findTreeNodeByText(&tree, u"none"), nullptr);
    QTreeWidget empty;
    EXPECT_EQ(findTreeNodeByText(&empty, u"x"), nullptr);

    StrStoreW path;
    getTreeNodePath(path, index);
    EXPECT_EQ(path, u"Site > Pages > index.html");
    // The same store is passed again, so each call has to replace the old path rather than append
    // to it.
    getTreeNodePath(path, root);
    EXPECT_EQ(path, u"Site");
    getTreeNodePath(path, nullptr);
    EXPECT_EQ(path, u"");

    selectTreeNodeByText(&tree, u"index.html");
    EXPECT_EQ(tree.currentItem(), index);
    EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{index});
    EXPECT_TRUE(pages->isExpanded());

    // The first match is the nested "Pages", not the second root. Its child goes with it, so
    // index.html is no longer found, and the pointers pages and index must not be used after this
    // line.
    EXPECT_TRUE(deleteTreeNodeByText(&tree, u"pages"));
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_FALSE(deleteTreeNodeByText(&tree, u"index.html"));
}

TEST(WindowHelpers, FileDialogFromPath)
{
    QTemporaryDir site;
    ASSERT_TRUE(site.isValid());
    // Kept in a named string because the table holds only a pointer into it.
    const std::u16string inSite = fromUtf8(site.path().toStdString() + "/index.html");
    struct Case {
        const char16_t* path;
        QString folder;   // empty: not set
        QString file;
    };
    const Case cases[] = {
        {inSite.c_str(), site.path(), QStringLiteral("index.html")},
        {u"/index.html", QStringLiteral("/"), QStringLiteral("index.html")},
        {u"index.html", QString(), QStringLiteral("index.html")},
    };
    for (const Case& c : cases) {
        QFileDialog dialog;
        // Qt's own widget dialog lets the directory and selection be read back without a platform
        // dialog being opened.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        setupFileDialog(&dialog, c.path);
        // A bare file name names no folder, so there is nothing to compare the dialog's directory
        // with.
        if (!c.folder.isEmpty()) {
            EXPECT_EQ(dialog.directory().absolutePath().toStdString(), c.folder.toStdString());
        }
        const QStringList selected = dialog.selectedFiles();
        ASSERT_FALSE(selected.isEmpty());
        // selectedFiles gives full paths, so only the last part is compared; for the bare name the
        // rest depends on the current folder.
        EXPECT_EQ(QFileInfo(selected.first()).fileName().toStdString(), c.file.toStdString());
    }
    // A widget that is no file dialog must be left as it was, here with its text intact.
    QLineEdit notADialog(QStringLiteral("kept"));
    setupFileDialog(&notADialog, u"/srv/x.html");
    EXPECT_EQ(notADialog.text(), QStringLiteral("kept"));
}

TEST(WindowHelpers, FocusHelpers)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit;
    auto* disabled = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(disabled);
    disabled->setEnabled(false);
    form.show();
    // Qt gives keyboard focus only inside the active window, so the focus checks depend on this
    // call.
    QApplication::setActiveWindow(&form);

    safeSetFocus(edit);
    EXPECT_TRUE(isFocusInside(edit));
    EXPECT_TRUE(isFocusInside(&form));
    // A disabled widget cannot take the focus, and the failed attempt must not take it away from
    // edit either.
    safeSetFocus(disabled);
    EXPECT_FALSE(isFocusInside(disabled));
    EXPECT_TRUE(isFocusInside(edit));
    safeSetFocus(nullptr);
    EXPECT_FALSE(isFocusInside(nullptr));

    QWidget tip;
    showNoActivate(&tip);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(tip.testAttribute(Qt::WA_ShowWithoutActivating));
    pumpMessages();
}

namespace {

// Browser whose answers follow from counters. The interface's queries are const, so they cast that
// away to count; this is valid as long as no FakeBrowser object is itself declared const.
struct FakeBrowser : BrowserControl {
    int busyChecks = 0;   // isBusy answers true this many times
    int readyAfter = 0;   // readyState answers 4 from this check on
    int readyChecks = 0;
    bool stopped = false;
    // The value is tested before it is lowered: with 2 the answers are true, true, false.
    bool isBusy() const override { return const_cast<FakeBrowser*>(this)->busyChecks-- > 0; }
    void stop() override { stopped = true; }
    // The count is raised before the comparison: with readyAfter 3 the first three checks answer 1
    // and the fourth answers 4.
    int readyState() const override { return ++const_cast<FakeBrowser*>(this)->readyChecks > readyAfter ? 4 : 1; }
};

}  // namespace

TEST(WindowHelpers, BrowserWaits)
{
    struct Case {
        unsigned flags;
        int busy;
        bool stopped;
        std::vector<int> pauses;
    };
    // With 0x1 a busy browser is stopped and a pause of 0 comes first; three busy answers then
    // leave two pauses of 100. With 0x2 nothing is stopped and two busy answers give two pauses.
    // With no flag there is no wait at all, even when busy.
    const Case cases[] = {
        {0x1, 3, true, {0, 100, 100}},
        {0x2, 2, false, {100, 100}},
        {0x1, 0, false, {0}},
        {0x0, 3, false, {}},
    };
    for (const Case& c : cases) {
        FakeBrowser browser;
        browser.busyChecks = c.busy;
        std::vector<int> pauses;
        waitForBrowserWith(&browser, c.flags, [&](int ms) { pauses.push_back(ms); });
        EXPECT_EQ(browser.stopped, c.stopped) << c.flags;
        EXPECT_EQ(pauses, c.pauses) << c.flags;
    }

    for (int readyAfter : {0, 3, 30}) {
        FakeBrowser browser;
        browser.readyAfter = readyAfter;
        BrowserControl* holder = &browser;
        bool ready = false;
        int pauses = 0;
        // The wait gives up after 25 pauses, which leaves room for 26 checks. With readyAfter 3 it
        // pauses three times and succeeds; with 30 it pauses 25 times and fails.
        EXPECT_EQ(waitForBrowserReadyWith(holder, ready, [&](int) { ++pauses; }), readyAfter < 26);
        EXPECT_EQ(ready, readyAfter < 26);
        EXPECT_EQ(pauses, std::min(readyAfter, 25));
    }

    FakeBrowser browser;
    browser.readyAfter = 10;
    BrowserControl* holder = &browser;
    bool ready = true;
    int pauses = 0;
    // The callback clears the caller's own pointer, so the wait has to look at it again after each
    // pause. It ends at the second pause, although the browser would have become ready only after
    // ten.
    EXPECT_FALSE(waitForBrowserReadyWith(holder, ready, [&](int) {
        if (++pauses == 2) holder = nullptr;   // the browser went away
    }));
    EXPECT_EQ(pauses, 2);
    BrowserControl* none = nullptr;
    EXPECT_FALSE(waitForBrowserReady(none, ready));
}
