// Tags > Insert Auto End Tag in the window with the real engine: the end tag
// of the innermost open element goes in at the caret, or the status line
// tells why not.
#include "mainwindowfixture.h"

#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/autoendtag.h"
#include "mainwindow/menutree.h"
#include "support/caretmarks.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>

namespace {

// The constructor opens the window and its blank document, so each test starts with an editor to
// type into.
class AutoEndTag : public MainWindowFixture {
protected:
    AutoEndTag()
    {
        makeWindowWithBlankDocument();
    }
};

TEST_F(AutoEndTag, Table)
{
    constexpr const char* Unable = "Unable to auto-insert end tag. Can a valid end tag be here?";
    constexpr const char* InTag = "The caret cannot be in a tag when auto-inserting end tags.";
    // The ^ marks the caret in both texts, so after checks the insertion and the caret's new place
    // together.
    struct Case {
        const char* what;
        const char16_t* before;
        const char* after;
        const char* status;   // null: no error
    };
    // The rows cover what the search has to pass over: closed elements, br, which takes no end
    // tag, and a tag inside a script string. The end tag repeats the name as typed, so <P> gets
    // </P>, and after a typed "</" only the rest is added. The error rows must leave the text and
    // caret as they were.
    const Case cases[] = {
        {"open ul and li", u"<ul>\n<li>text^", "<ul>\n<li>text</li>^", nullptr},
        {"closed li", u"<ul>\n<li>a</li>\n^", "<ul>\n<li>a</li>\n</ul>^", nullptr},
        {"p then br passed", u"<P>a<br>b^", "<P>a<br>b</P>^", nullptr},
        {"script with a tag in a string", u"<div><script>\nvar s = \"<p>\";\n</script>^",
         "<div><script>\nvar s = \"<p>\";\n</script></div>^", nullptr},
        {"inside a start tag", u"<p><a href=^", "<p><a href=^", InTag},
        {"column 0 before an end tag", u"<ul>\n<li>a\n^</ul>", "<ul>\n<li>a\n</li>^</ul>", nullptr},
        {"custom element names", u"<my-a>x<my-b>y</my-b>^", "<my-a>x<my-b>y</my-b></my-a>^", nullptr},
        {"after \"</\"", u"<em>x</^", "<em>x</em>^", nullptr},
        {"nothing open", u"<p>a</p>^", "<p>a</p>^", Unable},
        {"document start", u"^<p>", "^<p>", Unable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each row so that a message from an earlier one cannot pass for this row's.
        window->StatusTextStatusBarLabel->clear();
        setMarkedText(*window->LMDEdit1, c.before);
        idle();
        // Started through the menu action, not by a direct call, because the check after the loop
        // needs the sender that this records.
        window->menuTree->action("TagsInsertAutoEndTag")->trigger();
        EXPECT_EQ(markedText(*window->LMDEdit1), c.after);
        if (c.status) EXPECT_EQ(window->StatusTextStatusBarLabel->text().toStdString(), c.status);
    }
    EXPECT_EQ(window->repeatLastSender, window->menuTree->action("TagsInsertAutoEndTag"))
        << "from the menu, Repeat Last repeats the command";
}

} // namespace
