/*
 * Checks that the two error reporters show one fixed error box and hand the caller's code back
 * unchanged, so they can be used in a return statement. ZorpError turns a kind number into a
 * detail text and reports it in the same wording.
 */
#include "app/errorreport.h"

#include "answerrecorder.h"

TEST(ReportFunctionError, ShowsTheFixedErrorAndReturnsTheCode)
{
    struct Case {
        int code;
        const char16_t* function;
        const char16_t* detail;
        const char16_t* text;
    };
    // Null for the function and the detail is allowed: both become empty text, which leaves "for
    // (): " in the second row.
    const Case cases[] = {
        {-1, u"CloseAllTabFiles", u"tabinfo is NULL",
         u"Zorp error in function or function call for CloseAllTabFiles(): tabinfo is NULL"},
        {7, nullptr, nullptr, u"Zorp error in function or function call for (): "},
    };
    for (const Case& c : cases) {
        // A new recorder for each row, so the count of one holds per call.
        AnswerRecorder recorder;
        EXPECT_EQ(ReportFunctionError(c.code, c.function, c.detail), c.code);
        ASSERT_EQ(recorder.shown.size(), 1u);
        const TaskDialogRequest& r = recorder.last();
        EXPECT_EQ(r.content, c.text);
        EXPECT_EQ(r.title, u"Zorp Error");
        EXPECT_EQ(r.instruction, u"Error in function or function call.");
        EXPECT_EQ(r.icon, TaskIcon::Error);
        EXPECT_EQ(r.commonButtons, std::vector<int>{TaskButton::Ok});
        EXPECT_FALSE(r.linksActive);
    }
}

TEST(ReportFunctionError, ZorpErrorKinds)
{
    struct Case {
        int kind;
        const char16_t* text;
    };
    // For kind 0 the passed name selectTabWork is dropped and the message names ZorpError()
    // itself.
    const Case cases[] = {
        {1, u"Zorp error in function or function call for selectTabWork(): NULL passed for needed parameter"},
        {0, u"Zorp error in function or function call for ZorpError(): internal error in ZorpError(); an error "
            u"generated another error"},
    };
    for (const Case& c : cases) {
        AnswerRecorder recorder;
        EXPECT_EQ(ZorpError(-5, u"selectTabWork", c.kind), -5);
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.last().content, c.text);
    }
}
