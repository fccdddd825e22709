// The batch, file and shell built-ins and playSound.

#include "scripttest.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives either the error text or the described result, so one expected string can stand for
// success or failure. Each call has its own ScriptRun, and no variable carries over to the next.
std::string run(const std::u16string& body, const std::u16string& target = u"")
{
    ScriptRun r;
    r.host.target = target;
    const std::string error = r.run(body);
    return error.empty() ? describe(r.result) : error;
}

// The first expected text holds with a target, the second without. Ids 1 to 4 depend on the
// engine, so 6001 is the answer to query 6000, and they turn into -1 when there is no target. Ids
// from 100 to 107 read the clock and do not care about the target; 107 gives 2 for Tuesday. The id
// may be computed: $id + 99 is 101, the month, 12.
TEST(BatchBuiltins, GetValueIntForEveryId)
{
    // The fake engine answers query + 1 for a target; the clock is Tue 15 Dec
    // 2026 05:14:41.250.
    const std::vector<std::tuple<std::u16string, std::string, std::string>> cases = {
        {u"getValueInt(0)", "int:-1", "int:-1"},
        {u"getValueInt(1)", "int:6001", "int:-1"},
        {u"getValueInt(2)", "int:6002", "int:-1"},
        {u"getValueInt(3)", "int:6008", "int:-1"},
        {u"getValueInt(4)", "int:6009", "int:-1"},
        {u"getValueInt(5)", "int:1", "int:1"},
        {u"getValueInt(13)", "int:0", "int:0"},
        {u"getValueInt(41)", "int:2026", "int:2026"},
        {u"getValueInt(99)", "int:-1", "int:-1"},
        {u"getValueInt(100)", "int:2026", "int:2026"},
        {u"getValueInt(101)", "int:12", "int:12"},
        {u"getValueInt(102)", "int:15", "int:15"},
        {u"getValueInt(103)", "int:5", "int:5"},
        {u"getValueInt(104)", "int:14", "int:14"},
        {u"getValueInt(105)", "int:41", "int:41"},
        {u"getValueInt(106)", "int:250", "int:250"},
        {u"getValueInt(107)", "int:2", "int:2"},
        {u"getValueInt(108)", "int:-1", "int:-1"},
        {u"getValueInt($id)", "int:6002", "int:-1"},
        {u"getValueInt($id + 99)", "int:12", "int:12"},
        {u"getValueString(5)", "string:job name", "string:"},
        {u"getValueString(4)", "string:", "string:"},
        {u"getValueFloat(3)", "double:-1", "double:-1"},
    };
    for (const auto& [call, withTarget, without] : cases) {
        EXPECT_EQ(run(u"$id = 2; return " + call + u";", u"page.html"), withTarget) << toUtf8(call);
        EXPECT_EQ(run(u"$id = 2; return " + call + u";"), without) << toUtf8(call);
    }
    // A surplus argument is an error in the script and does not yield the -1 that an unknown id
    // gives.
    EXPECT_THAT(run(u"return getValueInt(1, 2);"), testing::HasSubstr("98012902: misplaced or missing left parenthesis"));
}

// The type is cut down to certain bits, and 0x800 is present in each result even when the script
// did not pass it. So 0xFFFF shrinks to 0x1C42, the bits 4, 8, 0x20 and 0x80 all vanish and leave
// 0x800, and 0x40 becomes 0x840.
TEST(BatchBuiltins, ProgressMessageMasksTheType)
{
    ScriptRun r;
    EXPECT_EQ(r.run(u"ProgressMessage('a'); ProgressMessage('b', 0xFFFF); ProgressMessage('c', 4 | 8 | 0x20 | 0x80); "
                    u"ProgressMessage('d', 2, 2); ProgressMessage('e', 0x40, 1);"),
              "");
    // Five messages are sent but the one with level 2 is dropped, so the last index is 3. The
    // ASSERT protects the indexing below.
    ASSERT_EQ(r.host.lines.size(), 4u);
    EXPECT_EQ(r.host.lines[0].text, u"a");
    EXPECT_EQ(r.host.lines[0].level, 1);
    EXPECT_EQ(r.host.lines[0].flags, 0x800u);
    EXPECT_EQ(r.host.lines[1].flags, 0x1C42u);
    EXPECT_EQ(r.host.lines[2].flags, 0x800u);
    // Level 2 is not shown without the verbose option.
    EXPECT_EQ(r.host.lines[3].text, u"e");
    EXPECT_EQ(r.host.lines[3].flags, 0x840u);
}

TEST(BatchBuiltins, CookiesAndTargets)
{
    ScriptRun r;
    EXPECT_EQ(r.run(u"clearCookies(); $a[0] = 'x'; addTarget($a); addTarget_ASync($a); return 7;"), "");
    EXPECT_EQ(r.host.cookieClears, 1);
    EXPECT_EQ(describe(r.result), "int:7");
    // An argument that is no variable gets the first code. A variable that holds no array, or was
    // never set, gets the second. The asynchronous variant reports its errors under the name
    // addTarget() as well.
    EXPECT_THAT(run(u"addTarget('x');"), testing::StartsWith("2012053100: variable array reference required for "
                                                             "addTarget()"));
    EXPECT_THAT(run(u"$s = 'x'; addTarget_ASync($s);"),
                testing::StartsWith("2012053101: valid variable array reference required for addTarget()"));
    EXPECT_THAT(run(u"addTarget($missing);"), testing::StartsWith("2012053101: "));
}

// ShellExecute answers 2 once 'File' holds a string or a number, and -3 if that key is absent,
// holds an array or is spelled 'file', since keys are case-sensitive. writeFile answers 1 for a
// value and 2 for a variable that is missing or unset. existsFile gives 0 even for the root
// folder, because these built-ins do not look at the disk.
TEST(BatchBuiltins, FileAndShellAnswers)
{
    expectValues({
        {u"$a['File'] = 'cmd'; return ShellExecute($a);", "int:2"},
        {u"$a['File'] = 2.5; return ShellExecute($a);", "int:2"},
        {u"$a['Parameters'] = 'x'; return ShellExecute($a);", "int:-3"},
        {u"$a['File'][0] = 'x'; return ShellExecute($a);", "int:-3"},
        {u"$a['file'] = 'x'; return ShellExecute($a);", "int:-3"},
        {u"$v = 1; return writeFile('/tmp/x', $v);", "int:1"},
        {u"return writeFile('/tmp/x', $missing, 1);", "int:2"},
        {u"$u = 1; unset($u); return writeFile('/tmp/x', $u);", "int:2"},
        {u"return writeFile('/tmp/x', 'text');", "int:1"},
        {u"return existsFile('/');", "int:0"},
        {u"return deleteFile('/tmp/x');", "int:0"},
        {u"return readFile('/etc/hostname');", "undefined:"},
        {u"return getFileInfo('/etc/hostname', 1);", "undefined:"},
        {u"return getSourceLine(1);", "undefined:"},
    });
    EXPECT_THAT(run(u"ShellExecute('x');"), testing::StartsWith("2012061501: "));
    EXPECT_THAT(run(u"ShellExecute($undefined);"),
                testing::StartsWith("2012061502: valid variable array reference required for ShellExecute()"));
}

// A fresh folder under the tests' temporary folder.
fs::path freshFolder(const char* name)
{
    const char* root = std::getenv("ZORP_TEST_TMP");
    fs::path folder = fs::path(root ? root : fs::temp_directory_path().string()) / name;
    // Leftovers of an earlier run would spoil the comparisons. Removing a folder that does not
    // exist is no error, so the first run works too. The folder stays in place after the test
    // until the next call with the same name.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Maps file name to bytes, so comparing two maps reveals changed, deleted and added files at once,
// whatever order the directory is listed in. It does not go into subfolders.
std::map<std::string, std::string> contents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

std::u16string utf16(const std::string& text)
{
    // Each char is widened by itself, which is correct for ASCII text only; the temporary folder's
    // path must keep to that.
    return std::u16string(text.begin(), text.end());
}

TEST(BatchBuiltins, FileBuiltinsLeaveAFolderAlone)
{
    const fs::path folder = freshFolder("script-inert");
    std::ofstream(folder / "kept.txt", std::ios::binary) << "kept\r\ntext";
    const auto before = contents(folder);
    const std::u16string f = utf16((folder / "kept.txt").string());
    const std::u16string n = utf16((folder / "new.txt").string());
    ScriptRun r;
    EXPECT_EQ(r.run(u"$x = readFile('" + f + u"'); $w1 = writeFile('" + f + u"', 'over'); $w2 = writeFile('" + n +
                    u"', 'new'); $d = deleteFile('" + f + u"'); $e = existsFile('" + f + u"'); $c['File'] = "
                    u"'/bin/touch'; $c['Parameters'] = '" + n + u"'; $c['Directory'] = '" + utf16(folder.string()) +
                    u"'; $s = ShellExecute($c);"),
              "");
    EXPECT_EQ(r.variable(u"s"), "int:2");
    EXPECT_EQ(r.variable(u"w1"), "int:1");
    // The return values alone cannot show that nothing happened. An overwritten or deleted
    // kept.txt, or a new.txt made by writeFile or by /bin/touch, would make the two maps differ.
    EXPECT_EQ(contents(folder), before);
}

TEST(BatchBuiltins, PlaySound)
{
    ScriptRun r;
    EXPECT_EQ(r.run(u"$a = playSound('a.wav'); $b = playSound('b.wav', 1 | 4 | 8); $c = playSound('c.wav', 2);"), "");
    // The third sound is absent here because flag 2 sends it to the installation's own player and
    // not to the host.
    EXPECT_EQ(r.host.playedSounds, (std::vector<std::string>{"a.wav", "b.wav (no wait)"}));
    EXPECT_EQ(r.variable(u"a"), "int:1");
    // No sound player in the installation folder.
    EXPECT_EQ(r.variable(u"c"), "int:0");
}

TEST(BatchBuiltins, PlaySoundStartsTheInstallationsPlayerWithOneArgument)
{
    const fs::path folder = freshFolder("script-soundplayer");
    const fs::path fifo = folder / "arguments";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        // The inner block closes the stream, so the whole script is on disk before it is made
        // executable and started.
        std::ofstream player(folder / "soundplayer");
        // The player writes its argument count and then each argument, all followed by a bar,
        // because printf repeats its format for the remaining values. A name split at its spaces
        // would show a count above 1.
        player << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments\"\n";
    }
    fs::permissions(folder / "soundplayer", fs::perms::owner_all);
    ScriptRun r;
    r.host.installationFolder = utf16(folder.string());
    EXPECT_EQ(r.run(u"return playSound('my \"loud\" sound.wav', 2 | 4);"), "");
    // This must stop the test on failure: if no player was started, nobody would write to the pipe
    // and opening it would block for ever.
    ASSERT_EQ(describe(r.result), "int:1");
    // Opening the pipe waits for the player to write its arguments.
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string received;
    char buffer[256];
    // The text may arrive in several pieces; read returns 0 once the player has closed its end.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    EXPECT_EQ(received, "1|my \"loud\" sound.wav|");
}

} // namespace
