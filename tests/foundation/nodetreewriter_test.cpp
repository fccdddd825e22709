/*
 * Checks the XML text that a node tree turns into, both as the bytes of a saved file and as lines
 * joined by LF. The trees are built by hand or read from a literal, then saved through savedBytes
 * or turned into text by printed, and mostly the whole output is compared. Two tests read the
 * saved file back, so the writer is also checked against the reader. Where the expected bytes
 * depend on the ANSI code page, the test first asserts that it is Windows-1252.
 */
#include "foundation/codepage.h"
#include "foundation/jknodeclassw.h"

#include "nodetreetext.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// With AsChildren the file's root element ends up as getChild(0) of the node that reads, which
// itself stays unnamed.
constexpr unsigned WholeFile = JkNodeClassW::FromStart | JkNodeClassW::AsChildren;

JkNodeClassW* addText(JkNodeClassW& parent, const char16_t* text, unsigned flags = 0)
{
    // The child is added without a name and then switched to one-line text. The switch has to come
    // before getTextOne, whose result is dereferenced at once.
    JkNodeClassW* child = parent.addChildTag(nullptr, 0);
    child->setKind(JkNodeClassW::TextOneLine);
    // Assigned rather than or-ed, so the node carries exactly the flags passed, such as Comment
    // for the second part of the note.
    child->flags = flags;
    child->getTextOne()->text = std::make_unique<StrStoreExW>();
    child->getTextOne()->text->setString(text);
    return child;
}

// A target list as the batch wizard writes it.
void buildTargetList(JkNodeClassW& root)
{
    // The tag's own name is stored as an attribute marked NameIsText and has no value; the writer
    // puts it out as the element name.
    root.addAttribute(u"zorpbatchwizardtargetlist", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    root.setAttribute(u"version", u"8", JkNodeClassW::AddMissing);
    root.addChildTag(u"options", 0)->setAttribute(u"reportfile", u"r.htm", JkNodeClassW::AddMissing);
    JkNodeClassW* target = root.addChildTag(u"target", 0);
    target->setAttribute(u"flags", u"0", JkNodeClassW::AddMissing);
    target->setAttribute(u"target", u"a&b \"q\" <c>", JkNodeClassW::AddMissing);
    target->addChildTag(u"fiec", 0)->setAttribute(u"flags", u"2", JkNodeClassW::AddMissing);
    JkNodeClassW* note = root.addChildTag(u"note", 0);
    addText(*note, u"x < y & z");
    addText(*note, u" a <b> ", JkNodeClassW::Comment);
}

// In the attribute value the ampersand, the quotes and the opening angle bracket are escaped while
// the closing one stays; the comment is written raw. Child tags stand on their own lines, one
// blank deeper per level, but the note with its one-line text and comment stays on a single line.
const char targetListFile[] = "<?xml version=\"1.0\"?>\r\n"
                              "<zorpbatchwizardtargetlist version=\"8\">\r\n"
                              " <options reportfile=\"r.htm\" />\r\n"
                              " <target flags=\"0\" target=\"a&amp;b &quot;q&quot; &lt;c>\">\r\n"
                              "  <fiec flags=\"2\" />\r\n"
                              " </target>\r\n"
                              " <note>x &lt; y &amp; z<!-- a <b> --></note>\r\n"
                              "</zorpbatchwizardtargetlist>\r\n";

// Each call uses the same file name, so a tree that is to be read back must be loaded before the
// next save in that folder.
std::string savedBytes(JkNodeClassW& root, const TempFolder& folder)
{
    EXPECT_EQ(root.saveNodeTreeToFile(folder.path16("out.xml").c_str(), 0, JkNodeClassW::WriteDeclaration), 0);
    return folder.read("out.xml");
}

} // namespace

TEST(NodeTreeWriter, WritesTheTargetListLayout)
{
    TempFolder folder;
    JkNodeClassW root;
    buildTargetList(root);
    EXPECT_EQ(savedBytes(root, folder), targetListFile);

    // Read back without text and written again: the same bytes but for the
    // dropped text.
    JkNodeClassW read;
    ASSERT_EQ(read.loadNodeTreeFromFile(folder.path16("out.xml").c_str(), WholeFile | JkNodeClassW::DropText),
              JkNodeClassW::InputExhausted);
    // The declaration adds no child of its own, so the target list is the single one.
    ASSERT_EQ(read.getChildCount(), 1u);
    std::string withoutText = targetListFile;
    // The erased run is 16 characters long: x, y and z, four blanks, 4 for the first entity and 5
    // for the second. The comment behind it stays, as DropText removes plain text only.
    withoutText.erase(withoutText.find("x &lt; y &amp; z"), 16);
    EXPECT_EQ(savedBytes(*read.getChild(0), folder), withoutText);
}

namespace {

struct LayoutCase {
    const char* label;
    const char16_t* text;   // read as a whole file, text kept
    int level;
    const char16_t* written;   // the output's lines joined by LF
};

// The first tag gets no blanks whatever the level, later lines do: at level 2 the b tag has 3, the
// c tag 4 and the end tag of a 2. An end tag follows one-line text directly but moves to a new
// line after multi-line content.
const LayoutCase layoutCases[] = {
    {"multi-line text and comments keep their lines", u"<a>one\ntwo<!-- c\n d --></a>", 0,
     u"<a>one\ntwo<!-- c\n d -->\n</a>"},
    {"a CDATA section closed at a line start", u"<a><![CDATA[x\n]]></a>", 0, u"<a><![CDATA[x\n]]>\n</a>"},
    {"a comment closed at a line start after an empty line", u"<a><!--\n\n--></a>", 0, u"<a><!--\n\n-->\n</a>"},
    {"children of a deeper level", u"<a><b><c/></b></a>", 2, u"<a>\n   <b>\n    <c />\n   </b>\n  </a>"},
    {"one-line text at a deeper level", u"<a>t</a><b/>", 1, u"<a>t</a>\n <b />"},
};

} // namespace

TEST(NodeTreeWriter, PlacesTextTagsAndEndTags)
{
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(c.label);
        JkNodeClassW root;
        ASSERT_EQ(readText(root, c.text, WholeFile), JkNodeClassW::InputExhausted);
        unsigned flags = 0;
        EXPECT_EQ(printed(root, c.level, flags), c.written);
    }
}

TEST(NodeTreeWriter, KeepsTheLayoutOfAReadSubtreeWithoutIndentation)
{
    const char16_t* file = u"<list>\n <target a=\"1\">\n  <!-- kept -->\n  <fiec b=\"2\"/>\n </target>\n</list>\n";
    JkNodeClassW read;
    ASSERT_EQ(readText(read, file, WholeFile), JkNodeClassW::InputExhausted);
    JkNodeClassW* target = read.getChild(0)->findChildTag(u"target", JkNodeClassW::CaseSensitive);
    ASSERT_NE(target, nullptr);

    JkNodeClassW root;
    root.addAttribute(u"list", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    JkNodeClassW* copy = root.addChildTag(nullptr, 0);
    *copy = *target;
    // Set after the assignment, which would otherwise overwrite it. The subtree was read without
    // DropText and brings its own line breaks and blanks, so the writer must not add indentation
    // to them.
    copy->flags |= JkNodeClassW::ChildrenNotIndented;
    unsigned flags = JkNodeClassW::WriteDeclaration;
    EXPECT_EQ(printed(root, 0, flags), u"<?xml version=\"1.0\"?>\n<list>\n <target a=\"1\">\n  <!-- kept -->\n  <fiec b=\"2\" />\n"
                                       u" </target>\n</list>");
    // The writer clears WriteDeclaration once the declaration is out, and printed hands the
    // changed flags back.
    EXPECT_EQ(flags, 0u);
}

TEST(NodeTreeWriter, SavesNonLatinTextAndLineBreaksWithoutLoss)
{
    // The expected bytes E9 and 80 are the Windows-1252 codes of U+00E9 and U+20AC; another code
    // page would give different output.
    ASSERT_EQ(CodePage::ansi(), CodePage::Windows1252);
    const std::u16string value = u"caf\u00E9 \u65E5\u672C \u03A9 \U0001F600 a&b\r\nnext\nline";
    const std::u16string text = u"\u0436 <\u00E9> \u20AC";
    TempFolder folder;
    JkNodeClassW root;
    root.addAttribute(u"list", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    JkNodeClassW* item = root.addChildTag(u"item", 0);
    item->setAttribute(u"value", value.c_str(), JkNodeClassW::AddMissing);
    addText(*item, text.c_str());

    // Characters outside the code page become decimal references, one for each UTF-16 unit:
    // U+1F600 is the pair D83D DE00, hence 55357 and 56832. Line breaks in the value are written
    // as references too, because an XML reader may turn raw ones into blanks.
    EXPECT_EQ(savedBytes(root, folder),
              "<?xml version=\"1.0\"?>\r\n<list>\r\n"
              " <item value=\"caf\xE9 &#26085;&#26412; &#937; &#55357;&#56832; a&amp;b&#13;&#10;next&#10;line\">"
              "&#1078; &lt;\xE9&gt; \x80</item>\r\n</list>\r\n");

    JkNodeClassW read;
    ASSERT_EQ(read.loadNodeTreeFromFile(folder.path16("out.xml").c_str(), WholeFile), JkNodeClassW::InputExhausted);
    const JkNodeClassW* readItem = read.getChild(0)->findChildTag(u"item", JkNodeClassW::CaseSensitive);
    ASSERT_NE(readItem, nullptr);
    EXPECT_EQ(std::u16string(readItem->getAttributeValue(u"value", JkNodeClassW::SkipTagName)), value);
    EXPECT_EQ(describeNode(*readItem->getChild(0)), u"'" + text + u"'");
}

TEST(NodeTreeWriter, ReportsAFileThatCannotBeWritten)
{
    JkNodeClassW root;
    buildTargetList(root);
    EXPECT_EQ(root.saveNodeTreeToFile(u"/nonexistent-folder/out.xml", 0, JkNodeClassW::WriteDeclaration),
              JkNodeClassW::FileFailed);
}

TEST(NodeTreeWriter, RefusesANameTheAnsiCodePageCannotHold)
{
    ASSERT_EQ(CodePage::ansi(), CodePage::Windows1252);
    TempFolder folder;
    const std::string path = folder.path("out.xml");
    // Text and values can fall back on character references, but XML allows none in a name, so the
    // save has to refuse. The first input has such a tag name, the second such an attribute name.
    for (const char16_t* file : {u"<list><\u65E5 a=\"1\"/></list>", u"<list><item \u03A9=\"1\"/></list>"}) {
        JkNodeClassW root;
        ASSERT_EQ(readText(root, file, WholeFile), JkNodeClassW::InputExhausted);
        EXPECT_EQ(root.saveNodeTreeToFile(folder.path16("out.xml").c_str(), 0, JkNodeClassW::WriteDeclaration),
                  JkNodeClassW::FileFailed);
        ASSERT_NE(root.errorSlot, nullptr);
        EXPECT_EQ(root.errorSlot->code, 2026121609);
        // A refused save must leave no file behind, not even a partly written one.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // The counter-check: U+00E9 exists in Windows-1252, so this name is written.
    JkNodeClassW latin;
    ASSERT_EQ(readText(latin, u"<list><caf\u00E9 a=\"1\"/></list>", WholeFile), JkNodeClassW::InputExhausted);
    EXPECT_EQ(latin.saveNodeTreeToFile(folder.path16("out.xml").c_str(), 0, 0), 0);
}
