// The command-line conventions of a Linux program, as runs of the built zorp:
// help and version print and end without a window, a start without a display
// ends with one line and exit code 2, and the files a later start names are
// the files of the folder it was started in.
#include "tests/support/registryvalues.h"
#include "tests/support/zorpprocess.h"

#include "app/registrykeys.h"
#include "foundation/char16.h"
#include "platform/instance/singleinstance.h"
#include "platform/registry/registryvalue.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A run with no display at all: a window could not start.
void removeDisplay(ZorpProcess& zorp)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) zorp.environment.remove(name);
}

// A folder below the work folder, made, as its canonical path.
QString madeFolder(const ZorpProcess& zorp, const char* name)
{
    QDir(zorp.work.path()).mkpath(QString::fromLatin1(name));
    return QDir(zorp.work.path() + "/" + name).canonicalPath();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(CommandLineConventions, HelpAndVersionPrintAndEnd0)
{
    struct Case {
        const char* argument;
        std::vector<const char*> shown;
    };
    const Case cases[] = {
        {"--help", {"Usage: zorp ", "-quietstart", "-Quit", "--version"}},
        {"-h", {"Usage: zorp "}},
        {"--version", {"Zorp Vantor 14.0500\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        ZorpProcess zorp;
        removeDisplay(zorp);
        ASSERT_TRUE(zorp.run({QStringLiteral("page.html"), QString::fromLatin1(c.argument)}));
        EXPECT_EQ(zorp.exitCode(), 0) << zorp.standardError.toStdString();
        const QString out = QString::fromUtf8(zorp.process.readAllStandardOutput());
        for (const char* part : c.shown) EXPECT_TRUE(out.contains(QString::fromLatin1(part))) << out.toStdString();
        EXPECT_TRUE(zorp.standardError.isEmpty()) << zorp.standardError.toStdString();
    }
}

TEST(CommandLineConventions, NoDisplayEnds2WithOneLine)
{
    ZorpProcess zorp;
    removeDisplay(zorp);
    ASSERT_TRUE(zorp.run({QStringLiteral("page.html")}));
    EXPECT_EQ(zorp.exitCode(), 2);
    EXPECT_TRUE(zorp.standardError.startsWith(QStringLiteral("zorp: cannot start: no display")))
        << zorp.standardError.toStdString();
    EXPECT_EQ(zorp.standardError.count(QLatin1Char('\n')), 1) << zorp.standardError.toStdString();
    EXPECT_TRUE(zorp.process.readAllStandardOutput().isEmpty());
}

TEST(CommandLineConventions, EveryFileOfALaterStartIsNamedInItsOwnFolder)
{
    struct Case {
        QStringList arguments;
        const char* sent;   // "<B>" stands for the folder the later start runs in
    };
    const Case cases[] = {
        {{"page.html", "sub/two.html"}, "<B>/page.html <B>/sub/two.html"},
        {{"-o", "page.html", "../up.html"}, "-o <B>/page.html " "<W>/up.html"},
        {{"-v", "page one.html"}, "-v \"<B>/page one.html\""},
        {{"-O", "/abs/x.css", "http://example.test/a.html"}, "-O /abs/x.css http://example.test/a.html"},
        {{"-b5X", "site.lst"}, "-b5X <B>/site.lst"},
        {{"-Quit"}, "-Quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ZorpProcess zorp;
        ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(zorp.runtime.path()));
        std::vector<std::u16string> received;
        InstanceServer running([&received](uint32_t, const std::u16string& text) {
            received.push_back(text);
            return InstanceMessage::Taken;
        });
        ASSERT_EQ(running.claim(InstanceEndpoint(InstanceFolder(nullptr), u"Zorp Editor Message Window")),
                  InstanceServer::Claim::Listening);
        const QString folder = madeFolder(zorp, "B");
        zorp.workingFolder = folder;
        ASSERT_TRUE(zorp.run(c.arguments));
        EXPECT_EQ(zorp.exitCode(), 7) << zorp.standardError.toStdString();
        ASSERT_EQ(received.size(), 1u);
        QString sent = QString::fromLatin1(c.sent);
        sent.replace("<B>", folder).replace("<W>", QDir(zorp.work.path()).canonicalPath());
        EXPECT_EQ(QString::fromStdU16String(received[0]), sent);
    }
}

TEST(CommandLineConventions, ARunningInstanceOpensTheFileOfTheLaterStartsFolderAndQuitKeepsIt)
{
    // The instance runs in folder A; "zorp -o page.html" in folder B opens
    // B's page, and "zorp -Quit" ends the instance with that page on the
    // list of documents reopened at the next start.
    ZorpProcess zorp;
    const QString a = madeFolder(zorp, "A"), b = madeFolder(zorp, "B");
    writeFile(a + "/page.html", "<p>a</p>\n");
    writeFile(b + "/page.html", "<p>b</p>\n");
    ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(zorp.runtime.path()));
    const QString endpoint = InstanceEndpoint(InstanceFolder(nullptr), u"Zorp Editor Message Window");

    QProcess running;
    running.setProcessEnvironment(zorp.environment);
    running.setWorkingDirectory(a);
    running.start(QStringLiteral(ZORP_EXECUTABLE), {});
    ASSERT_TRUE(running.waitForStarted());
    struct Ender {
        QProcess& process;
        ~Ender()
        {
            if (process.state() == QProcess::NotRunning) return;
            process.kill();
            process.waitForFinished();
        }
    } ender{running};
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(endpoint) || running.state() == QProcess::NotRunning; }));
    ASSERT_EQ(running.state(), QProcess::Running) << running.readAllStandardError().toStdString();

    zorp.workingFolder = b;
    ASSERT_TRUE(zorp.run({"-o", "page.html"}));
    EXPECT_EQ(zorp.exitCode(), 7) << zorp.standardError.toStdString();
    ASSERT_TRUE(zorp.run({"-Quit"}));
    EXPECT_EQ(zorp.exitCode(), 7) << zorp.standardError.toStdString();
    ASSERT_TRUE(pumpUntil([&] { return running.state() == QProcess::NotRunning; }));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();

    ScopedEnv settings("ZORP_CONFIG_HOME", QFile::encodeName(zorp.config.path()));
    const std::u16string key = std::u16string(EditorRegistryKey) + u"\\LastOpenFiles";
    EXPECT_EQ(registry::dwordOf(storedValue(key.c_str(), u"NumberOfStrings")), 1u);
    const auto first = registry::stringOf(storedValue(key.c_str(), u"String0"));
    ASSERT_TRUE(first);
    EXPECT_EQ(QString::fromStdU16String(*first).section(QStringLiteral("::"), -1), b + "/page.html");
}
