// The editor's own road, driven through the shown window: colouring of long
// lines and of modern HTML, message lines after a validation, the chosen
// font, typed end tags, spelling from inside a word and the inserters' Close.
#include "editorroad.h"

#include "editortools/spellcheckdialog.h"
#include "app/editviewsetup.h"
#include "editortools/inserterset.h"
#include "mainwindow/inserterbars.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewstate.h"
#include "platform/editdoc/editdocument.h"
#include "platform/editdoc/editbookmarks.h"
#include "platform/editdoc/htmllexer.h"
#include "support/caretmarks.h"
#include "support/keyboard.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QTest>

#include <string>

namespace {

using Sci = QsciScintillaBase;

// The window on the screen, active for its keys.
void showWindow(TZorpQEForm& window)
{
    window.resize(1000, 800);
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

long styleAt(QsciScintilla& view, long position)
{
    return view.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
}

// Validate > Validate Current Document (F6), as the drop-down shows it.
QAction* validateCurrentItem(TZorpQEForm& window)
{
    window.RebuildMenus(Rebuild::ValidateMenu);
    for (QAction* item : window.ValidateMenu->actions())
        if (item->objectName() == QStringLiteral("validateCurrentItem")) return item;
    return nullptr;
}

TEST_F(EditorRoad, ALongLineIsColouredUpToTheLimit)
{
    ASSERT_EQ(settings().editorMaxLineLengthToParse, 2000);
    std::string longLine = "<p>";
    while (longLine.size() < 3000) longLine += "<b>t</b>";
    fileinfoclass* document = openDocument("long.html", "<html><body>\n" + longLine + "\n<p>after</p>\n</body></html>\n");
    showWindow(*window);
    makeCurrent(document);
    QsciScintilla& view = *window->LMDEdit1;
    const long lineTwo = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, 2UL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return styleAt(view, lineTwo + 1) != 0; }));
    const long lineOne = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, 1UL);
    const long tag = styleAt(view, lineOne + 1);
    EXPECT_NE(tag, 0) << "the long line's start is coloured";
    EXPECT_EQ(styleAt(view, lineOne + 1995), tag) << "a tag within the limit";   // "<b>t</b>" from 3: offset 1995 is a '<'
    EXPECT_EQ(longLine.substr(1995, 1), "<");
    EXPECT_EQ(styleAt(view, lineOne + 2403), 0) << "a tag past the limit stays plain";
    EXPECT_EQ(longLine.substr(2403, 1), "<");
    EXPECT_EQ(styleAt(view, lineTwo + 1), tag) << "the next line is coloured";
    EXPECT_EQ(styleAt(view, view.SendScintilla(Sci::SCI_POSITIONFROMLINE, 3UL) + 1), tag);
}

TEST_F(EditorRoad, ALargePageOpensAndValidatesLayingOutAndColouringOnlyWhatThePaneShows)
{
    // A page far taller than the pane, with a long line near its end: word
    // wrap (on) gives it many rows once it is laid out.
    ASSERT_TRUE(settings().flags40 & 0x2u) << "word wrap";
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n<body>\n";
    constexpr int ShortLines = 20000;
    for (int i = 0; i < ShortLines; ++i) page += "<p>A short line.</p>\n";
    const int longLine = ShortLines + 3;
    page += "<p>" + std::string(5000, 'x') + "</p>\n</body></html>\n";
    showWindow(*window);
    QsciScintilla& view = *window->LMDEdit1;
    auto longLineLaidOut = [&] {
        auto row = [&](int line) { return view.SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line)); };
        return row(longLine + 1) - row(longLine) > 1;
    };
    const long farBelow = static_cast<long>(page.size()) / 2;

    fileinfoclass* document = openDocument("large.html", page);
    makeCurrent(document);
    view.viewport()->repaint();
    ASSERT_EQ(EditDocument::ofView(&view), document->editDocument.get());
    EXPECT_NE(styleAt(view, 1), 0) << "the top of the page is coloured";
    EXPECT_FALSE(longLineLaidOut()) << "opening lays out no line far below";
    EXPECT_LT(view.SendScintilla(Sci::SCI_GETENDSTYLED), farBelow) << "nor colours the text far below";

    // Validate > Validate Current Document (F6).
    const QsciLexer* lexer = view.lexer();
    ASSERT_NE(lexer, nullptr);
    view.setFocus();
    QAction* validate = validateCurrentItem(*window);
    ASSERT_NE(validate, nullptr);
    // The window's idle passes take the queued open first, then enable the command.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        idle();
        return validate->isEnabled();
    }));
    validate->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->resultHandle >= 0; }));
    EXPECT_EQ(view.lexer(), lexer) << "the same file type sets no lexer";
}

TEST_F(EditorRoad, F6ColoursTheMessageLinesUntilTheResultsHide)
{
    // A missing alt (an error) on line 3 and an unnecessary script type (a warning) on line 4.
    const std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n"
                             "<body><img src=\"a.png\">\n"
                             "<script type=\"text/javascript\"></script></body></html>\n";
    ASSERT_TRUE(settings().flags5 & 0x10000u) << "highlighting only while the results show";
    ASSERT_TRUE(options().optionFlags & 0x20000000u) << "message-line highlighting";
    fileinfoclass* document = openDocument("faulty.html", page);
    makeCurrent(document);
    QsciScintilla& view = *window->LMDEdit1;
    // A new user's window: the results hidden.
    window->menuTree->action("ViewResults")->trigger();
    ASSERT_FALSE(settings().flags40 & 0x400u);
    view.setFocus();
    auto coloured = [&](int kind, int line) {
        const long symbol = view.SendScintilla(Sci::SCI_MARKERSYMBOLDEFINED,
                                               static_cast<unsigned long>(EditBookmarks::markerNumber(kind)));
        const long markers = view.SendScintilla(Sci::SCI_MARKERGET, static_cast<unsigned long>(line));
        return symbol == Sci::SC_MARK_BACKGROUND && (markers & (1L << EditBookmarks::markerNumber(kind))) != 0;
    };
    idle();
    QAction* validate = validateCurrentItem(*window);
    ASSERT_NE(validate, nullptr);
    validate->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->resultHandle >= 0; }));
    EXPECT_TRUE(settings().flags40 & 0x400u) << "the results show";
    EXPECT_TRUE(coloured(1, 2)) << "the error line";
    EXPECT_TRUE(coloured(2, 3)) << "the warning line";
    window->menuTree->action("ViewResults")->trigger();   // F9
    ASSERT_FALSE(settings().flags40 & 0x400u);
    EXPECT_FALSE(coloured(1, 2));
    EXPECT_FALSE(coloured(2, 3));
}

TEST_F(EditorRoad, TheChosenFontSurvivesATabSwitchInATextDocument)
{
    fileinfoclass* text = openDocument("notes.txt", "plain text\n");
    fileinfoclass* page = openDocument("page.html", "<p>x</p>\n");
    makeCurrent(text);
    // The options chosen, applied to the pane as OK applies them.
    options().editorFont = QFont(QStringLiteral("DejaVu Sans Mono"), 13);
    options().backgroundColor = 0x00E0F0FF;   // 0x00BBGGRR
    QsciScintilla& view = *window->LMDEdit1;
    ApplyEditorFontAndColors(&view, FontEditor);
    makeCurrent(page);
    makeCurrent(text);
    ASSERT_EQ(view.lexer(), nullptr) << "plain text";
    char name[128] = {};
    view.SendScintilla(Sci::SCI_STYLEGETFONT, 0UL, name);
    EXPECT_STREQ(name, "DejaVu Sans Mono");
    EXPECT_EQ(view.SendScintilla(Sci::SCI_STYLEGETSIZE, 0UL), 13);
    EXPECT_EQ(view.SendScintilla(Sci::SCI_STYLEGETBACK, 0UL), 0xE0F0FF);
}

// End tags typed with the key events a keyboard sends: ">" needs Shift on
// every layout, "/" on some (Shift+7); a modifier pressed alone is no
// command and types nothing.
class EndTagTypingKeys : public EditorRoad {};

TEST_F(EndTagTypingKeys, TypingTheEndTagAfterItsCompletionGivesOneEndTag)
{
    ASSERT_TRUE(settings().flags4 & 0x10000000u) << "auto-complete end tags";
    fileinfoclass* document = newDocument(u"");
    showWindow(*window);
    makeCurrent(document);
    QsciScintilla& view = *window->LMDEdit1;
    view.setFocus();
    struct Case {
        const char16_t* before;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {u"<p>hello ^", "</p>", "<p>hello </p>^"},
        {u"<div><em>x^", "</em>", "<div><em>x</em>^"},
        {u"<div><em>x^", "</e", "<div><em>x</em>^"},
        {u"<div>x^", "</span>", "<div>x</div>span>^"},   // another name is typed as it is
        {u"<div>x^", "</dx", "<div>x</div>x^"},
    };
    for (const char* shifted : {">", "/>"}) {   // the characters the layout types with Shift
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " with Shift for " + shifted);
            setMarkedText(view, c.before);
            keyboard::type(&view, c.typed, shifted);
            EXPECT_EQ(markedText(view), c.after);
        }
    }
    // Shift and Ctrl pressed and let go alone between the characters (Alt
    // alone moves the keyboard to the menu bar).
    setMarkedText(view, u"<p>hello ^");
    keyboard::type(&view, "</", "/");
    for (Qt::Key modifier : {Qt::Key_Shift, Qt::Key_Control}) keyboard::press(&view, modifier);
    keyboard::type(&view, "p>", ">");
    EXPECT_EQ(markedText(view), "<p>hello </p>^");
    // A caret move in between ends the completed text.
    setMarkedText(view, u"<p>text^");
    keyboard::type(&view, "</", ">");
    keyboard::press(&view, Qt::Key_Left);
    keyboard::press(&view, Qt::Key_Right);
    keyboard::type(&view, "p", ">");
    EXPECT_EQ(markedText(view), "<p>text</p>p^");
}

// Modern HTML is coloured as the engine knows it: its elements and
// attributes, and data-*, aria-* and the event handlers, in HTML, XHTML and
// PHP documents alike; what the engine does not know stays "unknown".
class Html5Colouring : public EditorRoad {};

TEST_F(Html5Colouring, TheEnginesNamesAreKnown)
{
    // The lexer's list comes from the engine's table by a script; a new table
    // is a new count here.
    EXPECT_EQ(HtmlLexer::knownNameCount, 340);
    EXPECT_EQ(QString::fromLatin1(HtmlLexer::knownNames).split(u' ').size(), HtmlLexer::knownNameCount + 4);
    const std::string body = "<main><nav data-role=\"menu\" aria-label=\"Main\"></nav>"
                             "<section ONCLICK=\"go()\" hidden bogus=\"1\"><blah></blah></section></main>\n"
                             "<meta property=\"og:title\" content=\"t\">\n";
    const std::string xhtmlHead =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";
    struct Page {
        const char* name;
        std::string text;
    };
    const Page pages[] = {
        {"page.html", "<!DOCTYPE html>\n" + body},
        {"page.xhtml", xhtmlHead + body},
        {"page.php", "<?php $x = 1; ?>\n" + body},
    };
    struct Name {
        const char* text;
        long style;   // the HTML lexer's: 1 tag, 2 unknown tag, 3 attribute, 4 unknown attribute
    };
    const Name names[] = {{"main", 1},       {"nav", 1},       {"data-role", 3}, {"aria-label", 3}, {"section", 1},
                          {"ONCLICK", 3},    {"hidden", 3},    {"blah", 2},      {"bogus", 4},      {"meta", 1},
                          {"property", 3},   {"content", 3}};
    showWindow(*window);
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        fileinfoclass* document = openDocument(page.name, page.text);
        makeCurrent(document);
        QsciScintilla& view = *window->LMDEdit1;
        const long last = view.SendScintilla(Sci::SCI_GETLENGTH) - 1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.SendScintilla(Sci::SCI_GETENDSTYLED) > last; }));
        for (const Name& name : names) {
            const auto at = static_cast<long>(page.text.find(name.text));
            EXPECT_EQ(styleAt(view, at), name.style) << name.text;
        }
    }
}

TEST_F(EditorRoad, F7FromInsideAWordChecksTheWholeWord)
{
    std::vector<std::u16string> asked;
    SpellCheckAnswerHook previous = setSpellCheckAnswerHook([&](std::u16string_view word, const std::vector<std::u16string>&) {
        asked.emplace_back(word);
        return SpellCheckAnswer{SpellCheckAnswer::Change, u"world"};
    });
    fileinfoclass* document = newDocument(u"");
    makeCurrent(document);
    QsciScintilla& view = *window->LMDEdit1;
    view.setFocus();
    struct Case {
        const char16_t* before;
        std::vector<std::u16string> asked;
        const char* after;
        const char16_t* count;
    };
    const Case cases[] = {
        {u"Hello wr^old", {u"wrold"}, "Hello world^", u"Words checked: 2"},
        {u"He^llo wrold", {u"wrold"}, "Hello world^", u"Words checked: 2"},
        {u"He~llo wr^old again", {u"wrold"}, "Hello world^ again", u"Words checked: 2"},   // a selection cut inside words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.before));
        asked.clear();
        setMarkedText(view, c.before);
        idle();   // the commands enabled for the text, as the event loop does before it waits
        window->menuTree->action("ToolsSpellCheck")->trigger();   // F7
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(markedText(view), c.after);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.last().content, c.count);
    }
    setSpellCheckAnswerHook(std::move(previous));
}

TEST_F(EditorRoad, InserterCloseKeepsTheSelection)
{
    fileinfoclass* document = newDocument(u"");
    showWindow(*window);
    makeCurrent(document);
    QsciScintilla& view = *window->LMDEdit1;
    view.setFocus();
    // View > Toolbars > Inserters > HTML, with the shipped inserter file.
    // The shipped inserter file, copied to the per-user folder at its first show.
    prg->folders.perUserDataFolder = StrStoreW(file16("user"));
    for (const auto& inserter : *GetInserterList(state())) inserter->configFile.clear();
    window->updateAllInserters(InserterBars::DefaultFiles);
    settings().textInserterFlags &= ~0x1u;
    window->menuTree->action("ViewTagInserter")->trigger();
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("TagInserterMenuSPX"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    QAction* close = nullptr;
    for (QMenu* menu : bar->findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("Inserter"))
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("&Close")) close = action;
    ASSERT_NE(close, nullptr);
    setMarkedText(view, u"<p>~kept^</p>");
    view.setFocus();
    close->trigger();
    EXPECT_EQ(markedText(view), "<p>~kept^</p>");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(settings().textInserterFlags & 0x1u);
}

} // namespace
