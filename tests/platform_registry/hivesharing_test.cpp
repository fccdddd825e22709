// The user hive shared by processes that come and go while the program runs:
// nothing the program writes is lost when another process opens and closes the
// store and the program is then killed.

#include "platform/registry/registrykey.h"
#include "platform/registry/registrylocation.h"
#include "platform/registry/registryvalue.h"
#include "support/freshconfighome.h"
#include "tests/engine/engineloader.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace registry;

namespace {

constexpr std::u16string_view kEditorKey = u"Software\\Morvane\\Zorp\\14.0\\Editor";

// One byte over a pipe each way between the test and the program's process.
struct Channel {
    int toChild[2] = {-1, -1};
    int toTest[2] = {-1, -1};
    bool open() { return pipe(toChild) == 0 && pipe(toTest) == 0; }
    static bool send(int fd, char c) { return write(fd, &c, 1) == 1; }
    static char receive(int fd)
    {
        char c = 0;
        return read(fd, &c, 1) == 1 ? c : 0;
    }
    // In the test, after the fork: a program that ends early is seen as an end of file.
    void keepTestEnds()
    {
        for (int* fd : {&toChild[0], &toTest[1]}) {
            close(*fd);
            *fd = -1;
        }
    }
    ~Channel()
    {
        for (int fd : {toChild[0], toChild[1], toTest[0], toTest[1]})
            if (fd >= 0) close(fd);
    }
};

// The program: writes a setting, loads the engine, which reads its
// configuration from the same store as at every start, says 'r'; on 'w'
// writes another setting, says 'w' and runs until it is killed. 'x' for a
// step that failed.
[[noreturn]] void runProgram(Channel& channel)
{
    auto fail = [&] {
        Channel::send(channel.toTest[1], 'x');
        _exit(1);
    };
    Key key;
    if (Key::open(Root::CurrentUser, kEditorKey, true, Access::ReadWrite, key) != Status::Ok ||
        key.setValue(u"Reopen", makeString(u"before")) != Status::Ok)
        fail();
    EngineEntryPoints engine;
    if (!engine.load(ZORP_ENGINE_PATH)) fail();
    const int32_t cfg = engine.ZorpGetNewHandle(1);
    if (cfg < 0 || engine.ZorpSetStringW(cfg, 7091, u"ZorpEditor") < 0) fail();
    engine.ZorpReadFromRegistry(cfg, 0);
    Channel::send(channel.toTest[1], 'r');
    if (Channel::receive(channel.toChild[0]) != 'w') fail();
    if (key.setValue(u"LastOpenFiles", makeString(u"after")) != Status::Ok) fail();
    Channel::send(channel.toTest[1], 'w');
    for (;;) pause();
}

// Another process opens the store with SQLite, reads and closes it.
int openAndClose(int sqliteFlags)
{
    pid_t other = fork();
    if (other == 0) {
        sqlite3* db = nullptr;
        bool read = sqlite3_open_v2(userHivePath().c_str(), &db, sqliteFlags, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, "SELECT count(*) FROM vals", nullptr, nullptr, nullptr) == SQLITE_OK;
        _exit(sqlite3_close(db) == SQLITE_OK && read ? 0 : 1);
    }
    int status = -1;
    if (other < 0 || waitpid(other, &status, 0) != other) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::u16string storedText(std::u16string_view name)
{
    Key key;
    Value value;
    if (Key::open(Root::CurrentUser, kEditorKey, false, Access::ReadOnly, key) != Status::Ok ||
        key.getValue(name, value) != Status::Ok)
        return u"(missing)";
    return stringOf(value).value_or(u"(not a text)");
}

} // namespace

TEST(RegistryHiveSharing, WritesSurviveAKillAfterAnotherProcessClosedTheStore)
{
    struct Case {
        const char* other;
        int flags;
    } cases[] = {
        {"a read-only reader", SQLITE_OPEN_READONLY},
        {"a second instance", SQLITE_OPEN_READWRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        FreshConfigHome home;
        Channel channel;
        ASSERT_TRUE(channel.open());
        pid_t program = fork();
        ASSERT_NE(program, -1);
        if (program == 0) runProgram(channel);
        channel.keepTestEnds();
        // Every step answered before the program is killed, failed or not.
        const bool started = Channel::receive(channel.toTest[0]) == 'r';
        const int otherExit = started ? openAndClose(c.flags) : -1;
        const bool written = started && Channel::send(channel.toChild[1], 'w') &&
                             Channel::receive(channel.toTest[0]) == 'w';
        kill(program, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        ASSERT_TRUE(started);
        EXPECT_EQ(otherExit, 0);
        ASSERT_TRUE(written);
        EXPECT_TRUE(WIFSIGNALED(status));

        EXPECT_EQ(storedText(u"Reopen"), u"before");
        EXPECT_EQ(storedText(u"LastOpenFiles"), u"after");
    }
}
