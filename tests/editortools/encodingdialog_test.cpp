// The file-encoding dialog, shown for real and driven from inside its modal loop.
#include "editortools/fileencodingdlg.h"

#include "app/encodinglist.h"
#include "foundation_qt/programfiledialog.h"
#include "platform/taskdialog/filedialoganswers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Runs the encoding dialog in its open and save modes and checks what it hands back through its
// reference arguments. A test first queues its step with whenShown() and then calls ExecuteOpen or
// ExecuteSave, whose modal loop runs the step and ends with OK or Cancel. One dialog object serves
// all runs of a test, so its list and selection carry over from one call to the next. Browsing is
// answered by a hook instead of a real file dialog.
class EncodingDialog : public ::testing::Test {
protected:
    // The hook is global and may hold references to a test's locals, so it is removed even when an
    // assertion ended the test early.
    void TearDown() override { setFileDialogAnswerHook({}); }

    // Runs `step` inside the dialog's modal loop, then presses OK (or Cancel).
    void whenShown(std::function<void()> step, bool ok = true)
    {
        // The step is copied into the timer's lambda, because whenShown() has returned by the time
        // it runs.
        QTimer::singleShot(0, &dialog, [this, step, ok] {
            step();
            if (ok) dialog.accept();
            else dialog.reject();
        });
    }
    int indexOf(int codePage) const
    {
        const auto& pages = dialog.entryCodePages();
        const auto at = std::find(pages.begin(), pages.end(), codePage);
        // -1 means that the page is not in the list, which one test uses to show that autodetect
        // is missing.
        return at == pages.end() ? -1 : static_cast<int>(at - pages.begin());
    }

    TFileEncodingDlg dialog{nullptr};
    ProgramFileDialog openDialog{nullptr, ProgramFileDialog::Open};
    ProgramFileDialog saveDialog{nullptr, ProgramFileDialog::Save};
};

}  // namespace

TEST_F(EncodingDialog, OpenReturnsZeroForAutodetectAndForTheAnsiEntryOnlyOneWithTheFlag)
{
    StrStoreW name;
    int codePage = -1;
    bool autodetect = false;
    whenShown([&] {
        EXPECT_EQ(dialog.cbEncodings->itemText(0), "Unicode (autodetect)");
        EXPECT_EQ(dialog.cbEncodings->currentIndex(), 0);
        EXPECT_FALSE(dialog.cbPreamble->isVisible());
    });
    // The -1 passed in selects the autodetect entry. On return the page is 0, just as for the ANSI
    // entry below, so only the flag tells the two apart.
    ASSERT_TRUE(dialog.ExecuteOpen(&openDialog, name, codePage, autodetect));
    EXPECT_EQ(codePage, 0);
    EXPECT_TRUE(autodetect);

    whenShown([&] { dialog.cbEncodings->setCurrentIndex(indexOf(0)); });
    ASSERT_TRUE(dialog.ExecuteOpen(&openDialog, name, codePage, autodetect));
    EXPECT_EQ(codePage, 0);
    EXPECT_FALSE(autodetect);

    codePage = 1251;
    autodetect = true;
    whenShown([&] { EXPECT_EQ(dialog.selectedCodePage(), 1251); }, false);
    EXPECT_FALSE(dialog.ExecuteOpen(&openDialog, name, codePage, autodetect));
    EXPECT_EQ(codePage, 1251);   // nothing written on Cancel
    EXPECT_TRUE(autodetect);
}

TEST_F(EncodingDialog, TheListIsRebuiltOnlyWhenTheModeChanges)
{
    StrStoreW name;
    int codePage = 1253;
    bool autodetect = false;
    // This cancelled run is there to build the open list and leave 1253 selected for the next
    // step.
    whenShown([] {}, false);
    dialog.ExecuteOpen(&openDialog, name, codePage, autodetect);
    // An unknown code page keeps the selection the list had.
    codePage = 99999;
    // The list is not rebuilt for a second open, so 99999 finds no entry, the selection stays, and
    // OK returns 1253 instead of the unknown page.
    whenShown([&] { EXPECT_EQ(dialog.selectedCodePage(), 1253); });
    ASSERT_TRUE(dialog.ExecuteOpen(&openDialog, name, codePage, autodetect));
    EXPECT_EQ(codePage, 1253);

    // A save rebuilds it without autodetect; the unknown page keeps the first entry.
    bool preamble = false;
    codePage = 99999;
    whenShown([&] {
        EXPECT_NE(dialog.cbEncodings->itemText(0), "Unicode (autodetect)");
        EXPECT_EQ(indexOf(TFileEncodingDlg::Autodetect), -1);
        EXPECT_EQ(dialog.cbEncodings->currentIndex(), 0);
        EXPECT_TRUE(dialog.cbPreamble->isVisible());
    });
    ASSERT_TRUE(dialog.ExecuteSave(&saveDialog, codePage, preamble));
    EXPECT_EQ(codePage, EncodingList().front().codePage);
}

TEST_F(EncodingDialog, ASeparatorMovesTheChoiceToTheEntryAbove)
{
    StrStoreW name;
    int codePage = -1;
    bool autodetect = false;
    whenShown([&] {
        const int separator = indexOf(TFileEncodingDlg::Separator);
        // Above 1, the entry before the separator cannot be the autodetect entry at index 0, so
        // the checks after the call expect a real code page and no autodetect.
        ASSERT_GT(separator, 1);
        dialog.cbEncodings->setCurrentIndex(separator);
        EXPECT_EQ(dialog.cbEncodings->currentIndex(), separator - 1);
    });
    ASSERT_TRUE(dialog.ExecuteOpen(&openDialog, name, codePage, autodetect));
    EXPECT_GE(codePage, 0);
    EXPECT_FALSE(autodetect);
}

TEST_F(EncodingDialog, TheSignatureBoxIsDisabledNotUncheckedForANonUnicodePage)
{
    int codePage = 1252;
    // The tick must come back as true although the box is disabled at the start and at the end.
    // Only 65001 enables it in between, and moving on to 28591 disables it without clearing the
    // tick.
    bool preamble = true;
    whenShown([&] {
        EXPECT_FALSE(dialog.cbPreamble->isEnabled());
        EXPECT_TRUE(dialog.cbPreamble->isChecked());
        dialog.cbEncodings->setCurrentIndex(indexOf(65001));
        EXPECT_TRUE(dialog.cbPreamble->isEnabled());
        dialog.cbEncodings->setCurrentIndex(indexOf(28591));
        EXPECT_FALSE(dialog.cbPreamble->isEnabled());
    });
    ASSERT_TRUE(dialog.ExecuteSave(&saveDialog, codePage, preamble));
    EXPECT_EQ(codePage, 28591);
    EXPECT_TRUE(preamble);
}

TEST_F(EncodingDialog, TwoFilesShowTheReadOnlyMultipleFilesTextAndBrowseReplacesIt)
{
    openDialog.setFiles({u"/srv/a.html", u"/srv/b.html"});
    StrStoreW name;
    int codePage = -1;
    bool autodetect = false;
    std::u16string askedTitle;
    // Takes the place of the file dialog: it notes the title it was asked with and answers with a
    // single file.
    setFileDialogAnswerHook([&](const FileDialogRequest& request) {
        askedTitle = request.title;
        EXPECT_FALSE(request.save);
        return FileDialogAnswer{true, {u"/srv/c.html"}, 0};
    });
    openDialog.setWindowTitle("Pick");
    whenShown([&] {
        EXPECT_EQ(dialog.edPath->text(), "(multiple files selected - use browse button or double-click to change)");
        EXPECT_TRUE(dialog.edPath->isReadOnly());
    });
    ASSERT_TRUE(dialog.ExecuteOpen(&openDialog, name, codePage, autodetect));
    // Without browsing, the notice itself is returned as the name, so a caller must not take it
    // for a path.
    EXPECT_EQ(name.view(), u"(multiple files selected - use browse button or double-click to change)");

    // Browsing swaps the notice for the one chosen path and makes the field editable again. The
    // title "Pick" shows that the request was built from openDialog.
    whenShown([&] {
        dialog.btnBrowseClick();
        EXPECT_EQ(dialog.edPath->text(), "/srv/c.html");
        EXPECT_FALSE(dialog.edPath->isReadOnly());
    });
    ASSERT_TRUE(dialog.ExecuteOpen(&openDialog, name, codePage, autodetect));
    EXPECT_EQ(askedTitle, u"Pick");
    EXPECT_EQ(name.view(), u"/srv/c.html");
}

TEST_F(EncodingDialog, SaveBrowseShowsTheSaveDialogsName)
{
    setFileDialogAnswerHook([](const FileDialogRequest& request) {
        // In save mode the browse button must ask for a save dialog; the code page and the
        // signature choice pass through unchanged.
        EXPECT_TRUE(request.save);
        return FileDialogAnswer{true, {u"/srv/out.txt"}, 0};
    });
    int codePage = 65001;
    bool preamble = false;
    whenShown([&] {
        dialog.btnBrowseClick();
        EXPECT_EQ(dialog.edPath->text(), "/srv/out.txt");
    });
    ASSERT_TRUE(dialog.ExecuteSave(&saveDialog, codePage, preamble));
    EXPECT_EQ(codePage, 65001);
    EXPECT_FALSE(preamble);
}
