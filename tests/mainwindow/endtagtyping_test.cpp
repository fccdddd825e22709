// End tags completed while typing in a document view of the window: "</"
// completes the open element, ">" after a listed start tag types its end tag
// behind the caret.
#include "mainwindowfixture.h"

#include "mainwindow/addnewfiletabparmclass.h"
#include "support/caretmarks.h"

#include <Qsci/qsciscintilla.h>

#include <QTest>

#include <cctype>
#include <cstring>

namespace {

class EndTagTyping : public MainWindowFixture {
protected:
    EndTagTyping()
    {
        makeWindowWithBlankDocument();
    }
    void type(const char* keys) { QTest::keyClicks(window->LMDEdit1, QString::fromUtf8(keys)); }
    // Types as a keyboard sends it: the characters typed with Shift come with
    // Shift pressed before the key and released after it.
    void typeKeys(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            const bool shifted =
                std::isupper(static_cast<unsigned char>(*k)) || std::strchr("~!@#$%^&*()_+{}|:\"<>?", *k);
            QTest::keyClick(window->LMDEdit1, *k, shifted ? Qt::ShiftModifier : Qt::NoModifier);
            // The application keeps the modifiers of the last key event: Shift is let go.
            if (shifted) QTest::keyRelease(window->LMDEdit1, Qt::Key_Shift);
        }
    }
    std::string text() const { return markedText(*window->LMDEdit1); }
};

TEST_F(EndTagTyping, GreaterThanTypesTheEndTagBehindTheCaret)
{
    settings().flags3 |= 0x400;
    struct Case {
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"<p>", "<p>^</p>"},
        {"<P class=\"x\">", "<P class=\"x\">^</P>"},
        {"<br/>", "<br/>^"},
        {"<!-- x -->", "<!-- x -->^"},
        {"<img src=x>", "<img src=x>^"},
        {"<div class=\"c\" />", "<div class=\"c\" />^"},
        {"<p />", "<p />^"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setMarkedText(*window->LMDEdit1, u"^");
        typeKeys(c.typed);
        EXPECT_EQ(text(), c.after);
    }
    settings().flags3 &= ~0x400u;
    setMarkedText(*window->LMDEdit1, u"^");
    type("<p>");
    EXPECT_EQ(text(), "<p>^") << "the option is off";
}

TEST_F(EndTagTyping, SlashAfterLessThanCompletesTheOpenElement)
{
    setMarkedText(*window->LMDEdit1, u"<div><em>x^");
    type("</");
    EXPECT_EQ(text(), "<div><em>x</em>^");

    setMarkedText(*window->LMDEdit1, u"<div>x^");
    type("<a");
    QTest::keyClick(window->LMDEdit1, Qt::Key_Backspace);
    type("/");
    EXPECT_EQ(text(), "<div>x</div>^") << "a backspace takes the last character off";

    setMarkedText(*window->LMDEdit1, u"<div>x^");
    type("<");
    QTest::keyClick(window->LMDEdit1, Qt::Key_Left);
    QTest::keyClick(window->LMDEdit1, Qt::Key_Right);
    type("/");
    EXPECT_EQ(text(), "<div>x</^") << "a caret move in between";
}

} // namespace
