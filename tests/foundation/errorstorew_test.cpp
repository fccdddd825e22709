/*
 * Checks the error slot ErrorStoreW and the exception chaining of withPlace. A slot holds a code,
 * a text and a flag, from which getErrorText builds the display form; setError replaces the held
 * error, while addError puts the earlier one in front of the new text. The exception tests check
 * that nested handlers build one message in a similar way.
 */
#include "foundation/errorstorew.h"
#include "foundation/exceptionchain.h"

#include <gtest/gtest.h>

namespace {
std::u16string display(ErrorStoreW& e)
{
    return std::u16string(e.getErrorText().view());
}
} // namespace

TEST(ErrorStoreW, NewSlotDisplaysCodeZeroWithoutText)
{
    ErrorStoreW e;
    EXPECT_FALSE(e.hasError);
    EXPECT_EQ(display(e), u"0: (no error text)");
}

TEST(ErrorStoreW, DisplayForms)
{
    struct Case {
        int code;
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {5, u"bad", u"5: bad"},
        {-3, u"bad", u"bad"},
        {-3, nullptr, u"(no error text)"},
        {7, nullptr, u"7: (no error text)"},
        {7, u"", u"7: (no error text)"},
    };
    for (const auto& c : cases) {
        ErrorStoreW e;
        e.setError(c.code, c.text);
        EXPECT_EQ(display(e), c.expected) << c.code;
        EXPECT_EQ(e.hasError, c.code != 0);
    }
}

TEST(ErrorStoreW, CodeZeroKeepsTextWithoutError)
{
    ErrorStoreW e;
    e.setError(0, u"just text");
    EXPECT_FALSE(e.hasError);
    EXPECT_EQ(e.text->view(), u"just text");
}

TEST(ErrorStoreW, TextWithoutArgumentsIsNeverReadAsFormat)
{
    ErrorStoreW e;
    e.setError(1, u"100% %s %d %n done");
    EXPECT_EQ(e.text->view(), u"100% %s %d %n done");
}

TEST(ErrorStoreW, FillsOnlyTheConversionsGivenArguments)
{
    ErrorStoreW e;
    e.setError(1, u"ran out of tokens looking for '%s'", u"}");
    EXPECT_EQ(e.text->view(), u"ran out of tokens looking for '}'");
    // Texts and numbers are drawn from separate arguments: the two %s take a and b, the two %d
    // take 3 and 4. The third %s has nothing left and stays as written, as does %n.
    e.setError(2, u"%s at %d, then %s %d %s %n", u"a", u"b", 3, 4);
    EXPECT_EQ(e.text->view(), u"a at 3, then b 4 %s %n");
    e.setError(3, u"char '%c' in %s", u"name", nullptr, 'x');
    EXPECT_EQ(e.text->view(), u"char 'x' in name");
}

TEST(ErrorStoreW, AddErrorChainsBehindHeldError)
{
    ErrorStoreW e;
    e.addError(5, u"a");
    // The held error's display form "5: a" moves in front of "b", and the code becomes 7.
    e.addError(7, u"b");
    EXPECT_EQ(e.code, 7);
    EXPECT_EQ(e.text->view(), u"5: a; b");
    EXPECT_EQ(display(e), u"7: 5: a; b");
    e.addError(8, nullptr);
    EXPECT_EQ(e.text->view(), u"7: 5: a; b; (no error text)");
}

TEST(ErrorStoreW, KeepFirstErrorIgnoresLaterOnes)
{
    ErrorStoreW e(ErrorStoreW::KeepFirstError);
    e.setError(5, u"first");
    e.setError(6, u"second");
    e.addError(7, u"third");
    EXPECT_EQ(e.code, 5);
    EXPECT_EQ(e.text->view(), u"first");
}

TEST(ErrorStoreW, CopiesAreIndependent)
{
    ErrorStoreW a;
    a.setError(9, u"held");
    a.getErrorText();
    ErrorStoreW b;
    b = a;
    ErrorStoreW c(a);
    // Had the copies shared the text object, they would now read "changed".
    a.text->setString(u"changed");
    EXPECT_TRUE(b.hasError);
    EXPECT_EQ(b.text->view(), u"held");
    EXPECT_EQ(c.text->view(), u"held");
    // Self-assignment must not release the text before copying it.
    b = b;
    EXPECT_EQ(b.text->view(), u"held");
}

TEST(ErrorStoreW, AddErrorFromAndClear)
{
    ErrorStoreW source, none, target;
    source.setError(4, u"disk");
    // Adding from a slot without an error leaves the target untouched.
    target.addErrorFrom(none);
    EXPECT_FALSE(target.hasError);
    target.addErrorFrom(source);
    EXPECT_EQ(display(target), u"4: disk");
    target.clear();
    EXPECT_FALSE(target.hasError);
    EXPECT_EQ(display(target), u"0: (no error text)");
}

TEST(ExceptionChain, TwoHandlersNameEveryPlace)
{
    try {
        withPlace(u"2012082000", [] {
            // The inner handler turns the error into an Exception whose message starts with its
            // place and the original class name. The outer one does the same again, so the places
            // read from the outside in.
            withPlace(u"20120817124", []() -> int { throw EOutOfMemoryError(u"StrStoreW::append()"); });
        });
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(std::u16string(e.className()), u"Exception");
        EXPECT_EQ(e.message(), u"2012082000: Exception: 20120817124: EOutOfMemoryError: StrStoreW::append()");
    }
}

TEST(ExceptionChain, OtherExceptionsPassUnchanged)
{
    // A standard exception keeps its type and gets no place added.
    EXPECT_THROW(withPlace(u"9806043", []() -> int { throw std::runtime_error("x"); }), std::runtime_error);
}
