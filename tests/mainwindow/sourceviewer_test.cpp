// The browser's source viewer: user.js of every Firefox profile under a
// temporary HOME is changed, kept lines come back on a restore, and a missing
// profile or a second restore is reported.
#include "app/enginefolders.h"
#include "app/programfixture.h"

#include "editortools/sourceviewer.h"
#include "platform/taskdialog/taskdialogrequest.h"


#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so a missing user.js counts as zero
// matches and needs fs::exists to be told from an empty one.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// HOME belongs to the whole process, so the constructor points it at a temporary folder and the
// destructor puts it back. No profile exists until a test calls makeProfiles().
class SourceViewer : public ProgramFixture {
protected:
    SourceViewer()
    {
        home = configHome.folder() + "/home";
        fs::create_directories(home);
        // Copied before setenv, which may invalidate the pointer getenv gave. The optional keeps
        // an unset HOME apart from an empty one.
        if (const char* old = std::getenv("HOME")) oldHome = old;
        // Must come before makeProgram(), so that the program starts with the temporary HOME.
        setenv("HOME", home.c_str(), 1);
        makeProgram();
        const std::string folder = configHome.folder() + "/program";
        fs::create_directories(folder);
        programFile = folder + "/zorp";
        std::ofstream(programFile) << "#!/bin/sh\n";
        fs::permissions(programFile, fs::perms::owner_all);
        setProgramFolder(folder);
    }
    ~SourceViewer() override
    {
        if (oldHome) setenv("HOME", oldHome->c_str(), 1);
        else unsetenv("HOME");
    }
    // Two profiles: a relative one whose user.js names an earlier viewer, and
    // one by absolute path without a user.js.
    void makeProfiles()
    {
        // The profiles differ on purpose: the first is given relative to this folder and has lines
        // to keep, the second lies outside it, has a space in its path and no user.js. Both must
        // be found from profiles.ini.
        const std::string firefox = home + "/.mozilla/firefox";
        first = firefox + "/abc.default-esr";
        second = home + "/elsewhere/profile two";
        fs::create_directories(first);
        fs::create_directories(second);
        std::ofstream(firefox + "/profiles.ini")
            << "[Install4F96D1932A9F858E]\nDefault=abc.default-esr\nLocked=1\n\n"
            << "[Profile1]\nName=other\nIsRelative=0\nPath=" << second << "\n\n"
            << "[Profile0]\nName=default-esr\nIsRelative=1\nPath=abc.default-esr\nDefault=1\n\n"
            << "[General]\nStartWithLastProfile=1\nVersion=2\n";
        std::ofstream(first + "/user.js") << "user_pref(\"browser.startup.page\", 3);\n"
                                          << earlierViewer << "\n";
    }

    std::string home, programFile, first, second;
    std::optional<std::string> oldHome;
    const std::string earlierViewer = "user_pref(\"view_source.editor.path\", \"/usr/bin/gedit\");";
};

}  // namespace

TEST_F(SourceViewer, MakeTwiceKeepsTheFirstViewerAndRestoreBringsItBack)
{
    makeProfiles();
    // The answer is queued before the call, because the box takes it while the call runs.
    boxes.answers.push_back({TaskButton::FirstCustom, false, {}});       // Open in Editor
    MakeSourceViewer(nullptr, 1);
    boxes.answers.push_back({TaskButton::FirstCustom + 1, false, {}});   // Validate
    MakeSourceViewer(nullptr, 0);
    // Each call shows a question and then a closing box, so boxes 0 and 2 are the questions.
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.shown[0].customButtons.size(), 2u);
    EXPECT_EQ(boxes.shown[0].content.find(u"do it later"), std::u16string::npos);
    EXPECT_NE(boxes.shown[2].content.find(u"done later"), std::u16string::npos);
    EXPECT_EQ(boxes.last().instruction, u"A browser restart may be needed.");

    for (const std::string& profile : {first, second}) {
        SCOPED_TRACE(profile);
        const std::string js = readFile(profile + "/user.js");
        // One line per preference after two runs: the second run replaces the first run's lines.
        // The "-v" below belongs to the second answer, Validate.
        EXPECT_EQ(countOf(js, "user_pref(\"view_source.editor.external\", true);"), 1);
        EXPECT_EQ(countOf(js, "user_pref(\"view_source.editor.path\", \"" + programFile + "\");"), 1);
        EXPECT_EQ(countOf(js, "user_pref(\"view_source.editor.args\", \"-v\");"), 1);
        // One kept entry for each of the three preferences, also where there was no earlier line.
        // Six would mean that the second run had kept the first run's lines too.
        EXPECT_EQ(countOf(js, "ZorpOldDefaultValue"), 3) << js;
    }
    // The kept path is still gedit's, not the one the first run wrote, so a restore goes back to
    // before both runs.
    EXPECT_EQ(countOf(readFile(first + "/user.js"), "ZorpOldDefaultValue: " + earlierViewer), 1);

    // Cleared so that the counts and indexes below start from the restore.
    boxes.shown.clear();
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    EXPECT_EQ(RestoreSourceViewer(nullptr, false), 1);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Source Viewer Restored");
    const std::string restored = readFile(first + "/user.js");
    EXPECT_EQ(countOf(restored, "Zorp"), 0) << restored;
    EXPECT_EQ(countOf(restored, earlierViewer), 1);
    EXPECT_EQ(countOf(restored, "user_pref(\"browser.startup.page\", 3);"), 1);
    // A preference that had no line is set back to the browser's default.
    EXPECT_EQ(countOf(readFile(second + "/user.js"), "user_pref(\"view_source.editor.external\", false);"), 1);

    // A second restore finds nothing kept: one failure box, no report.
    boxes.shown.clear();
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    // Still 1, as after a restore that worked or one answered with No; the box tells the outcome,
    // and 0 is for no profile.
    EXPECT_EQ(RestoreSourceViewer(nullptr, false), 1);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.last().instruction, u"The restore may have failed.");
    EXPECT_EQ(readFile(first + "/user.js"), restored);
}

TEST_F(SourceViewer, CancelAndNoAnswerChangeNothing)
{
    makeProfiles();
    const std::string original = readFile(first + "/user.js");
    boxes.answers.push_back({TaskButton::Cancel, false, {}});
    MakeSourceViewer(nullptr, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    boxes.answers.push_back({TaskButton::No, false, {}});
    EXPECT_EQ(RestoreSourceViewer(nullptr, false), 1);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(readFile(first + "/user.js"), original);
    // Even an empty user.js would be a change here, as this profile started without one.
    EXPECT_FALSE(fs::exists(second + "/user.js"));
}

TEST_F(SourceViewer, NoProfileFails)
{
    // makeProfiles() isn't called, so the temporary HOME has no profiles.ini. The question is
    // still asked first, and the failure follows as a second box.
    boxes.answers.push_back({TaskButton::FirstCustom, false, {}});
    MakeSourceViewer(nullptr, 1);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.last().instruction, u"A problem occurred.");
    EXPECT_NE(boxes.last().content.find(u"no Firefox profile"), std::u16string::npos);

    boxes.answers.push_back({TaskButton::Yes, false, {}});
    EXPECT_EQ(RestoreSourceViewer(nullptr, false), 0);
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.last().instruction, u"The restore may have failed.");
    // Quiet: nothing is asked or shown.
    EXPECT_EQ(RestoreSourceViewer(nullptr, true), 0);
    EXPECT_EQ(boxes.shown.size(), 4u);
}
