// The edit document without and with views: text, undo, modified state, the
// UTF-16 offsets and the snapshot another thread reads.
#include "platform/editdoc/editdocument.h"

#include <Qsci/qscilexer.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <Qsci/qsciscintilla.h>

#include <atomic>
#include <utility>
#include <thread>

namespace {

// "a" U+1F600 "b": the emoji takes two UTF-16 units and four UTF-8 bytes.
constexpr char16_t Emoji[] = u"\U0001F600";

} // namespace

TEST(EditDocument, TextChangesWithNoView)
{
    EditDocument doc;
    doc.setText(u"first\r\nsecond\nthird");
    EXPECT_EQ(doc.lineCount(), 3);
    EXPECT_EQ(doc.line(0), u"first");
    EXPECT_EQ(doc.line(1), u"second");
    EXPECT_EQ(doc.line(2), u"third");
    EXPECT_EQ(doc.line(3), u"");
    doc.append(u"\nfourth");
    EXPECT_EQ(doc.lineCount(), 4);
    EXPECT_EQ(doc.text(), u"first\r\nsecond\nthird\nfourth");
    EXPECT_EQ(doc.length(), 26);
    EXPECT_EQ(doc.lineStartOffset(1), 7);
    EXPECT_EQ(doc.lineStartOffset(4), -1);
    EXPECT_EQ(doc.lineStartOffset(-1), -1);
    doc.clear();
    EXPECT_EQ(doc.lineCount(), 1);
    EXPECT_EQ(doc.text(), u"");
}

TEST(EditDocument, OffsetsCountUtf16UnitsOutsideTheBmp)
{
    EditDocument doc;
    doc.setText(std::u16string(u"a") + Emoji + u"b\n\u00e9" + Emoji + u"x");
    EXPECT_EQ(doc.length(), 9);
    EXPECT_EQ(doc.lineLength(0), 4);
    EXPECT_EQ(doc.lineStartOffset(1), 5);
    EXPECT_EQ(doc.lineLength(1), 4);
    EXPECT_EQ(doc.lineFromOffset(4), 0);
    EXPECT_EQ(doc.lineFromOffset(5), 1);
    EXPECT_EQ(doc.positionFromOffset(3), 5);   // "a" + 4 bytes
    EXPECT_EQ(doc.offsetFromPosition(5), 3);
    EXPECT_EQ(doc.positionFromOffset(8), 13);
    EXPECT_EQ(doc.offsetFromPosition(13), 8);
    EXPECT_EQ(doc.positionFromOffset(9), 14);
    EXPECT_EQ(doc.positionFromOffset(90), 14);
    doc.insertText(8, u"y");
    EXPECT_EQ(doc.line(1), std::u16string(u"\u00e9") + Emoji + u"yx");
    doc.deleteText(1, 2);
    EXPECT_EQ(doc.line(0), u"ab");
    int length = 0;
    EXPECT_EQ(doc.longestLine(&length), 1);
    EXPECT_EQ(length, 5);
    // Longer in bytes is not longer in units; the first of two longest lines.
    doc.setText(u"\u00e9\u00e9\u00e9\nabcd\nwxyz");
    EXPECT_EQ(doc.longestLine(&length), 1);
    EXPECT_EQ(length, 4);
}

TEST(EditDocument, TwoViewsShareOneDocumentAndACompoundEditUndoesInOneStep)
{
    EditDocument doc;
    QsciScintilla first;
    QsciScintilla second;
    doc.attachView(&first);
    doc.attachView(&second);
    doc.setText(u"one");
    doc.clearUndoHistory();
    EXPECT_EQ(first.text(), QString("one"));
    EXPECT_EQ(second.text(), QString("one"));
    EXPECT_EQ(EditDocument::ofView(&first), &doc);

    first.setCursorPosition(0, 3);
    {
        EditDocument::CompoundEdit edit(doc);
        first.insert(" two");
        doc.append(u" three");
        doc.insertText(0, u"zero ");
    }
    EXPECT_EQ(second.text(), QString("zero one two three"));
    second.undo();
    EXPECT_EQ(doc.text(), u"one");
    EXPECT_FALSE(doc.canUndo());

    doc.detachView(&second);
    EXPECT_EQ(second.text(), QString());
    EXPECT_EQ(EditDocument::ofView(&second), nullptr);
    doc.append(u"!");
    EXPECT_EQ(first.text(), QString("one!"));
}

// A key typed in a view of the document is told to the view only before it
// goes in: after an insertion or deletion QScintilla's accessibility counts
// every character up to its place. A view given back its own text hears all.
TEST(EditDocument, AViewHearsOfAnEditOnlyBeforeIt)
{
    EditDocument doc;
    doc.setText(u"<p>text</p>\n");
    QsciScintilla view;
    doc.attachView(&view);
    int before = 0;
    int after = 0;
    QObject::connect(&view, &QsciScintillaBase::SCN_MODIFIED,
                     [&](int, int type, const char*, int, int, int, int, int, int, int) {
                         before += (type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE)) != 0;
                         after += (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) != 0;
                     });
    view.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    for (const auto& [key, text] : {std::pair{Qt::Key_A, QStringLiteral("a")}, std::pair{Qt::Key_Backspace, QString()}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(view.viewport(), &press);
        QCoreApplication::sendEvent(view.viewport(), &release);
    }
    EXPECT_EQ(before, 2) << "the insertion and the deletion";
    EXPECT_EQ(after, 0);
    EXPECT_EQ(doc.text(), u"<p>text</p>\n");
    EXPECT_TRUE(doc.canUndo());

    doc.detachView(&view);
    view.setText("own");
    EXPECT_GT(after, 0);
}

// While no assistive tool is active, a view of the document answers a plain
// accessible interface, not QScintilla's, which counts the characters up to
// the caret at every update of the view; one QScintilla made before goes.
TEST(EditDocument, AViewHasNoCountingAccessibleWhileNoAssistiveToolIsActive)
{
    ASSERT_FALSE(QAccessible::isActive());
    QsciScintilla view;
    QAccessibleInterface* before = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(before && before->textInterface()) << "QScintilla's own";
    EditDocument doc;
    doc.attachView(&view);
    QAccessibleInterface* now = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->textInterface(), nullptr);
    EXPECT_EQ(now->role(), QAccessible::EditableText);
    EXPECT_EQ(now->object(), &view);
}

TEST(EditDocument, ReadOnlyRefusesTheViewsEditsButNotTheProgramsOwn)
{
    EditDocument doc;
    QsciScintilla view;
    doc.attachView(&view);
    doc.setText(u"kept");
    doc.setReadOnly(true);
    view.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, "typed");
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_EQ(doc.text(), u"kept");
    doc.insertText(0, u"x");
    doc.append(u"!");
    EXPECT_EQ(doc.text(), u"xkept!");
    EXPECT_TRUE(doc.isReadOnly());
    doc.setReadOnly(false);
    view.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, "typed");
    EXPECT_EQ(doc.text(), u"typedxkept!");
}

TEST(EditDocument, ModifiedIsSetBothWaysAndClearedByASavePoint)
{
    EditDocument doc;
    std::vector<bool> changes;
    QObject::connect(&doc, &EditDocument::modifiedChanged, [&](bool modified) { changes.push_back(modified); });
    EXPECT_FALSE(doc.isModified());

    doc.setModified(true);   // marked with no edit
    EXPECT_TRUE(doc.isModified());
    doc.setText(u"edit");    // already modified: no second notice
    ASSERT_EQ(changes, std::vector<bool>{true});

    doc.setSavePoint();
    EXPECT_FALSE(doc.isModified());
    ASSERT_EQ(changes, (std::vector<bool>{true, false}));

    doc.append(u"!");
    EXPECT_TRUE(doc.isModified());
    doc.undo();              // back at the save point
    EXPECT_FALSE(doc.isModified());
    doc.setModified(true);
    doc.setModified(false);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST(EditDocument, KeepsWhatASaveWritesWithAndItsRecord)
{
    EditDocument doc;
    int record = 0;
    doc.setCodePage(65001);
    doc.setByteOrderMark(true);
    doc.setLineBreak(EditDocument::CrLf);
    doc.setUserData(&record);
    QsciScintilla view;
    doc.attachView(&view);
    view.setCursorPosition(0, 0);
    view.SendScintilla(QsciScintillaBase::SCI_NEWLINE);
    EXPECT_EQ(doc.text(), u"\r\n");   // typed line breaks follow the document's
    EXPECT_EQ(doc.codePage(), 65001);
    EXPECT_TRUE(doc.byteOrderMark());
    EXPECT_EQ(doc.userData(), &record);
}

TEST(EditDocument, ASnapshotIsReadOnAnotherThreadWhileTheDocumentChanges)
{
    EditDocument doc;
    doc.setCodePage(1252);
    doc.setLineBreak(EditDocument::CrLf);
    doc.setText(u"alpha\nbeta\ngamma");
    const EditDocumentSnapshotPtr snapshot = doc.takeSnapshot();

    std::atomic<bool> start{false};
    std::u16string seen;
    std::thread reader([&] {
        while (!start) std::this_thread::yield();
        for (int round = 0; round < 200; ++round) {
            seen.clear();
            for (const std::u16string& line : snapshot->lines) seen += line + u"|";
        }
    });
    start = true;
    for (int i = 0; i < 200; ++i) doc.insertText(0, u"changed\n");
    reader.join();

    EXPECT_EQ(seen, u"alpha|beta|gamma|");
    EXPECT_EQ(snapshot->codePage, 1252);
    EXPECT_EQ(snapshot->lineBreak, EditDocument::CrLf);
    EXPECT_EQ(doc.lineCount(), 203);
}

namespace {

using Sci = QsciScintillaBase;

long styleAt(QsciScintilla& view, long position)
{
    return view.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
}

// A document that views colour with the HTML lexer, or the CSS one.
void addSchemes(EditDocument& doc)
{
    doc.syntaxSchemes().add(u"HTML")->lexer = u"HTML";
    doc.syntaxSchemes().add(u"CSS")->lexer = u"CSS";
    doc.syntaxSchemes().add(u"TEXT");
}

// Shows the view and lets the window system expose it, so that a repaint
// paints at once and nothing else runs in between.
void showView(QsciScintilla& view)
{
    view.resize(400, 300);
    view.show();
    while (!view.windowHandle() || !view.windowHandle()->isExposed()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST(EditDocument, AViewLaysOutAndColoursWhatItShowsAndTheSameSchemesAgainChangeNothing)
{
    EditDocument doc;
    addSchemes(doc);
    doc.activateSchemes(u"default", u"HTML");
    std::u16string text;
    constexpr int ShortLines = 20000;
    for (int i = 0; i < ShortLines; ++i) text += u"<p>A short line.</p>\n";
    text += u"<p>" + std::u16string(5000, u'x') + u"</p>\n<p>end</p>";
    doc.setText(text);
    QsciScintilla view;
    view.setWrapMode(QsciScintilla::WrapWord);
    showView(view);
    doc.attachView(&view);
    view.viewport()->repaint();
    // Wrapped, the long line takes many rows of the view once it is laid
    // out (the rows Scintilla counts, not asking it to lay the line out).
    auto lastLineLaidOut = [&] {
        auto row = [&](int line) { return view.SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line)); };
        return row(ShortLines + 1) - row(ShortLines) > 1;
    };
    const long farBelow = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(ShortLines / 2));
    EXPECT_NE(styleAt(view, 1), 0) << "what the view shows is coloured";
    EXPECT_FALSE(lastLineLaidOut()) << "the long line far below is not laid out";
    const long styled = view.SendScintilla(Sci::SCI_GETENDSTYLED);
    EXPECT_LT(styled, farBelow) << "nor the text far below coloured";

    const QsciLexer* lexer = view.lexer();
    doc.activateSchemes(u"default", u"HTML");
    doc.setWordSeparators(u" <>");
    doc.setWordSeparators(u" <>");
    doc.setMaxLineLengthToParse(0);
    doc.applySchemeTo(&view);
    EXPECT_EQ(view.lexer(), lexer) << "no lexer set again";
    EXPECT_FALSE(lastLineLaidOut());
    EXPECT_EQ(view.SendScintilla(Sci::SCI_GETENDSTYLED), styled) << "nothing coloured again";
    doc.detachView(&view);
}

TEST(EditDocument, AViewKeepsItsLexerForTextsOfOneSchemeAndANewSchemeColoursTheTextAnew)
{
    EditDocument first, second, plain;
    for (EditDocument* doc : {&first, &second, &plain}) {
        addSchemes(*doc);
        doc->setText(u"p { color: red }\n<b>bold</b>\n");
    }
    first.activateSchemes(u"default", u"HTML");
    second.activateSchemes(u"default", u"HTML");
    plain.activateSchemes(u"default", u"TEXT");
    QsciScintilla view;
    showView(view);
    first.attachView(&view);
    view.viewport()->repaint();
    const QsciLexer* lexer = view.lexer();
    ASSERT_NE(lexer, nullptr);
    const long tag = styleAt(view, 18);   // the "b" of <b>
    EXPECT_NE(tag, 0);
    EXPECT_EQ(styleAt(view, 0), 0) << "plain text to the HTML lexer";

    second.attachView(&view);
    view.viewport()->repaint();
    EXPECT_EQ(view.lexer(), lexer);
    EXPECT_EQ(styleAt(view, 18), tag) << "the next text is coloured by the lexer it keeps";
    plain.attachView(&view);
    EXPECT_EQ(view.lexer(), nullptr);

    // CSS for the text shown: the view keeps its place, the text is coloured anew.
    first.attachView(&view);
    view.setCursorPosition(1, 2);
    first.activateSchemes(u"default", u"CSS");
    view.viewport()->repaint();
    ASSERT_NE(view.lexer(), nullptr);
    EXPECT_STREQ(view.lexer()->lexer(), "css");
    EXPECT_NE(styleAt(view, 0), 0) << "a CSS selector";
    int line = 0, index = 0;
    view.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 2);
    first.detachView(&view);
}

TEST(EditDocument, ALongLineShowsColouredUpToTheLongestLineToParse)
{
    EditDocument doc;
    addSchemes(doc);
    doc.activateSchemes(u"default", u"HTML");
    doc.setMaxLineLengthToParse(10);
    doc.setText(u"<p>" + std::u16string(20, u'x') + u"<b>t</b></p>\n");
    QsciScintilla view;
    showView(view);
    doc.attachView(&view);
    view.viewport()->repaint();
    EXPECT_EQ(styleAt(view, 24), 0) << "the tag past the limit is plain";
    // Styled whole by another road (idle time, printing), it shows cut again.
    view.SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
    ASSERT_NE(styleAt(view, 24), 0);
    view.viewport()->repaint();
    EXPECT_EQ(styleAt(view, 24), 0) << "the tag past the limit is plain again";
    doc.setMaxLineLengthToParse(0);
    view.viewport()->repaint();
    EXPECT_NE(styleAt(view, 24), 0) << "without a limit it is coloured";
    doc.detachView(&view);
}
