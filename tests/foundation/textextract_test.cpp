/*
 * Checks the operations that take a part of a text or derive a new one: substrings, marked
 * excerpts, shortening with dots, plurals and file extensions. Rows give the arguments and the
 * wanted text, with extreme integers where start and count are combined. Several tests fill the
 * destination first, so a result that should be empty also proves that the old text was replaced.
 * The last test needs a real file, because one mode looks at the disk.
 */
#include "foundation/strstorew.h"
#include "textops_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>

TEST(TextExtract, MidString)
{
    struct Case {
        int start, count, mode;
        const char16_t* want;
    };
    // A negative start uses up part of the count: -2 with 3 leaves one unit, a, and -4 with 3
    // leaves none. A negative count means the rest of the text. The extreme rows need care because
    // INT_MAX + INT_MAX and INT_MIN + INT_MIN don't fit an int.
    const Case cases[] = {
        {2, 3, 0, u"cde"}, {4, 10, 0, u"ef"}, {-2, 3, 0, u"a"},      {-4, 3, 0, u""}, {-3, 2, 0, u""},
        {-2, -1, 0, u"abcdef"}, {6, 1, 0, u""}, {1, -5, 0, u"bcdef"},
        {INT_MIN, INT_MIN, 0, u""}, {INT_MIN, INT_MAX, 0, u""}, {-1, INT_MAX, 0, u"abcdef"},
        {INT_MAX, INT_MAX, 0, u""},
    };
    const StrStoreW source(u"abcdef");
    for (const Case& k : cases) {
        StrStoreW dest(u"old");
        source.getMidString(dest, k.start, k.count, k.mode);
        EXPECT_EQ(str(dest), k.want) << k.start << "," << k.count;
    }
    struct BreakCase {
        const char16_t* text;
        int mode;
        const char16_t* want;
    };
    // Mode 1 drops line breaks and mode 2 turns each into one space. \r\n is a single break, but
    // \n\r is two and so gives two spaces.
    const BreakCase breaks[] = {
        {u"a\r\nb\rc\nd", 1, u"abcd"}, {u"a\r\nb\rc\nd", 2, u"a b c d"}, {u"a\n\rb", 2, u"a  b"},
    };
    for (const BreakCase& k : breaks) {
        StrStoreW dest;
        StrStoreW(k.text).getMidString(dest, 0, -1, k.mode);
        EXPECT_EQ(str(dest), k.want);
    }
    StrStoreW self(u"abcdef");
    // The destination may be the source itself, so the source must not be cleared before its part
    // is taken.
    self.getMidString(self, 1, 2, 0);
    EXPECT_EQ(str(self), u"bc");
}

TEST(TextExtract, IndexesAndPrintableParts)
{
    struct Case {
        int first, last;
        const char16_t* want;
    };
    // Both indexes are inclusive, so 1 to 3 gives bcd. A last index of -1 means the end, one
    // behind the end is cut down, a negative first counts as 0, and a last before the first gives
    // an empty text.
    const Case cases[] = {{1, 3, u"bcd"}, {2, -1, u"cdef"}, {4, 2, u""}, {-3, 1, u"ab"}, {4, 99, u"ef"}};
    const StrStoreW source(u"abcdef");
    for (const Case& k : cases) {
        StrStoreW s;
        s.setStringFromIndexes(source, k.first, k.last);
        EXPECT_EQ(str(s), k.want);
    }
    StrStoreW dest;
    // The 3 is an inclusive index, not a count: units 0 to 3 are a, é, tab and b, and the filter
    // leaves ab.
    StrStoreW(u"a\u00E9\tbc").getPrintableSubString(dest, 0, 3);
    EXPECT_EQ(str(dest), u"ab");
}

TEST(TextExtract, ContextExcerpt)
{
    StrStoreW text(u"0123456789abcdefghij\r\nXYZ\t!");
    StrStoreW dest;
    // The excerpt marks three units from index 10 and shows the text around them. The line break
    // becomes one space and the tab disappears.
    text.getContextExcerpt(dest, 10, 3);
    EXPECT_EQ(str(dest), u"0123456789 [[[ abc ]]] defghij XYZ!");
    // With 50 units on each side, 40 are kept on each, which shows the limit of the context.
    std::u16string longText = joined({repeated(u'x', 50), u"ERR", repeated(u'y', 50)});
    StrStoreW(longText).getContextExcerpt(dest, 50, 3);
    EXPECT_EQ(str(dest), joined({repeated(u'x', 40), u" [[[ ERR ]]] ", repeated(u'y', 40)}));
    struct Case {
        int start, count;
        const char16_t* want;
    };
    // A range wholly outside the text leaves the marks with nothing in or around them. A huge
    // count stops at the end of the text.
    const Case extremes[] = {
        {INT_MIN, 3, u" [[[  ]]] "},
        {INT_MAX, INT_MAX, u" [[[  ]]] "},
        {2, INT_MAX, u"01 [[[ 23456789abcdefghij XYZ! ]]] "},
    };
    for (const Case& k : extremes) {
        text.getContextExcerpt(dest, k.start, k.count);
        EXPECT_EQ(str(dest), k.want) << k.start << "," << k.count;
    }
}

TEST(TextExtract, TruncateWithEllipsis)
{
    struct Case {
        std::u16string text;
        int n;
        std::u16string want;
    };
    // The dots count towards the limit: 80 means 77 units and three dots. A limit of 3 or less
    // leaves no room for them, so 3 gives plain abc. A negative limit keeps the end instead: -5
    // gives the dots and ef. The short limit -2 still takes the start, ab.
    const Case cases[] = {
        {repeated(u'x', 100), 80, joined({repeated(u'x', 77), u"..."})},
        {repeated(u'x', 80), 80, repeated(u'x', 80)},
        {u"abcdef", 3, u"abc"},
        {u"abcdef", -5, u"...ef"},
        {u"abcdef", 0, u""},
        {u"abcdef", -2, u"ab"},
        {u"abc", -3, u"abc"},
    };
    for (const Case& k : cases) {
        StrStoreW s(k.text);
        s.truncateWithEllipsis(k.n);
        EXPECT_EQ(str(s), k.want) << k.n;
    }
}

TEST(TextExtract, Pluralize)
{
    struct Case {
        const char16_t* word;
        int count;
        const char16_t* want;
    };
    // Only a count of 1 keeps the singular; 0 and -1 take the plural. A null word gives an empty
    // text.
    const Case cases[] = {
        {u" document", 0, u" documents"}, {u" warning", -1, u" warnings"}, {u" document", 1, u" document"},
        {u" error", 2, u" errors"},       {nullptr, 5, u""},
    };
    for (const Case& k : cases) EXPECT_EQ(str(StrStoreW::pluralize(k.word, k.count)), k.want) << k.count;
}

TEST(TextExtract, FileExtension)
{
    struct Case {
        const char16_t* path;
        unsigned flags;
        const char16_t* want;
    };
    // Flag 1 ends the search at a slash, and flag 2 at a slash or backslash. Flag 4 first leaves
    // out the query and fragment, so dots in ?x=1.2#t.u don't count. Flag 8 passes over a language
    // ending such as .EN or .pt-br, but index.en still gives en because no other extension comes
    // before it.
    const Case cases[] = {
        {u"index.html", 0, u"html"},
        {u"/a.b/file", 0, u"b/file"},   // without flags 1 and 2 only a '.' stops the scan
        {u"/a.b/file", 1, u""},
        {u"http://x/a.b/file", 2, u""},
        {u"x\\a.b\\file", 2, u""},
        {u"http://x/a.b/file.php?x=1.2#t.u", 4, u"php"},
        {u"http://x/doc.HTML.en#x", 4 | 8, u"HTML"},
        {u"index.html.EN", 8, u"html"},
        {u"a.htm.pt-br", 8, u"htm"},
        {u"index.en", 8, u"en"},
        {u"index.html.en", 0, u"en"},
        {u".profile", 0, u"profile"},
        {u"noext", 0, u""},
        {nullptr, 0, u""},
    };
    for (const Case& k : cases) {
        StrStoreW dest(u"old");
        StrStoreW::getFileExtension(dest, k.path, k.flags);
        EXPECT_EQ(str(dest), k.want) << k.flags;
    }
}

TEST(TextExtract, AddDefaultExtension)
{
    struct Case {
        const char16_t* name;
        const char16_t* ext;
        const char16_t* want;
    };
    // A name that ends in a dot gets no second one, an existing extension stays, and a dot in a
    // folder name doesn't count as one.
    const Case cases[] = {
        {u"readme.", u"txt", u"readme.txt"},
        {u"page.htm", u"html", u"page.htm"},
        {u"a.b/file", u"txt", u"a.b/file.txt"},
        {u"file", u"", u"file"},
        {u"file", nullptr, u"file"},
    };
    for (const Case& k : cases) EXPECT_EQ(str(StrStoreW::addDefaultExtension(k.name, k.ext, 0)), k.want);

    std::filesystem::path file = std::filesystem::temp_directory_path() / "zorp_textops_noext";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::u16string name = file.u16string();
    // With 1 a name that exists on disk is left as it is; with 0 the disk doesn't matter. The file
    // must therefore exist here and be gone before the last call, which then adds the extension.
    EXPECT_EQ(str(StrStoreW::addDefaultExtension(name.c_str(), u"htm", 1)), name);
    EXPECT_EQ(str(StrStoreW::addDefaultExtension(name.c_str(), u"htm", 0)), name + u".htm");
    std::filesystem::remove(file);
    EXPECT_EQ(str(StrStoreW::addDefaultExtension(name.c_str(), u"htm", 1)), name + u".htm");
}
