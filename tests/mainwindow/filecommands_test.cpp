// Saving documents (plain, Save As, Save Copy/Backup), the saved state and
// the path commands, answered headless.
#include "documentcommandsfixture.h"

#include "tests/support/urlrecorder.h"

#include "editortools/fileencodingdlg.h"
#include "foundation/exception.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Every save in these tests goes through save(), whose result tells the outcomes apart: 0 for
// saved or rightly skipped, 1 for cancelled by the user, -1 for no document at all, -6 for a
// failed write and -7 for a document the window does not have open. Answers to file dialogs and
// boxes are queued before the call, since save() returns only after the last of them has been
// used.
class FileCommands : public DocumentCommandsFixture {
protected:
    int save(fileinfoclass* document, int flags) { return window->SaveFileTab(document, nullptr, flags); }
    bool modified(const fileinfoclass* document) const { return document->editDocument->isModified(); }
};

// Custom buttons are numbered from FirstCustom in the order the box lists them, here "&Save" and
// then "Do&n't Save". If that order changes, both constants must follow.
constexpr int SaveButton = TaskButton::FirstCustom;
constexpr int DontSaveButton = TaskButton::FirstCustom + 1;

}  // namespace

TEST_F(FileCommands, APlainSaveWritesCodePageSignatureAndLineBreaks)
{
    struct Case {
        int codePage;
        bool preamble;
        int32_t lineBreaks;
        std::string bytes;
        std::u16string notice;
    };
    // The letter é is C3 A9 in UTF-8, E9 in windows-1252 and E9 00 in UTF-16LE. The 1252 row asks
    // for a signature, but that code page has none, so its bytes start with the letter. The UTF-16
    // row gives its length of 8 (FF FE, E9 00, 0A 00, 7A 00), because a plain literal would end at
    // the first zero byte.
    const Case cases[] = {
        {65001, true, prgconfigclass::SaveCrLf, "\xEF\xBB\xBF\xC3\xA9\r\nz", u" [utf-8]."},
        {65001, false, prgconfigclass::SaveLf, "\xC3\xA9\nz", u" [utf-8]."},
        {1252, true, prgconfigclass::SaveCr, "\xE9\rz", u" [windows-1252]."},
        {1200, true, prgconfigclass::SaveLf, std::string("\xFF\xFE\xE9\0\n\0z\0", 8), u" [utf-16le]."},
    };
    // One document goes through all four rows, so each save replaces the bytes of the row before.
    fileinfoclass* document = openDocument("page.txt", "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        options().saveFileFormat = c.lineBreaks;
        // The text holds a plain \n in each row; saveFileFormat alone decides whether \r\n, \n or
        // \r reaches the file.
        document->editDocument->setText(u"\u00e9\nz");
        document->codePageToUse = c.codePage;
        document->preambleToUse = c.preamble;
        ASSERT_EQ(save(document, 0), 0);
        EXPECT_EQ(readBytes(file("page.txt")), c.bytes);
        EXPECT_FALSE(modified(document));
        EXPECT_EQ(statusText(), u"Saved \"" + file16("page.txt") + u"\"" + c.notice);
    }
    // No box in four saves also means that a save takes note of the file it has just written.
    // Otherwise the next row would find the file changed on disk and ask about overwriting it.
    EXPECT_TRUE(boxes.shown.empty());
}

// A save that never ended (a crash, a kill) left its temporary file beside
// the document: the next save takes it away.
TEST_F(FileCommands, ASaveRemovesWhatAnUnfinishedSaveLeftBesideIt)
{
    fileinfoclass* document = openDocument("page.html", "old");
    // Nothing but its name and its folder links this file to the program, so the next save can
    // recognise it only by these.
    writeBytes(file("~zorp_save_Q1w2E3"), "half a page");
    document->editDocument->setText(u"new");
    ASSERT_EQ(save(document, 0), 0);
    EXPECT_EQ(readBytes(file("page.html")), "new");
    EXPECT_FALSE(std::filesystem::exists(file("~zorp_save_Q1w2E3")));
}

TEST_F(FileCommands, SaveAsOntoAnOpenDocumentsNameIsRefusedUntilCancelled)
{
    openDocument("a.html", "a");
    // This document has no file, so even a save with no flags has to ask for a name.
    fileinfoclass* document = newDocument(u"b");
    answerFileDialog("a.html");
    // Two answers are needed: Ok in the first box leads back to the file dialog, and Cancel in the
    // second ends the command.
    answerFileDialog("a.html");
    answerBoxes({TaskButton::Ok, TaskButton::Cancel});
    EXPECT_EQ(save(document, 0), 1);
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_TRUE(fileRequests[0].save);
    EXPECT_EQ(fileRequests[0].title, u"Save As");
    ASSERT_EQ(boxes.shown.size(), 2u);
    const TaskDialogRequest& box = boxes.shown[0];
    EXPECT_EQ(box.title, u"Zorp: Cannot Save");
    EXPECT_EQ(box.instruction, u"Can't save document.");
    EXPECT_EQ(box.content, u"Cannot save as \"" + file16("a.html") + u"\" because that document is open in the editor.");
    EXPECT_EQ(box.footer, u"Please choose another filename or first close the open document with the same filename.");
    EXPECT_EQ(box.commonButtons, (std::vector<int>{TaskButton::Ok, TaskButton::Cancel}));
    EXPECT_EQ(statusText(), u"Save cancelled.");
    // The refused name must not stick to the document, or its next plain save would write over
    // a.html.
    EXPECT_EQ(document->hasFile, 0);
    EXPECT_EQ(readBytes(file("a.html")), "a");
}

TEST_F(FileCommands, ACopyOntoTheDocumentItselfIsRefused)
{
    fileinfoclass* document = openDocument("self.html", "x");
    answerFileDialog("self.html");
    answerBoxes({TaskButton::Cancel});
    // A copy onto the document's own file is refused, while Save As under the document's own name
    // goes through without a question.
    EXPECT_EQ(save(document, TZorpQEForm::SaveCopyBackup), 1);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, u"Save Copy/Backup As");
    // The dialog suggests the document's own path, so accepting it unchanged leads straight to
    // this refusal.
    EXPECT_EQ(fileRequests[0].fileName, file16("self.html"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content,
              u"Cannot save copy/backup as \"" + file16("self.html") + u"\" because that document is open in the editor.");
}

TEST_F(FileCommands, AnExistingFileIsOverwrittenOnlyOnYes)
{
    // This file exists but is not open, so the program asks about overwriting instead of refusing.
    writeBytes(file("there.html"), "there");
    fileinfoclass* document = newDocument(u"mine");
    // No asks for another name; Cancel ends the command.
    answerFileDialog("there.html");
    answerFileDialog("there.html");
    answerBoxes({TaskButton::No, TaskButton::Cancel});
    EXPECT_EQ(save(document, 0), 1);
    // One request comes before No and one after it; Cancel on the second box ends the command
    // without a third.
    EXPECT_EQ(fileRequests.size(), 2u);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, u"Zorp: Document Already Exists");
    EXPECT_EQ(boxes.shown[0].instruction, u"Overwrite document?");
    EXPECT_EQ(boxes.shown[0].content, u"Document \"" + file16("there.html") + u"\" already exists.\n\nOverwrite it?");
    EXPECT_EQ(boxes.shown[0].footer, u"If overwritten, then the contents of the overwritten file will be lost.");
    EXPECT_EQ(boxes.shown[0].commonButtons, (std::vector<int>{TaskButton::Yes, TaskButton::No, TaskButton::Cancel}));
    EXPECT_EQ(readBytes(file("there.html")), "there");

    answerFileDialog("there.html");
    answerBoxes({TaskButton::Yes});
    EXPECT_EQ(save(document, 0), 0);
    EXPECT_EQ(readBytes(file("there.html")), "mine");
    // Only the successful save gives the document its path, sets hasFile, clears the modified
    // state and remembers the folder for the next dialog.
    EXPECT_EQ(document->path.view(), file16("there.html"));
    EXPECT_EQ(document->hasFile, 1);
    EXPECT_FALSE(modified(document));
    EXPECT_EQ(settings().lastSaveFileFolder.view(), fromUtf8(folder));
}

TEST_F(FileCommands, NamesDifferingInCaseAreTwoFiles)
{
    fileinfoclass* lower = openDocument("page.html", "lower");
    // This needs a file system that tells case apart; elsewhere the write would hit the open
    // page.html itself.
    writeBytes(file("Page.html"), "upper");
    lower->editDocument->setText(u"changed");
    // Save As onto the other file asks before overwriting it.
    answerFileDialog("Page.html");
    answerBoxes({TaskButton::Cancel});
    // The document already has a file, so without the SaveAs flag it would be saved there and no
    // name would be asked for.
    EXPECT_EQ(save(lower, TZorpQEForm::SaveAs), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Document Already Exists");
    EXPECT_EQ(readBytes(file("Page.html")), "upper");

    // Another open document's name differs from this one only in case: no refusal.
    fileinfoclass* other = newDocument(u"new");
    // PAGE.html does not exist on disk yet, so there is no overwrite question either, and the box
    // count stays at 1.
    answerFileDialog("PAGE.html");
    EXPECT_EQ(save(other, 0), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(readBytes(file("PAGE.html")), "new");

    // The document's own name asks nothing.
    answerFileDialog("page.html");
    // page.html exists and is open, which are the two conditions for a question or a refusal, but
    // it belongs to the document being saved. The text is still "changed", because the cancelled
    // Save As above wrote nothing.
    EXPECT_EQ(save(lower, TZorpQEForm::SaveAs), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(readBytes(file("page.html")), "changed");
}

TEST_F(FileCommands, AChangeOnDiskAsksBeforeAPlainSave)
{
    fileinfoclass* document = openDocument("disk.html", "old");
    document->editDocument->setText(u"mine");
    changeOnDisk("disk.html", "theirs", 100);
    // A marker text: declining must leave the status line as it was, whereas a cancelled Save As
    // replaces it with "Save cancelled."
    window->ShowStatusText(u"before", 0);
    answerBoxes({DontSaveButton});
    EXPECT_EQ(save(document, 0), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Overwrite Changes?");
    EXPECT_EQ(boxes.last().instruction, u"Overwrite changes on disk?");
    EXPECT_EQ(boxes.last().content, u"\"disk.html\" has changed on disk. Are you sure that you want to save this file "
                                    u"and overwrite the changes on disk?");
    EXPECT_EQ(boxes.last().customButtons, (std::vector<std::u16string>{u"&Save", u"Do&n't Save"}));
    // The box has no common buttons, so it can only be answered with the two custom numbers
    // defined at the top.
    EXPECT_TRUE(boxes.last().commonButtons.empty());
    EXPECT_EQ(statusText(), u"before");
    EXPECT_EQ(readBytes(file("disk.html")), "theirs");

    answerBoxes({SaveButton});
    // The question comes again, because declining did not accept the state on disk. This is the
    // second box, which the count of 2 below includes.
    EXPECT_EQ(save(document, 0), 0);
    EXPECT_EQ(readBytes(file("disk.html")), "mine");
    // Without the check flag nothing is asked.
    changeOnDisk("disk.html", "theirs", 200);
    EXPECT_EQ(save(document, TZorpQEForm::SaveNoDiskCheck), 0);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(FileCommands, ACopyLeavesTheDocumentUntouched)
{
    fileinfoclass* document = openDocument("orig.txt", "\xC3\xA9");
    document->editDocument->setText(u"\u00e9dited");
    document->codePageToUse = 1252;   // the document's own save would use this
    answerFileDialog("copy.txt");
    EXPECT_EQ(save(document, TZorpQEForm::SaveCopyBackup), 0);
    // The literal is split because "d" is a hex digit: written in one piece, the escape would read
    // on as \xA9d, which does not fit into a char.
    EXPECT_EQ(readBytes(file("copy.txt")), "\xC3\xA9" "dited");   // the code page the file had on disk
    EXPECT_EQ(statusText(), u"Saved copy to \"" + file16("copy.txt") + u"\" [utf-8].");
    EXPECT_EQ(document->path.view(), file16("orig.txt"));
    // The target is kept in copyPath, apart from path, so later plain saves still go to orig.txt.
    EXPECT_EQ(document->copyPath.view(), file16("copy.txt"));
    // The changes exist only in the copy, so the document must still count as modified, and its
    // own file keeps the old bytes.
    EXPECT_TRUE(modified(document));
    EXPECT_EQ(document->codePageToUse, 1252);
    EXPECT_EQ(readBytes(file("orig.txt")), "\xC3\xA9");
}

TEST_F(FileCommands, AFailedSaveAsKeepsTheOldNameAndTheChanges)
{
    fileinfoclass* document = openDocument("kept.html", "kept");
    document->editDocument->setText(u"changes");
    // The folder does not exist, so the name passes the dialog and the failure comes only when the
    // file is written.
    answerFileDialog("no such folder/new.html");
    EXPECT_EQ(save(document, TZorpQEForm::SaveAs), -6);
    // The old name must survive the failure; otherwise the next plain save would aim at a file
    // that was never created.
    EXPECT_EQ(document->path.view(), file16("kept.html"));
    EXPECT_EQ(document->hasFile, 1);
    EXPECT_TRUE(modified(document));
    ASSERT_EQ(boxes.shown.size(), 1u);
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"Zorp: Error");
    EXPECT_EQ(box.instruction, u"Can't save document.");
    // rfind with position 0 tests whether the content starts with this text. The details after
    // "More info: " are not compared. The message names only the file, without its folder.
    EXPECT_EQ(box.content.rfind(u"Error saving \"new.html\".\n\nMore info: ", 0), 0u) << toUtf8(box.content);
    EXPECT_EQ(box.footer, u"Check the path, filename, and disk access rights (is the file read-only?, is it in use "
                          u"by another process?).");

    // A document without a file stays without one.
    fileinfoclass* blank = newDocument(u"text");
    answerFileDialog("no such folder/b.html");
    EXPECT_EQ(save(blank, 0), -6);
    EXPECT_EQ(blank->hasFile, 0);
    EXPECT_TRUE(blank->path.isEmpty());
    EXPECT_TRUE(modified(blank));
}

TEST_F(FileCommands, AReadOnlyFileIsNotReplaced)
{
    fileinfoclass* document = openDocument("locked.html", "locked");
    ::chmod(file("locked.html").c_str(), 0444);
    document->editDocument->setText(u"changes");
    // The folder stays writable, and on POSIX systems a rename may replace a read-only file there.
    // A save that writes a temporary file and renames it would succeed, so the file's own
    // permission has to be respected separately.
    EXPECT_EQ(save(document, 0), -6);
    ::chmod(file("locked.html").c_str(), 0644);
    EXPECT_EQ(readBytes(file("locked.html")), "locked");
    EXPECT_TRUE(modified(document));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.last().content.find(u"Read-only file"), std::u16string::npos) << toUtf8(boxes.last().content);
}

TEST_F(FileCommands, SkipsAndMissingDocuments)
{
    fileinfoclass* unchanged = openDocument("same.html", "same");
    // Nothing has changed, so the save is skipped, and a skip counts as success.
    EXPECT_EQ(save(unchanged, TZorpQEForm::SaveIfChanged), 0);
    unchanged->editDocument->setText(u"new");
    // The read-only state here is the editor's, not the file's. The changed text stays unsaved,
    // and the result is still 0.
    unchanged->editDocument->setReadOnly(true);
    EXPECT_EQ(save(unchanged, TZorpQEForm::SaveSkipReadOnly), 0);
    EXPECT_EQ(readBytes(file("same.html")), "same");
    clearCurrent();
    // A null document stands for the current one, so -1 needs both: a null argument and no current
    // document.
    EXPECT_EQ(save(nullptr, 0), -1);   // no current document: reported
    // This object is created directly and never opened in the window, so it is not null and yet
    // cannot be saved.
    fileinfoclass stray(GetDocumentList(state()));
    EXPECT_EQ(save(&stray, 0), -7);
    // The two failures showed one box each; the two skips showed none.
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(FileCommands, SetFileSavedAndChangedWithoutADocumentRaise)
{
    clearCurrent();
    try {
        window->SetFileSaved(nullptr);
        // Reached only if nothing was thrown. FAIL ends the test function without throwing, so the
        // handler below does not swallow it.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"TZorpQEForm::SetFileSaved(): file is NULL");
    }
    try {
        window->SetFileChanged(nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"TZorpQEForm::SetFileChanged(): file is NULL");
    }
    fileinfoclass* document = openDocument("state.html", "s");
    makeCurrent(document);
    // With a current document, null is no error but means that document: the same call that raised
    // above now sets its state.
    window->SetFileChanged(nullptr);
    EXPECT_TRUE(document->editDocument->isModified());
    window->SetFileSaved(nullptr);
    EXPECT_FALSE(document->editDocument->isModified());
}

TEST_F(FileCommands, CopyPathAndOpenFileLocation)
{
    // The recorder has to exist before the first location is opened, so that the address ends up
    // in it.
    UrlRecorder urls;
    fileinfoclass* local = openDocument("where.html", "w");
    window->CopyPathToClipboard(local);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), file("where.html"));
    EXPECT_EQ(statusText(), u"Path copied.");
    window->OpenFileLocation(local);
    ASSERT_EQ(urls.opened.size(), 1u);
    // The folder is opened, not the file in it.
    EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(QString::fromStdString(folder)));
    EXPECT_EQ(statusText(), u"Opened \"" + fromUtf8(folder) + u"\".");

    fileinfoclass* web = newDocument(u"w");
    // The path is set by hand, because no file is behind it. A web address has no folder to show,
    // so it only gets a notice.
    web->path.setString(u"https://example.test/page.html");
    window->OpenFileLocation(web);
    EXPECT_EQ(statusText(), u"Not a local file.");

    fileinfoclass* nothing = newDocument(u"n");
    window->OpenFileLocation(nothing);
    EXPECT_EQ(statusText(), u"Can't get the path. Is a full path available?");
    window->CopyPathToClipboard(nothing);
    EXPECT_EQ(statusText(), u"Path NOT copied. Is a full path available?");
    // Still the one address from the first document: neither the web address nor the empty path
    // opened anything.
    EXPECT_EQ(urls.opened.size(), 1u);
}

TEST_F(FileCommands, SaveWithEncodingTakesTheCodePageAndNameFromTheEncodingDialog)
{
    fileinfoclass* document = openDocument("enc.txt", "x");
    document->editDocument->setText(u"\u00e9");
    // save() does not return while the encoding dialog is open, so the dialog's input must be
    // queued beforehand. The zero timer fires once the dialog's event loop runs. An ASSERT in here
    // leaves only the lambda, not the test.
    QTimer::singleShot(0, window.get(), [this] {
        TFileEncodingDlg* dialog = window->fileEncodingDialog;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Save File with Encoding");
        EXPECT_EQ(dialog->edPath->text().toStdString(), file("enc.txt"));
        EXPECT_FALSE(dialog->edPath->isReadOnly());
        const auto& pages = dialog->entryCodePages();
        // The code pages are listed in the same order as the entries of the combo box, so the
        // position of 1252 in that list is the index to select.
        dialog->cbEncodings->setCurrentIndex(static_cast<int>(std::find(pages.begin(), pages.end(), 1252) - pages.begin()));
        // Changing the path turns this into a Save As: the document takes the new name along with
        // the code page.
        dialog->edPath->setText(QString::fromStdString(file("latin.txt")));
        dialog->accept();
    });
    EXPECT_EQ(save(document, TZorpQEForm::SaveWithEncoding), 0);
    // One byte, as é is E9 in windows-1252; UTF-8 would have given C3 A9.
    EXPECT_EQ(readBytes(file("latin.txt")), "\xE9");
    EXPECT_EQ(document->path.view(), file16("latin.txt"));
    EXPECT_EQ(document->codePageToUse, 1252);
    EXPECT_TRUE(fileRequests.empty());   // the save dialog only runs from the browse button
}
