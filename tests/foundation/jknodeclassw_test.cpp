/*
 * Checks a tree of markup nodes: reading attributes, changing them, managing children, copying
 * trees and giving out encoded text. Nodes are mostly built by reading a short piece of markup,
 * and describeNode() turns the result into one line of text, so a whole tree is compared at once.
 * A tag's name is stored as its first attribute, which is why many calls pass SkipTagName or
 * expect the name to be refused.
 */
#include "foundation/jknodeclassw.h"

#include "nodetreetext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A tag with the given attributes, read from text.
void readTag(JkNodeClassW& node, const char16_t* text)
{
    // ASSERT_EQ returns from this helper only; the calling test goes on after a failed read.
    ASSERT_EQ(readText(node, text, JkNodeClassW::FromStart), JkNodeClassW::NodeRead);
}

} // namespace

TEST(JkNodeClassW, DecodesAValueOnceAndOnlyWhenItHoldsAReference)
{
    JkNodeClassW node;
    readTag(node, u"<a plain=\"x y\" coded=\"a &amp; &#233;\"/>");

    JkNodeAttributeStoreW* plain = node.findAttribute(u"plain", JkNodeClassW::SkipTagName);
    ASSERT_NE(plain, nullptr);
    // Without a reference in it, the raw text itself is handed out and no second string is made.
    // The call is repeated because the first one sets rawIsDecoded and the second has to work from
    // that flag.
    EXPECT_EQ(plain->getValue(), plain->rawValue.get());
    EXPECT_EQ(plain->getValue(), plain->rawValue.get());
    EXPECT_TRUE(plain->rawIsDecoded);
    EXPECT_EQ(plain->decodedValue, nullptr);

    JkNodeAttributeStoreW* coded = node.findAttribute(u"coded", JkNodeClassW::SkipTagName);
    ASSERT_NE(coded, nullptr);
    const StrStoreW* decoded = coded->getValue();
    EXPECT_EQ(decoded->view(), u"a & \u00E9");
    // The same pointer comes back, so the decoded text is kept in the attribute and not built
    // again. The raw text stays beside it unchanged.
    EXPECT_EQ(coded->getValue(), decoded);
    EXPECT_EQ(coded->rawValue->view(), u"a &amp; &#233;");
    EXPECT_EQ(node.getAttributeStore(u"coded"), decoded);
    // The length 5 cuts "codedX" to "coded", so a name can be looked up inside a longer text.
    EXPECT_EQ(node.getAttributeStore(u"codedX", 5), decoded);
}

TEST(JkNodeClassW, SetsAttributesByName)
{
    JkNodeClassW node;
    readTag(node, u"<a v=\"&lt;\"/>");
    struct {
        const char16_t* name;
        const char16_t* value;
        unsigned flags;
        int result;
        const char16_t* described;
    } cases[] = {
        {u"w", u"x", 0, 0, u"<a v=<>"},
        {u"w", u"x &amp; y", JkNodeClassW::AddMissing, 2, u"<a v=< w=x &amp; y>"},
        {u"v", u"&gt;", 0, 1, u"<a v=&gt; w=x &amp; y>"},
        {u"a", u"tag name", 0, 0, u"<a v=&gt; w=x &amp; y>"},
    };
    // The rows work on one node and build on each other, so their order matters. The result is 0
    // for a name not found, 1 for a changed value and 2 for an added attribute. "a" gives 0
    // because the tag name isn't an attribute to be set.
    for (const auto& c : cases) {
        EXPECT_EQ(node.setAttribute(c.name, c.value, c.flags), c.result);
        EXPECT_EQ(describeNode(node), c.described);
    }
    // Values set this way are taken as already decoded, so "&gt;" stays as four characters and the
    // raw text from reading is dropped.
    EXPECT_EQ(node.findAttribute(u"v", JkNodeClassW::SkipTagName)->rawValue, nullptr);
    EXPECT_TRUE(node.removeAttribute(u"v"));
    EXPECT_FALSE(node.removeAttribute(u"v"));
    EXPECT_FALSE(node.removeAttribute(u"a"));
    EXPECT_EQ(describeNode(node), u"<a w=x &amp; y>");
}

TEST(JkNodeClassW, ReadsValuesAsTextAndNumbers)
{
    JkNodeClassW node;
    readTag(node, u"<a n=\"12ab\" m=\" -7\" x=\"x\" big=\"99999999999\"/>");
    const struct {
        const char16_t* name;
        int value;
    } cases[] = {{u"n", 12}, {u"m", -7}, {u"x", 0}, {u"big", 2147483647}, {u"absent", -1}, {u"a", -1}};
    // The number is read from the start of the value: "12ab" gives 12, " -7" skips the space, "x"
    // gives 0 and 99999999999 is held at the largest int. A missing attribute gives -1, which
    // can't be told from a value of -1.
    for (const auto& c : cases) EXPECT_EQ(node.getAttributeInt(c.name, JkNodeClassW::SkipTagName), c.value);
    EXPECT_EQ(std::u16string(node.getAttributeValue(u"n", JkNodeClassW::SkipTagName)), u"12ab");
    EXPECT_EQ(node.getAttributeValue(u"a", 0), nullptr);   // the tag name has no value
}

TEST(JkNodeClassW, AddsAttributesOfEveryForm)
{
    StrStoreW plainName(u"n2");
    StrStoreExW locatedName;
    locatedName.setString(u"n1");
    locatedName.setLocation(0, SpecificLocationW(2, 3, 4));
    StrStoreW plainValue(u"&amp;2");
    StrStoreExW locatedValue;
    locatedValue.setString(u"&amp;1");
    locatedValue.setLocation(0, SpecificLocationW(1, 5, 6));

    JkNodeClassW node;
    // The first attribute added to an empty node becomes its tag name.
    node.addAttribute(u"t", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    // Values passed as string stores count as raw, so "&amp;1" reads as "&1"; ValueIsDecoded below
    // keeps "&amp;3" as it is.
    node.addAttribute(&locatedName, JkNodeClassW::NameIsStrStoreExW, &locatedValue, JkNodeClassW::ValueIsStrStoreExW);
    node.addAttribute(&plainName, JkNodeClassW::NameIsStrStoreW, &plainValue, JkNodeClassW::ValueIsStrStoreW);
    node.addAttribute(u"n3", JkNodeClassW::NameIsText, u"&amp;3", JkNodeClassW::ValueIsDecoded);
    // 7 is none of the name kinds used above. The attribute is still added, but without a name,
    // and NoValue makes the "v" ignored; the description therefore ends in a space.
    node.addAttribute(u"n4", 7, u"v", JkNodeClassW::NoValue);
    EXPECT_EQ(describeNode(node), u"<t n1=&1 n2=&2 n3=&amp;3 >");

    JkNodeAttributeStoreW* located = node.findAttribute(u"n1", JkNodeClassW::SkipTagName);
    SpecificLocationW at;
    located->getLocation(at, 0, 0);
    EXPECT_EQ(at.line, 3);
    located->rawValue->getLocation(at, 0, 0);
    EXPECT_EQ(at.line, 5);
    EXPECT_EQ(node.getTagName(), node.getTagStuff()->attributes.getPointer(0));

    // A text node given an attribute becomes a tag named by it.
    JkNodeClassW text;
    ASSERT_EQ(readText(text, u"some text<a/>", JkNodeClassW::FromStart), JkNodeClassW::NodeRead);
    ASSERT_EQ(text.kind, JkNodeClassW::TextOneLine);
    text.addAttribute(u"b", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    EXPECT_EQ(describeNode(text), u"<b>");
    EXPECT_TRUE(text.isTag);
}

TEST(JkNodeClassW, AddsFindsAndDeletesChildren)
{
    JkNodeClassW root;
    readTag(root, u"<r><a/><b/><c/><d/><B/></r>");
    JkNodeClassW* b = root.findChildTag(u"b", JkNodeClassW::CaseSensitive);
    ASSERT_NE(b, nullptr);
    // A null name finds the first child when case matters and nothing when it doesn't.
    EXPECT_EQ(root.findChildTag(nullptr, JkNodeClassW::CaseSensitive), root.getChild(0));
    // Ignoring case, the search stops at the first match, <b> at index 1, before it gets to <B>.
    EXPECT_EQ(root.findChildTag(u"B", 0), b);
    EXPECT_EQ(root.findChildTag(nullptr, 0), nullptr);
    EXPECT_EQ(root.addChildTag(u"c", JkNodeClassW::ReuseExisting), root.getChild(2));

    root.deleteChild(b);
    EXPECT_EQ(describeNode(root), u"<r>(<a>,<c>,<d>,<B>)");
    // Children after the deleted one move up, and their stored index has to follow: <c> goes from
    // 2 to 1.
    for (unsigned i = 0; i < root.getChildCount(); ++i) EXPECT_EQ(root.getChild(i)->index, static_cast<int>(i));

    // Without ReuseExisting a second <c> is added at the end, so deleteChildTags() then has two to
    // remove, at 1 and 4.
    JkNodeClassW* added = root.addChildTag(u"c", 0);
    EXPECT_EQ(added->parent, &root);
    EXPECT_EQ(added->index, 4);
    root.deleteChildTags(u"c");
    EXPECT_EQ(describeNode(root), u"<r>(<a>,<d>,<B>)");

    JkNodeClassW stranger;
    root.deleteChild(&stranger);   // not a child: nothing happens
    EXPECT_EQ(root.updateChildIndex(&stranger), -1);
    EXPECT_EQ(root.getChildCount(), 3u);
}

TEST(JkNodeClassW, CopiesWholeTreesIntoANodeOfAnotherTree)
{
    JkNodeClassW source;
    readTag(source, u"<a x=\"&amp;\"><!--c--><b y=\"1\">t\nu</b></a>");
    source.addError(5, u"kept");

    JkNodeClassW other;
    JkNodeClassW* target = other.addChildTag(u"old", 0);
    target->addChildTag(u"gone", 0);
    *target = source;
    // The copy becomes a root: it gives up its place under `other` rather than keeping it or
    // taking the source's. The error comes along, and the copied children must point to the target
    // as their parent.
    EXPECT_EQ(target->parent, nullptr);
    EXPECT_EQ(target->index, -1);
    EXPECT_EQ(describeNode(*target), describeNode(source));
    EXPECT_EQ(errorTextOf(*target), u"5: kept");
    EXPECT_EQ(target->getChild(1)->parent, target);

    // The copy is deep: changing the source leaves it alone.
    source.getChild(1)->setAttribute(u"y", u"2", 0);
    EXPECT_EQ(describeNode(*target), u"<a x=&>(!'c',<b y=1>(\"t\nu\"+))");

    // Clears the node itself, not just its children: the tag is gone and so is the error.
    target->clear(JkNodeClassW::ClearContent);
    EXPECT_EQ(describeNode(*target), u"_");
    EXPECT_EQ(target->errorSlot, nullptr);
}

TEST(JkNodeClassW, GivesTheTextsOfATag)
{
    JkNodeClassW node;
    readTag(node, u"<a v='x\"&lt;&gt;&amp;' empty=\"\"/>");
    const struct {
        int part;
        int index;
        unsigned flags;
        int result;
        const char16_t* text;
    } cases[] = {
        {JkNodeClassW::PartTagName, 0, 0, 0, u"a"},
        {JkNodeClassW::PartAttributeName, 1, JkNodeClassW::InQuotes, 0, u"\"v\""},
        {JkNodeClassW::PartAttributeValue, 1, 0, 0, u"x&quot;&lt;>&amp;"},
        {JkNodeClassW::PartAttributeValue, 2, JkNodeClassW::InQuotes, 0, u"\"\""},
        {JkNodeClassW::PartAttributeValue, 0, 0, 0, u""},
        {JkNodeClassW::PartAttributeName, 3, 0, -2, u""},
        {JkNodeClassW::PartAttributeValue, -1, 0, -2, u""},
    };
    // Starts with old text to show that it is replaced, also when an index out of range gives -2
    // and empty text.
    StrStoreW text(u"old");
    for (const auto& c : cases) {
        EXPECT_EQ(node.getNodeText(text, c.part, c.index, c.flags), c.result);
        EXPECT_EQ(text.view(), c.text);
    }
    JkNodeClassW notATag;
    // InQuotes adds no quotes here, whereas the empty value of a real attribute comes out as two
    // quotes.
    EXPECT_EQ(notATag.getNodeText(text, JkNodeClassW::PartTagName, 0, JkNodeClassW::InQuotes), 0);
    EXPECT_EQ(text.view(), u"");
}
