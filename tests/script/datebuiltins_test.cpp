// The clock and program built-ins of the script language: date, time,
// random and setPriority.

#include "scripttest.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <unicode/locid.h>

namespace {

// Names of the days and months come from ICU's default locale.
class DateBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ICU's default locale belongs to the whole process, so it is saved before the change.
        // TearDown() runs even when the assertion below fails, and then puts back what was saved
        // here.
        previous = icu::Locale::getDefault();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        ASSERT_TRUE(U_SUCCESS(status));
    }
    void TearDown() override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(previous, status);
    }

    icu::Locale previous;
};

// The expected texts are constants, so the host's clock has to stand at 2026-12-15 05:14:41
// throughout. Text between single quotes in a picture is copied as it is, which is why one script
// string uses double quotes outside. A number as picture is accepted too: 5 holds no picture
// letters and comes back as 5.
TEST_F(DateBuiltins, DateAndTimeFromTheHostClock)
{
    expectValues({
        {u"return date();", "string:Tue, Dec 15 2026"},
        {u"return time();", "string:05:14:41 AM"},
        {u"return date('dddd d MMMM yy');", "string:Tuesday 15 December 26"},
        {u"return date(\"yyyy'-'MM'-'dd\");", "string:2026-12-15"},
        {u"return time('HH:mm t');", "string:05:14 A"},
        {u"return date(5);", "string:5"},
        {u"return date(2.5);", "string:"},
    });
    // A picture of 300 characters is more than the built-ins can format. They report that in the
    // returned string, so a script sees it as an ordinary value.
    std::u16string longPicture(300, u'x');
    expectValues({
        {u"return date('" + longPicture + u"');", "string:error getting date or in date format"},
        {u"return time('" + longPicture + u"');", "string:error getting time or in time format"},
    });
    expectErrors({
        {u"return date('d' 'M');", "98012903: misplaced or missing right parenthesis where token 'M' found for "
                                   "date() (source: ...function t() { return date('d'  [[[ 'M' ]]] ); }...)"},
    });
}

TEST_F(DateBuiltins, WithoutAHostTheSystemClockServes)
{
    ScriptRun run;
    run.interpreter.job = nullptr;
    EXPECT_EQ(run.run(u"return date('yyyy');"), "");
    // Only the year is compared, since finer parts of the time could move on between the script's
    // call and localNow().
    EXPECT_EQ(describe(run.result), "string:" + toUtf8(formatInt(localNow().year)));
}

TEST_F(DateBuiltins, RandomFromTheHostSeed)
{
    ScriptRun run;
    // random(1) has 0 as its only possible answer, and random(0) answers 0 as well instead of
    // failing.
    EXPECT_EQ(run.run(u"$a = random(1000000); $b = random(1000000); $c = random(1); $d = random(0);"), "");
    // Seeded afresh before every call: two calls with one seed answer alike.
    EXPECT_EQ(run.variable(u"a"), run.variable(u"b"));
    EXPECT_EQ(run.variable(u"c"), "int:0");
    EXPECT_EQ(run.variable(u"d"), "int:0");
    // The range of a million makes it unlikely that two different seeds meet in the same number; a
    // small range would not show that the seed matters.
    ScriptRun other;
    other.host.seed = 54321;
    EXPECT_EQ(other.run(u"$a = random(1000000);"), "");
    EXPECT_NE(other.variable(u"a"), run.variable(u"a"));
    expectErrors({
        {u"return random(-1);", "2005081901: argument must be non-negative for random()"},
        {u"return random(1;", "load 2011070301: mismatched parenthesis; found left parenthesis with no matching "
                              "right parenthesis (source: ...function t() { return random [[[ ( ]]] 1; }...)"},
    });
}

// Levels 1 to 3 reach the host unchanged and in call order. Others end the function before the
// host hears of them. The level is checked before the token after it, so setPriority(0, 1)
// complains about the 0 and not about the extra argument.
TEST_F(DateBuiltins, SetPriorityGoesToTheHost)
{
    ScriptRun run;
    EXPECT_EQ(run.run(u"setPriority(1); setPriority(2); setPriority(3);"), "");
    EXPECT_EQ(run.host.priorities, (std::vector<int>{1, 2, 3}));
    expectErrors({
        {u"setPriority(4);", "98122401: invalid priority for setPriority() "
                             "(source: ...function t() { setPriority( [[[ 4 ]]] ); }...)"},
        {u"setPriority(0, 1);", "98122401: invalid priority for setPriority() "
                                "(source: ...function t() { setPriority( [[[ 0 ]]] , 1); }...)"},
    });
}

// The default changes the nice value of the thread that runs the script,
// never that of another thread (the user-interface thread).
struct DefaultPriorityHost : FakeHost {
    // Bypasses the recording done by FakeHost, so that the level really reaches the operating
    // system.
    void setPriority(int level) override { ScriptHost::setPriority(level); }
};

// On Linux PRIO_PROCESS also takes a thread id and then answers for that thread alone, which is
// what lets two threads of one process be compared.
int niceOfThread(pid_t thread)
{
    // A nice value of -1 is legal, so the return value alone cannot show a failure; errno can, if
    // it is cleared first.
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
}

TEST_F(DateBuiltins, DefaultPriorityChangesTheRunThreadOnly)
{
    // The statement runs in a child process, so the changed priority never touches the test
    // program itself. The child exits with 0 only if the run thread ended at nice value 19 and the
    // starting thread kept its own. The initial -100 lies outside the range of nice values, so a
    // script error, which returns early from the thread, cannot pass for success.
    EXPECT_EXIT(
        {
            const int before = niceOfThread(static_cast<pid_t>(syscall(SYS_gettid)));
            int runThreadNice = -100;
            std::thread runThread([&] {
                ScriptRun run;
                DefaultPriorityHost host;
                run.interpreter.job = &host;
                if (!run.run(u"setPriority(1);").empty()) return;
                runThreadNice = niceOfThread(static_cast<pid_t>(syscall(SYS_gettid)));
            });
            runThread.join();
            const int after = niceOfThread(static_cast<pid_t>(syscall(SYS_gettid)));
            std::exit(runThreadNice == 19 && after == before ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
