// Handing the current document to outside programs: the desktop's viewer
// after the save question, and the external editors found through the
// settings, started with the path as one argument.
#include "documentcommandsfixture.h"
#include "tests/support/pumpuntil.h"
#include "tests/support/urlrecorder.h"

#include "app/prgconfigclass.h"
#include "app/registrykeys.h"
#include "foundation/jkregistryexw.h"
#include "mainwindow/externalprograms.h"
#include "mainwindow/menutree.h"
#include "mainwindow/validatedropdown.h"

#include <QAction>
#include <QFile>

#include <filesystem>

namespace {

// The fixture has the same name as the program's own class, so inside it the plain name means the
// fixture, and the program's class must be written ::ExternalPrograms. The urls member lives as
// long as one test, so each test starts with an empty record of opened addresses and can compare
// exact counts.
class ExternalPrograms : public DocumentCommandsFixture {
protected:
    ::ExternalPrograms& programs() { return *window->externalPrograms; }
    void setEditorPath(const std::string& path)
    {
        // The path goes to the current user's options key. The tests click right after this call,
        // without restarting anything, so they depend on the editor being looked up at each click.
        setRegistryString(u"UltraEditPath", fromUtf8(path).c_str(), registry::Root::CurrentUser, OptionsRegistryKey);
    }
    UrlRecorder urls;
};

TEST_F(ExternalPrograms, MissingEditorsGiveTheirNotFoundBoxes)
{
    // No editor path is set in this test, so both lookups come up empty. The document is open and
    // current, which rules out a missing document as the cause of the box.
    makeCurrent(openDocument("page.css", "p {}"));
    programs().EditWithUltraEditClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: UltraEdit/UEStudio Not Found");
    EXPECT_EQ(boxes.last().instruction, u"A required program was not found.");
    // Each footer names the maker's site as a link.
    EXPECT_NE(boxes.last().footer.find(u"<a href=\"https://www.ultraedit.com/\">"), std::u16string::npos)
        << toUtf8(boxes.last().footer);
    // The popup handler runs first, as it would when the drop-down is opened, and only then is its
    // item triggered.
    window->ValidateBigBtnPopup();
    window->validateDropDown->topStyleItem->trigger();
    // The boxes are not cleared in between, so the second one brings the count to 2.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.last().title, u"Zorp: TopStyle Not Found");
    EXPECT_NE(boxes.last().footer.find(u"<a href=\"https://www.topstyle4.com/\">"), std::u16string::npos)
        << toUtf8(boxes.last().footer);
}

TEST_F(ExternalPrograms, TheEditorGetsThePathAsOneArgument)
{
    const std::string script = file("editor.sh");
    const std::string out = file("arguments.txt");
    // The script prints the number of its arguments and the first one, each on its own line. It
    // writes to a ".part" file and renames that at the end, because the wait below only looks for
    // the final name and could otherwise read a half-written file.
    writeBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + out + ".part\" && mv \"" + out + ".part\" \"" +
                           out + "\"\n");
    // The script can only be started with the execute permission, which a freshly written file
    // does not have.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setEditorPath(script);
    // Spaces and quotes in the name would show up as a count above 1, or a changed path, if the
    // command were put together as one string and split again.
    makeCurrent(openDocument("my \"odd\" page.html", "<p>x</p>"));
    window->menuTree->action("EditWithUltraEdit")->trigger();
    EXPECT_TRUE(boxes.shown.empty());
    // The editor runs as a separate process, so its output appears some time after the click.
    // ASSERT stops here on a timeout, since there would be nothing to read.
    ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(out); }, 20000));
    QFile written(QString::fromStdString(out));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), "1\n" + file("my \"odd\" page.html") + "\n");
}

// A program that is not there fails before anything is asked, also for a
// document that would have to be saved first; one set right later is found.
TEST_F(ExternalPrograms, AFailedStartGivesTheErrorBox)
{
    // Three kinds of failure follow: a full path to nothing, a file that exists but holds only
    // text, and a bare name without a folder.
    writeBytes(file("not a program"), "text");
    int opened = 0;
    for (const std::string& missing :
         {folder + "/no such editor", file("not a program"), std::string("no-such-zorp-editor")}) {
        SCOPED_TRACE(missing);
        setEditorPath(missing);
        // The counter gives each round a new file, page1.html to page3.html, so no round opens a
        // document that is already open.
        const std::string name = "page" + std::to_string(++opened) + ".html";
        for (fileinfoclass* document : {openDocument(name, "<p>x</p>"), newDocument(u"<p>unsaved</p>")}) {
            makeCurrent(document);
            // Cleared for each document, because the check below expects exactly one box and six
            // clicks are made in all.
            boxes.shown.clear();
            window->menuTree->action("EditWithUltraEdit")->trigger();
            ASSERT_EQ(boxes.shown.size(), 1u) << "no save question";
            EXPECT_EQ(boxes.last().title, u"Zorp: Could Not Open With UltraEdit/UEStudio");
            EXPECT_EQ(boxes.last().content,
                      u"An error occurred opening this document with \"" + fromUtf8(missing) + u"\".");
        }
    }
    // The CSS editor is found through its App Paths key under the local machine, not through an
    // option of the user as above.
    setRegistryString(u"", fromUtf8(folder + "/no such css editor").c_str(), registry::Root::LocalMachine,
                      u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\TopStyle.exe");
    makeCurrent(newDocument(u"p {}"));
    boxes.shown.clear();
    window->ValidateBigBtnPopup();
    window->validateDropDown->topStyleItem->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u) << "no save question";
    EXPECT_EQ(boxes.last().title, u"Zorp: Could Not Validate Document");
}

TEST_F(ExternalPrograms, TheCssEditorsArgumentsDependOnTheDocumentsType)
{
    // With true, the path is joined to "/o:" and comes before "/v"; with false, "/v" comes first
    // and the path stands alone. The space in "/a b" stays inside one list entry and needs no
    // quotes.
    EXPECT_EQ(::ExternalPrograms::cssEditorArguments(QStringLiteral("/a b/x.html"), true),
              (QStringList{"/o:/a b/x.html", "/v"}));
    EXPECT_EQ(::ExternalPrograms::cssEditorArguments(QStringLiteral("/a b/x.css"), false),
              (QStringList{"/v", "/a b/x.css"}));
}

TEST_F(ExternalPrograms, TheViewerShowsASavedDocument)
{
    makeCurrent(openDocument("view.html", "<p>x</p>"));
    programs().ViewExternalBtnClick();
    ASSERT_EQ(urls.opened.size(), 1u);
    // Compared as a local path, so the test does not depend on how the address is encoded.
    EXPECT_EQ(urls.opened[0].toLocalFile(), QString::fromStdString(file("view.html")));
}

TEST_F(ExternalPrograms, AnUnsavedDocumentIsAskedAbout)
{
    // With bit 0x800 off, saving is not automatic and the question has to be asked.
    options().optionFlags &= ~0x800u;
    // "Do&n't Save": nothing is viewed.
    makeCurrent(newDocument(u"<p>new</p>"));
    // 101 is the second custom button, "Do&n't Save"; 100, used further down, is "&Save".
    answerBoxes({101});
    programs().ViewExternalBtnClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Save Document Now?");
    EXPECT_TRUE(urls.opened.empty());
    EXPECT_FALSE(options().optionFlags & 0x800);
    // The check box switches automatic saving on; "&Save" saves, then the viewer shows the file.
    boxes.answers.push_back({100, true, {}});
    // The document has no file yet, so "&Save" leads on to the file dialog. Its answer must be
    // queued before the click, because the whole exchange runs inside that call.
    answerFileDialog("saved.html");
    programs().ViewExternalBtnClick();
    EXPECT_TRUE(options().optionFlags & 0x800);
    // The declined click added nothing, so the count is 1 and not 2.
    ASSERT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(urls.opened[0].toLocalFile(), QString::fromStdString(file("saved.html")));
}

TEST_F(ExternalPrograms, AFileWithoutExtensionCannotBeViewed)
{
    options().optionFlags &= ~0x800u;
    makeCurrent(openDocument("README", "text"));
    // The document is modified and automatic saving is off, so a save question would be due. The
    // single box is about the extension, which shows that the extension is judged before the
    // question is asked.
    window->getCurrentFileInfo()->editDocument->setModified(true);
    programs().ViewExternalBtnClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: File Extension Required");
    EXPECT_TRUE(urls.opened.empty());
}

TEST_F(ExternalPrograms, AutomaticSavingSavesFirstThenTheExtensionIsJudged)
{
    options().optionFlags |= 0x800u;
    // A modified file without extension is saved, then not viewed.
    fileinfoclass* readme = openDocument("README", "old");
    makeCurrent(readme);
    readme->editDocument->setText(u"new");
    programs().ViewExternalBtnClick();
    // The new text is on disk although viewing is refused: with automatic saving the save comes
    // before the extension check, the reverse of the order in the test above.
    EXPECT_EQ(readBytes(file("README")), "new");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: File Extension Required");
    EXPECT_TRUE(urls.opened.empty());
}

TEST_F(ExternalPrograms, TheXhtml11LinkOpensTheSpecification)
{
    window->menuTree->action("LinksSpecsXHTML11")->trigger();
    // The click has to travel all the way to the recorder here; the help link tests stop earlier,
    // at the engine's help function.
    ASSERT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(urls.opened[0], QUrl(QStringLiteral("https://www.w3.org/TR/xhtml11/")));
}

} // namespace
