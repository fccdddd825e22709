// The tag scanner over a list of lines: the backward walk with quotes and
// comments, the forward walk, the tag at the caret and the end of its tag.
#include "editortools/jkfindtagclass.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Serves the scanner lines without their breaks. The index is not checked, so it has to stay below
// lineCount(); an empty document is one empty line.
class Lines : public TagLines {
public:
    // Inside the parentheses "lines" is the parameter, not the member, so the strings are built
    // from the list passed in.
    Lines(std::initializer_list<const char16_t*> lines) : lines(lines.begin(), lines.end()) {}
    int lineCount() const override { return static_cast<int>(lines.size()); }
    std::u16string line(int index) const override { return lines[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::u16string> lines;
};

// The tags a walk meets, written as "<name", "</name" or "<name/" (self-closing).
std::string walk(JkFindTagClass& scanner, bool backwards)
{
    std::string tags;
    // Each call moves the scanner on by one tag, and the queries below then describe that tag.
    while (backwards ? scanner.previousTag() : scanner.nextTag()) {
        tags += scanner.isEndTag() ? "</" : "<";
        tags += QString::fromStdU16String(scanner.elementName()).toStdString();
        if (scanner.isSelfClosing()) tags += "/";
        tags += " ";
    }
    return tags;
}

TEST(TagScanner, BackwardWalk)
{
    struct Case {
        const char* what;
        Lines lines;
        // The column may lie beyond the end of the line, as the 40 does in the first case; the
        // walk then begins at the line's end.
        int line, column;
        const char* tags;
    };
    const Case cases[] = {
        {"quoted > inside a tag", {u"<p><a title='x>y' href=\"<\">t</a>"}, 0, 40, "</a <a <p "},
        {"quotes outside tags mean nothing", {u"<p>it's <b>x</b>"}, 0, 20, "</b <b <p "},
        {"one-line comment passed whole", {u"<div><!-- <p> -->x</div>"}, 0, 30, "</div <div "},
        {"comment over lines", {u"<ul>", u"<!-- <li>", u"", u" <p> -->", u"<li>"}, 4, 9, "<li <ul "},
        {"self-closing with blanks", {u"<p><br / >"}, 0, 10, "<br/ <p "},
        {"declarations and stray < passed over", {u"<?xml v?><!DOCTYPE html>< p <html>"}, 0, 40, "<html "},
        {"names take XML name characters", {u"<my-a.b><x:y_z></my-a.b>"}, 0, 30, "</my-a.b <x:y_z <my-a.b "},
        {"the start column's character is the first looked at", {u"<a>", u"", u"</a>"}, 2, 0, "</a <a "},
        {"empty document", {u""}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JkFindTagClass scanner(c.lines, c.line, c.column);
        EXPECT_EQ(walk(scanner, true), c.tags);
        // Another call after the walk has ended still returns false and does not start over.
        EXPECT_FALSE(scanner.previousTag()) << "the walk stays off the document's start";
    }
}

TEST(TagScanner, ForwardWalk)
{
    // The walk starts just behind the first "<div>". The comment opened on the second line hides
    // its "<div>" and ends on the third. "<br/>" shows up as plain "<br" here, unlike in the
    // backward walk: the forward walk has not read as far as the tag's end.
    const Lines lines{u"<div>", u"<!-- <div>", u"--> <p>x</p><br/>", u"<", u"</div>"};
    JkFindTagClass scanner(lines, 0, 5);
    EXPECT_EQ(walk(scanner, false), "<p </p <br < </div ") << "an empty name is reported forwards";
    EXPECT_FALSE(scanner.nextTag());
}

TEST(TagScanner, TagAtCaretAndItsEnd)
{
    // Both quoted values hold a ">" that must not end the tag, one of them before the line break.
    // The real end is at column 14 of the second line, and the quoted "/>" does not make the tag
    // self-closing.
    const Lines lines{u"x <a href=\"1>", u"2\" title='/>' >text</a>"};
    JkFindTagClass inside(lines, 1, 5);
    ASSERT_TRUE(inside.findTagAtCaret(0));
    EXPECT_EQ(inside.elementName(), u"a");
    EXPECT_EQ(inside.line(), 0);
    EXPECT_EQ(inside.tagStartColumn(), 2);
    // One past the last character of the name: the "a" is at column 3.
    EXPECT_EQ(inside.nameEndColumn(), 4);
    ASSERT_TRUE(inside.findTagEnd()) << "quotes carried across the line break";
    EXPECT_EQ(inside.line(), 1);
    EXPECT_EQ(inside.tagEndColumn(), 14);
    EXPECT_FALSE(inside.isSelfClosing());
    ASSERT_TRUE(inside.nextTag()) << "the next walk begins after the \">\"";
    EXPECT_TRUE(inside.isEndTag());
    EXPECT_EQ(inside.line(), 1);

    // Column 17 is within "text". With StopAtTagEnd the ">" passed on the way back rules the tag
    // out; without it the nearest tag before the caret counts.
    JkFindTagClass stopAtEnd(lines, 1, 17);
    EXPECT_FALSE(stopAtEnd.findTagAtCaret(JkFindTagClass::StopAtTagEnd)) << "after the tag's end";
    EXPECT_TRUE(stopAtEnd.findTagAtCaret(0));
    EXPECT_EQ(stopAtEnd.elementName(), u"a");

    // The caret stands just before the ">" of "</a>", which still counts as inside the tag.
    JkFindTagClass endTag(lines, 1, 22);
    ASSERT_TRUE(endTag.findTagAtCaret(0));
    EXPECT_TRUE(endTag.isEndTag());

    const Lines selfClosing{u"<br class=\"x\" />", u"<p"};
    JkFindTagClass br(selfClosing, 0, 2);
    ASSERT_TRUE(br.findTagAtCaret(0));
    // Needed before isSelfClosing(), since the "/" is met on the way to the tag's end.
    ASSERT_TRUE(br.findTagEnd());
    EXPECT_TRUE(br.isSelfClosing());
    // A tag still being typed is found at the caret, but its end is not.
    JkFindTagClass open(selfClosing, 1, 2);
    ASSERT_TRUE(open.findTagAtCaret(0));
    EXPECT_FALSE(open.findTagEnd()) << "no \">\" before the document's end";

    const Lines plain{u"no tags here"};
    JkFindTagClass none(plain, 0, 5);
    EXPECT_FALSE(none.findTagAtCaret(0));
}

} // namespace
