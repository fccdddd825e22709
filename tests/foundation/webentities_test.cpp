/*
 * Checks the entity and code point tables first, then the functions that decode character
 * references and encode text into them. Each table ends in a row with an empty name or a zero
 * start, which loops can stop at, so the tests pin the total size, the end row and some known
 * rows. The decoding tests show which references are replaced, which stay as written and what the
 * return value counts under different flags. One StrStoreW holds the text throughout a decode, and
 * a callback may be asked about names that weren't resolved.
 */
#include "foundation/allowedchars.h"
#include "foundation/webentities.h"
#include "inplacecases.h"

#include <iterator>
#include <string>

TEST(WebCodecs, HtmlEntityTableRows)
{
    // 253 names and the empty end row; "euro" at 252 is the last real one.
    ASSERT_EQ(std::size(htmlEntityTable.names), 254u);
    const char16_t* first[] = {u"quot", u"amp", u"apos", u"lt", u"gt", u"nbsp"};
    const char16_t firstValues[] = {0x22, 0x26, 0x27, 0x3C, 0x3E, 0xA0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::u16string(htmlEntityTable.names[i]), first[i]);
        EXPECT_EQ(htmlEntityTable.values[i], firstValues[i]);
    }
    EXPECT_EQ(std::u16string(htmlEntityTable.names[252]), u"euro");
    EXPECT_EQ(htmlEntityTable.values[252], 8364);
    EXPECT_EQ(htmlEntityTable.names[253][0], 0);
}

TEST(WebCodecs, Html5ReferenceTableRows)
{
    ASSERT_EQ(std::size(html5ReferenceTable), 1874u);
    EXPECT_EQ(html5ReferenceTable[1873].name[0], 0);
    int rows = 0, twoPoints = 0, astral = 0;
    // Counts up to the empty name instead of using the array size, so an empty name in the middle
    // would show up as a wrong row count.
    for (const Html5Reference* r = html5ReferenceTable; r->name[0]; ++r) {
        ++rows;
        std::u16string v(r->valueText);
        // A space in the value separates two code points. Single values have at least five digits,
        // so "U+0" as in "U+00102" marks one up to U+FFFF, and any other digit marks one above it.
        if (v.find(u' ') != std::u16string::npos)
            ++twoPoints;
        else if (v.compare(0, 3, u"U+0") != 0)
            ++astral;
    }
    EXPECT_EQ(rows, 1873);
    EXPECT_EQ(twoPoints, 93);
    EXPECT_EQ(astral, 133);
    // These 1647 rows are the ones whose value fits in one char16_t.
    EXPECT_EQ(rows - twoPoints - astral, 1647);

    int abreve = -1, abreveSmall = -1;
    for (int i = 0; i < rows; ++i) {
        if (std::u16string(html5ReferenceTable[i].name) == u"Abreve") abreve = i;
        if (std::u16string(html5ReferenceTable[i].name) == u"abreve") abreveSmall = i;
    }
    // Fatal on purpose, since abreve is used as an index below.
    ASSERT_GE(abreve, 0);
    // Names that differ only in case are separate rows, here with the capital first.
    EXPECT_EQ(abreveSmall, abreve + 1);
    EXPECT_EQ(std::u16string(html5ReferenceTable[abreve].valueText), u"U+00102");
}

TEST(WebCodecs, AllowedCodePointRanges)
{
    // 601 ranges followed by an end row that starts at 0.
    ASSERT_EQ(std::size(allowedCodePointRanges), 602u);
    const CodePointRange firstRows[] = {{0x9, 0xA}, {0xD, 0xD}, {0x20, 0x7E}, {0xA0, 0x377}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(allowedCodePointRanges[i].first, firstRows[i].first);
        EXPECT_EQ(allowedCodePointRanges[i].last, firstRows[i].last);
    }
    EXPECT_EQ(allowedCodePointRanges[600].first, 0xE0100u);
    EXPECT_EQ(allowedCodePointRanges[600].last, 0xE01EFu);
    EXPECT_EQ(allowedCodePointRanges[601].first, 0u);
    std::uint64_t points = 0;
    for (int i = 0; i < 601; ++i) {
        points += allowedCodePointRanges[i].last - allowedCodePointRanges[i].first + 1;
        if (i) {
            // Demands ascending ranges with at least one code point between neighbours, so they
            // neither overlap nor could be merged: after 0x9 to 0xA the next may start at 0xC at
            // the earliest, and starts at 0xD.
            EXPECT_GT(allowedCodePointRanges[i].first, allowedCodePointRanges[i - 1].last + 1);
        }
    }
    EXPECT_EQ(points, 121407u);
}

TEST(WebCodecs, DecodeCharacterReferences)
{
    // Zero, values above U+FFFF, names for two code points and references without ";" stay as
    // written. 0x08 turns &nbsp; into a plain space, and 0x20 limits names to the XML ones. With
    // 0x02 the return value counts the references left over: &bogus; and the unfinished &amp make
    // 2.
    const InPlaceCase cases[] = {
        {u"x&#65;y", 1, u"xAy", 0},
        {u"&#x41;&#X42;", 1, u"AB", 0},
        {u"&#x1F600;", 1, u"&#x1F600;", 0},
        {u"&#0;&#65536;&#65", 1, u"&#0;&#65536;&#65", 0},
        {u"&Abreve;", 1, u"\u0102", 0},
        {u"&acE;", 1, u"&acE;", 0},             // two code points
        {u"&Afr;", 1, u"&Afr;", 0},             // above U+FFFF
        {u"a&nbsp;b", 1, u"a\u00A0b", 0},
        {u"a&nbsp;b", 0x08, u"a b", 0},
        {u"&amp;&Amp;&AMP;", 1, u"&&Amp;&", 0},   // names are case-sensitive
        {u"&euro;&apos;", 0x20, u"&euro;'", 0},  // XML names only
        {u"no refs & here", 1, u"no refs & here", 1},
        {u"no refs & here", 0x10, u"no refs & here", 0},
        {u"&lt;&bogus;&amp", 0x10, u"<&bogus;&amp", 1},
        {u"&lt;&bogus;&amp", 0x02, u"<&bogus;&amp", 2},
    };
    checkInPlace(cases, [](StrStoreW& s, unsigned flags) { return s.decodeCharacterReferences(nullptr, nullptr, flags); });
}

TEST(WebCodecs, DecodeReferenceCallbackAndFlags)
{
    StrStoreW s(u"&known;&other;&lt;");
    // The callback captures nothing and keeps its state behind the user pointer. Returning true
    // marks a name as known, which takes it out of the count but leaves its text unchanged.
    auto knowsKnown = [](std::u16string_view name, void* user) {
        ++*static_cast<int*>(user);
        return name == u"known";
    };
    int asked = 0;
    EXPECT_EQ(s.decodeCharacterReferences(knowsKnown, &asked, 0x02), 1);
    // Only the two unresolved names are asked about; &lt; is decoded without the callback.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(str(s), u"&known;&other;<");

    // Many references before one ';': each is asked about the text up to it
    // (the ';' is searched for once, not from every '&').
    std::u16string many;
    for (int i = 0; i < 50000; ++i) many += u"&a";
    s.setString((many + u";").c_str());
    std::u16string_view first;
    auto remembersFirst = [](std::u16string_view name, void* user) {
        auto* seen = static_cast<std::u16string_view*>(user);
        if (seen->empty()) *seen = name;
        return name.size() == 1;
    };
    // Just the last "&a;" yields a name of one character and counts as known, which leaves 49999
    // of 50000. The first name is everything after the first "&" up to ";", that is 100000 - 1
    // characters.
    EXPECT_EQ(s.decodeCharacterReferences(remembersFirst, &first, 0x02), 49999);
    EXPECT_EQ(first.size(), 99999u);
    EXPECT_EQ(first.substr(0, 4), u"a&a&");

    unsigned consumed = 0, mark = 7;
    // The text starts after the "&", and consumed includes the ";", so "#x41;" gives 5. Under 0x80
    // a capital X is refused.
    EXPECT_EQ(StrStoreW::decodeCharacterReference(u"#x41;", &consumed, 0x80, &mark), u'A');
    EXPECT_EQ(consumed, 5u);
    EXPECT_EQ(mark, 0u);
    EXPECT_EQ(StrStoreW::decodeCharacterReference(u"#X41;", &consumed, 0x80, &mark), 0);
    // Under 0x40 the reference to character 1 is refused and mark becomes 1, while #65 passes.
    EXPECT_EQ(StrStoreW::decodeCharacterReference(u"#1;", &consumed, 0x40, &mark), 0);
    EXPECT_EQ(mark, 1u);
    EXPECT_EQ(StrStoreW::decodeCharacterReference(u"#65;", &consumed, 0x40, &mark), u'A');
    // The flags aren't those of decodeCharacterReferences: 1 refuses nbsp here, while there it is
    // decoded with 1.
    EXPECT_EQ(StrStoreW::decodeCharacterReference(u"nbsp;", &consumed, 1, nullptr), 0);
    EXPECT_EQ(StrStoreW::decodeCharacterReference(u"quot;x", &consumed, 1, nullptr), u'"');
    EXPECT_EQ(consumed, 5u);

    char16_t v = 0;
    EXPECT_TRUE(StrStoreW(u"Abreve").lookupEntityName(v));
    EXPECT_EQ(v, 0x102);
    // "acE" stands for two code points, which a single char16_t can't hold.
    EXPECT_FALSE(StrStoreW(u"acE").lookupEntityName(v));
}

TEST(WebCodecs, DecodeBasicEntities)
{
    struct Case {
        const char16_t* in;
        unsigned flags;
        const char16_t* out;
    } cases[] = {
        {u"&amp;lt; &lt;b&gt; &quot;", 0x0F, u"&lt; <b> \""},
        {u"&amp; &lt; &gt; &quot;", 0x02, u"&amp; < &gt; &quot;"},
        {u"&AMP;", 0x0F, u"&AMP;"},
    };
    for (const Case& c : cases) {
        StrStoreW target;
        // The function takes the pointer itself: a given target is filled and returned, while a
        // null pointer, as further down, is set to a new object that the caller must delete.
        StrStoreW* place = &target;
        EXPECT_EQ(StrStoreW::decodeBasicEntities(place, c.in, c.flags), &target);
        EXPECT_EQ(str(target), c.out);
    }
    StrStoreW* made = nullptr;
    StrStoreW::decodeBasicEntities(made, u"a&gt;b", 0x17);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(str(*made), u"a>b");
    delete made;
}

TEST(WebCodecs, HtmlEncodeFlags)
{
    // 0 encodes all four of & < > and the double quote. 4 leaves the quote, 2 leaves both angle
    // brackets, and 10, which is 8 with 2, leaves only ">". The apostrophe stays in each row and
    // isn't counted.
    struct Case {
        unsigned flags;
        const char16_t* out;
        int count;
    } cases[] = {
        {0, u"&amp;&lt;&gt;&quot;'", 4},
        {10, u"&amp;&lt;>&quot;'", 3},
        {4, u"&amp;&lt;&gt;\"'", 3},
        {2, u"&amp;<>&quot;'", 2},
    };
    for (const Case& c : cases) {
        StrStoreW dest(u"old");
        int count = -1;
        EXPECT_EQ(&StrStoreW::htmlEncode(dest, u"&<>\"'", &count, c.flags), &dest);
        EXPECT_EQ(str(dest), c.out) << c.flags;
        EXPECT_EQ(count, c.count);
    }
    StrStoreW self(u"a<b");
    // Encodes an object's own text into itself, so the longer output must not overwrite input
    // still to be read. The count pointer may be null.
    StrStoreW::htmlEncode(self, self.getText(), nullptr, 0);
    EXPECT_EQ(str(self), u"a&lt;b");
}

TEST(WebCodecs, CharacterReferencesQuotesAndTags)
{
    StrStoreW s;
    int count = 0;
    // The surrogate pair becomes one reference, &#128512;, so three are counted although the text
    // has four UTF-16 units. Flag 1, used next, leaves the ASCII letter alone and out of the
    // count.
    s.setStringAsCharacterReferences(u"A\u00E9\U0001F600", -1, &count, 0);
    EXPECT_EQ(str(s), u"&#65;&#233;&#128512;");
    EXPECT_EQ(count, 3);
    s.setStringAsCharacterReferences(u"A\u00E9", -1, &count, 1);
    EXPECT_EQ(str(s), u"A&#233;");
    EXPECT_EQ(count, 1);

    StrStoreW dest(u"untouched");
    // Without a quote in the text dest isn't touched, so callers must use the returned pointer and
    // not dest.
    EXPECT_EQ(std::u16string(StrStoreW::doubleQuotes(dest, u"no quote")), u"no quote");
    EXPECT_EQ(str(dest), u"untouched");
    EXPECT_EQ(std::u16string(StrStoreW::doubleQuotes(dest, u"say \"hi\"")), u"say \"\"hi\"\"");

    // The number counts the tags removed. A ">" inside a quoted attribute doesn't end the tag, and
    // a "<" that is never closed removes the rest of the text and counts as one.
    const InPlaceCase cases[] = {
        {u"a<b>c</b>d", 0, u"acd", 2},
        {u"x<a title=\"1>2\" alt='>'>y", 0, u"xy", 1},
        {u"keep <unclosed rest", 0, u"keep ", 1},
        {u"plain", 0, u"plain", 0},
    };
    checkInPlace(cases, [](StrStoreW& s, unsigned) { return s.removeTags(); });
}
