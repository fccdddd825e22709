// The quit signals through a real zorp: SIGTERM, SIGINT and SIGHUP run the
// exit sequence, so the run's temporary folder and the browser's preview copy
// go and the settings and the open documents are saved; a second signal while
// the program ends ends it at once.
#include "tests/support/registryvalues.h"
#include "tests/support/zorpprocess.h"

#include "app/interfaceclass.h"
#include "app/registrykeys.h"
#include "foundation/char16.h"
#include "platform/registry/registryvalue.h"

#include <QFile>

#include <signal.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr uint32_t BrowserShown = 0x100000;   // "Flags40": the browser panel shows (in preview mode)

// A zorp with a page open and its preview copy written beside it.
class RunningZorp {
public:
    RunningZorp()
    {
        const std::filesystem::path work(zorp.work.path().toStdString());
        temp = work / "tmp";
        site = work / "site";
        std::filesystem::create_directories(temp);
        std::filesystem::create_directories(site);
        page = site / "page.html";
        std::ofstream(page) << "<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>\n";
        zorp.environment.insert("TMPDIR", QString::fromStdString(temp.string()));
        // The browser engine offscreen: its sandbox cannot start as root, and there is no GPU.
        zorp.environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        zorp.environment.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
        ScopedEnv settings("ZORP_CONFIG_HOME", QFile::encodeName(zorp.config.path()));
        storeValue(InterfaceRegistryKey, u"Flags40", registry::makeDword(interfaceclass::DefaultFlags40 | BrowserShown));
    }

    // Started, with the page open, its preview copy and the run's temporary folder there.
    bool start()
    {
        if (!zorp.start({"-quietstart", QString::fromStdString(page.string())})) return false;
        return pumpUntil([this] { return exists(site, "~zorp_wb_") && exists(temp, "zorp-"); }, 120000);
    }

    void signal(int number) { ::kill(static_cast<pid_t>(zorp.process.processId()), number); }

    // A file whose name begins so is in the folder.
    static bool exists(const std::filesystem::path& folder, const std::string& prefix)
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
        return false;
    }

    ZorpProcess zorp;
    std::filesystem::path temp, site, page;
};

}  // namespace

TEST(EndingOnSignals, EachQuitSignalRunsTheExitSequence)
{
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        RunningZorp running;
        ASSERT_TRUE(running.start()) << running.zorp.errorsSoFar().toStdString();
        running.signal(number);
        ASSERT_TRUE(running.zorp.finish());
        EXPECT_EQ(running.zorp.exitCode(), 0) << running.zorp.standardError.toStdString();
        EXPECT_FALSE(RunningZorp::exists(running.site, "~zorp_wb_"));
        EXPECT_FALSE(RunningZorp::exists(running.temp, "zorp-"));
        ScopedEnv settings("ZORP_CONFIG_HOME", QFile::encodeName(running.zorp.config.path()));
        EXPECT_EQ(registry::dwordOf(storedValue(EditorRegistryKey, u"ProgramRuns")), 1u);
        const std::optional<std::u16string> reopened =
            registry::stringOf(storedValue(u"Software\\Morvane\\Zorp v4\\Editor\\LastOpenFiles", u"String0"));
        ASSERT_TRUE(reopened);
        EXPECT_NE(reopened->find(fromUtf8(running.page.string())), std::u16string::npos);
    }
}

TEST(EndingOnSignals, ASecondSignalEndsAtOnce)
{
    RunningZorp running;
    ASSERT_TRUE(running.start()) << running.zorp.errorsSoFar().toStdString();
    // Held while both arrive: the second finds the first not yet handled.
    running.signal(SIGSTOP);
    running.signal(SIGTERM);
    running.signal(SIGINT);
    running.signal(SIGCONT);
    ASSERT_TRUE(running.zorp.finish());
    EXPECT_EQ(running.zorp.process.exitStatus(), QProcess::CrashExit);
    // Nothing of the exit sequence ran.
    ScopedEnv settings("ZORP_CONFIG_HOME", QFile::encodeName(running.zorp.config.path()));
    EXPECT_NE(registry::dwordOf(storedValue(EditorRegistryKey, u"ProgramRuns")), 1u);
}
