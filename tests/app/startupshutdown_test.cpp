// Start-up: the command line, the command-line operation, and whole runs of
// the built zorp with their exit codes.
#include "programfixture.h"
#include "tests/support/registryvalues.h"
#include "tests/support/zorpprocess.h"

#include "app/commandwords.h"
#include "app/messagewindow.h"
#include "app/registrykeys.h"
#include "app/startup.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"
#include "platform/instance/singleinstance.h"
#include "platform/registry/registryvalue.h"

#include <QFile>
#include <QLocalServer>

#include <filesystem>
#include <memory>

namespace {

class StartupShutdown : public ProgramFixture {
protected:
    StartupShutdown() { makeProgram(); }
    volatileclass& state() { return *program->runState; }
};

std::string text(const StrStoreW& s)
{
    return toUtf8(s.view());
}

}  // namespace

TEST_F(StartupShutdown, ParseCommandLineTakesOnlyTheStartOptions)
{
    // Options are taken from the front until the first word that is not one, so -inifile after
    // a.html stays in the line. Case is ignored, and blanks around the options go. A batch word
    // such as -b or -B7 also switches quiet start on but is left in the line, while -bx, or an
    // option inside quotes, has no effect.
    struct Case {
        const char16_t* line;
        const char* remaining;
        bool quiet, minimized;
        const char* optionsFile;   // "inifile"
        const char* caption;       // "msgwindow"; null when not given
    };
    const Case cases[] = {
        {u"-quietstart", "", true, false, "zorpoptions.ini", nullptr},
        {u"  -QuietStart  ", "", true, false, "zorpoptions.ini", nullptr},
        {u"a.html -inifile x.ini", "a.html -inifile x.ini", false, false, "zorpoptions.ini", nullptr},
        {u"-inifile x.ini -msgwindow \"My Window\" a.html", "a.html", false, false, "x.ini", "My Window"},
        {u"-quietstart -minimize -msgwindow W b.html", "b.html", true, true, "zorpoptions.ini", "W"},
        {u"-B7 list.lst", "-B7 list.lst", true, false, "zorpoptions.ini", nullptr},
        {u"-b list.lst", "-b list.lst", true, false, "zorpoptions.ini", nullptr},
        {u"-bx list.lst", "-bx list.lst", false, false, "zorpoptions.ini", nullptr},
        {u"\"my -quietstart page.html\"", "\"my -quietstart page.html\"", false, false, "zorpoptions.ini", nullptr},
        {u"page-quietstart.html -quietstartx", "page-quietstart.html -quietstartx", false, false, "zorpoptions.ini",
         nullptr},
    };
    for (const Case& c : cases) {
        // Flags, caption and file name would otherwise carry over from the row before; the old
        // program goes before the new one is made.
        program.reset();
        makeProgram();
        state().commandLine = StrStoreW(c.line);
        ParseCommandLine();
        const std::string line = toUtf8(std::u16string_view(c.line));
        EXPECT_EQ(text(state().commandLine), c.remaining) << line;
        EXPECT_EQ((state().stateFlags & volatileclass::QuietStart) != 0, c.quiet) << line;
        EXPECT_EQ((state().stateFlags & volatileclass::StartMinimized) != 0, c.minimized) << line;
        // Set exactly when something is left after the options: a.html gives 1, a lone -quietstart
        // gives 0.
        EXPECT_EQ(state().commandLineWork, *c.remaining ? 1 : 0) << line;
        EXPECT_EQ(text(state().optionsFileName), c.optionsFile) << line;
        if (c.caption) {
            ASSERT_TRUE(state().messageWindowCaption) << line;
            EXPECT_EQ(text(*state().messageWindowCaption), c.caption) << line;
        } else {
            EXPECT_FALSE(state().messageWindowCaption) << line;
        }
    }
}

TEST_F(StartupShutdown, ABatchRunThatQuitsRunsUnattended)
{
    // Both halves are needed: a batch word at the front and a bare -Quit or -quitnow after it. In
    // quotes, -Quit does not count.
    for (const auto& [line, unattended] : {std::pair{u"-b list.lst -Quit", true}, std::pair{u"-B7 a.lst -quitnow", true},
                                           std::pair{u"-b list.lst", false}, std::pair{u"a.html -Quit", false},
                                           std::pair{u"-b \"-Quit\"", false}}) {
        program.reset();
        makeProgram();
        state().commandLine = StrStoreW(line);
        ParseCommandLine();
        EXPECT_EQ(state().unattended, unattended) << toUtf8(std::u16string_view(line));
    }
}

TEST_F(StartupShutdown, CommandLineTextAndItsAbsoluteNames)
{
    // An empty argument leaves no trace, and quotes are added only where a word needs them, here
    // for the blank in the first name.
    EXPECT_EQ(text(JoinCommandLine({"a b.html", "", "-b5X", "c.lst"})), "\"a b.html\" -b5X c.lst");
    // Every argument comes back as given, quotes and white space included.
    const QStringList arguments{"q\"uote.lst", "x\"<b>&y.lst", "\"", "tab\there", "-Quit"};
    // A quote inside a word is doubled and the word is then wrapped in quotes, so a word of one
    // quote becomes four. Taking the words out again undoes this.
    StrStoreW line = JoinCommandLine(arguments);
    EXPECT_EQ(text(line), "\"q\"\"uote.lst\" \"x\"\"<b>&y.lst\" \"\"\"\" \"tab\there\" -Quit");
    QStringList words;
    // TakeCommandWord removes the word from line and returns an empty one at the end, which is
    // what stops the loop.
    for (StrStoreW word = TakeCommandWord(line); word.length; word = TakeCommandWord(line))
        words << QString::fromStdU16String(std::u16string(word.view()));
    EXPECT_EQ(words, arguments);

    // Expected names are built from the folder the test runs in: with /w/t as that folder,
    // list.lst becomes /w/t/list.lst and ../up.html becomes /w/up.html. Options, absolute paths
    // and the http address pass through as they are.
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        const char16_t* line;
        std::string absolute;
    };
    const Case cases[] = {
        {u"a.html \"b c.html\" /x/d.html", cwd + "/a.html \"" + cwd + "/b c.html\" /x/d.html"},
        {u"-b5X list.lst", "-b5X " + cwd + "/list.lst"},
        {u"-BringToFront", "-BringToFront"},
        {u"-Quit", "-Quit"},
        {u"-b \"q\"\"uote.lst\" -Quit", "-b \"" + cwd + "/q\"\"uote.lst\" -Quit"},
        {u"http://example.test/a.html ../up.html", "http://example.test/a.html " +
                                                       std::filesystem::current_path().parent_path().string() +
                                                       "/up.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(AbsoluteCommandText(c.line)), c.absolute) << toUtf8(std::u16string_view(c.line));
}

TEST_F(StartupShutdown, RunCommandLineOperation)
{
    for (const char16_t* line : {u"-X", u"-x", u"-xyz"}) {
        // Emptied so that the count below speaks for this call alone: these words return 0 and
        // queue nothing.
        state().commandQueue.clearArray();
        EXPECT_EQ(RunCommandLineOperation(nullptr, line), 0);
        EXPECT_EQ(state().commandQueue.getCount(), 0u);
    }
    // Queued first to show the order: RunCommandLineOperation puts its own text ahead of waiting
    // commands, so the lone dash ends up at position 0 of 2.
    state().postCommand(u"-ShowStartupTips", 0);
    EXPECT_EQ(RunCommandLineOperation(nullptr, u"-"), 1);
    ASSERT_EQ(state().commandQueue.getCount(), 2u);
    EXPECT_EQ(text(*state().commandQueue.getPointer(0)), "-");
    EXPECT_EQ(state().commandLineWork, 1);
}

namespace {

// A running instance played by the test: it records what arrives and
// answers as told.
class RunningInstance {
public:
    // Members are initialised in the order of their declaration, which matters here: env must
    // point XDG_RUNTIME_DIR at the child's runtime folder before the endpoint is worked out, and
    // received and dialogOpen must exist before the server whose callback uses them. Destruction
    // runs backwards, so the server goes before them. The callback holds this, so the object must
    // stay where it was built.
    explicit RunningInstance(const ZorpProcess& zorp)
        : env("XDG_RUNTIME_DIR", QFile::encodeName(zorp.runtime.path())),
          endpoint(InstanceEndpoint(InstanceFolder(nullptr), u"Zorp Editor Message Window")),
          server([this](uint32_t id, const std::u16string& text) {
              received.push_back({id, text});
              return id == InstanceMessage::EngineDialogQuery ? dialogOpen : InstanceMessage::Taken;
          })
    {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_EQ(server.claim(endpoint), InstanceServer::Claim::Listening);
    }

    struct Message {
        uint32_t id;
        std::u16string text;
    };
    ScopedEnv env;
    QString endpoint;
    std::vector<Message> received;
    // The answer to the dialog query: Dropped stands for no dialog open, and a test sets Taken to
    // claim that one is.
    uint8_t dialogOpen = InstanceMessage::Dropped;
    InstanceServer server;
};

}  // namespace

TEST(StartupShutdownRuns, CommandLineOperationEnds6)
{
    ZorpProcess zorp;
    // The source viewer's restore looks in the browser profiles of the home folder.
    zorp.environment.insert("HOME", zorp.config.path());
    ASSERT_TRUE(zorp.run({"-x"}));
    EXPECT_EQ(zorp.exitCode(), 6) << zorp.standardError.toStdString();
}

TEST(StartupShutdownRuns, SecondStartHandsOverBringToFrontAndEnds7)
{
    // Asked whether to run another instance (the default flags ask), No
    // hands over; with the question switched off nothing is asked.
    struct Case {
        bool ask;
        const char* answers;
    };
    for (const Case c : {Case{true, "7"}, Case{false, ""}}) {
        ZorpProcess zorp;
        RunningInstance running(zorp);
        if (!c.ask) {
            ScopedEnv settings("ZORP_CONFIG_HOME", QFile::encodeName(zorp.config.path()));
            // 0x10000000 is the bit that makes the program ask; taking it out of 0x3ab70000 leaves
            // 0x2ab70000. The value goes into the child's own settings, since ZORP_CONFIG_HOME
            // points there during the store.
            storeValue(InterfaceRegistryKey, u"Flags2V45", registry::makeDword(0x3ab70000 & ~0x10000000u));
        }
        zorp.environment.insert("ZORP_TASKDIALOG_ANSWERS", c.answers);
        ASSERT_TRUE(zorp.run({}));
        EXPECT_EQ(zorp.exitCode(), 7) << zorp.standardError.toStdString();
        EXPECT_EQ(zorp.standardError.contains("Run another instance?"), c.ask);
        // Exactly one message may arrive: the hand-over is not preceded by the query about the
        // engine dialog.
        ASSERT_EQ(running.received.size(), 1u);
        EXPECT_EQ(running.received[0].text, u"-BringToFront");
    }
}

TEST(StartupShutdownRuns, OpenEngineDialogOfTheRunningInstanceEnds10)
{
    ZorpProcess zorp;
    RunningInstance running(zorp);
    running.dialogOpen = InstanceMessage::Taken;
    zorp.environment.insert("ZORP_TASKDIALOG_ANSWERS", "6");   // run another instance: Yes
    ASSERT_TRUE(zorp.run({}));
    EXPECT_EQ(zorp.exitCode(), 10) << zorp.standardError.toStdString();
    EXPECT_TRUE(zorp.standardError.contains("Please close window."));
    // The yes to the query ends the start, so no -BringToFront follows.
    ASSERT_EQ(running.received.size(), 1u);
    EXPECT_EQ(running.received[0].id, InstanceMessage::EngineDialogQuery);
}

TEST(StartupShutdownRuns, UnreadableSettingsEnd1WithABox)
{
    ZorpProcess zorp;
    QFile store(zorp.config.path() + "/registry.sqlite3");
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write(QByteArray(4096, 'x'));   // not a settings store
    // Closing flushes the file, which the child must find complete when it starts.
    store.close();
    ASSERT_TRUE(zorp.run({"-quietstart"}));
    EXPECT_EQ(zorp.exitCode(), 1) << zorp.standardError.toStdString();
    EXPECT_TRUE(zorp.standardError.contains("Cannot read the settings.")) << zorp.standardError.toStdString();
}

TEST(StartupShutdownRuns, SilentRunningInstanceEnds2)
{
    ZorpProcess zorp;
    ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(zorp.runtime.path()));
    // Listens, takes the connection, never answers.
    QLocalServer silent;
    silent.setSocketOptions(QLocalServer::UserAccessOption);
    // The same endpoint name as in RunningInstance, so the child takes this server for a running
    // instance and can end only by giving up the wait.
    ASSERT_TRUE(silent.listen(InstanceEndpoint(InstanceFolder(nullptr), u"Zorp Editor Message Window")));
    ASSERT_TRUE(zorp.run({"a.html"}));
    EXPECT_EQ(zorp.exitCode(), 2) << zorp.standardError.toStdString();
    EXPECT_TRUE(zorp.standardError.contains("did not answer")) << zorp.standardError.toStdString();
}

TEST(StartupShutdownRuns, MissingEngineEnds2)
{
    // A copy of the program in a folder of its own has no engine beside it.
    ZorpProcess zorp;
    const QString copy = zorp.work.path() + "/zorp";
    ASSERT_TRUE(QFile::copy(ZORP_EXECUTABLE, copy));
    ASSERT_TRUE(zorp.run({"-quietstart"}, copy));
    EXPECT_EQ(zorp.exitCode(), 2) << zorp.standardError.toStdString();
    EXPECT_TRUE(zorp.standardError.contains("Can't load DLL")) << zorp.standardError.toStdString();
}

TEST(StartupShutdownRuns, QuietStartWithQuitEnds0AndCountsTheRun)
{
    ZorpProcess zorp;
    ASSERT_TRUE(zorp.run({"-quietstart", "-Quit"}));
    EXPECT_EQ(zorp.exitCode(), 0) << zorp.standardError.toStdString();
    // Makes the reads below go to the child's settings store. The first run leaves 1 and the
    // second, on the same store, 2, so the counter has to survive the end of the process.
    ScopedEnv settings("ZORP_CONFIG_HOME", QFile::encodeName(zorp.config.path()));
    EXPECT_EQ(registry::dwordOf(storedValue(EditorRegistryKey, u"ProgramRuns")), 1u);
    ASSERT_TRUE(zorp.run({"-quietstart", "-Quit"}));
    EXPECT_EQ(registry::dwordOf(storedValue(EditorRegistryKey, u"ProgramRuns")), 2u);
}
