// The Open command (default extension, creating a missing file), Save All
// and the File menu's document commands.
#include "documentcommandsfixture.h"

#include "app/interfaceclass.h"
#include "foundation_qt/programfiledialog.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QAction>
#include <QMenu>

#include <filesystem>
#include <sys/stat.h>

namespace {

// Supplies what a user would pick in the file dialog and looks up the result by full path. Answers
// are queued before the command runs; with an empty queue the dialog counts as cancelled, which
// the cancel steps below rely on.
class OpenAndSaveAll : public DocumentCommandsFixture {
protected:
    bool isOpen(const std::string& name) const { return window->FindOpenDocument(file16(name).c_str()) != nullptr; }
    // All names go into one answer, as one dialog with several files selected, not as several
    // dialogs in turn.
    void answerFiles(std::initializer_list<std::string> names)
    {
        FileDialogAnswer answer{true, {}, 0};
        for (const std::string& name : names) answer.files.push_back(file16(name));
        fileAnswers.push_back(answer);
    }
};

}  // namespace

TEST_F(OpenAndSaveAll, OpenTakesEveryChosenFileAndSelectsTheLast)
{
    // The files must exist beforehand, or opening them would lead to the question whether to
    // create them.
    writeBytes(file("a.html"), "a");
    writeBytes(file("b.html"), "b");
    window->currentEditView = window->LMDEdit1;
    // The remembered folder is where the dialog is expected to start, and it must still be this
    // folder after the files are opened.
    settings().lastOpenFileFolder.setString(fromUtf8(folder).c_str());
    answerFiles({"a.html", "b.html"});
    window->OpenFiles(nullptr, nullptr, nullptr, -1, 0);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_FALSE(fileRequests[0].save);
    EXPECT_TRUE(fileRequests[0].multiple);
    EXPECT_EQ(fileRequests[0].title, u"Select File or Files to Open");
    EXPECT_EQ(fileRequests[0].folder, fromUtf8(folder));
    EXPECT_FALSE(window->openDialog->multiSelect()) << "multi-selection is for this call only";
    EXPECT_TRUE(isOpen("a.html"));
    EXPECT_TRUE(isOpen("b.html"));
    EXPECT_EQ(window->getCurrentFileInfo()->path.view(), file16("b.html"));
    EXPECT_EQ(settings().lastOpenFileFolder.view(), fromUtf8(folder));

    // Cancel opens nothing.
    const unsigned before = program->runState->documents->getCount();
    // No answer is queued for this second call, so the dialog returns without files and the
    // document count must not move.
    window->OpenFiles(nullptr, nullptr, nullptr, -1, 0);
    EXPECT_EQ(program->runState->documents->getCount(), before);
}

// The extension is tried before a file is declared missing, so "page" opens page.html without a
// question. A missing file is created only after a Yes.
TEST_F(OpenAndSaveAll, OpenAddsTheDefaultExtensionAndOffersToCreateAMissingFile)
{
    window->currentEditView = window->LMDEdit1;
    // "page" has no extension and no such file: "page.html" is meant.
    writeBytes(file("page.html"), "p");
    answerFiles({"page"});
    window->OpenFiles(nullptr, nullptr, nullptr, -1, 0);
    EXPECT_TRUE(isOpen("page.html"));
    EXPECT_TRUE(boxes.shown.empty());

    answerFiles({"new.html"});
    // The box answer has to be queued before the command, which asks its question while it runs.
    answerBoxes({TaskButton::No});
    window->OpenFiles(nullptr, nullptr, nullptr, -1, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Can't Open File");
    EXPECT_EQ(boxes.last().instruction, u"Can't open file. Create it?");
    EXPECT_EQ(boxes.last().content, u"Cannot open the file \"" + file16("new.html") +
                                        u"\".\n\nThe file may not exist. Do you want to create this file?");
    // After No there must be neither a file on disk nor an open document for it.
    EXPECT_FALSE(std::filesystem::exists(file("new.html")));
    EXPECT_FALSE(isOpen("new.html"));

    // The same name is chosen again, so the different outcome comes from the Yes alone. The new
    // file is empty and opened at once.
    answerFiles({"new.html"});
    answerBoxes({TaskButton::Yes});
    window->OpenFiles(nullptr, nullptr, nullptr, -1, 0);
    EXPECT_TRUE(std::filesystem::exists(file("new.html")));
    EXPECT_EQ(readBytes(file("new.html")), "");
    EXPECT_TRUE(isOpen("new.html"));
}

// Four documents cover the four outcomes: unchanged is left alone, changed is written to its own
// file, read-only is passed over even with typed text, and one without a file goes through Save
// As.
TEST_F(OpenAndSaveAll, SaveAllSkipsUnchangedAndReadOnlyAndAsksForNewDocuments)
{
    fileinfoclass* unchanged = openDocument("same.html", "same");
    fileinfoclass* changedOne = openDocument("changed.html", "old");
    changedOne->editDocument->setText(u"new");
    fileinfoclass* locked = openDocument("locked.html", "locked");
    locked->editDocument->setText(u"typed");
    // Set after the text, so the document is both modified and read-only. Its file must keep
    // "locked" and not receive "typed".
    locked->editDocument->setReadOnly(true);
    fileinfoclass* fresh = newDocument(u"fresh");
    makeCurrent(unchanged);
    answerFileDialog("fresh.html");
    // The result is 0 when the pass runs to its end and 1 when a cancelled Save As stops it, as
    // the second half shows.
    EXPECT_EQ(window->SaveALLFiles(), 0);
    EXPECT_EQ(readBytes(file("changed.html")), "new");
    EXPECT_EQ(readBytes(file("locked.html")), "locked");
    EXPECT_EQ(readBytes(file("fresh.html")), "fresh");
    EXPECT_EQ(fresh->hasFile, 1);
    // One request proves that the documents with a file were handled without a dialog, the
    // read-only one included.
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, u"Save As");
    EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? std::string() : toUtf8(boxes.last().title));
    EXPECT_EQ(window->getCurrentFileInfo(), unchanged) << "the document current before stays current";

    // A cancelled Save As stops the pass; its notice holds against the selection that follows.
    newDocument(u"one");
    // Two unsaved documents are needed here: if the pass went on after the first cancel, a second
    // dialog would be counted below.
    newDocument(u"two");
    // The dialog from the first pass is dropped, so the count of 1 belongs to the second pass.
    fileRequests.clear();
    statusPace = 1;
    EXPECT_EQ(window->SaveALLFiles(), 1);
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(statusText(), u"Save cancelled.");
}

TEST_F(OpenAndSaveAll, TheFileMenuHoldsTheDocumentCommandsWithTheirKeys)
{
    // An empty key is an expectation too: such a command must have no shortcut.
    struct Item {
        const char* name;
        QKeySequence key;
    };
    const Item items[] = {
        {"FileNew", QKeySequence(QStringLiteral("Ctrl+N"))},
        {"FileOpen", QKeySequence(QStringLiteral("Ctrl+O"))},
        {"FileOpenWithEncoding", {}},
        {"FileSave", QKeySequence(QStringLiteral("Ctrl+S"))},
        {"FileSaveWithEncoding", {}},
        {"FileSaveAs", QKeySequence(QStringLiteral("Shift+Ctrl+S"))},
        {"FileSaveCopy", {}},
        {"FileSaveAll", {}},
        {"FileClose", QKeySequence(QStringLiteral("Ctrl+W"))},
        {"FileCloseAll", QKeySequence(QStringLiteral("Shift+Ctrl+W"))},
        {"FileCloseComplete", QKeySequence(QStringLiteral("Alt+W"))},
        {"FileReload", QKeySequence(QStringLiteral("Shift+Ctrl+R"))},
        {"FileReloadAll", {}},
        {"FileCopyPathToClipboard", {}},
        {"FileOpenFileLocation", {}},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        auto* action = window->MainFileSubmenu->findChild<QAction*>(QString::fromLatin1(item.name));
        if (!action) {
            // The search by child finds actions owned below the menu. One that was merely added to
            // the menu has another parent, so the menu's own action list is searched by name as
            // well.
            for (QAction* candidate : window->MainFileSubmenu->actions())
                if (candidate->objectName() == QLatin1String(item.name)) action = candidate;
        }
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), item.key);
    }

    // New makes a blank document; Close closes the current one.
    const unsigned before = program->runState->documents->getCount();
    makeCurrent(openDocument("x.html", "x"));
    // The count was taken before x.html was opened, yet just one more is expected after New, since
    // the opened file takes the place of the blank placeholder document.
    window->FileNew->trigger();
    EXPECT_EQ(program->runState->documents->getCount(), before + 1);
    window->FileClose->trigger();
    EXPECT_EQ(program->runState->documents->getCount(), before);

    // Open File Location needs a path.
    makeCurrent(newDocument(u""));
    // The enabled state is worked out when the menu pops up, so the handler is called again after
    // each change of the current document.
    window->MainFileSubmenuPopup();
    EXPECT_FALSE(window->FileOpenFileLocation->isEnabled());
    makeCurrent(openDocument("y.html", "y"));
    window->MainFileSubmenuPopup();
    EXPECT_TRUE(window->FileOpenFileLocation->isEnabled());
}
