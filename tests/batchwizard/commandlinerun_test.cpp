// The unattended road: the built zorp, offscreen, runs the target list that
// "-b" names and ends on the "-Quit" after it once the run is over, with the
// report written and exit status 0.
#include "batchwizardfixture.h"
#include "tests/support/registryvalues.h"
#include "tests/support/zorpprocess.h"

#include "app/registrykeys.h"
#include "batchwizard/addtarget.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/targetlistfile.h"
#include "platform/registry/registryvalue.h"

#include <QFile>

#include <iterator>

namespace {

class CommandLineRun : public BatchWizardFixture {};

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(CommandLineRun, ARunThenQuitWritesTheReportAndEnds0)
{
    ZorpProcess zorp;
    const std::string work = zorp.work.path().toStdString();
    for (const char* name : {"site/index.html", "site/about.html"}) {
        const std::string path = work + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "<!DOCTYPE html><html><head><title>t</title></head><body><p>x</body></html>\n";
        addTarget(&list, fromUtf8(path).c_str(), AddTargetFlags::File | AddTargetFlags::NoRow);
    }
    const std::string report = work + "/reports/site.html";
    std::filesystem::create_directories(work + "/reports");
    currentListOptions = std::make_unique<batchwizclass2>();
    currentListOptions->setString(batchwizclass2::ReportFile, fromUtf8(report).c_str());
    ASSERT_EQ(writeTargetListNodes(list, fromUtf8(work + "/site.lst").c_str()), 0);
    {
        // The report is not opened in a browser at the end.
        ScopedEnv settings("ZORP_CONFIG_HOME", QFile::encodeName(zorp.config.path()));
        storeValue(BatchWizardRegistryKey, u"Flags40",
                   registry::makeDword(WizardFlags40::Default & ~WizardFlags40::AutoOpenHtmlReport));
    }

    ASSERT_TRUE(zorp.run({"-b", "site.lst", "-Quit"}, QStringLiteral(ZORP_EXECUTABLE))) << "zorp did not end";
    EXPECT_EQ(zorp.exitCode(), 0) << zorp.standardError.toStdString();
    ASSERT_TRUE(std::filesystem::exists(report)) << zorp.standardError.toStdString();
    const std::string written = contentsOf(report);
    EXPECT_NE(written.find("index.html"), std::string::npos);
    EXPECT_NE(written.find("about.html"), std::string::npos);
}

} // namespace
