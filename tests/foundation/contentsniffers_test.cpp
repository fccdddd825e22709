/*
 * Feeds short lists of lines to the four content sniffers of FileStoreW and compares their
 * verdicts. Each table row names a sniffer by member pointer, so one loop serves them all. A
 * second test maps content types to document type numbers.
 */
#include "foundation/filestorew.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lines = std::vector<const char16_t*>;

struct SniffCase {
    bool (FileStoreW::*sniffer)() const;
    Lines lines;
    bool expected;
};

const auto Css = &FileStoreW::looksLikeCss;
const auto Html = &FileStoreW::looksLikeHtml;
const auto Js = &FileStoreW::looksLikeJavaScript;
const auto Xml = &FileStoreW::looksLikeXml;

// Line order matters: blank lines before an XML declaration are accepted, but an element before it
// is not. A store without lines gives false.
const SniffCase cases[] = {
    {Xml, {u"", u"  \t", u" <?xml version=\"1.0\"?>"}, true},
    {Xml, {u"", u"<a/>", u"<?xml version=\"1.0\"?>"}, false},
    {Xml, {u"<?XML version=\"1.0\"?>"}, false},
    {Xml, {u"  ", u""}, false},
    {Xml, {}, false},
    {Html, {u"x", u"<p><HTML lang=en>"}, true},
    {Html, {u"<!DocType html>"}, true},
    {Html, {u"<htm>", u"doctype"}, false},
    {Js, {u"// note", u"  FUNCTION f() {"}, true},
    {Js, {u"var a = 1;", u"if (a) {", u"function f()"}, false},
    {Js, {u"<script>"}, false},
    {Js, {u"var a = 1;"}, false},
    {Css, {u"/* sheet */"}, true},
    {Css, {u"", u"body {"}, true},
    {Css, {u"@MEDIA print"}, true},
    {Css, {u"@phonetic-alphabet x"}, true},
    {Css, {u"@foo", u"a:hover"}, false},
    {Css, {u"  function f() { }"}, false},
    {Css, {u"<style>", u"body {"}, false},
    {Css, {}, false},
};

} // namespace

TEST(ContentSniffers, ClassifyByLines)
{
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // A fresh store for each row keeps lines of earlier rows from affecting the verdict.
        FileStoreW store;
        for (const char16_t* line : cases[i].lines) {
            // addString takes the address of the pointer, so the text needs a named variable; the
            // loop does not delete it afterwards.
            StrStoreW* text = new StrStoreW(line);
            store.addString(&text, 0);
        }
        EXPECT_EQ((store.*cases[i].sniffer)(), cases[i].expected);
    }
}

TEST(ContentSniffers, DocTypeFromContentType)
{
    const struct {
        const char16_t* contentType;
        int type;
    } contentTypes[] = {{u"text/html; charset=utf-8", 1}, {u"TEXT/HTML", 1}, {u"text/htm", 7}, {u"", 7}};
    // "text/htm" falls short of "text/html" and gets the same 7 as an empty type.
    for (const auto& c : contentTypes) EXPECT_EQ(getDocTypeFromContentType(StrStoreW(c.contentType)), c.type);
}
