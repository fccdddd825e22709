// The command-line conventions of a Linux program, as runs of the built zorp:
// help and version print and end without a window, and a start without a
// display ends with one line and exit code 2.
#include "tests/support/zorpprocess.h"

#include <gtest/gtest.h>

namespace {

// A run with no display at all: a window could not start.
void removeDisplay(ZorpProcess& zorp)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) zorp.environment.remove(name);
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
