/*
 * Tests the engine's handle contract through its exported functions: creating, counting, running
 * and freeing handles, and which calls a handle of each sort answers. Refusal is signalled by a
 * negative number or a null string, never by an exception the caller must catch. The tests compare
 * handle counts and free what they create, since the configuration handle comes from the fixture
 * and stays alive throughout.
 */
#include "tests/engine/enginefixture.h"

TEST_F(EngineContract, BindsAllExportsByName)
{
    EXPECT_EQ(e.looked, 58);
    EXPECT_EQ(e.missing, 0);
}

TEST_F(EngineContract, HandleLifeCycle)
{
    // A relative count is taken because handles such as cfg already exist.
    int32_t before = e.ZorpGetNumberOfHandles();
    int32_t job = e.ZorpGetNewHandle(2);
    ASSERT_GE(job, 0);
    EXPECT_NE(job, cfg);
    EXPECT_EQ(e.ZorpGetNumberOfHandles(), before + 1);
    EXPECT_EQ(e.ZorpSetInteger(job, 5001, 6), 0);
    // The path need not exist: the text comes from the line set through 8002.
    EXPECT_EQ(e.ZorpSetStringW(job, 8000, u"/nowhere/page.html"), 0);
    EXPECT_EQ(e.ZorpSetStringW(job, 8002, u"<p>x</p>"), 0);
    int32_t result = e.ZorpRunJob(0, cfg, job, 0);
    ASSERT_GE(result, 0);
    EXPECT_EQ(e.ZorpGetNumberOfHandles(), before + 2);
    // The job stays readable after the run.
    EXPECT_EQ(text(e.ZorpGetStringW(job, 8000)), "/nowhere/page.html");
    EXPECT_EQ(text(e.ZorpGetString2W(job, 10000, 0)), "<p>x</p>");
    // Lines count from 0, so index 1 lies past the single line given.
    EXPECT_EQ(text(e.ZorpGetString2W(job, 10000, 1)), "<null>");
    EXPECT_EQ(e.ZorpFreeHandle(job, 0), 0);
    EXPECT_EQ(e.ZorpFreeHandle(result, 0), 0);
    EXPECT_EQ(e.ZorpGetNumberOfHandles(), before);
    // Freed, unknown and negative handles fail every call.
    EXPECT_LT(e.ZorpFreeHandle(job, 0), 0);
    EXPECT_LT(e.ZorpGetIntegerEZ(result, 6000), 0);
    EXPECT_EQ(e.ZorpGetStringW(job, 8000), nullptr);
    EXPECT_LT(e.ZorpSetInteger(-1, 5001, 6), 0);
    EXPECT_LT(e.ZorpGetNewHandle(3), 0);
    EXPECT_LT(e.ZorpGetNewHandle(0), 0);
}

TEST_F(EngineContract, HandlesAnswerOnlyTheirOwnFamilies)
{
    int32_t job = e.ZorpGetNewHandle(2);
    int32_t result = runLines(cfg, 6, {"<p>x</p>"});
    // The calls run while the table is being built, so both handles must be alive here; the loop
    // afterwards just compares the stored answers.
    struct Case {
        const char* what;
        int32_t answer;
    } cases[] = {
        {"job flag on cfg", e.ZorpSetFlag(cfg, 2000, 0x2, 1)},
        {"cfg integer on job", e.ZorpGetIntegerEZ(job, 4005)},
        {"result count on job", e.ZorpGetIntegerEZ(job, 6000)},
        {"job kind on result", e.ZorpSetInteger(result, 5001, 6)},
        {"cfg text on result", e.ZorpSetStringW(result, 7091, u"x")},
        {"run with a job as cfg", e.ZorpRunJob(0, job, job, 0)},
        {"run with cfg as job", e.ZorpRunJob(0, cfg, cfg, 0)},
        {"registry read on a job", e.ZorpReadFromRegistry(job, 0)},
    };
    for (const auto& c : cases) EXPECT_LT(c.answer, 0) << c.what;
    e.ZorpFreeHandle(job, 0);
    e.ZorpFreeHandle(result, 0);
}

TEST_F(EngineContract, UnsupportedCallsAnswerNegativeOrNull)
{
    int32_t out = 0;
    int32_t answers[] = {
        e.ZorpHandle(), e.ZorpGetInteger(cfg, 4005, &out), e.ZorpGetInteger2(cfg, 13000, 1, &out),
        e.ZorpGetInteger4W(cfg, 21003, u"br", &out), e.ZorpGetInteger6(1, 1, &out), e.ZorpGetInteger6EZ(1, 1),
        e.ZorpGetInteger7(cfg, 45000, 0, 0, &out), e.ZorpSetInteger6(1, 1, 1), e.ZorpSetString2W(cfg, 7000, 0, u""),
        e.ZorpSetString8W(cfg, 42001, u"", u""), e.ZorpSpellCheck(0), e.ZorpSpellCheck2(0), e.ZorpSpellCheck2W(0),
        e.ZorpSpellCheck3W(0), e.ZorpFreeObject(nullptr),
    };
    for (int32_t a : answers) EXPECT_LT(a, 0);
    // A function that returns text has no negative value to answer with, so null is its refusal.
    EXPECT_EQ(e.ZorpGetCookies(u"http://example.com/"), nullptr);
}
