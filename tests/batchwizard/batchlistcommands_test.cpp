/*
 * Checks how the batch wizard's window opens, saves and clears target lists, and what it remembers
 * of them: the current list file, the recent lists and the last report. The tests call the
 * window's handlers directly, trigger an action or post a command, then read the options, the
 * list, the caption and the status text. Dialogs are answered from queues, so an answer has to be
 * pushed before the call that asks for it. Questions in message boxes draw on boxes.answers, file
 * dialogs on fileAnswers.
 */
#include "wizardwindowfixture.h"

#include "app/commandqueue.h"
#include "batchwizard/targetlistfile.h"
#include "platform/taskdialog/filedialoganswers.h"

#include <QAction>
#include <QMenu>

namespace {

class BatchListCommands : public WizardWindowFixture {
protected:
    BatchListCommands()
    {
        // The hook is in place before the window is made, and the one it replaces is kept for the
        // destructor.
        previousFiles = setFileDialogAnswerHook([this](const FileDialogRequest& request) {
            fileRequests.push_back(request);
            // With no answer queued the dialog gets a default answer, and the request is still
            // recorded, so a test can tell that an unexpected dialog was asked for.
            if (fileAnswers.empty()) return FileDialogAnswer{};
            FileDialogAnswer answer = fileAnswers.front();
            // Answers are used up from the front, one for each dialog, in the order they were
            // pushed.
            fileAnswers.erase(fileAnswers.begin());
            return answer;
        });
        makeWindow();
    }
    // The hook captures this, so it must be gone before the fixture is.
    ~BatchListCommands() override { setFileDialogAnswerHook(std::move(previousFiles)); }

    // Writes a list file by way of a separate BatchTargetList, so the window's own list and its
    // changed state are untouched. The target files are created as well. Returns the path of the
    // list.
    std::u16string savedList(const std::string& name, std::initializer_list<const char*> targets)
    {
        BatchTargetList other;
        for (const char* target : targets)
            addTarget(&other, file(target).c_str(), AddTargetFlags::File | AddTargetFlags::NoRow);
        const std::u16string path = fromUtf8(folder + "/" + name);
        EXPECT_EQ(writeTargetListNodes(other, path.c_str()), 0);
        return path;
    }
    // Reads the menu as it would be shown, with "-" standing for a separator, so that a test can
    // check positions as well as texts.
    std::vector<QString> recentItems() const
    {
        std::vector<QString> items;
        for (QAction* item : window->recentMenu->actions()) items.push_back(item->isSeparator() ? QStringLiteral("-") : item->text());
        return items;
    }

    FileDialogAnswerHook previousFiles;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<FileDialogAnswer> fileAnswers;
};

TEST_F(BatchListCommands, OpeningAsksOnlyAboutAChangedList)
{
    const std::u16string first = savedList("first.lst", {"a.html"});
    const std::u16string second = savedList("second.lst", {"b.html", "c.html"});
    EXPECT_EQ(window->openTargetList(nullptr, first.c_str(), TBatchWizardForm::OpenPath), 0);
    EXPECT_EQ(window->openTargetList(nullptr, second.c_str(), TBatchWizardForm::OpenPath), 0);
    // The second list replaced the first without a question, as nothing had been changed in
    // between. The count shows it was replaced and not appended to: 2 targets, not 1 + 2 = 3.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(list().getCount(), 2u);

    // Changed: Cancel keeps the list and does nothing.
    addFiles({"d.html"});
    // Cancel must leave both parts of the state alone: the 2 + 1 targets and the path of the list
    // they belong to.
    boxes.answers.push_back({TaskButton::Cancel});
    window->FileNewClick();
    EXPECT_EQ(list().getCount(), 3u);
    EXPECT_EQ(options().currentListFile.view(), second);
    // "Do&n't Save" discards.
    boxes.answers.push_back({101});
    window->FileNewClick();
    EXPECT_EQ(list().getCount(), 0u);
    EXPECT_TRUE(options().currentListFile.isEmpty());
    // The emptied list counts as unchanged, so the next open or new wouldn't ask again.
    EXPECT_TRUE(isListUnchanged(list()));
}

// A list named without its ".lst" (as "-b" may name it) keeps the path of
// the file read: the caption and the recent lists show it, and Save writes
// it rather than a second file without the extension.
TEST_F(BatchListCommands, AListNamedWithoutItsExtensionKeepsThePathRead)
{
    const std::u16string path = savedList("site.lst", {"a.html"});
    // Drops the four characters of ".lst".
    const std::u16string given = path.substr(0, path.size() - 4);
    prg->runState->postCommand((u"-b0X \"" + given + u"\"").c_str(), 0);
    // postCommand only queues the command; the list is read when the queue is processed.
    ProcessCommandQueue();
    EXPECT_EQ(list().getCount(), 1u);
    EXPECT_EQ(options().currentListFile.view(), path);
    ASSERT_GT(options().recentLists.getCount(), 0u);
    EXPECT_EQ(options().recentLists.getPointer(0)->view(), path);
    EXPECT_TRUE(window->windowTitle().endsWith(toQString(path)));

    addFiles({"b.html"});
    // Save knows the path from currentListFile, so it asks for no file name. The checks below rule
    // out a second file under the short name, and read the saved one back to find both targets.
    window->findChild<QAction*>(QStringLiteral("FileSave"))->trigger();
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(toUtf8(given))));
    BatchTargetList reread;
    EXPECT_GE(readTargetList(reread, path.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(reread.getCount(), 2u);
}

TEST_F(BatchListCommands, RecentListsShowFifteenAndClear)
{
    // Three more than the menu shows: 18 lists give 15 entries, then a separator at index 15 and
    // the clear command at 16, which makes 17 items.
    for (int i = 0; i < 18; ++i) {
        const std::u16string path = u"/lists/" + std::u16string(StrStoreW(i).view()) + u".lst";
        options().recentLists.addStringEx2(path.c_str(), StringArrayStoreW::WideText, nullptr, 0);
    }
    window->buildRecentListsMenu(options().recentLists);
    std::vector<QString> items = recentItems();
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[15], QStringLiteral("-"));
    EXPECT_EQ(items[16], QStringLiteral("Clear Recent List"));
    window->ClearRecentListClick();
    // Clearing takes away the separator and the clear command too, not just the lists.
    EXPECT_TRUE(recentItems().empty());
    EXPECT_EQ(statusText(), u"List cleared.");
}

TEST_F(BatchListCommands, SavingPutsThePathFirstWithItsOwnSpelling)
{
    // The two paths differ only in case. They have to stay two entries, which a comparison that
    // ignores case would merge into one.
    const std::u16string lower = fromUtf8(folder + "/list.lst");
    const std::u16string upper = fromUtf8(folder + "/LIST.lst");
    addFiles({"a.html"});
    fileAnswers.push_back({true, {lower}});
    window->FileSaveAsClick();
    fileAnswers.push_back({true, {upper}});
    window->FileSaveAsClick();
    // Saving to the first path again moves its entry to the front instead of adding a third.
    fileAnswers.push_back({true, {lower}});
    boxes.answers.push_back({TaskButton::Yes});   // overwrite
    window->FileSaveAsClick();
    // Two files, two entries: the one saved last first.
    ASSERT_EQ(options().recentLists.getCount(), 2u);
    EXPECT_EQ(options().recentLists.getPointer(0)->view(), lower);
    EXPECT_EQ(options().recentLists.getPointer(1)->view(), upper);
    EXPECT_EQ(statusText(), u"Target list saved.");
}

TEST_F(BatchListCommands, LastListOnceAndFailedOpen)
{
    options().lastOpenListFile.setString(savedList("last.lst", {"a.html"}).c_str());
    EXPECT_EQ(window->openTargetList(nullptr, nullptr, TBatchWizardForm::OpenLast), 0);
    // The last list is opened once only: a second request returns -2, although the file is still
    // there.
    EXPECT_EQ(window->openTargetList(nullptr, nullptr, TBatchWizardForm::OpenLast), -2);

    const std::u16string bad = file("bad.lst", "neither a list nor anything else\n");
    // A file that can't be read as a list gives -1 and must not become the current list, so the
    // caption stays without a path.
    EXPECT_EQ(window->openTargetList(nullptr, bad.c_str(), TBatchWizardForm::OpenPath), -1);
    EXPECT_TRUE(options().currentListFile.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorp Vantor Batch Wizard"));
}

TEST_F(BatchListCommands, MissingLastReport)
{
    // The file is never created, yet the state bit set below claims that a last report exists.
    const std::u16string report = fromUtf8(folder + "/gone.html");
    options().defaultReportFile.setString(report.c_str());
    options().state |= batchwizclass::LastReportExists;
    window->FileReopenLastReportClick();
    EXPECT_EQ(boxes.last().title, u"Zorp: Report File Does Not Exist");
    EXPECT_EQ(boxes.last().content, u"The report file \"" + report + u"\" no longer exists so it can't be opened.");
    // Only the default report path was set, so the click itself made it the last report's path. It
    // keeps that path but clears the bit once the file is found missing.
    EXPECT_EQ(options().lastReportFile.view(), report);
    EXPECT_FALSE(options().state & batchwizclass::LastReportExists);
}

} // namespace
