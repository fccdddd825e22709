// The unattended road: the built zorp, offscreen, runs the target list that
// "-b" names and ends on the "-Quit" after it once the run is over, with the
// report written and exit status 0; a list handed to it by a second start
// runs before it ends. A run that fails ends it with the status of its own
// (3), its error lines on the standard error; a box nobody answers that
// would try again for ever takes its cancelling answer.
#include "batchwizardfixture.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/registryvalues.h"
#include "tests/support/zorpprocess.h"

#include "app/registrykeys.h"
#include "app/startup.h"
#include "batchwizard/addtarget.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/targetlistfile.h"
#include "platform/registry/registryvalue.h"

#include <QFile>

#include <atomic>
#include <iterator>

namespace {

constexpr const char* Page = "<!DOCTYPE html><html><head><title>t</title></head><body><p>x</body></html>\n";

class CommandLineRun : public BatchWizardFixture {
protected:
    CommandLineRun() : work(zorp.work.path().toStdString())
    {
        // The report is not opened in a browser at the end.
        ScopedEnv settings("ZORP_CONFIG_HOME", QFile::encodeName(zorp.config.path()));
        storeValue(BatchWizardRegistryKey, u"Flags40",
                   registry::makeDword(WizardFlags40::Default & ~WizardFlags40::AutoOpenHtmlReport));
    }

    // A file below the work folder with the text.
    std::string workFile(const std::string& name, const std::string& text) const
    {
        const std::string path = work + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
        return path;
    }

    // The list `name` in the work folder: the files given, reported to the
    // report path (below the work folder), with the user functions file given.
    void writeList(const std::string& name, const std::vector<std::string>& files, const std::string& report,
                   const std::string& functions = {})
    {
        list.clearArray();
        for (const std::string& path : files)
            addTarget(&list, fromUtf8(path).c_str(), AddTargetFlags::File | AddTargetFlags::NoRow);
        std::filesystem::create_directories(std::filesystem::path(work + "/" + report).parent_path());
        currentListOptions = std::make_unique<batchwizclass2>();
        currentListOptions->setString(batchwizclass2::ReportFile, fromUtf8(work + "/" + report).c_str());
        currentListOptions->functionsFile = StrStoreW(fromUtf8(functions).c_str());
        ASSERT_EQ(writeTargetListNodes(list, fromUtf8(work + "/" + name).c_str()), 0);
    }

    std::string report(const std::string& name) const { return contentsOf(work + "/" + name); }

    static std::string contentsOf(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ZorpProcess zorp;
    std::string work;
};

class UnattendedExitStatus : public CommandLineRun {};

} // namespace

TEST_F(CommandLineRun, ARunThenQuitWritesTheReportAndEnds0)
{
    // A list named with a double quote (and markup) comes through the command line as it was given.
    for (const char* name : {"site.lst", "q\"uote.lst", "x\"<b>&y.lst"}) {
        SCOPED_TRACE(name);
        writeList(name, {workFile("site/index.html", Page), workFile("site/about.html", Page)}, "reports/site.html");
        std::filesystem::remove(work + "/reports/site.html");
        ASSERT_TRUE(zorp.run({"-b", name, "-Quit"})) << "zorp did not end";
        EXPECT_EQ(zorp.exitCode(), 0) << zorp.standardError.toStdString();
        const std::string written = report("reports/site.html");
        EXPECT_NE(written.find("index.html"), std::string::npos) << zorp.standardError.toStdString();
        EXPECT_NE(written.find("about.html"), std::string::npos);
    }
}

TEST_F(CommandLineRun, AListHandedOverDuringARunRunsBeforeTheFirstEnds)
{
    // The first list's page links to an address that answers only once the
    // second start has handed its list over, so that its run is on meanwhile.
    std::atomic<bool> asked{false}, release{false};
    LocalHttpServer server;
    server.server().Get("/held.html", [&](const httplib::Request&, httplib::Response& response) {
        asked = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        response.set_content(Page, "text/html");
    });
    server.start();
    // Whatever happens below, the held answer goes before the server stops.
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag = true; }
    } releaseAtEnd{release};
    writeList("a.lst", {workFile("a/index.html", "<!DOCTYPE html><html><head><title>a</title></head><body><a href=\"" +
                                                     server.url("/held.html") + "\">held</a></body></html>\n")},
              "reports/a.html");
    writeList("b.lst", {workFile("b/index.html", Page)}, "reports/b.html");

    ASSERT_TRUE(zorp.start({"-b7", "a.lst", "-Quit"}));
    ASSERT_TRUE(pumpUntil([&] { return asked.load() || zorp.process.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(asked) << zorp.errorsSoFar().toStdString();
    ZorpProcess second;
    second.environment = zorp.environment;
    second.workingFolder = zorp.work.path();
    ASSERT_TRUE(second.run({"-b7", "b.lst", "-Quit"}));
    EXPECT_EQ(second.exitCode(), ExitCode::HandedOver) << second.standardError.toStdString();
    release = true;
    ASSERT_TRUE(zorp.finish()) << "zorp did not end";
    EXPECT_EQ(zorp.exitCode(), 0) << zorp.standardError.toStdString();
    EXPECT_NE(report("reports/a.html").find("a/index.html"), std::string::npos) << zorp.standardError.toStdString();
    EXPECT_NE(report("reports/b.html").find("b/index.html"), std::string::npos) << zorp.standardError.toStdString();
}

TEST_F(UnattendedExitStatus, AFailedRunEnds3WithItsErrorsOnStandardError)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* error;   // on the standard error
    };
    const Case cases[] = {
        {"missing list", [] {}, "Cannot open the file"},
        {"report page that cannot be written",
         [this] {
             writeList("site.lst", {workFile("site/index.html", Page)}, "reports/site.html");
             // A folder (not empty) where a report page goes.
             workFile("reports/site1.html/kept.txt", "x");
         },
         "zorp: batch run: *** Error writing report file"},
        {"run aborted",
         [this] { writeList("site.lst", {workFile("site/index.html", Page)}, "reports/site.html", work + "/none.zs"); },
         "zorp: batch run: Cannot properly initialize the functions file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(work + "/reports");
        std::filesystem::remove(work + "/site.lst");
        c.prepare();
        ASSERT_TRUE(zorp.run({"-b", "site.lst", "-Quit"})) << "zorp did not end";
        EXPECT_EQ(zorp.exitCode(), ExitCode::BatchRunFailed) << zorp.standardError.toStdString();
        EXPECT_TRUE(zorp.standardError.contains(c.error)) << zorp.standardError.toStdString();
    }
}

TEST_F(UnattendedExitStatus, AMissingFileBoxNobodyAnswersIsAskedOnce)
{
    ASSERT_TRUE(zorp.start({"-quietstart", "missing.html"}));
    ASSERT_TRUE(pumpUntil([&] {
        return zorp.errorsSoFar().contains("Can't open document.") || zorp.process.state() == QProcess::NotRunning;
    }));
    // The running instance takes the quit from a second start and ends.
    ZorpProcess second;
    second.environment = zorp.environment;
    ASSERT_TRUE(second.run({"-Quit"}));
    EXPECT_EQ(second.exitCode(), ExitCode::HandedOver) << second.standardError.toStdString();
    ASSERT_TRUE(zorp.finish()) << "zorp did not end";
    EXPECT_EQ(zorp.exitCode(), 0) << zorp.standardError.toStdString();
    EXPECT_EQ(zorp.standardError.count("Can't open document."), 1) << zorp.standardError.toStdString();
}
