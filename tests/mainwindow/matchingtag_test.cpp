// Search > Find Matching Tag in the window: the caret goes to the matching
// tag's name, with the status line telling what was found or why not.
#include "mainwindowfixture.h"

#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/matchingtag.h"
#include "mainwindow/menutree.h"
#include "mainwindow/statusline.h"
#include "support/caretmarks.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>

namespace {

class MatchingTag : public MainWindowFixture {
protected:
    MatchingTag()
    {
        // Each test gets a finished start and an empty document in LMDEdit1, which has the focus,
        // so the command has a view to work on.
        makeWindowWithBlankDocument();
    }
};

TEST_F(MatchingTag, Table)
{
    struct Case {
        const char* what;
        const char16_t* before;
        const char* after;
        const char* status;
        bool found;
    };
    // The ^ marks the caret before and after the command. Where nothing is found, both texts are
    // the same, so the caret must not move. In the second case both inner divs open and close
    // before the outer one does, so two are skipped; </DIV> matches regardless of case, and the >
    // inside the quoted id does not end the tag.
    const Case cases[] = {
        {"outer div with one inner div", u"<d^iv>\n<div></div>\n</div>x", "<div>\n<div></div>\n</^div>x",
         "Found possible matching end tag - </div> - skipped 1 contained \"div\" element.", true},
        {"outer div with two inner divs", u"<div ^id='a>'><div><div></div></div></DIV>",
         "<div id='a>'><div><div></div></div></^DIV>",
         "Found possible matching end tag - </DIV> - skipped 2 contained \"div\" elements.", true},
        {"p in a comment is not counted", u"<p title=\"<p>\">a<!-- <p> -->\n</p^>",
         "<^p title=\"<p>\">a<!-- <p> -->\n</p>", "Found possible matching start tag - <p>", true},
        {"end tag at a line's start", u"<ul>\n<li>\n^</ul>", "<^ul>\n<li>\n</ul>",
         "Found possible matching start tag - <ul>", true},
        {"br with />", u"<br ^/>", "<br ^/>", "This tag has no end tag. It is in the form <br ... />", false},
        {"no start tag", u"<p>\n</p>\n</div>^", "<p>\n</p>\n</div>^",
         "Can't find matching <div> start tag - reached top of document.", false},
        {"names with \"-\" do not match by their start", u"<my^-a><my-b></my-b>", "<my^-a><my-b></my-b>",
         "Can't find matching </my-a> end tag - reached end of document.", false},
        {"no tag before the caret", u"text^", "text^", "Can't find tag to search for.", false},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as the cases share the same checks.
        SCOPED_TRACE(c.what);
        setMarkedText(*window->LMDEdit1, c.before);
        idle();   // the item is enabled for a document that has text
        window->menuTree->action("SearchFindMatchingTag")->trigger();
        EXPECT_EQ(markedText(*window->LMDEdit1), c.after);
        EXPECT_EQ(window->StatusTextStatusBarLabel->text().toStdString(), c.status);
        // The green flag goes with a found tag only; the br case reports its own text but counts
        // as not found.
        EXPECT_EQ((lastStatusFlags & MainWindowServices::StatusGreen) != 0, c.found);
    }
}

TEST_F(MatchingTag, EmptyDocument)
{
    // The menu item stands disabled for an empty document; the command itself reports.
    SearchFindMatchingTagClick(*window);
    // An empty document gives the same answer as text with no tag before the caret.
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(), "Can't find tag to search for.");
}

} // namespace
