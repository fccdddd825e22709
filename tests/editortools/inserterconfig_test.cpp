// The inserter configuration reader: the root, the "tag" children, the
// attributes with their numbers, escapes and defaults, the errors; and every
// shipped configuration file loads.
#include "editortools/inserterclass.h"

#include "foundation/errorstorew.h"
#include "foundation/jknodeclassw.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What is left of one load once its error store is gone. The items pointer stays null unless the
// loader fills it.
struct Loaded {
    int result = 0;
    int errorCode = 0;
    std::unique_ptr<InserterItemList> items;
};

Loaded load(const QString& path)
{
    Loaded out;
    ErrorStoreW error;
    out.result = inserterclass::loadConfiguration(out.items, path.toStdU16String().c_str(), error);
    out.errorCode = error.code;
    return out;
}

// The folder and its file are deleted on return, so the load has to finish reading before that;
// the result holds items, not the file. This helper returns a value, so it uses EXPECT_TRUE: the
// ASSERT macros need a void function.
Loaded loadText(const char* text)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cfg.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing writes out what QFile still buffers; without it the loader could read an empty or
    // cut file.
    file.close();
    return load(path);
}

std::string utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

TEST(InserterConfig, Errors)
{
    // The root differs from the accepted name in letter case alone, which is enough for NoRoot.
    Loaded wrongCase = loadText("<ZorpTagInserterConfiguration><tag inserttext=\"x\"/></ZorpTagInserterConfiguration>");
    EXPECT_EQ(wrongCase.result, inserterclass::NoRoot);
    EXPECT_EQ(wrongCase.errorCode, 2004120701);
    EXPECT_EQ(load(QStringLiteral("/nonexistent/cfg.txt")).result, inserterclass::Unreadable);
    // The root element is never closed, so the file fails as a tree and not for its root name.
    Loaded broken = loadText("<zorptaginserterconfiguration><tag inserttext=\"x\">");
    EXPECT_EQ(broken.result, inserterclass::Unreadable);
    EXPECT_NE(broken.errorCode, 0) << "the tree's error";
    EXPECT_EQ(loadText("<zorptaginserterconfiguration><tag hint/></zorptaginserterconfiguration>").result,
              inserterclass::Unreadable)
        << "the file format has no valueless attributes";
}

TEST(InserterConfig, ValuelessAttributeOfATreeIsIgnored)
{
    JkNodeClassW element;
    // The file format can't express an attribute without a value, so the node is built by hand.
    // The valueless caption comes after the one with "c" and must not clear it, although among
    // captions with values the last one wins.
    element.addAttribute(u"tag", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    element.addAttribute(u"caption", JkNodeClassW::NameIsText, u"c", 0);
    element.addAttribute(u"caption", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    InserterItemList items;
    inserterclass::addItemFromNode(items, element);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->caption, u"c");
}

TEST(InserterConfig, ItemTable)
{
    // Two layers of escapes meet here: C++ turns each doubled backslash into one, and the reader
    // then resolves the entities and its own backslash escapes. In the third item the file holds
    // three backslashes before the "q": the first two become one, and the unknown escape of "q"
    // stays as written, which leaves two. The lone backslash at the end of the value stays too.
    Loaded file = loadText(
        "<?xml version=\"1.0\"?>\n"
        "<other><tag caption=\"ignored\"/></other>\n"
        "<zorptaginserterconfiguration>\n"
        " text and <!-- comments --> are ignored, <Tag caption=\"so is this\"/>\n"
        " <tag menu=\"M\" caption=\"one\" caption=\"two\"/>\n"
        " <tag inserttext=\"&amp;nbsp;\"/>\n"
        " <tag inserttext=\"&lt;p&gt;\\r\\t|\\b\\\\\\q&lt;/p&gt;\\\" flags=\" +33x\" command=\" -3z\" image=\"abc\"/>\n"
        " <tag flags=\"16\" command=\"2\" caption=\"Re|load\"><child/>content</tag>\n"
        " <tag flags=\"4\" caption=\"sep\" hint=\"\"/>\n"
        " <tag inserttext=\"a\" shiftprependtext=\"s\" shiftprependtext=\"\" appendeachline=\"\\t;\"/>\n"
        " <tag inserttext=\"b\" shiftprependtext=\"S&amp;\" hint=\"H&amp;\" image=\"+21\" submenu=\"A-&gt;B\"/>\n"
        "</zorptaginserterconfiguration>\n");
    ASSERT_EQ(file.result, inserterclass::Loaded);
    ASSERT_EQ(file.items->size(), 7u);
    struct Expected {
        const char* menu;
        const char* caption;
        const char* hint;
        const char* insert;
        // Numbers are read leniently: " +33x" gives 33, " -3z" gives -3 and "abc" gives 0. The
        // item with flags 16 and command 2 ends up with flags 0x12 and image 3, though its line
        // names no image.
        int flags, command, image;
        const char* menuCaption;
        const char* menuHint;
    };
    // One row for each item, in file order. A missing caption comes from the insert text, without
    // its control characters and with "&" doubled, so "&nbsp;" becomes "&&nbsp;"; a missing hint
    // also loses the "|" and keeps "&" single. An item with flags 4 gets the caption "-" whatever
    // its line says. In the last row the menu hint doubles the "&" of the hint but not that of the
    // shift text, and the shift text puts a bullet before the menu caption.
    const Expected expected[] = {
        {"M", "two", "two", "", 0, 0, 0, "two", "two"},
        {"[no menu]", "&&nbsp;", "&nbsp;", "&nbsp;", 0, 0, 0, "&&nbsp;", "&&nbsp;"},
        {"[no menu]", "<p>|\\\\q</p>\\", "<p>\\\\q</p>\\", "<p>\r\t|\b\\\\q</p>\\", 33, -3, 0, "<p>|\\\\q</p>\\",
         "<p>\\\\q</p>\\"},
        {"[no menu]", "Re|load", "Reload", "", 0x12, 2, 3, "Re|load", "Reload"},
        {"[no menu]", "-", "", "", 4, 0, 0, "-", ""},
        {"[no menu]", "a", "a", "a", 0, 0, 0, "a", "a"},
        {"[no menu]", "b", "H&", "b", 0, 0, 21, "\u2022 b", "H&& (SHIFT prepends \"S&\")"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const ticlass& item = *(*file.items)[i];
        const Expected& e = expected[i];
        EXPECT_EQ(utf8(item.menu), e.menu);
        EXPECT_EQ(utf8(item.caption), e.caption);
        EXPECT_EQ(utf8(item.hint), e.hint);
        EXPECT_EQ(utf8(item.insertText), e.insert);
        EXPECT_EQ(item.flags, e.flags);
        EXPECT_EQ(item.command, e.command);
        EXPECT_EQ(item.image, e.image);
        EXPECT_EQ(utf8(item.getMenuCaption()), e.menuCaption);
        EXPECT_EQ(utf8(item.getMenuHint()), e.menuHint);
    }
    // Shiftprependtext stands twice on this line, first "s" and then empty, and the later one
    // counts. One per-line attribute is enough to create the extra part; the other text is then
    // empty.
    const ticlass& perLine = *(*file.items)[5];
    EXPECT_FALSE(perLine.shiftText.has_value()) << "an empty value clears the shift text";
    ASSERT_TRUE(perLine.extra);
    EXPECT_EQ(perLine.extra->appendEachLine, u"\t;");
    EXPECT_EQ(perLine.extra->prependEachLine, u"");
    EXPECT_EQ((*file.items)[6]->GetSubmenuStrStore(), u"A->B");
    // An absent submenu is no value at all, which differs from an empty string.
    EXPECT_FALSE((*file.items)[0]->submenu.has_value());
}

TEST(InserterConfig, EveryShippedFileLoads)
{
    const QDir data(QStringLiteral(ZORP_SOURCE_DATA_DIR));
    const QStringList names = {"taginsertercfg.txt", "cssinsertercfg.txt", "userinsertercfg.txt",
                               "javascriptinsertercfg.txt", "phpinsertercfg.txt"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Loaded file = load(data.filePath(name));
        EXPECT_EQ(file.result, inserterclass::Loaded);
        // Null items count as 0, so a failed load shows up as a failed check and the loop goes on
        // to the next name.
        EXPECT_GT(file.items ? file.items->size() : 0u, 10u);
    }
    // The five in their fixed order, each with its default file.
    const std::unique_ptr<InserterList> set = makeInserterSet();
    ASSERT_EQ(set->size(), 5u);
    // The ids are combined as bits: a missing inserter or a bit outside the mask makes the sum
    // differ from AllInserterBits.
    uint32_t bits = 0;
    for (std::size_t i = 0; i < set->size(); ++i) {
        EXPECT_TRUE(names.contains(QString::fromStdU16String((*set)[i]->defaultFile)));
        bits |= static_cast<uint32_t>((*set)[i]->id);
    }
    EXPECT_EQ(bits, AllInserterBits);
    EXPECT_EQ(findInserterById(set.get(), 0x4000)->registryName, u"JavaScriptInserter");
}

} // namespace
