/*
 * Tests the codecs used around web pages: finding and building links, percent encoding, JSON and
 * backslash escapes, XML name characters and the repair of disallowed characters. Codecs that
 * change a StrStoreW in place mostly go through checkInPlace, whose rows hold the input, an
 * argument for the lambda, the wanted text and the wanted return value. That return value means
 * different things: linkifyUrls and unescapeBackslashes return a count, while for urlDecode it
 * depends on the flags. The other tests bring their own tables, and several pass one object as
 * both source and destination.
 */
#include "foundation/allowedchars.h"
#include "foundation/requesttarget.h"
#include "inplacecases.h"

#include <string>

TEST(WebCodecs, FindNextUrl)
{
    struct Case {
        const char16_t* in;
        unsigned start;
        int at;
        // Index of the last character of the address, not one past it: 14 characters from 5 end at
        // 18. A closing bracket or a full stop after the address is left out.
        int end;
    } cases[] = {
        {u"see (http://a.org/x) now", 0, 5, 18},
        {u"Go to HTTPS://a.org/x.", 0, 6, 20},
        {u"x http://a.org/\"q", 0, 2, 14},
        // a closing curly quote ends the address as a straight one does
        {u"see \u201Chttp://a.org/x\u201D now", 0, 5, 18},
        {u"\u2018https://a.org/\u2019", 0, 1, 14},
        {u"http://a http://b", 1, 9, 16},
        {u"no address", 0, -1, -1},
    };
    for (const Case& c : cases) {
        int end = -1;
        EXPECT_EQ(StrStoreW(c.in).findNextUrl(c.start, &end), c.at) << toUtf8(c.in);
        if (c.at >= 0) {
            EXPECT_EQ(end, c.end);
        }
    }
}

TEST(WebCodecs, LinkifyUrls)
{
    const InPlaceCase cases[] = {
        {u"see http://a.org/?x=1&amp;y=2.", false,
         u"see <a href=\"http://a.org/?x=1&amp;y=2\">http://a.org/?x=1&amp;y=2</a>.", 1},
        {u"plain http://a.org/?x&y", true, u"plain <a href=\"http://a.org/?x&amp;y\">http://a.org/?x&y</a>", 1},
        {u"bare http:// stays, http://b.org too", false,
         u"bare http:// stays, <a href=\"http://b.org\">http://b.org</a> too", 1},
        {u"no links", false, u"no links", 0},
        // raw markup in an address comes out as text
        {u"http://x.org/<script>alert(1)</script>", false,
         u"<a href=\"http://x.org/&lt;script&gt;alert(1)&lt;/script&gt;\">"
         u"http://x.org/&lt;script&gt;alert(1)&lt;/script&gt;</a>",
         1},
    };
    checkInPlace(cases, [](StrStoreW& s, unsigned encode) { return s.linkifyUrls(encode != 0); });
}

TEST(WebCodecs, AppendAsLink)
{
    // In a web address the first "#" starts the fragment and stays, and a second one becomes %23.
    // In a file path "#" is part of the name, so even the first is escaped. Text that isn't made
    // into a link, such as "a<b", is appended unchanged.
    struct Case {
        const char16_t* text;
        bool fileLink;
        const char16_t* out;
    } cases[] = {
        {u"/x y/a.htm", true, u"pre<a href=\"file:///x%20y/a.htm\">/x y/a.htm</a>"},
        {u"http://a.org/", true, u"pre<a href=\"http://a.org/\">http://a.org/</a>"},
        {u"a<b", false, u"prea<b"},
        // a hostile address cannot leave its attribute or open a tag
        {u"http://e.org/\"><script>x()</script>", true,
         u"pre<a href=\"http://e.org/%22%3E%3Cscript%3Ex()%3C/script%3E\">"
         u"http://e.org/\"&gt;&lt;script&gt;x()&lt;/script&gt;</a>"},
        // the href holds no character a URL may not hold as it stands
        {u"http://a.org/a b|c%zz#f#g", true,
         u"pre<a href=\"http://a.org/a%20b%7Cc%25zz#f%23g\">http://a.org/a b|c%zz#f#g</a>"},
        {u"/r&d/\"q\"#1.htm", true, u"pre<a href=\"file:///r&amp;d/%22q%22%231.htm\">/r&amp;d/\"q\"#1.htm</a>"},
    };
    for (const Case& c : cases) {
        StrStoreW dest(u"pre");
        StrStoreW(c.text).appendAsLink(dest, c.fileLink, true);
        EXPECT_EQ(str(dest), c.out);
    }
    StrStoreW dest(u"gone");
    // With false as the last argument the old content of dest is replaced instead of added to.
    StrStoreW(u"t").appendAsLink(dest, false, false);
    EXPECT_EQ(str(dest), u"t");
    StrStoreW self(u"/a");
    // Source and destination are one object, so its text has to be read before the destination is
    // cleared.
    self.appendAsLink(self, true, false);
    EXPECT_EQ(str(self), u"<a href=\"file:///a\">/a</a>");
}

TEST(WebCodecs, ScriptLinkTarget)
{
    struct Case {
        const char16_t* text;
        // 1 accepts openWindow, 2 accepts linkPage and 3 is both bits together. Case is ignored in
        // the function names, and the linkPage rows do without the "javascript:" prefix.
        unsigned flags;
        const char16_t* target;   // null: no target, dest unchanged
    } cases[] = {
        {u"  JavaScript:openWindow('page.htm', 3)", 1, u"page.htm"},
        {u"javascript:OPENWINDOW(\"a'b\")", 1, u"a'b"},
        {u"linkPage(\"\")", 2, u""},
        {u"javascript:openwindow('x')", 2, nullptr},
        {u"linkpage x", 2, nullptr},
        {u"linkpage('open", 2, nullptr},
        {u"linkpage('y')", 3, u"y"},
    };
    for (const Case& c : cases) {
        StrStoreW dest(u"before");
        StrStoreW* r = StrStoreW::getScriptLinkTarget(c.text, dest, c.flags);
        // An empty target is still a success and differs from null: linkPage("") returns dest with
        // "" in it, while the unclosed linkpage('open returns null.
        if (c.target) {
            EXPECT_EQ(r, &dest);
            EXPECT_EQ(str(dest), c.target);
        } else {
            EXPECT_EQ(r, nullptr);
            EXPECT_EQ(str(dest), u"before");
        }
    }
}

TEST(WebCodecs, UrlEncodeAndDecode)
{
    StrStoreW s;
    // Form encoding: a space becomes "+", and U+00E9 is written as its two UTF-8 bytes. "~" and
    // "*" are escaped as well, while "-", "." and "_" stay.
    s.setStringUrlEncoded(u"a b\n\u00E9~*-._Z9");
    EXPECT_EQ(str(s), u"a+b%0A%C3%A9%7E%2A-._Z9");

    // Bit 1 leaves "+" alone. With bit 2 the return value counts what was decoded: "a+b%20c" gives
    // 2, or 1 with flags 3. Without bit 2 it is 1 if there was nothing to decode and 0 otherwise.
    // %00 stays as written, so no null character gets into the text.
    const InPlaceCase cases[] = {
        {u"%41%42", 0, u"AB", 0},
        {u"plain", 0, u"plain", 1},
        {u"plain", 2, u"plain", 0},
        {u"a+b%20c", 2, u"a b c", 2},
        {u"a+b%20c", 3, u"a+b c", 1},
        {u"a+b", 1, u"a+b", 1},
        {u"%00%41", 0, u"%00A", 0},
        {u"%zz%4", 2, u"%zz%4", 0},
        {u"%C3%A9t%C3%A9", 0, u"\u00E9t\u00E9", 0},
        {u"\u65E5\u672C%20\U0001F600", 0, u"\u65E5\u672C \U0001F600", 0},   // kept above U+00FF
    };
    checkInPlace(cases, [](StrStoreW& s, unsigned flags) { return s.urlDecode(flags); });

    unsigned extra = 9;
    // The second argument is the index to decode at, and extra is the number of characters used
    // beyond that one: 2 for an escape, 0 for "+". An incomplete escape returns 0.
    EXPECT_EQ(StrStoreW::decodePercentEscape(u"x%4a", 1, &extra), 0x4A);
    EXPECT_EQ(extra, 2u);
    EXPECT_EQ(StrStoreW::decodePercentEscape(u"+", 0, &extra), u' ');
    EXPECT_EQ(extra, 0u);
    EXPECT_EQ(StrStoreW::decodePercentEscape(u"%4", 0, &extra), 0);
    // Only %41 is well formed; the lone "%", "%g1" and the cut-off "%4" are the three bad ones.
    EXPECT_EQ(StrStoreW(u"%41 % %g1 %4").countBadPercentEscapes(), 3);
}

// An address from a page as it goes out in a request line.
TEST(WebCodecs, RequestTargetEncoding)
{
    const struct {
        const char* url;
        const char* target;
    } cases[] = {
        {"http://127.0.0.1:8080/x\"><script>alert(1)</script>", "http://127.0.0.1:8080/x%22%3E%3Cscript%3Ealert(1)%3C/script%3E"},
        {"https://h/a b/c?q=a b&r=<1>", "https://h/a%20b/c?q=a%20b&r=%3C1%3E"},
        {"http://h/%41%2f%zz%4", "http://h/%41%2f%25zz%254"},                 // escapes stay, a lone % does not
        {"http://h/caf\xc3\xa9/{x}|^`\\[]", "http://h/caf%C3%A9/%7Bx%7D%7C%5E%60%5C%5B%5D"},
        {"http://h/p;a=1,b=2/~u/@x:y!$&'()*+", "http://h/p;a=1,b=2/~u/@x:y!$&'()*+"},   // allowed as they stand
        {"http://h/a?b?c/d#top#end", "http://h/a?b?c/d#top%23end"},
        {"http://user:pw@[::1]:80?x y", "http://user:pw@[::1]:80?x%20y"},           // the authority stays
        {"http://h", "http://h"},
        {"\x01\x7f", "%01%7F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeRequestTarget(c.url), c.target) << c.url;
        // Encoding a finished target again must change nothing. This works because a "%" followed
        // by two hex digits is kept: "%zz" becomes "%25zz", and its "%25" then stays.
        EXPECT_EQ(encodeRequestTarget(c.target), c.target) << "again: " << c.target;
    }
}

TEST(WebCodecs, JsonEscapes)
{
    StrStoreW s(u"a\\b\"c/d\b\f\n\r\t\x01");
    s.escapeJson();
    EXPECT_EQ(str(s), u"a\\\\b\\\"c\\/d\\b\\f\\n\\r\\t\x01");

    struct Case {
        const char16_t* in;
        bool ok;
        const char16_t* out;
        // Offset just past the closing quote, counted from the start of the input with its leading
        // blanks. In the second row the quote is at 10, so the end is 11.
        int endOffset;
    } cases[] = {
        {u"  \"a\\\"b\\/\\\\\\n\\u0041\\u00e9x\" rest", true, u"a\"b/\\\nA\u00E9x", 27},
        {u"\"\\u0000z\\q\"", true, u"z\\q", 11},
        {u"\"\\u12\"", false, u"", 0},
        {u"\"unclosed", false, u"unclosed", 0},
        {u"\"ends in \\", false, u"ends in ", 0},
        {u"no quote", false, u"", 0},
    };
    for (const Case& c : cases) {
        StrStoreW t(u"old");
        const char16_t* end = nullptr;
        EXPECT_EQ(t.parseJsonString(c.in, &end), c.ok) << toUtf8(c.in);
        EXPECT_EQ(str(t), c.out);
        // The end pointer is compared only after success; these rows promise nothing about it for
        // a failure.
        if (c.ok) {
            EXPECT_EQ(end - c.in, c.endOffset);
        }
    }
    StrStoreW t;
    EXPECT_FALSE(t.parseJsonString(nullptr, nullptr));
}

TEST(WebCodecs, UnescapeBackslashes)
{
    const InPlaceCase cases[] = {
        {u"a\\tb\\n\\\\\\\"\\'\\a", false, u"a\tb\n\\\"'\a", 6},
        {u"\\\\n", false, u"\\n", 1},
        {u"\\q\\", false, u"\\q\\", 0},
        {u"\\t\\'\\\\", true, u"\\t'\\", 2},
    };
    checkInPlace(cases, [](StrStoreW& s, unsigned singleQuoted) { return s.unescapeBackslashes(singleQuoted != 0); });
}

TEST(WebCodecs, XmlNameChars)
{
    struct Case {
        // One UTF-16 unit, so the surrogate 0xD800 is judged by itself and belongs to neither
        // class. U+00B7, U+0301 and U+203F can continue a name but not start one.
        char16_t ch;
        bool start;
        bool name;
    } cases[] = {
        {u'A', false, true},  {u':', false, true},  {u'-', false, true},  {u'7', false, true},
        {0xB7, false, true},  {0xC0, true, true},   {0xD7, false, false}, {0x0301, false, true},
        {0x37E, false, false}, {0x3001, true, true}, {0xD800, false, false}, {0xFFFE, false, false},
        {0x203F, false, true}, {u' ', false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrStoreW::isXmlNameStartChar(c.ch), c.start) << int(c.ch);
        EXPECT_EQ(StrStoreW::isXmlNameChar(c.ch), c.name) << int(c.ch);
    }
}

TEST(WebCodecs, AllowedCodePointsAndRepair)
{
    initAllowedCharTable();
    // A surrogate value such as 0xD800 passes this check by number, but the repair rows below show
    // that an unpaired one in a text is still replaced.
    struct Case {
        std::uint32_t cp;
        bool allowed;
    } points[] = {{0x9, true},     {0xC, false},    {0x41, true},     {0x378, false},  {0xD800, true},
                  {0xF8FF, true},  {0xFDD0, false}, {0x1F600, true},  {0x1F6D0, false}, {0xE01EF, true},
                  {0xF0000, false}, {0x10FFFF, false}};
    for (const Case& c : points) EXPECT_EQ(isAllowedCodePoint(c.cp), c.allowed) << c.cp;

    struct Repair {
        std::u16string in;
        std::u16string out;
        int count;
    } repairs[] = {
        {u"a\tb\r\n", u"a\tb\r\n", 0},
        {u"a\fb\x01", u"a?b?", 2},
        {std::u16string(u"x") + char16_t(0xDC00) + u"y" + char16_t(0xFFFE), u"x?y?", 2},
        {u"\U0001F600\uFDD0\uE000", u"\U0001F600?\uE000", 1},
        {std::u16string(1, char16_t(0xD800)), u"?", 1},
    };
    for (const Repair& r : repairs) {
        StrStoreW s(r.in);
        // Set to -1 so that the first row, which replaces nothing, shows that 0 is really written.
        int count = -1;
        s.replaceDisallowedChars(&count);
        EXPECT_EQ(str(s), r.out);
        EXPECT_EQ(count, r.count);
    }
}
