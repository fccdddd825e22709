// The program's open and save dialogs, answered headless.
#include "foundation_qt/programfiledialog.h"

#include "foundation_qt/filedialog.h"
#include "platform/taskdialog/filedialoganswers.h"

#include <gtest/gtest.h>

namespace {

// The answer hook is global and the tests' hooks refer to their local variables. Clearing it in a
// destructor also covers a test that an ASSERT ends early.
struct HookScope {
    ~HookScope() { setFileDialogAnswerHook({}); }
};

}  // namespace

// With no hook set, execute has to return at once as a cancel, not wait for a user.
TEST(ProgramFileDialog, WithoutDisplayOrAnswerTheDialogIsCancelled)
{
    ProgramFileDialog dialog(nullptr, ProgramFileDialog::Open);
    EXPECT_FALSE(dialog.execute());
    EXPECT_TRUE(dialog.files().empty());
}

TEST(ProgramFileDialog, TheHookSeesTheRequestAndItsAnswerIsTheChoice)
{
    HookScope scope;
    FileDialogRequest seen;
    setFileDialogAnswerHook([&](const FileDialogRequest& request) {
        // Copied so that the request can be checked after execute has returned.
        seen = request;
        return FileDialogAnswer{true, {u"/srv/a.html", u"/srv/b.css"}, 2};
    });
    ProgramFileDialog dialog(nullptr, ProgramFileDialog::Open);
    dialog.setWindowTitle("Select File or Files to Open");
    // Names and patterns alternate between bars. In the request each pair becomes one Qt filter:
    // the semicolons turn into spaces and *.* into *.
    dialog.setFilterText(u"All Files (*.*)|*.*|Web Files (*.htm;*.html)|*.htm;*.html|Text (*.txt)|*.txt");
    dialog.setFilterIndex(3);
    dialog.setMultiSelect(true);
    // The path fills both the start folder, /srv, and the proposed file name.
    setupFileDialog(&dialog, u"/srv/start.html");
    ASSERT_TRUE(dialog.execute());
    EXPECT_FALSE(seen.save);
    EXPECT_TRUE(seen.multiple);
    EXPECT_EQ(seen.title, u"Select File or Files to Open");
    EXPECT_EQ(seen.folder, u"/srv");
    EXPECT_EQ(seen.fileName, u"/srv/start.html");
    EXPECT_EQ(seen.filters, (std::vector<std::u16string>{u"All Files (*)", u"Web Files (*.htm *.html)", u"Text (*.txt)"}));
    EXPECT_EQ(seen.filterIndex, 3);
    EXPECT_EQ(dialog.files(), (std::vector<std::u16string>{u"/srv/a.html", u"/srv/b.css"}));
    EXPECT_EQ(dialog.fileName(), u"/srv/a.html");
    // Filter numbers count from 1, and the answer's 2 replaces the 3 set before.
    EXPECT_EQ(dialog.filterIndex(), 2);

    // The same dialog is run again, so a cancel must also drop the files of the earlier choice.
    setFileDialogAnswerHook([](const FileDialogRequest&) { return FileDialogAnswer{}; });
    EXPECT_FALSE(dialog.execute());
    EXPECT_TRUE(dialog.files().empty());
}

TEST(ProgramFileDialog, ASaveDialogProposesNoNameWithoutOne)
{
    HookScope scope;
    FileDialogRequest seen;
    setFileDialogAnswerHook([&](const FileDialogRequest& request) {
        seen = request;
        return FileDialogAnswer{};
    });
    ProgramFileDialog dialog(nullptr, ProgramFileDialog::Save);
    dialog.setMultiSelect(true);   // only for an open
    dialog.setDirectory("/tmp");
    EXPECT_FALSE(dialog.execute());
    EXPECT_TRUE(seen.save);
    EXPECT_FALSE(seen.multiple);
    EXPECT_EQ(seen.fileName, u"");
    // No filter was chosen, so the index is still its starting value of 1.
    EXPECT_EQ(seen.filterIndex, 1);
}
