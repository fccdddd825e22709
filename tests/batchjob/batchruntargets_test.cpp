// The run's temporary list: folder expansion over a small site, the target
// limit, file ages, hostile layouts and addTarget's result codes.
#include "batchjobfixture.h"

#include "batchwizard/addtarget.h"
#include "documents/fileinfoextraclass.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ProgressFlags;

class BatchRunTargets : public BatchJobFixture {
protected:
    BatchRunTargets()
    {
        setVerbose(true);
        file("site/index.html");
        file("site/style.css", "p { color: red; }\n");
        file("site/notes.txt", "text\n");
        file("site/sub/page.html");
        file("site/sub/deeper/deep.html");
        file("site/CVS/entries.html");
        file("site/_private/secret.html");
    }

    // The names of the lines "Added file target "name".", in order.
    std::vector<std::u16string> added(const std::u16string& kind = u"file") const
    {
        const std::u16string prefix = u"Added " + kind + u" target \"";
        std::vector<std::u16string> names;
        for (const RunWindow::Line& line : window.lines)
            if (line.text.starts_with(prefix)) names.push_back(line.text.substr(prefix.size(), line.text.size() - prefix.size() - 2));
        return names;
    }
    std::u16string finished() const
    {
        const int at = window.find(u"Finished expanding folders in ");
        if (at < 0) return {};
        const std::u16string& text = window.lines[static_cast<std::size_t>(at)].text;
        return text.substr(text.find(u" seconds. ") + 10);
    }
};

// A file found through two overlapping folder targets is added once, and the
// second find is neither counted nor reported.
TEST_F(BatchRunTargets, OverlappingFoldersAddAFileOnce)
{
    folderTarget("site", true);
    folderTarget("site/sub", true);
    run();
    std::vector<std::u16string> names = added();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"deep.html", u"index.html", u"page.html", u"style.css"}));
    EXPECT_EQ(finished(), u"4 file targets added, 1 excluded.");
    // site, site/sub, site/sub/deeper and the four files.
    EXPECT_TRUE(window.has(u"7 targets now in temporary list."));
}

// Without "I" a folder gives its own HTML and CSS files and nothing of its
// subfolders, without a line about them.
TEST_F(BatchRunTargets, WithoutIncludeSubfoldersOnlyItsOwnFiles)
{
    folderTarget("site", false);
    run();
    EXPECT_EQ(added(), (std::vector<std::u16string>{u"index.html", u"style.css"}));
    EXPECT_EQ(finished(), u"2 file targets added, 1 excluded.");
    EXPECT_EQ(window.find(u"Excluding folder target"), -1);
    EXPECT_TRUE(added(u"folder").empty());
}

// "CVS" (any case) and "_private" are skipped with the target's check box,
// and expanded without it.
TEST_F(BatchRunTargets, CvsAndUnderscoreFolders)
{
    BatchWizTargetClass* site = folderTarget("site", true);
    ASSERT_NE(site->flags & BatchWizTargetClass::SkipSpecialSubfolders, 0u);
    run();
    EXPECT_TRUE(window.has(u"Excluding folder target \"CVS\" because the option is set to exclude this folder name."));
    EXPECT_TRUE(window.has(u"Excluding folder target \"_private\" due to underscore and option set to do so."));
    EXPECT_EQ(added(u"folder"), (std::vector<std::u16string>{u"sub", u"deeper"}));

    window.lines.clear();
    site->flags &= ~BatchWizTargetClass::SkipSpecialSubfolders;
    run();
    std::vector<std::u16string> folders = added(u"folder");
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::u16string>{u"CVS", u"_private", u"deeper", u"sub"}));
    EXPECT_EQ(window.find(u"Excluding folder target"), -1);
}

// Files of an earlier report with this run's report base are left out; a
// name that differs in case is another file and is added.
TEST_F(BatchRunTargets, EarlierReportFilesExcluded)
{
    options().defaultReportFile.setString(path16("site/report.html").c_str());
    options().flags2 &= ~WizardFlags2::AutoDeleteReportFiles;
    file("site/report.html", "<p>old report</p>\n");
    file("site/report3.html");
    file("site/report_MLR.html");
    file("site/Report2.html");
    folderTarget("site", false);
    run();
    for (const char16_t* name : {u"report.html", u"report3.html", u"report_MLR.html", u"report.css"})
        EXPECT_TRUE(window.has(u"Excluding file target \"" + std::u16string(name) +
                               u"\" because it appears to be a report file from a previous Batch Wizard run."))
            << toUtf8(name);
    EXPECT_EQ(added(), (std::vector<std::u16string>{u"Report2.html", u"index.html", u"style.css"}));
}

// onTargetExpandFolder may put another folder in the place of the target's.
TEST_F(BatchRunTargets, ExpandFolderRedirect)
{
    file("elsewhere/other.html");
    const std::string source = "function onTargetExpandFolder() { $otef_folder = '" + path("elsewhere") + "'; }\n";
    functions(source.c_str());
    folderTarget("site", false);
    run();
    EXPECT_TRUE(window.has(u"Expanding folder target \"" + path16("elsewhere") + u"\"..."));
    EXPECT_EQ(added(), (std::vector<std::u16string>{u"other.html"}));
}

// With the target limit reached in the middle of a folder the notice comes
// once and the expansion stops.
TEST_F(BatchRunTargets, TargetLimitReachedMidFolder)
{
    options().targetLimit = 3;
    for (const char* name : {"many/a.html", "many/b.html", "many/c.html", "many/d.html", "many/e.html"}) file(name);
    folderTarget("many", false);
    run();
    const std::u16string notice =
        u"No more new targets will be added for processing because maximum number of targets (3) has been reached.";
    EXPECT_EQ(window.count(notice), 1);
    EXPECT_EQ(window.lines[static_cast<std::size_t>(window.find(notice))].flags, ImportantHighlighted);
    EXPECT_EQ(added(), (std::vector<std::u16string>{u"a.html", u"b.html"}));
    EXPECT_TRUE(window.has(u"3 targets now in temporary list."));
}

// A days limit of 0.5 keeps a file written 11 hours ago and leaves out one
// written 13 hours ago: both times are taken in UTC.
TEST_F(BatchRunTargets, DaysLimit)
{
    setAge(file("aged/eleven.html"), std::chrono::hours(11));
    setAge(file("aged/thirteen.html"), std::chrono::hours(13));
    folderTarget("aged", false)->daysLimit = 0.5;
    run();
    EXPECT_EQ(added(), (std::vector<std::u16string>{u"eleven.html"}));
    EXPECT_TRUE(window.has(u"Excluding file target \"thirteen.html\" because it's too old (0.54 days old). The limit "
                           u"is 0.50 days."));
}

// Link loops, a folder that cannot be listed, a pipe and a missing folder:
// the run goes on and ends.
TEST_F(BatchRunTargets, HostileLayouts)
{
    std::filesystem::create_directory_symlink("..", path("site/sub/up"));
    std::filesystem::create_directory_symlink(".", path("site/self"));
    file("site/a/one.html");
    file("site/b/two.html");
    std::filesystem::create_directory_symlink("../b", path("site/a/tob"));
    std::filesystem::create_directory_symlink("../a", path("site/b/toa"));
    file("site/locked/hidden.html");
    ::chmod(path("site/locked").c_str(), 0);
    ASSERT_EQ(::mkfifo(path("site/pipe.html").c_str(), 0600), 0);
    std::filesystem::create_symlink("gone.html", path("site/broken.html"));
    folderTarget("site", true);
    target(path16("missing"), BatchWizTargetClass::Folder);
    run();
    ::chmod(path("site/locked").c_str(), 0700);

    for (const char16_t* name : {u"up", u"self"})
        EXPECT_TRUE(window.has(u"Excluding folder target \"" + std::u16string(name) +
                               u"\" because it leads back to a folder it was found in."))
            << toUtf8(name);
    // The two folders that lead to each other are each expanded once more
    // below the other, and no further.
    std::vector<std::u16string> names = added();
    std::sort(names.begin(), names.end());
    const bool root = ::geteuid() == 0;
    std::vector<std::u16string> expected = {u"deep.html",  u"index.html", u"one.html", u"one.html",
                                            u"page.html",  u"style.css",  u"two.html", u"two.html"};
    if (root) expected.insert(expected.begin() + 1, u"hidden.html");
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(window.has(u"Expanding folder target \"" + path16("site/locked") + u"\"..."));
    EXPECT_TRUE(window.has(u"Can't expand folder target \"" + path16("missing") + u"\". Does it exist?"));
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// addTarget's result codes, what each leaves in the list and the target it
// gives back (none when nothing was added).
TEST_F(BatchRunTargets, AddTargetResultCodes)
{
    using namespace AddTargetFlags;
    BatchTargetList targets;
    const std::u16string page = path16("site/index.html");
    auto request = [] {
        auto r = std::make_unique<fileinfoextraclass>();
        r->url.setString(u"http://127.0.0.1/a.html");
        return r;
    };
    struct Case {
        const char* what;
        std::function<int(BatchWizTargetClass**)> add;
        int result;
        unsigned count;
    };
    const Case cases[] = {
        {"no list", [&](auto** a) { return addTarget(nullptr, page.c_str(), File | NoRow, nullptr, a); }, -1, 0},
        {"no text", [&](auto** a) { return addTarget(&targets, static_cast<const char16_t*>(nullptr), File, nullptr, a); },
         -2, 0},
        {"no request", [&](auto** a) { return addTarget(&targets, std::unique_ptr<fileinfoextraclass>(), NoRow, nullptr, a); },
         -3, 0},
        {"added", [&](auto** a) { return addTarget(&targets, page.c_str(), File | NoRow, nullptr, a); }, 0, 1},
        {"equal", [&](auto** a) { return addTarget(&targets, page.c_str(), File | NoRow, nullptr, a); }, 1, 1},
        {"even when equal", [&](auto** a) { return addTarget(&targets, page.c_str(), File | NoRow | EvenWhenEqual, nullptr, a); },
         0, 2},
        {"probed folder", [&](auto** a) { return addTarget(&targets, path16("site").c_str(), ProbeFolder | NoRow, nullptr, a); },
         0, 3},
        {"declined", [&](auto** a) {
             window.acceptProperties = false;
             return addTarget(&targets, request(), NoRow | OfferProperties, nullptr, a);
         }, 2, 3},
        {"accepted", [&](auto** a) {
             window.acceptProperties = true;
             return addTarget(&targets, request(), NoRow | OfferProperties, nullptr, a);
         }, 0, 4},
        {"equal address", [&](auto** a) { return addTarget(&targets, request(), NoRow | ExistsNotice, nullptr, a); }, 1, 4},
    };
    for (const Case& c : cases) {
        BatchWizTargetClass* added = targets.getPointer(0);
        EXPECT_EQ(c.add(&added), c.result) << c.what;
        EXPECT_EQ(targets.getCount(), c.count) << c.what;
        EXPECT_EQ(added != nullptr, c.result == 0) << c.what;
    }
    EXPECT_EQ(targets.getPointer(0)->flags & BatchWizTargetClass::KindUrl, BatchWizTargetClass::KindUrl);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"Can't add the target \"http://127.0.0.1/a.html\" because it already exists.");
    EXPECT_FALSE(isListUnchanged(targets));
    targets.clearArray();
}

} // namespace
