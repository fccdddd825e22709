/*
 * Checks how JkNodeClassW reads tagged text into a tree of nodes, and the cursor and token
 * functions of FileStoreW that work on the same input. Most tests are tables: a text is read with
 * certain flags, and the result code, the error text and a short description of the nodes are
 * compared. Errors travel upwards through the nesting levels, each level adding its own code and
 * text, while the nodes read so far may be kept. The last tests use the cursor directly, without
 * building nodes.
 */
#include "foundation/jknodeclassw.h"

#include "nodetreetext.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned WholeFile = JkNodeClassW::FromStart | JkNodeClassW::AsChildren;
constexpr unsigned WholeFileNoText = WholeFile | JkNodeClassW::DropText;

// Texts that read cleanly, as the nodes they give.
struct ReadCase {
    const char* label;
    const char16_t* text;
    unsigned flags;
    const char16_t* nodes;
};

// In the node descriptions, parentheses hold children and commas separate siblings. Text on one
// line stands in single quotes and text over lines in double quotes; "!" marks a comment and "#" a
// CDATA section. A "+" follows text over lines that was closed in the middle of a line. In the
// second row the first line break and the space after it give an empty line and " ", closed by the
// next tag, hence the "+". The break before the end tag gives one empty line.
const ReadCase readCases[] = {
    {"declaration, tags and attributes, text dropped",
     u"<?xml version=\"1.0\"?>\n<list version=\"8\">\n <target flags=\"0\" target=\"a.htm\" />\n</list>\n",
     WholeFileNoText, u"<list version=8>(<target flags=0 target=a.htm>)"},
    {"white space between tags is text",
     u"<list version=\"8\">\n <target/>\n</list>\n", WholeFile, u"<list version=8>(\"\n \"+,<target>,\"\")"},
    {"one-line comments and CDATA keep every character, also empty ones",
     u"<a><!-- c --><!----><![CDATA[x<y&amp;]]><![CDATA[]]></a>", WholeFile, u"<a>(!' c ',!'',#'x<y&amp;',#'')"},
    {"a comment over lines, open behind its last piece", u"<!-- a\n b -->", WholeFile, u"!\" a\n b \"+"},
    {"a comment closed at the start of a line", u"<!--a\n-->", WholeFile, u"!\"a\""},
    {"a CDATA section over lines", u"<![CDATA[x\n]]>", WholeFile, u"#\"x\""},
    {"references decoded in one-line text", u"<a>x &amp; &#233;&lt;</a>", WholeFile, u"<a>('x & \u00E9<')"},
    {"references decoded in each line of a text", u"<a>x&lt;\ny&gt;z</a>", WholeFile, u"<a>(\"x<\ny>z\"+)"},
    {"a value over two lines joins with one space", u"<a v=\"one\n  two\"/>", WholeFile, u"<a v=one   two>"},
    {"single-quoted, unquoted and empty values", u"<a x='1' y=abc-9 z=\"\"/>", WholeFile, u"<a x=1 y=abc-9 z=>"},
    {"references in values are decoded", u"<a v=\"&lt;&#10;&quot;\"/>", WholeFile, u"<a v=<\n\">"},
    {"a letter followed by digits is one name", u"<h1>t</h1>", WholeFile, u"<h1>('t')"},
    {"white space between the tokens of tags", u"< a  x = \"1\" / >< b ></ b >", WholeFile, u"<a x=1>,<b>"},
    {"dropping text keeps comments and CDATA", u"<a> x <!--c--> <b/>\n <![CDATA[d]]>\n</a>", WholeFileNoText,
     u"<a>(!'c',<b>,#'d')"},
    {"non-Latin names and text", u"<\u65E5\u672C \u8A9E=\"\u03A9\">\u0436</\u65E5\u672C>", WholeFile,
     u"<\u65E5\u672C \u8A9E=\u03A9>('\u0436')"},
    {"text after the last tag", u"<a/>\n\n", WholeFile, u"<a>,\"\n\""},
    {"an empty input", u"", WholeFile, u""},
};

} // namespace

TEST(NodeTreeReader, ReadsTheTextFormat)
{
    for (const ReadCase& c : readCases) {
        SCOPED_TRACE(c.label);
        JkNodeClassW root;
        // For a whole file, running out of input is the successful end; NodeRead is the result for
        // a single node.
        EXPECT_EQ(readText(root, c.text, c.flags), JkNodeClassW::InputExhausted);
        EXPECT_EQ(describeChildren(root), c.nodes);
        EXPECT_EQ(errorTextOf(root), u"");
        for (unsigned i = 0; i < root.getChildCount(); ++i) {
            // The description does not show these links, so parent and position are checked
            // separately.
            EXPECT_EQ(root.getChild(i)->parent, &root);
            EXPECT_EQ(root.getChild(i)->index, static_cast<int>(i));
        }
    }
}

namespace {

// Texts that fail, read as one node (FromStart) or as a whole file: the
// result, the error slot's text (code, ": ", chained texts) and the nodes kept.
struct ErrorCase {
    const char* label;
    const char16_t* text;
    unsigned flags;
    int result;
    const char16_t* error;
    const char16_t* nodes;
};

// These are macros rather than constants so that the compiler can join them with the neighbouring
// literals into one expected text.
#define LOAD u"JkNodeClassW::loadNodeTree(): "
#define FAILED_CHILD LOAD u"failed for a child node"
#define ERROR_LOADING_CHILD u"loadNodeTreeAsChildren(): error loading child"

// Codes are listed from the outermost level inwards, and texts from the innermost outwards. In
// "2002071604: 2002071604: 2002071602: " the last code belongs to the misplaced end tag, whose
// text comes first, followed by one "failed for a child node" for each of the two enclosing
// levels. Read as a whole file, a top-level node that fails is not kept, but siblings finished
// before it are.
const ErrorCase errorCases[] = {
    {"misplaced end tag", u"<b>\n</c>", JkNodeClassW::FromStart, JkNodeClassW::EndTagError,
     u"2002071602: " LOAD u"found misplaced end tag for \"c\" near/on line 2 - end tag for \"b\" should come first",
     u"<b>(\"\")"},
    {"end tag without '>'", u"<a></a b>", JkNodeClassW::FromStart, JkNodeClassW::EndTagError,
     u"2002071603: " LOAD u"'>' for end tag not found where expected", u"<a>"},
    {"declaration closed on the next line", u"<?xml version=\"1.0\"\n?>\n<a/>", JkNodeClassW::FromStart,
     JkNodeClassW::UnclosedDeclaration, u"", u"_"},
    {"end of input inside an element", u"<a>\n<b>t</b>", JkNodeClassW::FromStart, JkNodeClassW::EndOfInputInElement,
     u"2004120704: " LOAD u"ran into end of file before end tag for \"a\".", u"<a>(\"\",<b>('t'))"},
    {"attribute without '='", u"<a\n x=\"1\" y />", JkNodeClassW::FromStart, JkNodeClassW::AttributeWithoutEquals,
     u"2004120705: " LOAD u"missing '=' for attribute \"y\" for tag \"a\" near/on line 2", u"<a x=1>"},
    {"unterminated value at the end of the input", u"<a x=\"1", JkNodeClassW::FromStart,
     JkNodeClassW::AttributeWithoutEquals,
     u"2004120705: " LOAD u"missing '=' for attribute \"\" for tag \"a\" near/on line 1", u"<a x=1>"},
    {"unclosed comment", u"<!-- a\nb", JkNodeClassW::FromStart, JkNodeClassW::UnclosedComment,
     u"2004120900: " LOAD u"missing '-->' after '<!--'", u"!\" a\nb\""},
    {"unclosed CDATA section", u"<![CDATA[ a", JkNodeClassW::FromStart, JkNodeClassW::UnclosedCData,
     u"2004120901: " LOAD u"missing ']]>' after '<![CDATA['", u"#\" a\""},
    {"'/' without '>' still reads the node", u"<a/ b>", JkNodeClassW::FromStart, JkNodeClassW::NodeRead,
     u"2004120703: " LOAD u"missing '>' after '/' near/on line 1", u"<a>"},
    {"a failing child keeps its parent's partial tree", u"<a><b><c>\n</d></b></a>", JkNodeClassW::FromStart,
     JkNodeClassW::ChildFailed,
     u"2002071604: 2002071604: 2002071602: " LOAD u"found misplaced end tag for \"d\" near/on line 2 - end tag for "
     u"\"c\" should come first; " FAILED_CHILD u"; " FAILED_CHILD,
     u"<a>(<b>(<c>(\"\")))"},
    {"the chain of a whole file", u"<?xml version=\"1.0\"?>\n<a>\n<b></c>\n</a>", WholeFile, JkNodeClassW::ChildFailed,
     u"2004120702: 2002071604: 2002071602: " LOAD u"found misplaced end tag for \"c\" near/on line 3 - end tag for "
     u"\"b\" should come first; " FAILED_CHILD u"; " ERROR_LOADING_CHILD,
     u""},
    {"a stray end tag ends a whole file", u"<a/></b><c/>", WholeFile, JkNodeClassW::AtEndTag,
     u"2004120702: " ERROR_LOADING_CHILD, u"<a>"},
    {"a declaration closed late, as a whole file", u"<?xml\n?>", WholeFile, JkNodeClassW::UnclosedDeclaration,
     u"2004120702: " ERROR_LOADING_CHILD, u""},
};

} // namespace

TEST(NodeTreeReader, ReportsEveryErrorWithItsTextAndLine)
{
    for (const ErrorCase& c : errorCases) {
        SCOPED_TRACE(c.label);
        JkNodeClassW node;
        EXPECT_EQ(readText(node, c.text, c.flags), c.result);
        EXPECT_EQ(errorTextOf(node), c.error);
        // With AsChildren the node is just a container for what was read, so its children are
        // described; otherwise it is itself the node read.
        EXPECT_EQ(c.flags & JkNodeClassW::AsChildren ? describeChildren(node) : describeNode(node), c.nodes);
    }
}

TEST(NodeTreeReader, ReadsSiblingsOneAfterAnother)
{
    FileStoreW input;
    setInputText(input, u"<a/>text<b x=\"1\"/>");
    const char16_t* expected[] = {u"<a>", u"'text'", u"<b x=1>"};
    input.setCursor(1, -1);
    for (const char16_t* nodes : expected) {
        JkNodeClassW node;
        ASSERT_EQ(node.loadNodeTree(input, 0), JkNodeClassW::NodeRead);
        EXPECT_EQ(describeNode(node), nodes);
    }
    JkNodeClassW last;
    EXPECT_EQ(last.loadNodeTree(input, 0), JkNodeClassW::InputExhausted);
}

namespace {

// For depth 2 this gives "<a><a></a></a>". All tags are closed, so depth is the only reason for a
// failure.
std::u16string nested(int depth)
{
    std::u16string text;
    for (int i = 0; i < depth; ++i) text += u"<a>";
    for (int i = 0; i < depth; ++i) text += u"</a>";
    return text;
}

} // namespace

TEST(NodeTreeReader, StopsAtTheNestingLimit)
{
    const int limit = JkNodeClassW::MaxNestingDepth;
    // The limit itself must still work and one level more must fail. The depth of 100000 shows
    // that reading stops at the limit instead of following the input down.
    for (int depth : {limit, limit + 1, 100000}) {
        SCOPED_TRACE(depth);
        JkNodeClassW root;
        const int result = readText(root, nested(depth), WholeFile);
        if (depth <= limit) {
            EXPECT_EQ(result, JkNodeClassW::InputExhausted);
            EXPECT_EQ(errorTextOf(root), u"");
            continue;
        }
        EXPECT_EQ(result, JkNodeClassW::ChildFailed);
        const std::u16string error = errorTextOf(root);
        EXPECT_TRUE(error.starts_with(u"2004120702: "));
        // The actual cause stands in the middle of a long chain, behind the codes of all enclosing
        // levels and before their texts, so the start, the cause and the end are checked one by
        // one.
        EXPECT_NE(error.find(u"2026121600: " LOAD u"elements nested deeper than 1000 levels at tag \"a\" near/on line 1"),
                  std::u16string::npos);
        EXPECT_TRUE(error.ends_with(FAILED_CHILD u"; " ERROR_LOADING_CHILD));
    }
}

TEST(NodeTreeReader, LoadsAFileWithItsCharsetAndReportsAMissingOne)
{
    TempFolder folder;
    // The bytes CE A9 and D0 B6 are UTF-8 for U+03A9 and U+0436, so the expected characters appear
    // only if the file is decoded as UTF-8. The line ends are CR LF and must leave no trace in the
    // nodes.
    folder.write("list.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a v=\"\xCE\xA9\">\xD0\xB6</a>\r\n");
    JkNodeClassW root;
    EXPECT_EQ(root.loadNodeTreeFromFile(folder.path16("list.xml").c_str(), WholeFile),
              JkNodeClassW::InputExhausted);
    EXPECT_EQ(describeChildren(root), u"<a v=\u03A9>('\u0436')");

    JkNodeClassW missing;
    EXPECT_EQ(missing.loadNodeTreeFromFile(folder.path16("absent.xml").c_str(), WholeFile), JkNodeClassW::FileFailed);
    // The message goes on with the file's path, which depends on the temporary folder, so only its
    // start is compared.
    EXPECT_TRUE(errorTextOf(missing).starts_with(u"2006040600: loadFileEx() can't open \""));
}

namespace {

struct TokenCase {
    const char16_t* text;
    int mode;
    const char16_t* tokens;   // separated by '|'
};

// Mode 1 keeps ":", "-" and "." inside a name, while mode 0 ends the name before the dot, so
// "name-9.x" gives "name-9" and ".x". A digit followed by a letter is cut in two. The quoted text
// joins its lines with one space and keeps the two leading ones, which makes three.
const TokenCase tokenCases[] = {
    {u"<a1:b-c.d x=\"v w\"/>", 1, u"<|a1:b-c.d|x|=|v w|/|>"},
    {u"  name-9.x y", 0, u"name-9|.x|y"},
    {u"'a\n  b' c", 0, u"a   b|c"},
    {u"1a 2", 1, u"1|a|2"},
    {u"\u00E9t\u00E9 \u0661\u0662", 0, u"\u00E9t\u00E9|\u0661\u0662"},
};

} // namespace

TEST(NodeTreeReader, CutsTokensByMode)
{
    for (const TokenCase& c : tokenCases) {
        SCOPED_TRACE(std::string(toUtf8(c.text)));
        FileStoreW input;
        setInputText(input, c.text);
        input.setCursor(1, -1);
        std::u16string tokens;
        StrStoreW token;
        // An empty token marks the end of the input here. A quoted empty text could look the same,
        // so the table has none.
        for (input.readToken(token, c.mode); !token.isEmpty(); input.readToken(token, c.mode)) {
            if (!tokens.empty()) tokens += u'|';
            tokens.append(token.view());
        }
        EXPECT_EQ(tokens, c.tokens);
    }
}

TEST(NodeTreeReader, CursorTakesTextAcrossLines)
{
    FileStoreW input;
    // Gives four lines: "ab <x", an empty one, "cd-->ef" and two spaces.
    setInputText(input, u"ab <x\n\ncd-->ef\n  ");
    input.setCursor(1, -1);
    EXPECT_EQ(input.peekChar(), u'a');
    // The search starts behind the character that peekChar returns, so it finds "b" and not "a".
    EXPECT_EQ(input.peekNextNonSpace(), u'b');
    EXPECT_TRUE(input.findCharOnLine(u'<'));
    EXPECT_FALSE(input.findStringOnLine(u"-->"));

    FileStoreW taken;
    // The result 0 means the marker was found. The text before it is taken, line breaks included,
    // and the cursor ends up behind the marker, in front of "ef".
    EXPECT_EQ(input.readUntilString(&taken, u"-->"), 0);
    StrStoreW joined;
    taken.getAsString(joined, 0);
    EXPECT_EQ(joined.view(), u"ab <x\n\ncd");
    // Set because "cd" was cut off in the middle of its line.
    EXPECT_EQ(taken.openLastLine, 1);
    EXPECT_EQ(std::u16string(input.getCursorText()), u"ef");
    input.setCursorToPointer(input.getCursorText() + 1);
    EXPECT_EQ(input.peekChar(), u'f');

    EXPECT_FALSE(input.atEnd());
    input.setCursor(4, 2);
    EXPECT_FALSE(input.skipWhitespace());   // only white space is left: the cursor stays
    EXPECT_EQ(input.readColumn, 2);
    input.setCursor(4, 10);
    EXPECT_TRUE(input.atEnd());
    EXPECT_EQ(input.peekChar(), 0);

    FileStoreW rest;
    input.setCursor(2, -1);
    EXPECT_EQ(input.readUntilString(&rest, u"<none>"), FileStoreW::TextNotFound);
    EXPECT_EQ(rest.getLineCount(), 3u);   // the lines read so far stay
    EXPECT_TRUE(input.atEnd());
}
