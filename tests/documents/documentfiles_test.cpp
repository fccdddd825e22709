// Document files: loading, saving, copies, change on disk and reloading.
#include "documentfixture.h"

#include "app/prgconfigclass.h"
#include "foundation_qt/paintingwait.h"

#include <QCoreApplication>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <utility>

namespace {

// Tests how a file record loads, saves, copies and reloads its document, using real files in the
// fixture's folder. A test writes bytes, loads them with open, edits through editDocument, and
// then compares the bytes on disk with the record's state: code page, mark, time stamp, modified
// flag and lastError. Many tests make an operation fail on purpose and check that neither the file
// nor the document has changed. Limits and permissions changed for this are put back before the
// results are checked, because a failed assertion leaves the test at once.
class DocumentFiles : public DocumentFixture {
protected:
    // A record of the file, loaded.
    std::unique_ptr<fileinfoclass> open(const std::string& name, int codePage = -1)
    {
        // path and hasFile are set as well as passed to loadFile, because save, reload and
        // checkFileChanged take the file from the record.
        auto r = std::make_unique<fileinfoclass>(nullptr);
        r->path = StrStoreW(std::u16string_view(file16(name)));
        r->hasFile = 1;
        // With -1 the load finds the code page itself; another value forces it.
        r->codePageToUse = codePage;
        EXPECT_EQ(r->loadFile(r->path.getText()), 0) << toUtf8(r->lastError.view());
        return r;
    }

    // Permission bits without the file type. The structure starts zeroed, so a missing file gives
    // 0, which matches none of the modes expected here.
    static mode_t modeOf(const std::string& path)
    {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    // Supplies the views and collects the dialogs. The tests' records are local variables, so they
    // are gone before this window is.
    DocumentWindow window;
};

// Writes each code unit as two bytes, without a mark: U+20AC becomes AC 20 in little-endian and 20
// AC in big-endian order.
std::string utf16(const std::u16string& text, bool bigEndian)
{
    std::string out;
    for (char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xff);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

} // namespace

// Runs 3 line ends, 5 encodings and 2 endings, 30 rounds in all. The text already uses the line
// end that the save option asks for, so loading and saving must give back exactly the same bytes.
TEST_F(DocumentFiles, ByteExactRoundTrips)
{
    struct Format {
        int option;
        std::u16string lineEnd;
    };
    const Format formats[] = {{prgconfigclass::SaveCrLf, u"\r\n"}, {prgconfigclass::SaveLf, u"\n"},
                              {prgconfigclass::SaveCr, u"\r"}};
    struct Encoding {
        const char* what;
        int codePage;
        // Whether the file starts with a byte order mark. The load must remember it, or the saved
        // file would gain or lose those bytes.
        bool preamble;
        std::string (*encode)(const std::u16string&);
    };
    const Encoding encodings[] = {
        {"UTF-8 with BOM", 65001, true, [](const std::u16string& t) { return "\xEF\xBB\xBF" + toUtf8(t); }},
        {"UTF-8", 65001, false, [](const std::u16string& t) { return toUtf8(t); }},
        {"UTF-16LE", 1200, true, [](const std::u16string& t) { return "\xFF\xFE" + utf16(t, false); }},
        {"UTF-16BE", 1201, true, [](const std::u16string& t) { return "\xFE\xFF" + utf16(t, true); }},
        {"windows-1252", 1252, false, [](const std::u16string& t) {
             std::string out;
             // The euro sign is the one character of the text whose windows-1252 byte differs from
             // its code point; é is 0xE9 in both, so a plain cast will do.
             for (char16_t c : t) out += c == u'\u20AC' ? '\x80' : static_cast<char>(c);
             return out;
         }},
    };
    for (const Format& f : formats) {
        for (const Encoding& e : encodings) {
            for (bool finalBreak : {false, true}) {
                SCOPED_TRACE(std::string(e.what) + " line end " + std::to_string(f.option) +
                             (finalBreak ? " final break" : ""));
                const std::u16string text = u"<p>caf\u00e9" + f.lineEnd + u"\u20AC 5" + f.lineEnd + u"end" +
                                            (finalBreak ? f.lineEnd : u"");
                const std::string bytes = e.encode(text);
                writeBytes(file("round.txt"), bytes);
                prg->editorOptions->saveFileFormat = f.option;
                // Bytes in windows-1252 carry no sign of their encoding, so that code page is
                // named; the others must be recognised.
                auto r = open("round.txt", e.codePage == 1252 ? 1252 : -1);
                EXPECT_EQ(r->diskCodePage, e.codePage);
                EXPECT_EQ(r->codePageToUse, e.codePage);
                EXPECT_EQ(r->diskPreamble, e.preamble);
                EXPECT_EQ(r->editDocument->text(), text);
                EXPECT_FALSE(r->editDocument->isModified());
                // Replaces the file after loading. A save that wrote nothing, perhaps because the
                // document is unmodified, would leave "changed" behind and fail below.
                writeBytes(file("round.txt"), "changed");
                ASSERT_EQ(r->save(), 0) << toUtf8(r->lastError.view());
                EXPECT_EQ(readBytes(file("round.txt")), bytes);
            }
        }
    }
}

TEST_F(DocumentFiles, Utf8WithoutMarkOrDeclarationLoadsAsUtf8)
{
    // The multi-byte character lies beyond the first 1,023 bytes.
    writeBytes(file("late.html"), "<html>" + std::string(2000, ' ') + "caf\xC3\xA9</html>");
    // The first 2,009 bytes are plain ASCII, so looking at the start alone would not reveal the
    // encoding.
    auto r = open("late.html");
    EXPECT_EQ(r->diskCodePage, 65001);
    EXPECT_FALSE(r->diskPreamble);
    EXPECT_NE(r->editDocument->text().find(u"caf\u00e9"), std::u16string::npos);
    // windows-1252 further on is not UTF-8.
    writeBytes(file("ansi.html"), "caf\xC3\xA9" + std::string(2000, ' ') + "\xE9t\xE9");
    auto a = open("ansi.html");
    // One valid UTF-8 pair at the start is not enough: the later E9 followed by t breaks the rule,
    // and the whole file is then taken as not UTF-8, with 0 as the disk code page.
    EXPECT_EQ(a->diskCodePage, 0);
    EXPECT_NE(a->editDocument->text().find(u"\u00e9t\u00e9"), std::u16string::npos);
}

// Lets a save fail in the middle of writing through a limit on file size. The old bytes, the stamp
// and the modified flag must stay, so the user can try again.
TEST_F(DocumentFiles, ASaveCutShortLeavesTheOldFile)
{
    const std::string old = "<p>old text</p>\n";
    writeBytes(file("big.html"), old);
    auto r = open("big.html");
    // 65,536 characters need far more than the 4,096 bytes allowed below, so the write cannot
    // finish.
    r->editDocument->setText(std::u16string(64 * 1024, u'x'));
    const FileStamp stamp = r->fileTime;

    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write returns an error that save can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so an ordinary user may raise it again
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is restored, so that the test's own output is
    // not cut short too.
    const int result = r->save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(result, -1);
    EXPECT_FALSE(r->lastError.isEmpty());
    EXPECT_EQ(readBytes(file("big.html")), old);
    EXPECT_TRUE(r->editDocument->isModified());
    EXPECT_EQ(r->fileTime, stamp);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("~zorp_save_"), std::string::npos) << "no temporary file left";
}

TEST_F(DocumentFiles, ACharacterTheCodePageCannotHoldIsRefused)
{
    writeBytes(file("ansi.txt"), "one\ntwo\n");
    auto r = open("ansi.txt", 1252);
    r->editDocument->setText(u"one\ntwo \u4e2d\nthree");
    EXPECT_EQ(r->save(), -1);
    EXPECT_NE(r->lastError.view().find(u"1252"), std::u16string_view::npos);
    EXPECT_NE(r->lastError.view().find(u"Line 2"), std::u16string_view::npos);
    EXPECT_EQ(readBytes(file("ansi.txt")), "one\ntwo\n");
    EXPECT_TRUE(r->editDocument->isModified());

    // A copy says so in the save-failed box and writes nothing.
    EXPECT_EQ(r->saveFile(file16("copy.txt").c_str(), 1252, false, fileinfoclass::SaveCopy), -1);
    // One dialog after two failed calls: save only fills lastError, while saveFile with SaveCopy
    // shows the box.
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].caption, u"Zorp: Save Failed");
    EXPECT_EQ(window.dialogs[0].instruction, u"Can't save.");
    EXPECT_FALSE(std::filesystem::exists(file("copy.txt")));
}

// Saving through a link must change the file it points to. Putting a new file at the link's own
// path would lose the link, and the target would keep the old text.
TEST_F(DocumentFiles, ALinkAndTheModeSurviveASave)
{
    writeBytes(file("target.html"), "<p>a</p>");
    ::chmod(file("target.html").c_str(), 0640);
    std::filesystem::create_symlink(file("target.html"), file("link.html"));
    auto r = open("link.html");
    r->editDocument->setText(u"<p>b</p>");
    ASSERT_EQ(r->save(), 0) << toUtf8(r->lastError.view());
    EXPECT_TRUE(std::filesystem::is_symlink(file("link.html")));
    EXPECT_EQ(readBytes(file("target.html")), "<p>b</p>");
    EXPECT_EQ(modeOf(file("target.html")), 0640u);
    EXPECT_FALSE(r->editDocument->isModified());
}

// With mode 0555 no file can be created beside the document, yet the document itself is still
// writable, so the save has to fall back to writing into it.
TEST_F(DocumentFiles, AFolderThatRefusesNewFilesIsWrittenInPlace)
{
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
    std::filesystem::create_directories(file("closed"));
    writeBytes(file("closed/a.txt"), "old");
    auto r = open("closed/a.txt");
    ::chmod(file("closed").c_str(), 0555);
    r->editDocument->setText(u"new");
    // Checked only after the folder is writable again, so that a failure does not leave a folder
    // that cannot be emptied.
    const int result = r->save();
    ::chmod(file("closed").c_str(), 0755);
    EXPECT_EQ(result, 0) << toUtf8(r->lastError.view());
    EXPECT_EQ(readBytes(file("closed/a.txt")), "new");
}

// A link another user planted at a preview copy's name is passed by, never
// written through; the copy is new and private to its owner.
TEST_F(DocumentFiles, APreviewCopyNeverFollowsAPlantedLink)
{
    writeBytes(file("page.html"), "<p>x</p>");
    writeBytes(file("victim.html"), "mine");
    ASSERT_EQ(::symlink(file("victim.html").c_str(), file("~zorp_wb_page.html").c_str()), 0);
    // This link points to nothing. Opening it for writing in the usual way would create
    // made-by-link.html, which the lstat below looks for.
    ASSERT_EQ(::symlink(file("made-by-link.html").c_str(), file("~zorp_wb1_page.html").c_str()), 0);
    auto r = open("page.html");
    ASSERT_EQ(r->saveFile(nullptr, 1252, false, fileinfoclass::SavePreviewCopy), 0) << toUtf8(r->lastError.view());
    // Both taken names are passed by, a link to nothing just like one to a real file, so the
    // number goes up to 2.
    EXPECT_EQ(toUtf8(r->previewCopyPath.view()), file("~zorp_wb2_page.html"));
    EXPECT_EQ(readBytes(file("~zorp_wb2_page.html")), "<p>x</p>");
    EXPECT_EQ(modeOf(file("~zorp_wb2_page.html")), 0600u);
    EXPECT_EQ(readBytes(file("victim.html")), "mine");
    struct stat info {};
    // lstat fails when there is nothing at that path, so a result other than 0 means that no file
    // was made through the link.
    EXPECT_NE(::lstat(file("made-by-link.html").c_str(), &info), 0);
    for (const char* link : {"~zorp_wb_page.html", "~zorp_wb1_page.html"}) {
        ASSERT_EQ(::lstat(file(link).c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
    }
}

// The first candidate name has no number, then 1, 2 and so on follow. A document without a file
// gets its preview in the temporary folder instead of beside itself.
TEST_F(DocumentFiles, PreviewNamesWithCollisionsAndCopies)
{
    writeBytes(file("page.html"), "<p>x</p>");
    writeBytes(file("~zorp_wb_page.html"), "taken");
    writeBytes(file("~zorp_wb1_page.html"), "taken");
    auto r = open("page.html");
    ASSERT_EQ(r->saveFile(nullptr, -1, false, fileinfoclass::SavePreviewCopy), 0);
    EXPECT_EQ(toUtf8(r->previewCopyPath.view()), file("~zorp_wb2_page.html"));
    // The record deletes its previous preview before choosing a name, so 2 is free again;
    // otherwise this copy would get 3.
    ASSERT_EQ(r->saveFile(nullptr, 1252, false, fileinfoclass::SavePreviewCopy), 0);
    EXPECT_EQ(toUtf8(r->previewCopyPath.view()), file("~zorp_wb2_page.html")) << "the old copy was deleted first";
    EXPECT_EQ(readBytes(file("~zorp_wb2_page.html")), "<p>x</p>");

    fileinfoclass untitled(nullptr);
    untitled.editDocument->setText(u"<p>y</p>");
    ASSERT_EQ(untitled.saveFile(nullptr, -1, false, fileinfoclass::SavePreviewCopy), 0);
    const std::u16string name = std::u16string(untitled.previewCopyPath.view());
    const std::u16string expectedStart = std::u16string(prg->runState->tempFolder.view()) + u"/~zorp_wb_";
    EXPECT_EQ(name.substr(0, expectedStart.size()), expectedStart);

    // A plain copy needs a name: both empty and null give -3, unlike a preview copy, which makes
    // up its own.
    EXPECT_EQ(r->saveFile(u"", -1, false, fileinfoclass::SaveCopy), -3);
    EXPECT_EQ(r->saveFile(nullptr, -1, false, fileinfoclass::SaveCopy), -3);
    r->editDocument->setText(u"<p>z</p>");
    ASSERT_EQ(r->saveFile(file16("copy.html").c_str(), -1, false, fileinfoclass::SaveCopy), 0);
    // With -1 as the code page this copy is written as UTF-8 with a mark, although page.html
    // itself has none.
    EXPECT_EQ(readBytes(file("copy.html")), "\xEF\xBB\xBF<p>z</p>");
    EXPECT_TRUE(r->editDocument->isModified()) << "a copy leaves the document's state";
    EXPECT_EQ(readBytes(file("page.html")), "<p>x</p>");
}

// Results: 0 unchanged or nothing to compare, 1 changed, 2 missing, -1 a file without a stored
// time. Time and size both count. Flag 1 also acts on a missing file: it marks the document
// modified and drops the stored time.
TEST_F(DocumentFiles, CheckFileChangedTable)
{
    writeBytes(file("a.txt"), "abc");
    auto r = open("a.txt");
    EXPECT_EQ(r->checkFileChanged(0), 0) << "unchanged";

    // Leaves the access time alone and sets the modification time to a fixed value, which can be
    // set again exactly after the next write.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file("a.txt").c_str(), times, 0), 0);
    EXPECT_EQ(r->checkFileChanged(0), 1) << "touched";
    r->setFileTime(r->path.getText());
    EXPECT_EQ(r->checkFileChanged(0), 0);
    const FileStamp stamp = r->fileTime;
    // Four bytes instead of three; the time is then set back, so that the size is the only
    // difference left.
    writeBytes(file("a.txt"), "abcd");
    ::utimensat(AT_FDCWD, file("a.txt").c_str(), times, 0);
    EXPECT_EQ(r->checkFileChanged(0), 1) << "resized, same time";
    // The check only compares. Taking over the new state is left to setFileTime, so a change is
    // reported again until then.
    EXPECT_EQ(r->fileTime, stamp);

    std::filesystem::remove(file("a.txt"));
    EXPECT_EQ(r->checkFileChanged(0), 2) << "missing";
    EXPECT_FALSE(r->editDocument->isModified());
    EXPECT_EQ(r->checkFileChanged(1), 2) << "missing, flag 1";
    EXPECT_TRUE(r->editDocument->isModified());
    EXPECT_FALSE(r->fileTimeValid);
    // The previous call dropped the stamp, so the same missing file is reported once, not at every
    // check.
    EXPECT_EQ(r->checkFileChanged(1), 0) << "nothing stored any more";

    writeBytes(file("b.txt"), "b");
    fileinfoclass noTime(nullptr);
    noTime.path = StrStoreW(std::u16string_view(file16("b.txt")));
    noTime.hasFile = 1;
    EXPECT_EQ(noTime.checkFileChanged(0), -1) << "no stored time";
    fileinfoclass noFile(nullptr);
    EXPECT_EQ(noFile.checkFileChanged(1), 0);
}

// A reload throws the edits away and takes the text on disk. A load that fails must leave the text
// and the code page as they were.
TEST_F(DocumentFiles, ReloadAndBadInput)
{
    writeBytes(file("r.txt"), "one");
    auto r = open("r.txt");
    r->editDocument->setText(u"edited");
    writeBytes(file("r.txt"), "two");
    EXPECT_EQ(r->reload(), 1);
    EXPECT_EQ(r->editDocument->text(), u"two");
    EXPECT_FALSE(r->editDocument->isModified());

    // Without a file there is nothing to reload, hence 0, but the link check is stopped all the
    // same.
    fileinfoclass nothing(nullptr);
    nothing.resultHandle = -1;
    nothing.linkCheckStopped = false;
    EXPECT_EQ(nothing.reload(), 0);
    EXPECT_TRUE(nothing.linkCheckStopped) << "the results are still cleared";

    std::filesystem::create_directories(file("folder"));
    // A folder can be opened like a file on some systems and fails only on reading, so it is
    // tested apart from the missing file.
    const std::pair<const char*, std::string> bad[] = {{"vanished", file("gone.txt")}, {"a folder", file("folder")}};
    for (const auto& [what, path] : bad) {
        SCOPED_TRACE(what);
        r->editDocument->setText(u"kept");
        const int codePage = r->diskCodePage;
        EXPECT_EQ(r->loadFile(fromUtf8(path).c_str()), -1);
        EXPECT_FALSE(r->lastError.isEmpty());
        EXPECT_EQ(r->editDocument->text(), u"kept");
        EXPECT_EQ(r->diskCodePage, codePage);
    }
    // The superuser may read a file of mode 0, so this part makes sense for other users only.
    if (::geteuid() != 0) {
        writeBytes(file("secret.txt"), "s");
        ::chmod(file("secret.txt").c_str(), 0);
        EXPECT_EQ(r->loadFile(file16("secret.txt").c_str()), -1);
        // The first letter is left out so that both "Permission" and "permission" match.
        EXPECT_NE(r->lastError.view().find(u"ermission"), std::u16string_view::npos);
    }
}

// A load replaces the whole text, which would by itself send the cursor and the scroll position
// back to the top.
TEST_F(DocumentFiles, LoadingKeepsTheActiveViewsPlace)
{
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\n";
    writeBytes(file("long.txt"), text);
    auto r = open("long.txt");
    r->editDocument->attachView(&window.views[0]);
    window.views[0].resize(400, 200);
    window.views[0].setCursorPosition(120, 3);
    window.views[0].setFirstVisibleLine(100);
    ASSERT_EQ(r->loadFile(r->path.getText()), 0);
    int line = 0, column = 0;
    window.views[0].getCursorPosition(&line, &column);
    EXPECT_EQ(line, 120);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(window.views[0].firstVisibleLine(), 100);
}

TEST_F(DocumentFiles, CodePages)
{
    fileinfoclass r(nullptr);
    r.editDocument->setCodePage(0);
    // The disk code page is still unset here, so false fills it in; the next call with 1251 finds
    // 1250 there and leaves it.
    r.setCodePage(1250, false);
    EXPECT_EQ(r.diskCodePage, 1250);
    EXPECT_EQ(r.codePageToUse, 1250);
    EXPECT_EQ(r.editDocument->codePage(), 1250);
    r.setCodePage(1251, false);
    EXPECT_EQ(r.diskCodePage, 1250) << "only without a disk code page";
    r.setCodePage(65001, true);
    EXPECT_EQ(r.codePageToUse, 65001);

    StrStoreW status;
    // The second argument chooses the form: 1 | 8 gives the name in brackets with a full stop, 4
    // the bare name. The text is replaced, not appended to, as the second call shows.
    r.getStatusText(status, 1 | 8);
    EXPECT_EQ(status.view(), u" [utf-8].");
    r.getStatusText(status, 4);
    EXPECT_EQ(status.view(), u"utf-8");

    fileinfoclass fresh(nullptr);
    fresh.codePageToUse = 1252;
    fresh.preambleToUse = false;
    // Takes over the code page chosen for saving as that of the disk, as fits a document that has
    // just got its first file.
    fresh.adoptSaveCodePage();
    EXPECT_EQ(fresh.diskCodePage, 1252);
}

// The load keeps the event loop turning while it reads, so other code can run in the middle of it.
// That code must still see the old text: the document is replaced only when the whole file has
// been read.
TEST_F(DocumentFiles, ALargeFileIsReadWhileTimersAndPostedEventsRunAndTakenWhole)
{
    writeBytes(file("large.html"), "old\n");
    auto r = open("large.html");
    std::string text;
    while (text.size() < (3u << 19)) text += "<p>line " + std::to_string(text.size()) + "</p>\n";
    writeBytes(file("large.html"), text);
    // A timer and a posted event: what keeps the windows painted goes on.
    bool ran = false, ticked = false, waiting = false;
    std::u16string seen;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ticked = ticked || paintingWaitActive(); });
    // An interval of 0 fires at each turn of the event loop, so even a short wait is noticed.
    tick.start(0);
    // Queued, so it runs once events are processed; nothing in this test does that before
    // loadFile.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            ran = true;
            waiting = paintingWaitActive();
            seen = r->editDocument->text();
        },
        Qt::QueuedConnection);
    ASSERT_EQ(r->loadFile(r->path.getText()), 0) << toUtf8(r->lastError.view());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(waiting);
    EXPECT_EQ(seen, u"old\n");
    EXPECT_EQ(r->editDocument->text(), fromUtf8(text));
    // The wait must end with the load, or later code would believe that it is still going on.
    EXPECT_FALSE(paintingWaitActive());
}
