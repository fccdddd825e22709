// The edit document without and with views: text, undo, modified state, the
// UTF-16 offsets and the snapshot another thread reads.
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <atomic>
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
    EXPECT_EQ(doc.longestLineLength(), 5);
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
