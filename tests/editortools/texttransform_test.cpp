// The transformations of the selected text: one table of text in, text and
// count out, with CR LF, LF and CR line breaks and text beyond the BMP.
#include "editortools/texttransform.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Turns UTF-16 into UTF-8 so that a failed comparison prints readable text. The length is passed
// along because a view need not end in a zero.
std::string shown(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

// One row: before goes in, after and count are what must come out. The two texts are
// zero-terminated, so a row cannot hold a zero character.
struct Case {
    const char* what;
    std::function<Transformed(std::u16string_view)> transform;
    const char16_t* before;
    const char16_t* after;
    // What the function reports, in a unit of its own: invertCase gives the 10 letters of "Hello
    // WORLD", capitalizeWords gives 1 for a whole text, and changeToUppercase gives 3 for three
    // letters although the sharp s stays as it is.
    int count;
};

// Binds the flag so that sortLines fits the one-argument transform of a row.
Transformed sortCase(std::u16string_view t) { return sortLines(t, SortFlag::CaseSensitive); }
// Encloses lines in li elements with no flags set; an empty line between two others is neither
// enclosed nor counted.
Transformed li(std::u16string_view t) { return encloseLines(t, u"li", 0, false); }

TEST(TextTransform, Table)
{
    // References stand for UTF-16 units, so U+1F600 becomes &#55357;&#56832; and the two turn back
    // into one character. In the row that reads references back, &#0;, &#70000; and the unknown
    // &bogus; stay as they are, which leaves a count of 3. The kind of line break matters too:
    // once a text holds a CR LF, joinLines takes a lone LF as plain text, so "a\nb\r\nc" loses one
    // break and not two.
    const Case cases[] = {
        {"invert case", invertCase, u"Hello WORLD", u"hELLO world", 10},
        {"lowercase with nothing to change", changeToLowercase, u"abc", u"abc", 0},
        {"uppercase keeps the length of \u00df", changeToUppercase, u"a\u00dfb", u"A\u00dfB", 3},
        {"capitalize words", capitalizeWords, u"the (quick) BROWN fox", u"The (quick) Brown Fox", 1},
        {"capitalize with nothing to change", capitalizeWords, u"Ab 1c", u"Ab 1c", 0},
        {"entities", changeToEntities, u"a<b>&c \"q\"", u"a&lt;b&gt;&amp;c \"q\"", 3},
        {"all to references, CR LF included", [](auto t) { return changeToReferences(t, false); }, u"\u00e9\r\n",
         u"&#233;&#13;&#10;", 3},
        {"non-ASCII to references", [](auto t) { return changeToReferences(t, true); }, u"\u00e9\r\n",
         u"&#233;\r\n", 1},
        {"beyond the BMP as two references", [](auto t) { return changeToReferences(t, true); }, u"a\U0001F600",
         u"a&#55357;&#56832;", 2},
        {"references back", changeReferencesToChars, u"&#65;&amp;&bogus;&#0;&#x42;&#70000;", u"A&&bogus;&#0;B&#70000;",
         3},
        {"surrogate references back", changeReferencesToChars, u"&#55357;&#56832;", u"\U0001F600", 2},
        {"remove tags with a quoted >", removeTags, u"<a title='x>y'>link</a>", u"link", 2},
        {"remove an unclosed tag", removeTags, u"a < b", u"a ", 1},
        {"join CR LF lines, final break kept", joinLines, u"a\r\nb\r\n", u"a b\r\n", 1},
        {"join: a lone LF is no break beside CR LF", joinLines, u"a\nb\r\nc", u"a\nb c", 1},
        {"join LF lines", joinLines, u"a\nb\nc", u"a b c", 2},
        {"join: nothing to join", joinLines, u"a\r\n", u"a\r\n", 0},
        {"double line breaks, CR LF", removeDoubleLineBreaks, u"a\r\n\r\n\r\n\r\nb", u"a\r\n\r\nb", 2},
        {"double line breaks, CR CR LF first", removeDoubleLineBreaks, u"a\r\r\nb\r\n\r\nc", u"a\r\nb\r\n\r\nc", 1},
        {"double line breaks, LF", removeDoubleLineBreaks, u"a\n\n\n\nb", u"a\n\nb", 2},
        {"extra blank lines", removeExtraBlankLines, u"a\r\n\r\n\r\n\r\nb", u"a\r\n\r\nb", 2},
        {"all blank lines, CR", removeAllBlankLines, u"a\r\r\r\rb\r \rc", u"a\rb\r \rc", 3},
        {"whitespace characters", removeWhitespaceChars, u" a\tb\r\nc ", u"abc", 5},
        {"duplicates, empty lines kept", removeDuplicateLines, u"x\r\n\r\nx\r\n\r\n", u"x\r\n\r\n\r\n", 1},
        {"duplicates, LF, no final break", removeDuplicateLines, u"b\na\nb", u"b\na", 1},
        {"sort case-sensitively", sortCase, u"b\r\nB\r\na\r\n", u"B\r\na\r\nb\r\n", 3},
        {"sort descending without case", [](auto t) { return sortLines(t, SortFlag::Descending); }, u"a\nC\nb",
         u"C\nb\na", 3},
        {"enclose in li", li, u"x\r\n\r\ny", u"<li>x</li>\r\n\r\n<li>y</li>", 2},
        {"enclose LF lines with a final break", li, u" \nx\n", u"<li> </li>\n<li>x</li>\n", 2},
        {"end lines in br", [](auto t) { return encloseLines(t, u"br", EncloseFlag::EndMode, false); }, u"a\nb",
         u"a<br>\nb<br>", 2},
        {"end lines in br, XHTML", [](auto t) { return encloseLines(t, u"br", EncloseFlag::EndMode, true); }, u"a",
         u"a<br />", 1},
        {"whitespace at line ends, CR LF and blank lines",
         [](auto t) { return removeWhitespaceAtLineEnds(t, true); }, u"a \t\r\n \r\n\r\nb  ", u"a\r\n\r\n\r\nb", 3},
        {"whitespace at line ends, not before a line that goes on",
         [](auto t) { return removeWhitespaceAtLineEnds(t, false); }, u"a \nb ", u"a\nb ", 1},
        {"whitespace at line ends, nothing", [](auto t) { return removeWhitespaceAtLineEnds(t, true); }, u"a\rb",
         u"a\rb", 0},
    };
    for (const Case& c : cases) {
        // Names the row in a failure's output, since every row shares the two comparisons below.
        SCOPED_TRACE(c.what);
        const Transformed result = c.transform(c.before);
        EXPECT_EQ(shown(result.text), shown(c.after));
        EXPECT_EQ(result.count, c.count);
    }
}

TEST(TextTransform, EncloseCountsEveryLine)
{
    const Transformed result = encloseLines(u"x\r\n\r\ny", u"p", 0, false);
    // The empty middle line counts among the lines but not in count, since it gets no tags.
    EXPECT_EQ(result.lines, 3);
    EXPECT_EQ(result.count, 2);
    // The noun takes an s unless the number is 1, so 0 gives "0 tags".
    EXPECT_EQ(countedText(1, u" character", u" inverted."), u"1 character inverted.");
    EXPECT_EQ(countedText(0, u" tag", u" removed."), u"0 tags removed.");
}

TEST(TextTransform, SortWithoutCaseGroupsEqualKeys)
{
    // Lines equal but for case keep no set order between them.
    const Transformed result = sortLines(u"b\nA\nB\na", 0);
    const std::string text = shown(result.text);
    // Two pairs of equal keys give 2 x 2 orders to accept. In each the a pair comes first, and
    // there is no final break, as the input has none.
    EXPECT_TRUE(text == "A\na\nb\nB" || text == "a\nA\nb\nB" || text == "A\na\nB\nb" || text == "a\nA\nB\nb") << text;
}

} // namespace
