// The insertion engine on a real editor view: one table of texts, selections
// and flags; "~" marks the anchor and "^" the caret (alone: no selection).
#include "editortools/insertionengine.h"
#include "editortools/ticlass.h"
#include "platform/editdoc/editdocument.h"
#include "support/caretmarks.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char16_t* before;
    // Goes before the selection or caret, and "end" goes behind it. In both, "\r" is a line break
    // that carries the indentation on, "\t" a tab and "\b" an unindent. With "<ul>\r\tx" and
    // "\r\b</ul>" the tab indents the middle line, the second break copies that tab, and the
    // unindent takes it away again before "</ul>".
    const char16_t* start;
    const char16_t* end;
    // In these rows 0x1 adds a line break after the start text, 0x2 keeps the case although upper
    // case is asked for, and 0x80 puts a space before the insertion unless a blank or the line
    // start is already there. The row with 0x4 loses the "x" that ends its start text, and the
    // caret takes its place.
    int flags;
    // Wraps each selected line by itself: " a " is trimmed and becomes "<li>a</li>", while an
    // empty line gets no wrap.
    const char16_t* prepend;   // per-line texts of an item; null: no item
    // Commands in this text act on every wrapped line and add up: with "</li>\r\t" the "b" stands
    // one tab deep, "c" two and the tail three.
    const char16_t* append;
    // Upper case must not change the length of a text, so "ß" stays as it is and does not become
    // "SS".
    bool upperCase;
    const char16_t* after;
};

const Case cases[] = {
    {"caret between start and end", u"ab^cd", u"<b>", u"</b>", 0, nullptr, nullptr, false, u"ab<b>^</b>cd"},
    {"upper case", u"x^", u"<b>", u"</b>", 0, nullptr, nullptr, true, u"x<B>^</B>"},
    {"keep case", u"x^", u"<b>", u"</b>", 0x2, nullptr, nullptr, true, u"x<b>^</b>"},
    {"upper case keeps lengths", u"^", u"<i title=\"ß\">", u"</i>", 0, nullptr, nullptr, true,
     u"<I TITLE=\"ß\">^</I>"},
    {"wrap re-selects", u"a~word^b", u"<b>", u"</b>", 0, nullptr, nullptr, false, u"a<b>~word^</b>b"},
    {"backwards selection keeps the caret at the start", u"a^word~b", u"<b>", u"</b>", 0, nullptr, nullptr,
     false, u"a<b>^word~</b>b"},
    {"start alone replaces the selection", u"a~word^b", u"&nbsp;", u"", 0x2, nullptr, nullptr, false,
     u"a&nbsp;^b"},
    {"final line break stays outside", u"~line\n^next", u"<p>", u"\r</p>", 0, nullptr, nullptr, false,
     u"<p>~line^\n</p>\nnext"},
    {"indentation stays outside", u"~  line^", u"<div>\r", u"</div>", 0, nullptr, nullptr, false,
     u"  <div>\n  ~line^</div>"},
    {"space before a word", u"word^", u"<br>", u"", 0x80, nullptr, nullptr, false, u"word <br>^"},
    {"no space after a blank", u"word ^", u"<br>", u"", 0x80, nullptr, nullptr, false, u"word <br>^"},
    {"no space after a no-break space", u"word\u00a0^", u"<br>", u"", 0x80, nullptr, nullptr, false, u"word\u00a0<br>^"},
    {"a space after a character of two bytes", u"caf\u00e9^", u"<br>", u"", 0x80, nullptr, nullptr, false, u"caf\u00e9 <br>^"},
    {"no space at the line start", u"^", u"<br>", u"", 0x80, nullptr, nullptr, false, u"<br>^"},
    {"new line with auto indent", u"\tx^", u"<br>", u"", 0x1, nullptr, nullptr, false, u"\tx<br>\n\t^"},
    {"meta: caret on the new line", u"^", u"<meta content=\"", u"\">", 0x1, nullptr, nullptr, false,
     u"<meta content=\"\n^\">"},
    {"tab and unindent commands, placeholder removed", u"^", u"<ul>\r\tx", u"\r\b</ul>", 0x4, nullptr, nullptr,
     false, u"<ul>\n\t^\n</ul>"},
    {"per-line wrap: trimmed, empty kept, final break restored", u"~ a \n\n b\n^c", u"", u"", 0, u"<li>",
     u"</li>", false, u"<li>a</li>\n\n<li>b</li>\n^c"},
    {"per-line wrap with the caret at the start", u"^a\nb~", u"", u"", 0, u"[", u"]", false, u"^[a]\n[b]"},
    {"per-line wrap: indentation carried, text after the caret", u"  x ~a\n b\n\nc^ tail", u"", u"", 0, u"<li>",
     u"</li>\r\t", false, u"  x <li>a</li>\n\t\n\t<li>b</li>\n\t\t\n\t\t\n\t\t<li>c</li>\n\t\t\t^tail"},
    {"per-line wrap: characters beyond ASCII", u"\t~\u00e9\n\U0001F600^\n", u"", u"", 0, u"\u00ab", u"\u00bb", false,
     u"\t\u00ab\u00e9\u00bb\n\t\u00ab\U0001F600\u00bb^\n"},
    {"per-line wrap with backspaces", u"\t~a\nb^", u"", u"", 0, u"\r\b-", u"", false, u"\t\n-a\n-b^"},
};

class InsertText : public ::testing::Test {
protected:
    // Auto indent has to be on for the rows whose new lines repeat the indentation. The view is
    // declared after the document, so it is destroyed first, while the document it shows still
    // exists.
    InsertText()
    {
        document.attachView(&view);
        view.setAutoIndent(true);
    }
    EditDocument document;
    QsciScintilla view;
};

TEST_F(InsertText, Table)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMarkedText(view, c.before);
        // A fresh item for each row keeps the per-line texts of one row out of the next. Rows
        // without them pass null and leave this one unused.
        ticlass item;
        if (c.prepend) {
            item.extra = std::make_unique<ticlass::tiextraclass>();
            item.extra->prependEachLine = c.prepend;
            item.extra->appendEachLine = c.append;
        }
        // Read back from the document after the marks have been taken out, so it can be compared
        // with the text after the undo.
        const std::u16string original = document.text();
        EXPECT_EQ(insertText(&view, c.start, c.end, c.flags, c.prepend ? &item : nullptr, c.upperCase),
                  InsertResult::Inserted);
        EXPECT_EQ(markedText(view), QString::fromUtf16(c.after).toStdString());
        document.undo();
        EXPECT_EQ(QString::fromStdU16String(document.text()).toStdString(),
                  QString::fromStdU16String(original).toStdString())
            << "one undo step";
        // Holds when the whole insertion, with its breaks, tabs and unindents, was one step and
        // setting the marked text left none behind.
        EXPECT_FALSE(document.canUndo());
    }
}

TEST_F(InsertText, ReadOnlyDocumentIsRefusedUnchanged)
{
    setMarkedText(view, u"a^b");
    document.setReadOnly(true);
    EXPECT_EQ(insertText(&view, u"<b>", u"</b>", 0, nullptr, false), InsertResult::ReadOnly);
    EXPECT_EQ(markedText(view), "a^b");
    // Without a view the answer is NoView, even while the fixture's document is read-only.
    EXPECT_EQ(insertText(nullptr, u"<b>", u"</b>", 0, nullptr, false), InsertResult::NoView);
}

TEST_F(InsertText, CommandsActOnTheTargetViewOnly)
{
    // A second view on another document stands for a scratch pad with the focus.
    EditDocument pad;
    QsciScintilla padView;
    pad.attachView(&padView);
    setMarkedText(view, u"main^");
    setMarkedText(padView, u"pad^");
    // The tab and the unindent cancel out, so two breaks remain: the one in the text and the one
    // flag 0x1 adds. If a command went to the other view, "main" would change or the pad would
    // lack a line.
    EXPECT_EQ(insertText(&padView, u"<br>\r\t\b", u"", 0x1, nullptr, false), InsertResult::Inserted);
    EXPECT_EQ(markedText(view), "main^");
    EXPECT_EQ(markedText(padView), "pad<br>\n\n^");
    pad.undo();
    EXPECT_EQ(pad.text(), u"pad");
}

} // namespace
