// Live spelling: squiggles under the misspelled words on screen.
#include "editortools/livespelling.h"

#include "platform/editdoc/editdocument.h"
#include "platform/spell/spellchecker.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ranges = std::vector<std::pair<long, long>>;

// The byte ranges of the live-spelling marks.
Ranges marks(QsciScintilla& view)
{
    Ranges found;
    const auto indicator = static_cast<unsigned long>(LiveSpelling::Indicator);
    const long length = view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (long at = 0; at < length;) {
        const long end = view.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, indicator, at);
        if (view.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, at)) found.emplace_back(at, end);
        if (end <= at) break;
        at = end;
    }
    return found;
}

// The byte range of the n-th occurrence of the word in the UTF-8 text.
std::pair<long, long> rangeOf(const std::string& text, const std::string& word, int n = 0)
{
    std::size_t at = text.find(word);
    while (n-- > 0) at = text.find(word, at + 1);
    return {static_cast<long>(at), static_cast<long>(at + word.size())};
}

class LiveSpellingTest : public ::testing::Test {
protected:
    LiveSpellingTest()
    {
        EXPECT_EQ(checker.addMainDictionary(u"en_US"), 0);
        checker.setOptions(SpellChecker::DefaultOptions | SpellChecker::LiveSpelling);
        view.resize(600, 300);
        view.show();
    }
    void setText(const std::string& text)
    {
        view.setText(QString::fromUtf8(text));
        EXPECT_TRUE(live.isPending()) << "an edit asks for a check";
        live.checkNow();
    }

    SpellChecker checker;
    QsciScintilla view;
    bool allowed = true;
    LiveSpelling live{&view, checker, [this] { return allowed; }};
};

TEST_F(LiveSpellingTest, MarksTheMisspelledWordsAfterSetText)
{
    // Markup, references, addresses and words touching digits are no words
    // to check; the marks sit on the words' UTF-8 bytes ("café" is two bytes
    // longer than its four characters).
    const std::string text = "Thiss is <b class=\"wrnog\">wrnog</b> café smiel http://exampel.com/x &amp; teh2\n"
                             "a secnd line, all fine";
    setText(text);
    EXPECT_EQ(marks(view), (Ranges{rangeOf(text, "Thiss"), rangeOf(text, "wrnog", 1), rangeOf(text, "café"),
                                   rangeOf(text, "smiel"), rangeOf(text, "secnd")}));

    // Typing the fix takes its mark away at the next check.
    const auto [start, end] = rangeOf(text, "smiel");
    view.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    view.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, 5UL, "smile");
    ASSERT_TRUE(live.isPending());
    live.checkNow();
    EXPECT_EQ(marks(view).size(), 4u);
}

TEST_F(LiveSpellingTest, NoMarksWithoutLiveSpelling)
{
    const std::string text = "Thiss is wrnog";
    allowed = false;   // a file type without live spelling
    setText(text);
    EXPECT_TRUE(marks(view).empty());

    allowed = true;
    live.checkNow();
    EXPECT_EQ(marks(view).size(), 2u);
    checker.setOptions(SpellChecker::DefaultOptions);   // the option turned off
    live.checkNow();
    EXPECT_TRUE(marks(view).empty()) << "the marks go";
}

// A view of an edit document hears of an edit only before it: a word typed
// there still asks for a check, which marks it.
TEST_F(LiveSpellingTest, AWordTypedInAViewOfAnEditDocument)
{
    EditDocument document;
    document.attachView(&view);
    document.setText(u"fine ");
    live.checkNow();
    view.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    for (const char c : std::string("wrnog")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(view.viewport(), &press);
        QCoreApplication::sendEvent(view.viewport(), &release);
    }
    ASSERT_EQ(document.text(), u"fine wrnog");
    ASSERT_TRUE(live.isPending());
    live.checkNow();
    EXPECT_EQ(marks(view), (Ranges{{5, 10}}));
    document.detachView(&view);
}

// Far below the coloured text of a page the view is coloured up to the
// screen a slice at a time, the event loop running in between, before the
// lines on screen are checked.
TEST_F(LiveSpellingTest, FarBelowTheColouringASliceAtATime)
{
    view.setLexer(new QsciLexerHTML(&view));
    std::string text;
    while (text.size() < 4 * LiveSpelling::ColourSliceBytes) text += "<p>A wrnog line</p>\n";
    view.setUpdatesEnabled(false);   // no paint colours the text meanwhile
    view.setText(QString::fromUtf8(text));
    view.setFirstVisibleLine(view.lines() - 1);
    // Coloured only at the start, as an edit view is right after Ctrl+End.
    view.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0L);
    ASSERT_TRUE(live.isPending());
    QTimer wake;   // the loop wakes now and then to look again
    wake.start(10);
    int slices = 0;
    long longest = 0;
    while (live.isPending()) {
        const long before = view.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const long step = view.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) - before;
        slices += step > 0;
        longest = std::max(longest, step);
    }
    EXPECT_GE(slices, 3);
    EXPECT_LE(longest, LiveSpelling::ColourSliceBytes + 20);
    const Ranges found = marks(view);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.back(), rangeOf(text, "wrnog", static_cast<int>(view.lines()) - 2));
}

// Only the lines on screen are checked; a scroll asks for the lines it shows.
TEST_F(LiveSpellingTest, OnlyTheLinesOnScreen)
{
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "wrnog line\n";
    setText(text);
    const Ranges first = marks(view);
    ASSERT_FALSE(first.empty());
    const long shown = view.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    EXPECT_LE(first.size(), static_cast<std::size_t>(shown + 1));
    EXPECT_EQ(first.front(), rangeOf(text, "wrnog"));

    view.setFirstVisibleLine(1000);
    QCoreApplication::processEvents();   // the view tells of the scroll when it has drawn it
    ASSERT_TRUE(live.isPending());
    live.checkNow();
    const Ranges after = marks(view);
    EXPECT_EQ(after.size(), first.size() * 2);
    EXPECT_EQ(after[first.size()], std::make_pair(1000L * 11, 1000L * 11 + 5));
}

// In a page coloured by the HTML lexer only what its reader sees is checked:
// the text content and the values of "alt", "title" and "placeholder".
TEST_F(LiveSpellingTest, OnlyWhatTheReaderOfAPageSees)
{
    view.setLexer(new QsciLexerHTML(&view));
    struct Row {
        const char* what;
        std::string text;
        std::vector<const char*> marked;
    };
    const Row rows[] = {
        {"text content", "<p>Thiss is <b>wrnog</b> &amp; fine</p>", {"Thiss", "wrnog"}},
        {"script", "<script>var myVarx = documnt.getElem(\"strng\"); // a coment</script><p>Thiss</p>", {"Thiss"}},
        {"style sheet", "<STYLE type=text/css>body { colr: red } .navbarx {}</STYLE><p>Thiss</p>", {"Thiss"}},
        {"attribute values",
         "<img alt=\"Smal picture\" title='Wrnog' src=\"imgx.png\" class=clsname placeholder=Entr data-x=\"wrnog\">",
         {"Smal", "Wrnog", "Entr"}},
        {"comment", "<!-- a coment --><p>fine</p>", {}},
        {"empty script element", "<script src=\"lib.js\"/><p>Thiss</p>", {"Thiss"}},
        {"server code", "<p><?php echo $wrnog; ?> Thiss</p>", {"Thiss"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setText(row.text);
        Ranges expected;
        for (const char* word : row.marked) expected.push_back(rangeOf(row.text, word));
        EXPECT_EQ(marks(view), expected);
    }
}

// A script or style sheet that began above the lines on screen goes on.
TEST_F(LiveSpellingTest, AScriptBegunAboveTheScreen)
{
    view.setLexer(new QsciLexerHTML(&view));
    for (const char* element : {"script", "style"}) {
        SCOPED_TRACE(element);
        std::string text = std::string("<p>Thiss</p>\n<") + element + ">\n";
        for (int i = 0; i < 2000; ++i) text += "wrnog = 1;\n";
        text += std::string("</") + element + ">\n<p>Secnd</p>\n";
        setText(text);
        EXPECT_EQ(marks(view), Ranges{rangeOf(text, "Thiss")});
        view.setFirstVisibleLine(1000);
        QCoreApplication::processEvents();
        live.checkNow();
        EXPECT_EQ(marks(view), Ranges{rangeOf(text, "Thiss")}) << "nothing in the script on screen";
        view.setFirstVisibleLine(2000);
        QCoreApplication::processEvents();
        live.checkNow();
        EXPECT_EQ(marks(view), (Ranges{rangeOf(text, "Thiss"), rangeOf(text, "Secnd")}));
    }
}

} // namespace
