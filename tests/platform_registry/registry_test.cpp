/*
 * Exercises a registry kept in SQLite files through its keys, values and transactions. The fixture
 * gives each test a config home of its own, so what one test writes is not there for the next.
 * Tests reach the user hive mostly through openUser, often writing with one handle and reading
 * back with another. The default-profile hive refuses writes through its root, so presetDefault
 * opens that file directly to fill it. The last test forks a writer and reads beside it, with the
 * hive file as the one thing both share.
 */
#include "platform/registry/registryhive.h"
#include "platform/registry/registrykey.h"
#include "platform/registry/registrylocation.h"
#include "platform/registry/registrytransaction.h"
#include "platform/registry/registryvalue.h"
#include "support/freshconfighome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace registry;

namespace {

class Registry : public ::testing::Test {
protected:
    // Uses EXPECT because the ASSERT macros need a void function. The key is therefore returned
    // even when the open failed, and the test goes on with it.
    Key openUser(std::u16string_view path, Access access = Access::ReadWrite, bool create = true)
    {
        Key key;
        EXPECT_EQ(Key::open(Root::CurrentUser, path, create, access, key), Status::Ok);
        return key;
    }
    // Writes root\path\name = text into the default-profile hive, which the
    // program itself only ever opens read-only.
    void presetDefault(std::u16string_view path, std::u16string_view name, std::u16string_view text)
    {
        // The hive is opened writable here and handed to Key::open. Going through Root::Users
        // alone, the same change ends in AccessDenied, as DefaultProfileHiveIsReadOnly shows.
        auto hive = Hive::open(defaultProfileHivePath(), Hive::Mode::ReadWrite);
        ASSERT_TRUE(hive);
        Key key;
        ASSERT_EQ(Key::open(hive, Root::Users, path, true, Access::ReadWrite, key), Status::Ok);
        ASSERT_EQ(key.setValue(name, makeString(text)), Status::Ok);
    }

    FreshConfigHome home;
};

TEST_F(Registry, UserHiveIsCreatedPrivate)
{
    // The returned key is gone at the semicolon, yet the -wal and -shm files are expected below.
    // SQLite normally removes them when the last connection closes, so the hive must stay open
    // longer than the key.
    openUser(u"Software");
    struct stat st {};
    for (const char* suffix : {"", "-wal", "-shm"}) {
        ASSERT_EQ(stat((userHivePath() + suffix).c_str(), &st), 0) << suffix;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
    }
    // Nothing else is left beside it (no temporary file it was made from).
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(home.folder())) files.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"registry.sqlite3", "registry.sqlite3-shm", "registry.sqlite3-wal"}));
    EXPECT_EQ(userHivePath(), home.folder() + "/registry.sqlite3");
    EXPECT_EQ(defaultProfileHivePath(), home.folder() + "/default-profile.sqlite3");
}

TEST_F(Registry, HivePathFollowsXdgConfigHome)
{
    // Cleared so that XDG_CONFIG_HOME and HOME alone decide the path.
    unsetenv("ZORP_CONFIG_HOME");
    struct Case { const char* xdg; const char* home; std::string expected; };
    // An absolute XDG_CONFIG_HOME wins; an unset or a relative one falls back to .config below
    // HOME.
    const Case cases[] = {
        {"/x/config", "/h", "/x/config/zorp/registry.sqlite3"},
        {nullptr, "/h", "/h/.config/zorp/registry.sqlite3"},
        {"relative/ignored", "/h", "/h/.config/zorp/registry.sqlite3"},
    };
    // Copied into a string, because setenv may invalidate the pointer getenv returned.
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    for (const Case& c : cases) {
        if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg, 1); else unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", c.home, 1);
        // The path must be worked out anew on each call; one remembered from the first case would
        // fail the second.
        EXPECT_EQ(userHivePath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(Registry, NamesCompareWithoutCaseAndKeepTheirSpelling)
{
    Key key = openUser(u"Software\\Morvane\\Zorp v4");
    ASSERT_EQ(key.setValue(u"InstallDirV140", makeString(u"/opt/zorp")), Status::Ok);
    // The other spelling meets the same value: the data is replaced, while the name keeps the
    // spelling it was created with.
    ASSERT_EQ(key.setValue(u"installdirv140", makeString(u"/usr/zorp")), Status::Ok);

    // Leading, doubled and trailing separators are ignored. With create false, the open succeeds
    // only if the path leads to the key made above.
    Key again = openUser(u"\\SOFTWARE\\\\morvane\\ZORP V4\\", Access::ReadOnly, false);
    Value v;
    ASSERT_EQ(again.getValue(u"INSTALLDIRV140", v), Status::Ok);
    EXPECT_EQ(stringOf(v), u"/usr/zorp");
    std::vector<std::u16string> names;
    ASSERT_EQ(again.valueNames(names), Status::Ok);
    EXPECT_EQ(names, std::vector<std::u16string>{u"InstallDirV140"});

    Key software = openUser(u"software");
    // The same vector is passed again and must end up with just the subkeys, so the call replaces
    // its content and does not append.
    ASSERT_EQ(software.subkeyNames(names), Status::Ok);
    EXPECT_EQ(names, std::vector<std::u16string>{u"Morvane"});
    // Only ASCII letters fold.
    ASSERT_EQ(key.setValue(u"\u00C9t\u00E9", makeDword(1)), Status::Ok);
    EXPECT_FALSE(key.hasValue(u"\u00E9t\u00E9"));
}

TEST_F(Registry, ValuesKeepTheirTypeAndBytes)
{
    Key key = openUser(u"Software\\Types");
    // Edge cases of the stored form: a number with the top bit set, bytes that begin with zero, a
    // value with no bytes at all, and strings given as raw UTF-16, low byte first.
    const Value cases[] = {
        makeString(u"text"),
        makeString(u"%HOME%/x", TypeExpandSz),
        makeDword(0xFFFFFFFEu),
        {TypeQword, {1, 2, 3, 4, 5, 6, 7, 8}},
        makeBinary("\0\1\2", 3),
        {TypeBinary, {}},
        {TypeMultiSz, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
        {TypeSz, {'x', 0, 0, 0, 'y', 0}},   // an embedded NUL stays in the bytes
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Names run from v0 to v7 by position. The checks after the loop ask for v2 and v7, so a
        // new case belongs at the end of the list.
        std::u16string name = u"v" + std::u16string(1, char16_t(u'0' + i));
        ASSERT_EQ(key.setValue(name, cases[i]), Status::Ok);
        Value back;
        ASSERT_EQ(key.getValue(name, back), Status::Ok);
        EXPECT_EQ(back.type, cases[i].type) << i;
        EXPECT_EQ(back.data, cases[i].data) << i;
    }
    Value v;
    ASSERT_EQ(key.getValue(u"v7", v), Status::Ok);
    // stringOf stops at the first NUL and gives "x", although all six bytes came back in the loop.
    EXPECT_EQ(stringOf(v), u"x");
    // A value of another type gives nothing; no conversion is tried.
    EXPECT_EQ(dwordOf(v), std::nullopt);
    ASSERT_EQ(key.getValue(u"v2", v), Status::Ok);
    EXPECT_EQ(dwordOf(v), 0xFFFFFFFEu);
    EXPECT_EQ(stringOf(v), std::nullopt);
    EXPECT_EQ(key.getValue(u"missing", v), Status::NotFound);
}

TEST_F(Registry, KeysOpenRelativeToAnOpenKeyAndRootsAreSeparate)
{
    Key software = openUser(u"Software");
    Key sub;
    // One call creates both A and B.
    ASSERT_EQ(software.openSubkey(u"A\\B", true, Access::ReadWrite, sub), Status::Ok);
    // The empty name is the key's default value, stored and found like a named one.
    ASSERT_EQ(sub.setValue(u"", makeString(u"default value")), Status::Ok);
    EXPECT_TRUE(software.hasSubkey(u"a\\b"));
    EXPECT_TRUE(openUser(u"Software\\A\\B").hasValue(u""));

    Key machine;
    // The same path under another root is a different key. A failed open leaves the handle closed.
    ASSERT_EQ(Key::open(Root::LocalMachine, u"Software\\A\\B", false, Access::ReadOnly, machine), Status::NotFound);
    EXPECT_FALSE(machine.isOpen());
    ASSERT_EQ(Key::open(Root::ClassesRoot, u"Software\\A\\B", true, Access::ReadWrite, machine), Status::Ok);
    EXPECT_FALSE(machine.hasValue(u""));
}

TEST_F(Registry, ReadOnlyHandlesRefuseEveryChange)
{
    // The value n is in Sub, not in Z.
    openUser(u"Software\\Z\\Sub").setValue(u"n", makeDword(7));
    Key key = openUser(u"Software\\Z", Access::ReadOnly, false);
    Key sub;
    EXPECT_EQ(key.setValue(u"n", makeDword(1)), Status::AccessDenied);
    // Z has no value n, yet the answer is AccessDenied and not NotFound: the handle's access is
    // checked before the name is looked up.
    EXPECT_EQ(key.deleteValue(u"n"), Status::AccessDenied);
    EXPECT_EQ(key.renameValue(u"n", u"m"), Status::AccessDenied);
    EXPECT_EQ(key.deleteSubkey(u"Sub", true), Status::AccessDenied);
    EXPECT_EQ(key.openSubkey(u"New", true, Access::ReadWrite, sub), Status::AccessDenied);
    // Creating needs write access even under a root that can be written.
    EXPECT_EQ(Key::open(Root::CurrentUser, u"Software\\Y", true, Access::ReadOnly, sub), Status::AccessDenied);
    ASSERT_EQ(key.openSubkey(u"Sub", false, Access::ReadOnly, sub), Status::Ok);
    Value v;
    // Sub and its value are still there, so the refused recursive delete removed nothing.
    ASSERT_EQ(sub.getValue(u"N", v), Status::Ok);
    EXPECT_EQ(dwordOf(v), 7u);
}

TEST_F(Registry, DefaultProfileHiveIsReadOnly)
{
    Key key;
    EXPECT_EQ(Key::open(Root::Users, u".DEFAULT", false, Access::ReadOnly, key), Status::NotFound) << "no file yet";
    presetDefault(u".DEFAULT\\Software\\Morvane", u"Name", u"preset");
    // Asking for ReadWrite on an existing key succeeds here; the refusal comes with the first
    // change. Creating a key is refused at the open.
    ASSERT_EQ(Key::open(Root::Users, u".default\\software\\morvane", false, Access::ReadWrite, key), Status::Ok);
    Value v;
    ASSERT_EQ(key.getValue(u"name", v), Status::Ok);
    EXPECT_EQ(stringOf(v), u"preset");
    EXPECT_EQ(key.setValue(u"Name", makeString(u"changed")), Status::AccessDenied);
    EXPECT_EQ(Key::open(Root::Users, u".DEFAULT\\New", true, Access::ReadWrite, key), Status::AccessDenied);
    // A write transaction, the default kind, cannot start on this root, and isActive is how the
    // caller learns of it. A read transaction can.
    EXPECT_FALSE(Transaction(Root::Users).isActive());
    EXPECT_TRUE(Transaction(Root::Users, Transaction::Kind::Read).isActive());
}

TEST_F(Registry, DeletingKeysNonRecursiveAndRecursive)
{
    Key base = openUser(u"Software\\Del");
    Key leaf;
    ASSERT_EQ(base.openSubkey(u"Tree\\Leaf", true, Access::ReadWrite, leaf), Status::Ok);
    ASSERT_EQ(leaf.setValue(u"x", makeDword(1)), Status::Ok);

    struct Case { const char16_t* path; bool recursive; Status expected; bool treeLeft; };
    // The order matters, since the cases work on one tree: Tree is refused while Leaf exists, then
    // Leaf goes, and the same call on Tree succeeds.
    const Case cases[] = {
        {u"Missing", false, Status::NotFound, true},
        {u"Tree", false, Status::HasSubkeys, true},
        {u"Tree\\Leaf", false, Status::Ok, true},
        {u"Tree", false, Status::Ok, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.deleteSubkey(c.path, c.recursive), c.expected);
        EXPECT_EQ(base.hasSubkey(u"Tree"), c.treeLeft);
    }
    // The handle outlives its key. Its calls report KeyDeleted, which a caller can tell from a
    // missing value.
    EXPECT_EQ(leaf.setValue(u"x", makeDword(2)), Status::KeyDeleted);
    Value v;
    EXPECT_EQ(leaf.getValue(u"x", v), Status::KeyDeleted);

    // The stale handle is reused for a new key, so the recursive delete below is again checked
    // through a handle left open.
    ASSERT_EQ(base.openSubkey(u"Tree\\Leaf\\Deeper", true, Access::ReadWrite, leaf), Status::Ok);
    ASSERT_EQ(leaf.setValue(u"x", makeDword(1)), Status::Ok);
    EXPECT_EQ(base.deleteSubkey(u"TREE", true), Status::Ok);
    EXPECT_FALSE(base.hasSubkeys());
    EXPECT_EQ(leaf.deleteValue(u"x"), Status::KeyDeleted);
    // A key can delete itself; a root cannot be deleted.
    EXPECT_EQ(base.deleteSubkey(u"", false), Status::Ok);
    EXPECT_FALSE(openUser(u"Software").hasSubkey(u"Del"));
    // The empty path opens the root itself.
    Key root = openUser(u"");
    EXPECT_EQ(root.deleteSubkey(u"", true), Status::AccessDenied);
}

TEST_F(Registry, RenameValueOnlyOntoAFreeName)
{
    struct Case { const char16_t* from; const char16_t* to; Status expected; };
    // The last case changes nothing but the case of the name. The new name is then found as the
    // value itself and counts as taken.
    const Case cases[] = {
        {u"a", u"b", Status::Ok},
        {u"missing", u"c", Status::NotFound},
        {u"a", u"TAKEN", Status::AccessDenied},
        {u"a", u"A", Status::AccessDenied},
    };
    for (const Case& c : cases) {
        // A key of its own for each case, named after the target, so that one rename cannot
        // disturb the next.
        Key key = openUser(u"Software\\Rename\\" + std::u16string(c.to));
        key.setValue(u"a", makeDword(1));
        key.setValue(u"taken", makeDword(2));
        EXPECT_EQ(key.renameValue(c.from, c.to), c.expected);
        Value v;
        // The target exists after a success and also after a refusal, where it was there before:
        // TAKEN finds "taken". It is missing only when the source was.
        EXPECT_EQ(key.getValue(c.to, v), Status::Ok == c.expected || c.expected == Status::AccessDenied
                                              ? Status::Ok : Status::NotFound);
        EXPECT_EQ(key.hasValue(u"a"), c.expected != Status::Ok);
    }
}

// One process rewrites a group of values in write transactions while another
// reads the group in read transactions: the reader sees every group whole,
// never a mix.
TEST_F(Registry, TwoProcessesShareTheHive)
{
    constexpr int kValues = 20;
    constexpr int kRounds = 200;
    auto writeRound = [](Key& key, std::uint32_t round) {
        // Nothing commits by hand: the transaction ends with the lambda, and the 20 values become
        // visible to the reader together.
        Transaction tx(Root::CurrentUser);
        for (int i = 0; i < kValues; ++i) key.setValue(u"v" + std::u16string(1, char16_t(u'a' + i)), makeDword(round));
    };
    {
        // Round 0 is written before the fork, so the reader finds all values from its first pass
        // on.
        Key key = openUser(u"Software\\Shared");
        writeRound(key, 0);
    }
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Key key;
        if (Key::open(Root::CurrentUser, u"Software\\Shared", false, Access::ReadWrite, key) != Status::Ok) _exit(2);
        for (std::uint32_t round = 1; round <= kRounds; ++round) writeRound(key, round);
        // _exit skips the destructors and the test framework's own ending, which belong to the
        // parent.
        _exit(0);
    }
    Key key = openUser(u"Software\\Shared", Access::ReadOnly, false);
    int status = 0;
    std::uint32_t last = 0;
    bool done = false;
    while (!done) {
        // The child is checked before the group is read. When it has ended, one more pass follows,
        // and that pass is sure to see round 200.
        done = waitpid(child, &status, WNOHANG) == child;
        // Holds one state of the hive for all 20 reads; without it a write could fall between two
        // of them.
        Transaction tx(Root::CurrentUser, Transaction::Kind::Read);
        ASSERT_TRUE(tx.isActive());
        std::vector<std::uint32_t> seen;
        for (int i = 0; i < kValues; ++i) {
            Value v;
            ASSERT_EQ(key.getValue(u"v" + std::u16string(1, char16_t(u'a' + i)), v), Status::Ok);
            // A value that is no number becomes ~0u, which no round reaches.
            seen.push_back(dwordOf(v).value_or(~0u));
        }
        EXPECT_EQ(seen, std::vector<std::uint32_t>(kValues, seen[0]));
        // A later transaction may see the same round again but not an earlier one.
        EXPECT_GE(seen[0], last);
        last = seen[0];
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(last, std::uint32_t(kRounds));
}

} // namespace
