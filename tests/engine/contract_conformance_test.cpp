#include "tests/engine/enginefixture.h"

#include "engine/htmltables.h"

#include <algorithm>
#include <iterator>

namespace {

// A valid page around `body`: its first body line is line 5.
std::vector<std::string> page(std::vector<std::string> body, const std::string& head = "<title>Test</title>")
{
    std::vector<std::string> lines = {"<!DOCTYPE html>", "<html lang=\"en\">", "<head>" + head + "</head>", "<body>"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("</body>");
    lines.push_back("</html>");
    return lines;
}

const std::string html401 = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                            "\"http://www.w3.org/TR/html4/loose.dtd\">";
// The XHTML counterpart. The difference between the two shows in the slash of "<br />": a page
// with the doctype above gets a note about it, a page with this one gets none.
const std::string xhtml10 = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";

// A page of an older version: its first body line is line 5.
std::vector<std::string> olderPage(const std::string& doctype, std::vector<std::string> body)
{
    std::vector<std::string> lines = {doctype, "<html lang=\"en\">", "<head><title>Old</title></head>", "<body>"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("</body>");
    lines.push_back("</html>");
    return lines;
}

// Gives a failure its context: type, line, character and text of the messages, the same values the
// cases compare. Every entry starts with a line break, so the list can be streamed right after a
// case's name, and no messages give an empty string. The unnamed namespace keeps it apart from the
// describe() that other engine tests share, which prints the ID instead of the type.
std::string describe(const std::vector<ReadMessage>& messages)
{
    std::string all;
    for (const auto& m : messages)
        all += "\n  " + std::to_string(m.type) + " " + std::to_string(m.line) + ":" + std::to_string(m.character) + " " +
               m.text;
    return all;
}

} // namespace

// The conformance pass's tables, generated from node-mdn-browser-compat-data.
TEST(HtmlTables, HoldEveryElementAndAttributeOfTheData)
{
    // The totals pin the generated tables. Generating them from data with one element more or less
    // fails here, and the new number must then be entered by hand.
    EXPECT_EQ(HtmlTables::elementCount, 142u);
    EXPECT_EQ(HtmlTables::attributeCount, 506u);
    // A fatal check, because the lines below read flags through the returned pointer, and
    // findElement gives null for a name it does not know.
    ASSERT_NE(HtmlTables::findElement("center"), nullptr);
    // flags holds several bits at once, so each is tested by itself: center is both obsolete and
    // part of HTML 4.
    EXPECT_TRUE(HtmlTables::findElement("center")->flags & HtmlTables::Obsolete);
    EXPECT_TRUE(HtmlTables::findElement("center")->flags & HtmlTables::InHtml4);
    EXPECT_TRUE(HtmlTables::findElement("img")->flags & HtmlTables::Void);
    // An unknown name gives null and not an entry without flags, which lets a caller tell an
    // unknown element from a plain one.
    EXPECT_EQ(HtmlTables::findElement("blorp"), nullptr);
    // The answer depends on the element as well as on the attribute: align on p is found and
    // marked obsolete, whereas href, known on a, gives null on p. A global attribute such as title
    // is found through the same call, with the element it is asked for.
    ASSERT_NE(HtmlTables::findAttribute("a", "href"), nullptr);
    EXPECT_NE(HtmlTables::findAttribute("span", "title"), nullptr);   // a global attribute
    EXPECT_TRUE(HtmlTables::findAttribute("p", "align")->flags & HtmlTables::Obsolete);
    EXPECT_EQ(HtmlTables::findAttribute("p", "href"), nullptr);
}

// Adds nothing to the fixture but a suite name, under which its tests can be run by themselves.
class HtmlConformance : public EngineContract {};

// One small document per message class: the message's type, line, UTF-16
// character and a part of its text.
TEST_F(HtmlConformance, EachMessageClassAtItsPlace)
{
    // One row asks for one message; what else the document gives is judged by its ID at most. That
    // is why a document may stand in two rows: a div that ends with a span open in it gives an
    // error at the end tag of the div, character 13, and another at the start tag of the span,
    // character 6.
    struct Case {
        // The name shown in a failure. "row narrower once a row span ends" is worth following: the
        // first row sets 2 columns, the second fills one from the span above and one with its own
        // cell, and the third has a single cell left. Just that third row is too narrow, and it is
        // reported at its end tag, character 82.
        const char* what;
        std::vector<std::string> lines;
        // The type is 1 for an error, 2 for a warning and 4 for the note about a trailing slash.
        // Line and character count from 1. An obsolete element is reported at its start tag, an
        // obsolete attribute at its name, so align in "<p align=" is at 4. A child that is wanted
        // can show where the parent ends, as dd does at character 18 of its row, and an end of
        // file just behind the last character: "<div>open" has 9, so 10 is expected.
        int32_t type, line, character;
        // A piece of the text, compared byte by byte, so it needs the message's own curly
        // quotation marks. It must be long enough to tell similar messages apart: a table row may
        // be measured against the first row or against the column markup, and just the end of the
        // text says which.
        const char* part;
    } cases[] = {
        // The parser's errors.
        {"no doctype", {"<html lang=\"en\"><head><title>T</title></head><body></body></html>"}, 1, 1, 1,
         "without seeing a doctype"},
        {"quirky doctype", {"<!DOCTYPE foo>", "<html lang=\"en\"><head><title>T</title></head></html>"}, 1, 1, 1,
         "Quirky doctype"},
        {"doctype with another system identifier",
         {"<!-- c -->", "<!DOCTYPE html SYSTEM \"About:Legacy-Compat\">", "<html lang=\"en\"><head><title>T</title></head></html>"},
         1, 2, 1, "Quirky doctype"},
        {"second doctype", page({"<!DOCTYPE html>"}), 1, 5, 1, "Stray doctype"},
        {"stray end tag", page({"<p>x</p></span>"}), 1, 5, 9, "Stray end tag \u201cspan\u201d"},
        {"end tag with open elements", page({"<div><span>x</div>"}), 1, 5, 13,
         "End tag \u201cdiv\u201d seen, but there were open elements"},
        {"unclosed element", page({"<div><span>x</div>"}), 1, 5, 6, "Unclosed element \u201cspan\u201d"},
        {"start tag already open", page({"<p><a href=\"a\">x<a href=\"b\">y</a></p>"}), 1, 5, 17,
         "Start tag \u201ca\u201d seen but an element of the same type was already open"},
        {"end of file", {"<!DOCTYPE html>", "<html lang=\"en\"><head><title>T</title></head><body>", "<div>open"},
         1, 3, 10, "End of file seen and there were open elements"},
        {"reference without semicolon", page({"<p>&copy 2024</p>"}), 1, 5, 4, "not terminated by a semicolon"},
        {"duplicate attribute", page({"<p class=\"a\" class=\"b\">x</p>"}), 1, 5, 14, "Duplicate attribute \u201cclass\u201d"},
        {"self-closing div", page({"<div/>x</div>"}), 1, 5, 1, "Self-closing syntax"},
        {"unescaped <", page({"<p>a < b</p>"}), 1, 5, 7, "Bad character after \u201c<\u201d"},
        {"processing instruction", page({"<?php x ?>"}), 1, 5, 2, "Saw \u201c<?\u201d"},
        // Elements and attributes.
        {"obsolete element", page({"<center>x</center>"}), 1, 5, 1, "The \u201ccenter\u201d element is obsolete"},
        {"unknown element", page({"<blorp>x</blorp>"}), 1, 5, 1,
         "Element \u201cblorp\u201d not allowed as child of element \u201cbody\u201d"},
        {"inside an unknown element", page({"<div><blorp>never closed", "<center>x</center></div>"}), 1, 6, 1,
         "The \u201ccenter\u201d element is obsolete"},
        {"obsolete attribute", page({"<p align=\"center\">x</p>"}), 2, 5, 4,
         "The \u201calign\u201d attribute on the \u201cp\u201d element is obsolete"},
        {"unknown attribute", page({"<p frobnicate=\"1\">x</p>"}), 1, 5, 4,
         "Attribute \u201cfrobnicate\u201d not allowed on element \u201cp\u201d"},
        {"missing src", page({"<p><img alt=\"\"></p>"}), 1, 5, 4, "missing required attribute \u201csrc\u201d"},
        {"missing alt", page({"<p><img src=\"a.png\"></p>"}), 1, 5, 4, "must have an \u201calt\u201d attribute"},
        {"named a without href", page({"<p><a name=\"x\"></a>y</p>"}), 1, 5, 4,
         "\u201ca\u201d is missing required attribute \u201chref\u201d"},
        {"optgroup without label", page({"<select><optgroup><option>o</option></optgroup></select>"}), 1, 5, 9,
         "missing required attribute \u201clabel\u201d"},
        // Attribute values.
        {"space in URL", page({"<p><a href=\"a b.html\">x</a></p>"}), 1, 5, 7,
         "Illegal character in path segment: space is not allowed"},
        {"bad percent in URL", page({"<p><a href=\"a%zz\">x</a></p>"}), 1, 5, 7, "not followed by two hexadecimal digits"},
        {"empty src", page({"<p><img src=\"\" alt=\"\"></p>"}), 1, 5, 9, "Must be non-empty"},
        {"empty host", page({"<p><a href=\"http:///x\">x</a></p>"}), 1, 5, 7, "empty host"},
        {"credentials in URL", page({"<p><a href=\"https://user@example.org/\">x</a></p>"}), 1, 5, 7,
         "URL includes credentials"},
        {"meta refresh without url=", page({"<p>x</p>"}, "<meta http-equiv=\"refresh\" content=\"0; next.html\"><title>T</title>"),
         1, 3, 34, "Expected a space character or the letter \u201cu\u201d"},
        {"percentage width", page({"<p><img src=\"a.png\" alt=\"\" width=\"100%\"></p>"}), 1, 5, 28,
         "Expected a digit but saw \u201c%\u201d"},
        {"zero colspan", page({"<table><tr><td colspan=\"0\">x</td></tr></table>"}), 1, 5, 16, "Zero is not a positive"},
        {"bad date", page({"<p><ins datetime=\"2024-13-01\">x</ins></p>"}), 1, 5, 9, "date or time format"},
        {"bad MIME type", page({"<p><a href=\"a.txt\" type=\"text\">x</a></p>"}), 1, 5, 20, "Expected \u201c/\u201d"},
        {"bad language tag", page({"<p lang=\"en_US\">x</p>"}), 1, 5, 4, "Bad character \u201c_\u201d in language tag"},
        {"id with a space", page({"<p id=\"a b\">x</p>"}), 1, 5, 4, "An ID must not contain whitespace"},
        {"boolean attribute", page({"<p><input type=\"checkbox\" checked=\"true\"></p>"}), 1, 5, 27,
         "Bad value \u201ctrue\u201d for attribute \u201cchecked\u201d"},
        {"keyword", page({"<p><input type=\"txt\"></p>"}), 1, 5, 11, "Bad value \u201ctxt\u201d for attribute \u201ctype\u201d"},
        {"meta charset", page({"<p>x</p>"}, "<meta charset=\"iso-8859-1\"><title>T</title>"), 1, 3, 13,
         "\u201cutf-8\u201d is the only allowed value"},
        {"legacy encoding", page({"<p>x</p>"}, "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; "
                                              "charset=utf-8\"><title>T</title>"),
         1, 3, 39, "did not start with \u201ctext/html;\u201d"},
        {"xmlns of another namespace", page({"<p xmlns=\"\">x</p>"}), 1, 5, 4, "only \u201chttp://www.w3.org/1999/xhtml\u201d"},
        {"xml:lang without lang", page({"<p xml:lang=\"en\">x</p>"}), 1, 5, 4, "must also have the attribute \u201clang\u201d"},
        {"unnecessary script type", page({"<script type=\"text/javascript\">var a;</script>"}), 2, 5, 9,
         "unnecessary for \u201cJavaScript\u201d resources"},
        // Ids, content models, headings, tables, ARIA, the head.
        {"duplicate id", page({"<p id=\"twice\">a</p>", "<p id=\"twice\">b</p>"}), 1, 6, 4, "Duplicate ID \u201ctwice\u201d"},
        {"div in span", page({"<div><span><div>x</div></span></div>"}), 1, 5, 12,
         "Element \u201cdiv\u201d not allowed as child of element \u201cspan\u201d"},
        {"div in ul", page({"<ul><div>x</div></ul>"}), 1, 5, 5, "Element \u201cdiv\u201d not allowed as child of element \u201cul\u201d"},
        {"li outside a list", page({"<div><li>x</li></div>"}), 1, 5, 6, "Element \u201cli\u201d not allowed as child"},
        {"dl without dd", page({"<dl><dt>term</dt></dl>"}), 1, 5, 18,
         "missing a required instance of child element \u201cdd\u201d"},
        {"button in a", page({"<p><a href=\"x\"><button>b</button></a></p>"}), 1, 5, 16,
         "The element \u201cbutton\u201d must not appear as a descendant of the \u201ca\u201d element"},
        {"skipped heading", page({"<h1>Top</h1>", "<h3>Deep</h3>"}), 1, 6, 1, "skipping 1 heading level"},
        {"empty heading", page({"<h1></h1>"}), 2, 5, 1, "Empty heading"},
        {"row too wide", page({"<table><tr><td>1</td></tr><tr><td>1</td><td>2</td></tr></table>"}), 2, 5, 51,
         "A table row was 2 columns wide and exceeded the column count established by the first row (1)"},
        {"row too narrow", page({"<table><tr><td>1</td><td>2</td></tr><tr><td>1</td></tr></table>"}), 2, 5, 51,
         "A table row was 1 columns wide, which is less than"},
        {"row narrower once a row span ends",
         page({"<table><tr><td rowspan=\"2\">1</td><td>2</td></tr><tr><td>3</td></tr><tr><td>4</td></tr></table>"}), 2, 5, 82,
         "A table row was 1 columns wide, which is less than the column count established by the first row (2)"},
        {"bad role", page({"<div role=\"bogus\">x</div>"}), 1, 5, 6, "Bad value \u201cbogus\u201d for attribute \u201crole\u201d"},
        {"redundant role", page({"<nav role=\"navigation\">x</nav>"}), 2, 5, 6,
         "The \u201cnavigation\u201d role is unnecessary for element \u201cnav\u201d"},
        {"heading role without level", page({"<p role=\"heading\">x</p>"}), 1, 5, 4,
         "missing required attribute \u201caria-level\u201d"},
        {"unknown aria attribute", page({"<div aria-frob=\"1\">x</div>"}), 1, 5, 6,
         "Attribute \u201caria-frob\u201d not allowed on element \u201cdiv\u201d"},
        {"no lang", {"<!DOCTYPE html>", "<html><head><title>T</title></head><body></body></html>"}, 2, 2, 1,
         "Consider adding a \u201clang\u201d attribute"},
        {"no title", {"<!DOCTYPE html>", "<html lang=\"en\"><head><meta charset=\"utf-8\"></head><body></body></html>"},
         1, 2, 45, "missing a required instance of child element \u201ctitle\u201d"},
        {"empty title", page({"<p>x</p>"}, "<title> </title>"), 1, 3, 7, "Element \u201ctitle\u201d must not be empty"},
        // Older versions: by the rules every version shares.
        {"HTML 4.01 stray end tag", olderPage(html401, {"<p>x</p></div>"}), 1, 5, 9, "Stray end tag \u201cdiv\u201d"},
        {"HTML 4.01 empty list", olderPage(html401, {"<ul></ul>"}), 1, 5, 5,
         "missing a required instance of child element \u201cli\u201d"},
        {"HTML 4.01 duplicate id", olderPage(html401, {"<p id=\"a\">x</p><p id=\"a\">y</p>"}), 1, 5, 19,
         "Duplicate ID \u201ca\u201d"},
        // References to ids (and map names) that the document does not hold.
        {"label for", page({"<p><label for=\"nowhere\">L</label></p>"}), 1, 5, 4,
         "The value of the \u201cfor\u201d attribute of the \u201clabel\u201d element must be the ID"},
        {"headers", page({"<table><tr><th id=\"h\">A</th></tr><tr><td headers=\"h x\">1</td></tr></table>"}), 1, 5, 38,
         "The \u201cheaders\u201d attribute on the element \u201ctd\u201d refers to the ID \u201cx\u201d, but there is no "
         "\u201cth\u201d element with that ID in the same table"},
        {"list", page({"<p id=\"d\"><input list=\"d\"></p>"}), 1, 5, 11,
         "The \u201clist\u201d attribute of the \u201cinput\u201d element must refer to a \u201cdatalist\u201d element"},
        {"usemap", page({"<p><img src=\"a.png\" alt=\"A\" usemap=\"#m\"></p>"}), 1, 5, 4,
         "referred to \u201cm\u201d, but there is no \u201cmap\u201d element with a \u201cname\u201d attribute"},
        {"aria-activedescendant",
         page({"<div role=\"listbox\" tabindex=\"0\" aria-activedescendant=\"gone\"><div role=\"option\">o</div></div>"}),
         1, 5, 1, "The \u201caria-activedescendant\u201d attribute references \u201cgone\u201d, which is not the ID"},
        {"form attribute", page({"<p><input form=\"nowhere\"></p>"}), 1, 5, 4,
         "The \u201cform\u201d attribute must refer to a form element"},
        {"itemref", page({"<div itemscope itemref=\"gone\">x</div>"}), 1, 5, 1,
         "The \u201citemref\u201d attribute referenced \u201cgone\u201d, but there is no element"},
        // Formatting elements that do not nest, and what the parser drops.
        {"stray formatting end tag", page({"<ul><li>a <a href=\"x\">b</a> c</a></li></ul>"}), 1, 5, 30,
         "Stray end tag \u201ca\u201d"},
        {"misnested formatting end tag", page({"<p>a <b>b <i>c</b> d</i></p>"}), 1, 5, 15,
         "End tag \u201cb\u201d violates nesting rules"},
        {"block that the repair moved out of a formatting element", page({"<div><b>x<br>", "<p>y", "<p>z</b></div>"}),
         1, 7, 1, "Element \u201cp\u201d not allowed as child of element \u201cb\u201d"},
        {"title in the body", page({"<div><title>T</title></div>"}), 1, 5, 6,
         "Element \u201ctitle\u201d not allowed as child of element \u201cdiv\u201d"},
        {"end of file after a comment of many dashes",
         {"<!DOCTYPE html>", "<html lang=\"en\"><head><title>T</title></head><body>",
          "<!-- x " + std::string(6000, '-') + " y -->", "<div>open"},
         1, 4, 10, "End of file seen and there were open elements"},
        {"style rule in body", page({"<style>", "  p { color: red }", "</style>"}), 1, 6, 3,
         "Style rule \u201cp\u201d not allowed outside an \u201c@scope\u201d rule in a \u201cstyle\u201d element in "
         "\u201cbody\u201d"},
        // Attributes that depend on each other, and their values.
        {"meta name without content", page({"<p>x</p>"}, "<meta name=\"description\"><title>T</title>"), 1, 3, 7,
         "missing one or more of the following attributes: \u201ccontent\u201d, \u201cproperty\u201d"},
        {"meta http-equiv without content", page({"<p>x</p>"}, "<meta http-equiv=\"refresh\"><title>T</title>"), 1, 3,
         7, "\u201cmeta\u201d is missing required attribute \u201ccontent\u201d"},
        {"srcset descriptor", page({"<p><img src=\"a.png\" alt=\"\" srcset=\"a.png 2\"></p>"}), 1, 5, 28,
         "Expected number followed by \u201cw\u201d or \u201cx\u201d but found \u201c2\u201d"},
        {"srcset same density", page({"<p><img src=\"a.png\" alt=\"\" srcset=\"a.png, b.png 1x\"></p>"}), 1, 5, 28,
         "Density for image \u201cb.png\u201d is identical to density for image \u201ca.png\u201d"},
        {"srcset widths without sizes", page({"<p><img src=\"a.png\" alt=\"\" srcset=\"a.png 100w\"></p>"}), 1, 5, 4,
         "the \u201csizes\u201d attribute must also be specified"},
        {"sizes without srcset", page({"<p><img src=\"a.png\" alt=\"\" sizes=\"100vw\"></p>"}), 1, 5, 4,
         "must only be specified if the \u201csrcset\u201d attribute is also specified"},
        {"sizes percentage", page({"<p><img src=\"a.png\" alt=\"\" srcset=\"a.png 9w\" sizes=\"50%\"></p>"}), 1, 5, 46,
         "Expected units (one of \u201cem\u201d"},
        {"autocomplete token", page({"<p><input autocomplete=\"foo\"></p>"}), 1, 5, 11,
         "The string \u201cfoo\u201d is not a valid autofill field name"},
        {"autocomplete order", page({"<p><input autocomplete=\"email home\"></p>"}), 1, 5, 11,
         "The token \u201chome\u201d must only appear before any autofill field names"},
        {"autocomplete section late", page({"<p><input autocomplete=\"shipping section-a email\"></p>"}), 1, 5, 11,
         "A \u201csection-*\u201d indicator must only appear as the first token"},
        {"autocomplete on a checkbox", page({"<p><input type=\"checkbox\" autocomplete=\"email\"></p>"}), 1, 5, 27,
         "only allowed when the input type is"},
        {"IPv4 part out of range", page({"<p><a href=\"http://1.2.3.999/\">x</a></p>"}), 1, 5, 7,
         "Invalid host: IPv4 address part out of range"},
        {"IPv6 compressed twice", page({"<p><a href=\"http://[1::2::3]/\">x</a></p>"}), 1, 5, 7,
         "Invalid host: Zero-compression can be used only once"},
        {"port", page({"<p><a href=\"http://example.com:80a/\">x</a></p>"}), 1, 5, 7,
         "Illegal character in port: \u201ca\u201d is not allowed"},
        {"encoded space in host", page({"<p><a href=\"http://exa%20mple.com/\">x</a></p>"}), 1, 5, 7,
         "Invalid host: Illegal character in domain: space is not allowed"},
        {"credentials in ftp URL", page({"<p><a href=\"ftp://u:p@example.com/\">x</a></p>"}), 1, 5, 7,
         "URL includes credentials"},
        {"role the element does not take", page({"<h2 role=\"region\">x</h2>"}), 1, 5, 5,
         "Bad value \u201cregion\u201d for attribute \u201crole\u201d on element \u201ch2\u201d"},
        {"role on an image without text", page({"<p><img src=\"a.png\" alt=\"\" role=\"none\"></p>"}), 1, 5, 4,
         "An \u201cimg\u201d element with a \u201crole\u201d attribute must not have an \u201calt\u201d attribute"},
        {"role an input of its type does not take", page({"<p><input type=\"radio\" role=\"button\"></p>"}), 1, 5, 4,
         "Bad value \u201cradio\u201d for attribute \u201ctype\u201d on element \u201cinput\u201d"},
        {"role a text input does not take", page({"<p><input role=\"button\"></p>"}), 1, 5, 4,
         "missing one or more of the following attributes: \u201calt\u201d, \u201ctype\u201d"},
        {"role a link does not take", page({"<p><a href=\"x\" role=\"textbox\">x</a></p>"}), 1, 5, 7,
         "Attribute \u201chref\u201d not allowed on element \u201ca\u201d"},
        {"role of a list item in a list", page({"<ul><li role=\"none\">x</li></ul>"}), 1, 5, 5,
         "An \u201cli\u201d element that is a descendant of a \u201cul\u201d"},
        {"role of a cell in a table", page({"<table><tr><td role=\"cell\">x</td></tr></table>"}), 1, 5, 12,
         "The \u201crole\u201d attribute must not be used on a \u201ctd\u201d element which has a \u201ctable\u201d ancestor"},
        {"list box role on a drop-down", page({"<p><select role=\"listbox\"><option>x</option></select></p>"}), 1, 5, 4,
         "The \u201clistbox\u201d role is not allowed for element \u201cselect\u201d without a \u201cmultiple\u201d"},
        {"role on a caption", page({"<table><caption role=\"note\">c</caption><tr><td>x</td></tr></table>"}), 1, 5, 17,
         "Attribute \u201crole\u201d not allowed on element \u201ccaption\u201d"},
        {"role an image with text does not take", page({"<p><img src=\"a.png\" alt=\"A\" role=\"presentation\"></p>"}),
         1, 5, 29, "Bad value \u201cpresentation\u201d for attribute \u201crole\u201d on element \u201cimg\u201d"},
        {"banner of the page", page({"<header role=\"banner\">h</header>"}), 2, 5, 9,
         "The \u201cbanner\u201d role is unnecessary for element \u201cheader\u201d"},
        // ARIA roles in their context, and ARIA attributes beside the element's own.
        {"role outside its context", page({"<div role=\"tab\">x</div>"}), 1, 5, 1,
         "An element with \u201crole=tab\u201d must be contained in, or owned by, an element with the \u201crole\u201d "
         "value \u201ctablist\u201d."},
        {"role outside either context", page({"<p><span role=\"menuitem\">x</span></p>"}), 1, 5, 4,
         "the \u201crole\u201d value \u201cmenubar\u201d, or \u201cmenu\u201d."},
        {"row outside a table", page({"<div role=\"row\"><div role=\"cell\">x</div></div>"}), 1, 5, 1,
         "the \u201crole\u201d value \u201ctreegrid\u201d, \u201cgrid\u201d, \u201crowgroup\u201d, or \u201ctable\u201d."},
        {"item of a list box", page({"<ul role=\"listbox\"><li role=\"listitem\">x</li></ul>"}), 1, 5, 20,
         "An \u201cli\u201d element that is a descendant of a \u201crole=listbox\u201d element or \u201crole=list\u201d "
         "element must not have any \u201crole\u201d value other than \u201cgroup\u201d or \u201coption\u201d."},
        {"item of a menu", page({"<ul role=\"menu\"><li role=\"tab\">x</li></ul>"}), 1, 5, 17,
         "An \u201cli\u201d element that is a descendant of a \u201crole=menu\u201d element or \u201crole=menubar\u201d"},
        {"selected tab without its panel",
         page({"<div role=\"tablist\"><button role=\"tab\" aria-selected=\"true\" aria-controls=\"none\">A</button></div>"}),
         1, 5, 21, "Every active \u201crole=tab\u201d element must have a corresponding \u201crole=tabpanel\u201d element."},
        {"aria-checked on a radio button", page({"<p><input type=\"radio\" name=\"r\" aria-checked=\"true\"></p>"}), 1,
         5, 33, "The \u201caria-checked\u201d attribute must not be used on an \u201cinput\u201d element which has a "
                "\u201ctype\u201d attribute whose value is \u201cradio\u201d."},
        {"check box as a toggle button", page({"<p><input type=\"checkbox\" role=\"button\"></p>"}), 1, 5, 4,
         "with a \u201crole\u201d attribute whose value is \u201cbutton\u201d must have an \u201caria-pressed\u201d"},
        {"e-mail combo box without a list", page({"<p><input type=\"email\" role=\"combobox\" aria-expanded=\"false\"></p>"}),
         1, 5, 4, "Element \u201cinput\u201d is missing required attribute \u201clist\u201d."},
        {"role a text field has", page({"<p><input type=\"url\" role=\"textbox\"></p>"}), 2, 5, 22,
         "The \u201ctextbox\u201d role is unnecessary for an \u201cinput\u201d element that has no \u201clist\u201d "
         "attribute and whose type is \u201curl\u201d."},
        {"role a typed input has", page({"<p><input type=\"range\" role=\"slider\" aria-valuenow=\"1\"></p>"}), 2, 5, 24,
         "The \u201cslider\u201d role is unnecessary for element \u201cinput\u201d whose type is \u201crange\u201d."},
        {"aria-disabled against disabled", page({"<p><button disabled aria-disabled=\"false\">b</button></p>"}), 1, 5, 21,
         "Attribute \u201caria-disabled\u201d must not be specified on elements that have attribute \u201cdisabled\u201d."},
        {"aria-required beside required", page({"<p><input required aria-required=\"true\"></p>"}), 2, 5, 20,
         "Attribute \u201caria-required\u201d is unnecessary for elements that have attribute \u201crequired\u201d."},
        {"aria-colspan unlike colspan", page({"<table><tr><td colspan=\"2\" aria-colspan=\"3\">x</td></tr></table>"}), 1,
         5, 28, "must not be specified with a different value than  attribute \u201ccolspan\u201d."},
        {"aria-hidden on content found by search", page({"<div hidden=\"until-found\" aria-hidden=\"true\">x</div>"}),
         1, 5, 27, "with \u201chidden\u201d attribute value \u201cuntil-found\u201d"},
        {"aria-placeholder beside placeholder", page({"<p><textarea placeholder=\"x\" aria-placeholder=\"x\"></textarea></p>"}),
         1, 5, 30, "The \u201caria-placeholder\u201d attribute must not be specified on elements that have a"},
        {"aria-valuemax beside max", page({"<p><meter value=\"1\" max=\"2\" aria-valuemax=\"2\">1</meter></p>"}), 1, 5,
         29, "The \u201caria-valuemax\u201d attribute must not be used on an element which has a \u201cmax\u201d attribute."},
        {"aria-valuemin on a range", page({"<p><input type=\"range\" aria-valuemin=\"0\"></p>"}), 2, 5, 24,
         "should not be used on an \u201cinput\u201d element which has a \u201ctype\u201d attribute whose value is "
         "\u201crange\u201d."},
        {"aria-selected on an option", page({"<p><select><option aria-selected=\"true\">x</option></select></p>"}), 2, 5, 20,
         "The \u201caria-selected\u201d attribute should not be used on the \u201coption\u201d element."},
        {"aria-multiselectable on a select",
         page({"<p><select multiple aria-multiselectable=\"true\"><option>x</option></select></p>"}), 2, 5, 21,
         "The \u201caria-multiselectable\u201d attribute should not be used with the \u201cselect \u201d element."},
        {"aria-hidden on a hidden input", page({"<p><input type=\"hidden\" name=\"h\" aria-hidden=\"true\"></p>"}), 1, 5,
         34, "must not be specified on an \u201cinput\u201d element whose \u201ctype\u201d attribute has the value"},
        {"state the role does not take", page({"<p><span role=\"button\" tabindex=\"0\" aria-selected=\"true\">x</span></p>"}),
         1, 5, 37, "Attribute \u201caria-selected\u201d not allowed on element \u201cspan\u201d at this point."},
        {"value of a meter", page({"<p><meter value=\"1\" aria-valuenow=\"1\">1</meter></p>"}), 1, 5, 21,
         "Attribute \u201caria-valuenow\u201d not allowed on element \u201cmeter\u201d at this point."},
        {"ARIA keyword in capitals", page({"<div aria-hidden=\"TRUE\">x</div>"}), 1, 5, 6,
         "Bad value \u201cTRUE\u201d for attribute \u201caria-hidden\u201d on element \u201cdiv\u201d."},
        {"ARIA number", page({"<div role=\"slider\" tabindex=\"0\" aria-valuenow=\"1.\">x</div>"}), 1, 5, 33,
         "Bad value \u201c1.\u201d for attribute \u201caria-valuenow\u201d on element \u201cdiv\u201d: A floating point "
         "number must not end with the decimal point."},
        {"ARIA exponent", page({"<div role=\"slider\" tabindex=\"0\" aria-valuenow=\"1e+x\">x</div>"}), 1, 5, 33,
         "Expected a digit but saw \u201cx\u201d instead."},
        {"ARIA level", page({"<div role=\"heading\" aria-level=\"0\">x</div>"}), 1, 5, 21, "Zero is not a positive integer."},
        {"state of some roles without a role", page({"<div aria-expanded=\"true\">x</div>"}), 1, 5, 1,
         "Element \u201cdiv\u201d is missing one or more of the following attributes: \u201caria-checked\u201d, "
         "\u201caria-level\u201d, \u201crole\u201d."},
        {"states that need the same", page({"<div aria-expanded=\"true\" aria-selected=\"true\">x</div>"}), 1, 5, 1,
         "Element \u201cdiv\u201d is missing one or more of the following attributes: \u201caria-checked\u201d, "
         "\u201crole\u201d."},
        {"pressed without a role", page({"<p><span aria-pressed=\"true\">x</span></p>"}), 1, 5, 4,
         "Element \u201cspan\u201d is missing required attribute \u201crole\u201d."},
        {"role on a label holding its control", page({"<p><label role=\"presentation\">N <input name=\"n\"></label></p>"}),
         1, 5, 4, "The \u201crole\u201d attribute must not be used on any \u201clabel\u201d element that is an ancestor of a "
                  "labelable element."},
        {"role on a label of a later control", page({"<p><label for=\"i\" role=\"none\">N</label> <input id=\"i\"></p>"}),
         1, 5, 4, "The \u201crole\u201d attribute must not be used on any \u201clabel\u201d element that is associated with "
                  "a labelable element."},
        {"name on an element that takes none", page({"<p><span aria-label=\"x\">x</span></p>"}), 1, 5, 10,
         "The \u201caria-label\u201d attribute must not be specified on any \u201cspan\u201d element unless the element "
         "has a \u201crole\u201d value other than \u201ccaption\u201d"},
        {"role on an option", page({"<p><select><option role=\"option\">x</option></select></p>"}), 2, 5, 20,
         "Element \u201coption\u201d does not need a \u201crole\u201d attribute."},
        {"deprecated role", page({"<ul role=\"directory\"><li>x</li></ul>"}), 2, 5, 5,
         "Bad value \u201cdirectory\u201d for attribute \u201crole\u201d on element \u201cul\u201d."},
        {"role written in capitals", page({"<div role=\"Button\" tabindex=\"0\">x</div>"}), 1, 5, 6,
         "Bad value \u201cButton\u201d for attribute \u201crole\u201d"},
        {"unknown role token", page({"<div role=\"foo button\" tabindex=\"0\">x</div>"}), 1, 5, 6,
         "Discarding unrecognized token \u201cfoo\u201d"},
        {"heading role on a heading", page({"<h3 role=\"heading\">x</h3>"}), 1, 5, 5,
         "Element \u201ch3\u201d is missing required attribute \u201caria-level\u201d."},
        {"media condition", page({"<p><img src=\"a.png\" alt=\"\" srcset=\"a.png 9w\" sizes=\"(min-width 9px) 50vw, 9vw\"></p>"}),
         1, 5, 46, "Bad media condition: Parse Error at \u201c(min-width 9px) 50vw,\u201d"},
        {"media feature value", page({"<p><img src=\"a.png\" alt=\"\" srcset=\"a.png 9w\" sizes=\"(max-width: 50%) 50vw, 9vw\"></p>"}),
         1, 5, 46, "\u201c50%\u201d is not a \u201cwidth\u201d value"},
        {"sizes auto without lazy loading", page({"<p><img src=\"a.png\" alt=\"\" sizes=\"auto\"></p>"}), 1, 5, 4,
         "only valid for lazy-loaded images"},
        {"unknown element left open", page({"<p>a <blorp>b</p>"}), 1, 5, 6, "Unclosed element \u201cblorp\u201d"},
        {"size without units", page({"<p><img src=\"a.png\" alt=\"\" srcset=\"a.png 9w\" sizes=\"(min-width: 1e3px) 5e1, 9vw\"></p>"}),
         1, 5, 46, "but found no units at \u201c5e1\u201d"},
        // A plain button's caption, where areas and list entries stand, what a list ends with.
        {"button without a value", page({"<p><input type=\"button\"></p>"}), 1, 5, 4,
         "Element \u201cinput\u201d with attribute \u201ctype\u201d whose value is \u201cbutton\u201d must have non-empty "
         "attribute \u201cvalue\u201d"},
        {"button with an empty value", page({"<p><input type=\"BUTTON\" value=\"\"></p>"}), 1, 5, 4,
         "whose value is \u201cbutton\u201d must have non-empty attribute \u201cvalue\u201d"},
        {"area outside a map", page({"<p><area href=\"a\" alt=\"A\"></p>"}), 1, 5, 4,
         "The \u201carea\u201d element must have a \u201cmap\u201d ancestor"},
        {"list entries in a div outside a dl", page({"<div><dt>t</dt><dd>d</dd></div>"}), 1, 5, 6,
         "Element \u201cdt\u201d not allowed as child of element \u201cdiv\u201d"},
        {"dl ending with a term", page({"<dl><dt>a</dt><dd>b</dd><dt>c</dt></dl>"}), 1, 5, 35,
         "Element \u201cdl\u201d is missing a required instance of child element \u201cdd\u201d"},
        {"group of a dl ending with a term", page({"<dl><div><dt>a</dt><dd>b</dd></div><div><dt>c</dt></div></dl>"}), 1, 5,
         51, "Element \u201cdiv\u201d is missing a required instance of child element \u201cdd\u201d"},
        // Rows held to the columns of col and colgroup elements.
        {"row wider than the column markup", page({"<table><col><tr><td>1</td><td>2</td></tr></table>"}), 1, 5, 37,
         "A table row was 2 columns wide and exceeded the column count established using column markup (1)"},
        {"row narrower than the column markup", page({"<table><col span=\"2\"><tr><td>1</td></tr></table>"}), 1, 5, 36,
         "A table row was 1 columns wide, which is less than the column count established using column markup (2)"},
        {"name on a role that takes none", page({"<div role=\"presentation\" aria-labelledby=\"t\"><p id=\"t\">x</p></div>"}),
         1, 5, 26, "The \u201caria-labelledby\u201d attribute must not be specified on any \u201cdiv\u201d element"},
        {"column no cell begins in", page({"<table><tr><td>1</td><td>2</td></tr><tr><td colspan=\"3\">3</td></tr></table>"}),
         1, 5, 41, "Table column 3 established by element \u201ctd\u201d has no cells beginning in it"},
        {"columns of the column markup no cell begins in", page({"<table><col span=\"3\"><tr><td colspan=\"3\">a</td></tr></table>"}),
         1, 5, 8,
         "Table columns in range 2\u20263 established by element \u201ccol\u201d have no cells beginning in them"},
        {"row no cell begins on", page({"<table><tr><td>a</td></tr><tr></tr></table>"}), 1, 5, 31,
         "Row 2 of a row group established by a \u201ctbody\u201d element has no cells beginning on it"},
        {"cell past the end of its row group", page({"<table><tr><td rowspan=\"2\">a</td></tr></table>"}), 1, 5, 12,
         "Table cell spans past the end of its row group established by a \u201ctbody\u201d element"},
        {"file URL without slashes", page({"<p><a href=\"file:/etc/x\">x</a></p>"}), 1, 5, 7,
         "\"file\" scheme is not followed by \"//\""},
        {"namespace prefix", page({"<div xmlns:xlink=\"http://www.w3.org/1999/xlink\">x</div>"}), 1, 5, 6,
         "Attribute \u201cxmlns:xlink\u201d not allowed here"},
        {"link without a relation", page({"<p>x</p>"}, "<link href=\"a.css\"><title>T</title>"), 1, 3, 7,
         "Element \u201clink\u201d is missing one or more of the following attributes: \u201citemprop\u201d, "
         "\u201cproperty\u201d, \u201crel\u201d"},
        {"compatibility mode other than edge", page({"<p>x</p>"}, "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=11\"><title>T</title>"),
         1, 3, 7, "must have a \u201ccontent\u201d attribute with the value \u201cIE=edge\u201d"},
        {"area with a text but nowhere to go", page({"<map name=\"m\"><area alt=\"A\"></map>"}), 1, 5, 15,
         "Element \u201carea\u201d is missing required attribute \u201chref\u201d"},
        {"HTML 4.01 length in pixels", olderPage(html401, {"<p><img src=\"a.png\" alt=\"\" height=\"14px\"></p>"}), 1, 5, 28,
         "Expected a digit but saw \u201cp\u201d"},
        {"trailing slash", page({"<p>a<br/>b</p>"}), 4, 5, 5,
         "Trailing slash on void elements has no effect and interacts badly with unquoted attribute values"},
        {"XHTML 1.0 unclosed element", olderPage(xhtml10, {"<div><b>x</div>"}), 1, 5, 6,
         "Unclosed element \u201cb\u201d"},
        {"XHTML 1.0 bad URL", olderPage(xhtml10, {"<p><a href=\"a%2\">x</a></p>"}), 1, 5, 7,
         "not followed by two hexadecimal digits"},
        {"XHTML 1.0 CSS in style", olderPage(xhtml10, {"<p style=\"colr: red\">x</p>"}), 1, 5, 11, "colr"},
        // The summary of a details element, and what a details element starts with.
        {"state on a summary", page({"<details><summary aria-expanded=\"true\">S</summary>x</details>"}), 1, 5, 10,
         "The \u201caria-expanded\u201d attribute must not be used on any \u201csummary\u201d element that is a summary "
         "for its parent \u201cdetails\u201d element."},
        {"details starting with another element", page({"<details><p>x</p><summary>S</summary></details>"}), 1, 5, 10,
         "Element \u201cdetails\u201d is missing a required instance of child element \u201csummary\u201d."},
        {"summary after the start", page({"<details><p>x</p><summary>S</summary></details>"}), 1, 5, 18,
         "Element \u201csummary\u201d not allowed as child of element \u201cdetails\u201d in this context. (Suppressing "
         "further errors from this subtree.)"},
        {"details starting with text", page({"<details>", "  Text <summary>S</summary></details>"}), 1, 6, 3,
         "Text not allowed in element \u201cdetails\u201d in this context."},
        // States and properties of some roles on elements of other roles, without a role.
        {"list item", page({"<ul><li aria-checked=\"true\">a</li></ul>"}), 1, 5, 5,
         "Element \u201cli\u201d is missing one or more of the following attributes: \u201crole\u201d."},
        {"anchor", page({"<p><a aria-checked=\"true\">x</a></p>"}), 1, 5, 4,
         "Element \u201ca\u201d is missing one or more of the following attributes: \u201chref\u201d, \u201crole\u201d."},
        {"link", page({"<p><a href=\"#\" aria-level=\"2\">x</a></p>"}), 1, 5, 4,
         "Element \u201ca\u201d is missing required attribute \u201crole\u201d."},
        {"link refusing a property", page({"<p><a href=\"#\" aria-sort=\"ascending\">x</a></p>"}), 1, 5, 16,
         "Attribute \u201caria-sort\u201d not allowed on element \u201ca\u201d at this point."},
        {"button", page({"<p><button aria-selected=\"true\">x</button></p>"}), 1, 5, 4,
         "Element \u201cbutton\u201d is missing one or more of the following attributes: \u201caria-checked\u201d, "
         "\u201crole\u201d, \u201ctype\u201d."},
        {"input without a type", page({"<p><input aria-expanded=\"true\" name=\"n\"></p>"}), 1, 5, 4,
         "Element \u201cinput\u201d is missing one or more of the following attributes: \u201calt\u201d, \u201clist\u201d, "
         "\u201crole\u201d, \u201ctype\u201d."},
        {"text field refusing a state", page({"<p><input type=\"text\" name=\"n\" aria-checked=\"true\"></p>"}), 1, 5,
         32, "Attribute \u201caria-checked\u201d not allowed on element \u201cinput\u201d at this point."},
        {"e-mail field expanding without a list", page({"<p><input type=\"email\" name=\"n\" aria-expanded=\"true\"></p>"}),
         1, 5, 4, "Element \u201cinput\u201d is missing required attribute \u201clist\u201d."},
        {"table cell", page({"<table><tr><td aria-pressed=\"true\">1</td></tr></table>"}), 1, 5, 12,
         "Element \u201ctd\u201d is missing required attribute \u201crole\u201d."},
        // Labels and lists of suggestions.
        {"label naming no control", page({"<p><label for=\"d1\">L</label></p><div id=\"d1\">d</div>"}), 1, 5, 4,
         "The value of the \u201cfor\u201d attribute of the \u201clabel\u201d element must be the ID of a non-hidden form "
         "control."},
        {"block in a datalist", page({"<datalist id=\"d\"><div>x</div><option value=\"a\"></datalist>"}), 1, 5, 18,
         "Element \u201cdiv\u201d not allowed as child of element \u201cdatalist\u201d"},
        {"unknown role token, in full", page({"<div role=\"foo button\" tabindex=\"0\">x</div>"}), 1, 5, 6,
         "Discarding unrecognized token \u201cfoo\u201d from value of attribute \u201crole\u201d. Browsers ignore any token "
         "that is not a defined ARIA non-abstract role."},
        {"empty ID reference", page({"<div role=\"combobox\" aria-expanded=\"false\" aria-errormessage=\"\">x</div>"}),
         1, 5, 44,
         "Bad value \u201c\u201d for attribute \u201caria-errormessage\u201d on element \u201cdiv\u201d: An ID must not be "
         "the empty string."},
        {"blank ID references", page({"<div role=\"combobox\" aria-expanded=\"false\" aria-controls=\" \">x</div>"}),
         1, 5, 44,
         "Bad value \u201c \u201d for attribute \u201caria-controls\u201d on element \u201cdiv\u201d: An IDREFS value must "
         "contain at least one non-whitespace character."},
        {"button role on a summary", page({"<details><summary role=\"button\">S</summary>x</details>"}), 2, 5, 19,
         "The \u201cbutton\u201d role is unnecessary for element \u201csummary\u201d."},
        // ARIA warnings.
        {"tab inside a tab",
         page({"<div role=\"tablist\"><div role=\"tab\" aria-selected=\"false\"><span role=\"tab\">x</span></div></div>"}),
         2, 5, 59,
         "An element with the attribute \u201crole=tab\u201d should not appear as a descendant of an element with the "
         "attribute \u201crole=tab\u201d."},
        {"none with a global state", page({"<div role=\"none\" aria-label=\"x\">n</div>"}), 2, 5, 6,
         "The \u201cnone\u201d role does not affect elements that have global ARIA attributes."},
        {"control state on presentation", page({"<div role=\"presentation\" aria-disabled=\"true\">p</div>"}), 2, 5, 26,
         "The \u201caria-disabled\u201d attribute should not be used on any element which has \u201crole=presentation\u201d."},
        {"active descendant outside",
         page({"<div role=\"listbox\" aria-activedescendant=\"o1\" tabindex=\"0\"></div>",
               "<div role=\"listbox\"><div role=\"option\" id=\"o1\" aria-selected=\"true\">o</div></div>"}),
         2, 5, 21,
         "Attribute \u201caria-activedescendant\u201d value should either refer to a descendant element, or should be "
         "accompanied by attribute \u201caria-owns\u201d."},
        {"deprecated drag state", page({"<div aria-grabbed=\"false\">g</div>"}), 2, 5, 6,
         "The \u201caria-grabbed\u201d attribute is deprecated and should not be used. Support for it is poor and is "
         "unlikely to improve."},
    };
    // Every document runs as a job of its own on the shared cfg, and its handle is freed before
    // the next one starts.
    for (const auto& c : cases) {
        int32_t result = runLines(cfg, 6, c.lines);
        // A negative result is no handle, so nothing below may use it. Being a fatal check, this
        // ends the whole test, and the rows after the failing one do not run.
        ASSERT_GE(result, 0) << c.what;
        auto messages = messagesOf(result);
        // Type, line, character and text must all fit in one and the same message. The right text
        // at a wrong place, or the right place with another text, does not count. The order of the
        // messages plays no part here.
        bool found = std::any_of(messages.begin(), messages.end(), [&](const ReadMessage& m) {
            return m.type == c.type && m.line == c.line && m.character == c.character &&
                   m.text.find(c.part) != std::string::npos;
        });
        // describe() runs just when the check fails, as the streamed part of a check is evaluated
        // in that case alone, so a row that passes does not pay for the list.
        EXPECT_TRUE(found) << c.what << describe(messages);
        for (const auto& m : messages) {
            // rfind with position 0 can match at the very start alone, so this asks whether the
            // category begins with "HTML". Every such message of the document must have an ID
            // above 10000, also those the row does not look for; messages of other categories are
            // passed over.
            if (m.category.rfind("HTML", 0) == 0) {
                // Not fatal, so one run shows all the messages whose ID is too low, and the handle
                // is still freed.
                EXPECT_GT(m.id, 10000) << c.what << ": " << m.text;
            }
        }
        // Comes last because messagesOf needed the handle open; the checks above work on the list
        // it returned.
        e.ZorpFreeHandle(result, 0);
    }
}

// Inside an element out of place no further element is reported out of
// place, nor an attribute, its value or a missing attribute, as the
// reference checker does; other faults inside it still are.
TEST_F(HtmlConformance, NothingIsOutOfPlaceInsideAnElementOutOfPlace)
{
    // The div may not stand in the ul, and the things inside it would each give a message
    // elsewhere: the li outside a list, center as obsolete, frob as an unknown attribute, "a b" as
    // a bad ID, the img without src and the span with aria-pressed but no role. The table of
    // message classes has a row for each kind. Of all these, just the div and the center may show
    // up here.
    int32_t result =
        runLines(cfg, 6, page({"<ul><div><li><center frob=\"1\" id=\"a b\">c</center><img alt=\"\"><span "
                               "aria-pressed=\"true\">p</span></li></div></ul>"}));
    auto messages = messagesOf(result);
    // Counts messages, not occurrences: a message that holds the text twice still counts once.
    auto count = [&](const std::string& part) {
        return std::count_if(messages.begin(), messages.end(),
                             [&](const ReadMessage& m) { return m.text.find(part) != std::string::npos; });
    };
    // The one is the div in the ul; a second would mean that something inside it, such as the li,
    // was reported as well.
    EXPECT_EQ(count("not allowed as child of element"), 1) << describe(messages);
    // This one stays: that center is obsolete does not depend on where it stands.
    EXPECT_EQ(count("\u201ccenter\u201d element is obsolete"), 1) << describe(messages);
    EXPECT_EQ(count("Attribute \u201cfrob\u201d"), 0) << describe(messages);
    // Stands for attribute values: id="a b" is the bad one in this document.
    EXPECT_EQ(count("Bad value"), 0) << describe(messages);
    // Two elements are held to this: the img has no src, and the span's aria-pressed calls for a
    // role.
    EXPECT_EQ(count("missing required attribute"), 0) << describe(messages);
    e.ZorpFreeHandle(result, 0);
}

// An older version's own elements and attributes are not obsolete there, its
// doctype is no error, and what it did not require is not required there (a
// link's relation, the browser's edge mode, an area's link, pixel lengths).
TEST_F(HtmlConformance, OlderVersionsKeepTheirOwnElements)
{
    // Runs the same document under both doctypes. In it stand things that give an error in a page
    // with the modern doctype, such as center, a percentage as the width of an image, and an area
    // with a text but no href. The map named m is there so that usemap="#m" has something to refer
    // to and does not give an error of its own.
    for (const std::string& doctype : {html401, xhtml10}) {
        std::vector<std::string> lines = olderPage(doctype, {"<center><font color=\"red\">x</font></center>",
                                                             "<table border=\"1\" width=\"100%\"><tr><td>1</td></tr></table>",
                                                             "<p><a name=\"anchor\" href=\"#x\">y</a><br /></p>",
                                                             "<p><img src=\"a.png\" alt=\"A\" width=\"50%\" usemap=\"#m\"></p>",
                                                             "<map name=\"m\"><area shape=\"rect\" coords=\"0,0,1,1\" alt=\"A\"></map>"});
        lines[2] = "<head><title>Old</title><link rev=\"made\" href=\"mailto:a@example.org\">"
                   "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=11\"></head>";
        int32_t result = runLines(cfg, 6, lines);
        auto messages = messagesOf(result);
        // 6000 is the number of errors and 6001 that of warnings, as the result counts them.
        // Messages of other types are not held against the page: under the HTML 4.01 doctype "<br
        // />" gives a note of type 4, as the test of trailing slashes shows, and that must not
        // fail this one.
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6000), 0) << doctype << describe(messages);
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6001), 0) << doctype << describe(messages);
        e.ZorpFreeHandle(result, 0);
    }
}

// Elements that the repair of misnested formatting elements closes are not
// reported unclosed: only the end tag that broke the nesting is.
TEST_F(HtmlConformance, RepairOfMisnestingLeavesNoUnclosedElements)
{
    int32_t result = runLines(cfg, 6, page({"<p><a href=\"x\"><span>x</a></span></p>", "<p>a <b>b <i>c</b> d</i></p>",
                                            "<div><a href=\"x\"><span>t", "<a href=\"y\">u</a>", "</span></div>"}));
    auto messages = messagesOf(result);
    // Looks at every message of the job, so a single report of a span or an i as unclosed fails
    // it. A span left open in a div that ends is reported, as the table of message classes shows,
    // because there no formatting element is repaired.
    for (const auto& m : messages) EXPECT_EQ(m.text.find("Unclosed element"), std::string::npos) << describe(messages);
    // Compares line and text but no character. The misnestings are on lines of their own, so the
    // line is enough to tell them apart.
    auto has = [&](int32_t line, const std::string& part) {
        return std::any_of(messages.begin(), messages.end(), [&](const ReadMessage& m) {
            return m.line == line && m.text.find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(has(5, "End tag \u201ca\u201d violates nesting rules")) << describe(messages);
    EXPECT_TRUE(has(6, "End tag \u201cb\u201d violates nesting rules")) << describe(messages);
    EXPECT_TRUE(has(8, "End tag \u201ca\u201d violates nesting rules")) << describe(messages);
    e.ZorpFreeHandle(result, 0);
}

// A role that needs a context finds it in any ancestor, by the ancestor's
// "role" as written or its own role, or in an element of that role that owns
// it by "aria-owns", wherever that stands.
TEST_F(HtmlConformance, RolesFindTheirContextAboveOrByOwner)
{
    struct Case {
        // What goes into the body. The tablist may stand two levels above the tab, or be a later
        // element that owns it by one ID among several. A group that owns the tab does not help,
        // and "bogus tablist" on an ancestor does not either, since the attribute is compared as a
        // whole and not token by token.
        const char* body;
        // How many elements of the row lack their context. The row with ul and menu holds two
        // candidates and expects 1, so one of them finds a context and the other does not. An
        // option role inside a drop-down select is reported, while a cell role inside the td of a
        // table is not. The content of a template is not judged and gives 0.
        int reported;
    } cases[] = {
        {"<div role=\"tablist\"><div><span role=\"tab\">x</span></div></div>", 0},
        {"<p><span role=\"tab\" id=\"t\">x</span></p><div role=\"tablist\" aria-owns=\"a t\"></div>", 0},
        {"<div role=\"group\" aria-owns=\"t\"></div><p><span role=\"tab\" id=\"t\">x</span></p>", 1},
        {"<div role=\"bogus tablist\"><span role=\"tab\">x</span></div>", 1},
        {"<template><span role=\"tab\">x</span></template>", 0},
        {"<ul><li><span role=\"listitem\">x</span></li></ul><menu><li><span role=\"listitem\">y</span></li></menu>", 1},
        {"<table><tr><td><span role=\"cell\">x</span></td></tr></table>", 0},
        {"<p><select><option role=\"option\">x</option></select></p>", 1},
        {"<ul><div><span role=\"tab\">x</span></div></ul>", 1},
    };
    for (const auto& c : cases) {
        int32_t result = runLines(cfg, 6, page({c.body}));
        auto messages = messagesOf(result);
        // The text looked for is the part these messages share, without the name of the role, so
        // one search serves tab, listitem, cell and option alike. The full wording for single
        // roles is checked in the table of message classes.
        auto reported = std::count_if(messages.begin(), messages.end(), [](const ReadMessage& m) {
            return m.text.find("must be contained in, or owned by") != std::string::npos;
        });
        // Equality matters both ways: a row with 0 fails when a context was there but not found, a
        // row with 1 when something was accepted that is no context.
        EXPECT_EQ(reported, c.reported) << c.body << describe(messages);
        e.ZorpFreeHandle(result, 0);
    }
}

// A list item's role is judged by every ancestor: a "role=list", "listbox",
// "menu" or "menubar" anywhere above it, in any case and among other tokens,
// and a list without a role only where no ancestor has a "role" at all.
TEST_F(HtmlConformance, ListItemRolesFollowEveryAncestor)
{
    // Whether a role fits depends on the list. An option passes the rule for list boxes but not
    // the one for lists, so the last row expects 1, 0, 0. Under a list box, an li with the role
    // "tab" is reported once, while one with "tab option" is not: a fitting token among others is
    // enough.
    struct Case {
        const char* body;
        // Expected numbers for three messages. In the first row the li has the role menuitem, with
        // a "role=menu" directly above it and a "role=list" further up. The menu accepts menuitem,
        // so menu is 0; the list does not, and that counts in both list and listBox, because the
        // message on list boxes covers "role=list" as well. In the row with nested lists the outer
        // li is reported but the inner one is not, as an ancestor of it has a role.
        int list, listBox, menu;
    } cases[] = {
        {"<div role=\"list\"><div><ul role=\"menu\"><li role=\"menuitem\">x</li></ul></div></div>", 1, 1, 0},
        {"<div role=\"listbox\"><ul><li role=\"tab\">x</li></ul></div>", 0, 1, 0},
        {"<div role=\"menu\"><ul><li role=\"tab\">x</li></ul></div>", 0, 0, 1},
        {"<div role=\"x Menu\"><ul><li role=\"tab\">x</li></ul></div>", 0, 0, 1},
        {"<ul><li role=\"none\"><ul><li role=\"none\">x</li></ul></li></ul>", 1, 0, 0},
        {"<ul role=\"listbox\"><li role=\"tab option\">x</li><li role=\"presentation\">y</li></ul>", 0, 0, 0},
        {"<ul role=\"list\"><li role=\"option\">x</li></ul>", 1, 0, 0},
    };
    // The rule for plain lists gives way as soon as an ancestor has a role. That is why the ul
    // inside a "role=listbox" or "role=menu" expects 0 for list: its li is judged by the div
    // further up, although the ul itself is nearer and has no role.
    for (const auto& c : cases) {
        int32_t result = runLines(cfg, 6, page({c.body}));
        auto messages = messagesOf(result);
        // Made anew for each body because it refers to that body's list of messages.
        auto count = [&](const std::string& part) {
            return std::count_if(messages.begin(), messages.end(),
                                 [&](const ReadMessage& m) { return m.text.find(part) != std::string::npos; });
        };
        // These are the early parts of three different messages. The closing quotation mark
        // belongs to the text, so "role=menu" here cannot be taken for the start of a longer role
        // name.
        EXPECT_EQ(count("descendant of a \u201cul\u201d"), c.list) << c.body << describe(messages);
        EXPECT_EQ(count("descendant of a \u201crole=listbox\u201d"), c.listBox) << c.body << describe(messages);
        // A "role=menubar" ancestor falls under this message too, as its text names both roles.
        EXPECT_EQ(count("descendant of a \u201crole=menu\u201d"), c.menu) << c.body << describe(messages);
        e.ZorpFreeHandle(result, 0);
    }
}

// The slash of "<br/>" is worth a note in HTML syntax only: not on foreign
// elements, not where it ends an unquoted value, not on an XHTML page.
TEST_F(HtmlConformance, TrailingSlashNotedOnlyInHtmlSyntax)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // Where notes are due. In the HTML row "<br/>" starts at 5 and "<br />" at 11. "<br>" has
        // no slash, src=a/ ends in a slash that belongs to the value, and path is an SVG element,
        // so two notes remain. The XHTML row holds two slashes and expects none.
        std::vector<int32_t> characters;   // of the notes, all on line 5
    } cases[] = {
        {"HTML", page({"<p>a<br/>b<br />c<br>d<img alt=\"\" src=a/></p><svg><path d=\"M0 0\"/></svg>"}), {5, 11}},
        {"HTML 4.01", olderPage(html401, {"<p>a<br />b</p>"}), {5}},
        {"XHTML 1.0", olderPage(xhtml10, {"<p>a<br />b<img src=\"a.png\" alt=\"\" /></p>"}), {}},
    };
    for (const auto& c : cases) {
        int32_t result = runLines(cfg, 6, c.lines);
        auto messages = messagesOf(result);
        // Gathers the places of the notes in the order they come, so that the one comparison after
        // the loop checks number, order and place together. A note for src=a/ or for the path
        // would make the list too long.
        std::vector<int32_t> characters;
        for (const auto& m : messages)
            if (m.text.starts_with("Trailing slash")) {
                // Type 4 is neither an error nor a warning, so such a note leaves 6000 and 6001
                // alone, and a valid page with "<col />" can still pass a test that demands 0 of
                // both.
                EXPECT_EQ(m.type, 4) << c.what;
                EXPECT_EQ(m.line, 5) << c.what;
                characters.push_back(m.character);
            }
        EXPECT_EQ(characters, c.characters) << c.what << describe(messages);
        e.ZorpFreeHandle(result, 0);
    }
}

// Turns the question round: its tests fail on a message too many, where the table of message
// classes fails on one that does not come.
class HtmlConformanceFalsePositives : public EngineContract {};

// Valid modern documents: no error and no warning.
TEST_F(HtmlConformanceFalsePositives, ValidModernDocumentsGiveNoMessage)
{
    struct Case {
        // The name shown in a failure. In the row that ends with column markup, the two tables
        // count in different ways: a col with span 2 inside a colgroup makes 2 columns, filled
        // once by a cell with colspan 2 and once by two cells, while a colgroup with span 2 and a
        // col after it make 3, filled by three cells.
        const char* what;
        std::vector<std::string> body;
        std::string doctype = "<!DOCTYPE html>";
    } cases[] = {
        {"the legacy doctype string", {"<p>x</p>"}, "<!DOCTYPE html SYSTEM \"about:legacy-compat\">"},
        {"text values of CSS Text 3 and 4",
         {"<p style=\"word-wrap: anywhere; overflow-wrap: anywhere; word-break: auto-phrase; text-align: justify-all\">a</p>",
          "<p style=\"text-wrap: wrap pretty; white-space: preserve nowrap; letter-spacing: 5%; word-spacing: 1%\">b</p>",
          "<p style=\"white-space: break-spaces; white-space-collapse: preserve-breaks; text-wrap-mode: nowrap; "
          "text-wrap-style: balance; white-space-trim: discard-before discard-after\">c</p>"}},
        {"boxes of CSS Box Alignment, Sizing 4 and Logical Properties",
         {"<div style=\"display: flex; gap: 1em 2%; row-gap: normal; aspect-ratio: auto 16 / 9\">",
          "<p style=\"position: absolute; inset: 0 auto; inset-inline: 10% auto; aspect-ratio: 1.5\">x</p></div>"}},
        {"colors of CSS Color 4 and 5",
         {"<p style=\"color: color(display-p3 1 0.5 0); background-color: oklch(70% 0.1 200 / 50%)\">a</p>",
          "<p style=\"color: lab(50% 40 59.5); border-color: oklab(0.6 -0.1 0.1); outline-color: lch(52% 72 56deg)\">b</p>",
          "<p style=\"color: rgb(0 0 0 / 50%); background: hsl(120 100 50); accent-color: hwb(194 0 0 / none)\">c</p>",
          "<p style=\"color: color-mix(in oklch longer hue, red 40%, blue); background-color: light-dark(white, black); "
          "border-color: Canvas; outline-color: color(xyz-d65 0.1 0.2 none)\">d</p>"}},
        {"empty href", {"<p><a href=\"\">this page</a> <a href=\"#\">top</a></p>"}},
        {"custom elements", {"<my-widget some-setting=\"1\"><p>x</p></my-widget>"}},
        {"template", {"<template id=\"row\"><tr><td>cell</td></tr></template>"}},
        {"dialog", {"<dialog open><p>Hello</p><form method=\"dialog\"><button>OK</button></form></dialog>"}},
        {"picture",
         {"<picture><source srcset=\"a.webp\" type=\"image/webp\"><img src=\"a.jpg\" alt=\"A cat\"></picture>"}},
        {"inline SVG",
         {"<svg viewBox=\"0 0 10 10\" width=\"10\" height=\"10\"><circle cx=\"5\" cy=\"5\" r=\"4\" "
          "style=\"fill: red; stroke: blue; stroke-width: 1\"/><path d=\"M0 0L10 10\"/></svg>"}},
        {"MathML", {"<p><math><mi>x</mi><mo>=</mo><mn>2</mn></math></p>"}},
        {"ARIA used correctly",
         {"<nav aria-label=\"Main\"><ul><li><a href=\"/\" aria-current=\"page\">Home</a></li></ul></nav>",
          "<div role=\"button\" tabindex=\"0\" aria-pressed=\"false\">Toggle</div>",
          "<div role=\"heading\" aria-level=\"2\">Section</div>"}},
        {"p closed by a block", {"<p>one", "<div>two</div>", "<p>three", "<ul><li>a<li>b</ul>"}},
        {"headings in order", {"<h1>A</h1>", "<h2>B</h2>", "<h3>C</h3>", "<h2>D</h2>"}},
        {"typed values",
         {"<p lang=\"en-GB\" data-x=\"1\" id=\"p1\"><time datetime=\"2024-05-01\">May</time>",
          "<a href=\"https://example.org/a%20b?q=1&amp;r=2#frag\" hreflang=\"de\" type=\"text/html\">x</a>",
          "<input type=\"checkbox\" id=\"c1\" checked> <input type=\"number\" min=\"1\" max=\"9\">",
          "<label for=\"c1\">L</label></p>"}},
        {"tables", {"<table><caption>C</caption><thead><tr><th scope=\"col\">A</th><th>B</th></tr></thead>",
                    "<tbody><tr><td rowspan=\"2\">1</td><td>2</td></tr><tr><td>3</td></tr>",
                    "<tr><td colspan=\"2\">4</td></tr></tbody></table>"}},
        {"references to ids defined later",
         {"<p><label for=\"name\">Name</label> <input id=\"name\" list=\"names\" aria-describedby=\"hint\">",
          "<img src=\"a.png\" alt=\"A\" usemap=\"#shapes\"> <button aria-controls=\"menu\">M</button></p>",
          "<div role=\"dialog\" aria-labelledby=\"t1 t2\"><p id=\"t1\">T</p><p id=\"t2\">U</p></div>",
          "<table><tr><td headers=\"c1 c2\">1</td><th id=\"c1\">A</th><th id=\"c2\">B</th></tr></table>",
          "<datalist id=\"names\"><option value=\"A\"></datalist>",
          "<map name=\"shapes\"><area shape=\"rect\" coords=\"0,0,1,1\" href=\"#\" alt=\"A\"></map>",
          "<p id=\"hint\">Hint</p><ul id=\"menu\"><li>x</li></ul>"}},
        {"image candidates",
         {"<img src=\"a.png\" alt=\"A\" srcset=\"a.png 1x, b.png 1.5x, c.png 2x\">",
          "<img src=\"a.png\" alt=\"A\" srcset=\"a.png 480w, b.png 800w\" "
          "sizes=\"(max-width: 600px) 480px, calc(100vw - 2em)\">",
          "<img src=\"a.png\" alt=\"A\" srcset=\"a.png 100w\" sizes=\"auto\" loading=\"lazy\">",
          "<picture><source srcset=\"a.png 100w\" sizes=\"50vw\"><img src=\"a.png\" alt=\"A\"></picture>"}},
        {"autofill",
         {"<form autocomplete=\"off\"><input autocomplete=\"section-a shipping home tel\"> <input autocomplete=\"Email\">",
          "<input type=\"hidden\" autocomplete=\"username webauthn\"> <textarea autocomplete=\"street-address\"></textarea>",
          "<select autocomplete=\"country\"><option>x</option></select></form>"}},
        {"hosts",
         {"<p><a href=\"http://[::1]:8080/\">a</a> <a href=\"http://[2001:db8::ffff:1.2.3.4]/\">b</a>",
          "<a href=\"https://192.168.0.1/\">c</a> <a href=\"http://ex_ample.com./x\">d</a> "
          "<a href=\"mailto:someone@example.org\">e</a></p>"}},
        {"roles each element takes",
         {"<nav role=\"tablist\"><button role=\"tab\" aria-selected=\"true\" aria-controls=\"tp\">t</button></nav>",
          "<div role=\"tabpanel\" id=\"tp\">p</div>",
          "<ul role=\"menu\"><li role=\"menuitem\">x</li></ul> <h2 role=\"presentation\">x</h2>",
          "<hr role=\"doc-pagebreak\"> <p><img src=\"a.png\" alt=\"A\" role=\"button\"></p>"}},
        {"roles that fit their context",
         {"<main><header role=\"banner\">h</header><footer role=\"contentinfo\">f</footer></main>",
          "<table role=\"presentation\"><tr><td>x</td></tr></table> <ul role=\"tree\"><li role=\"treeitem\">x</li></ul>",
          "<p><input type=\"checkbox\" role=\"switch\"> <input type=\"text\" role=\"combobox\" aria-expanded=\"false\">",
          "<input type=\"button\" value=\"Go\" role=\"link\"> <a href=\"#\" role=\"button\">b</a></p>",
          "<section role=\"doc-chapter\"><h2>Chapter</h2></section>"}},
        {"ARIA widgets in their context",
         {"<div role=\"tablist\"><button role=\"tab\" aria-selected=\"true\" aria-controls=\"p1\">A</button> "
          "<div><a href=\"#p2\" role=\"tab\" id=\"t2\">B</a></div></div>",
          "<div role=\"tabpanel\" id=\"p1\">a</div><div role=\"tabpanel\" aria-labelledby=\"t2\" hidden>b</div>",
          "<ul role=\"listbox\"><li role=\"option\" aria-selected=\"true\">a</li><li role=\"none\"><span "
          "role=\"option\">b</span></li></ul>",
          "<div role=\"menubar\"><div role=\"menuitem\">File</div><div role=\"menu\"><div role=\"group\"><div "
          "role=\"menuitemradio\" aria-checked=\"false\">r</div></div></div></div>",
          "<ul role=\"tree\"><li role=\"treeitem\">t<ul role=\"group\"><li role=\"treeitem\">u</li></ul></li></ul>",
          "<div role=\"grid\"><div role=\"rowgroup\"><div role=\"row\"><span role=\"columnheader\">h</span><span "
          "role=\"gridcell\">c</span></div></div></div>",
          "<div role=\"tablist\"><ul><li role=\"tab\">c</li></ul></div>"}},
        {"combo boxes with a list",
         {"<label for=\"c\">C</label> <input id=\"c\" role=\"combobox\" aria-expanded=\"true\" aria-controls=\"lb\">",
          "<ul role=\"listbox\" id=\"lb\"><li role=\"option\" aria-selected=\"false\">a</li></ul>",
          "<p><input type=\"email\" list=\"mails\"> <input type=\"text\" role=\"combobox\" aria-expanded=\"false\"></p>",
          "<datalist id=\"mails\"><option value=\"a@example.org\"></datalist>"}},
        {"ARIA beside the element's own attributes",
         {"<p><input type=\"checkbox\" role=\"button\" aria-pressed=\"false\"> <button type=\"button\" "
          "aria-pressed=\"true\">B</button>",
          "<input type=\"range\" aria-valuenow=\"5\"> <input aria-required=\"true\" aria-disabled=\"true\">",
          "<input type=\"checkbox\" role=\"switch\"> <button aria-describedby=\"later-by-script\">C</button>",
          "<a href=\"#\" aria-label=\"Top\">T</a> <span role=\"img\" aria-label=\"Star\">*</span></p>",
          "<div role=\"region\" aria-labelledby=\"r\"><p id=\"r\">R</p></div>"}},
        {"ARIA without a role",
         {"<figure aria-expanded=\"false\"><p aria-hidden=\"true\">x</p></figure>",
          "<div aria-live=\"polite\" aria-busy=\"false\" aria-atomic=\"true\">y</div>",
          "<p><label role=\"none\">N <input type=\"hidden\" name=\"h\"></label></p>"}},
        {"ARIA values",
         {"<div role=\"slider\" tabindex=\"0\" aria-valuenow=\"-1.5e-3\" aria-valuemin=\"-2\" aria-valuemax=\"1E2\">s</div>",
          "<div role=\"list\" aria-live=\"polite\" aria-relevant=\"additions text\"><div role=\"listitem\" "
          "aria-setsize=\"-1\" aria-posinset=\"3\">i</div></div>",
          "<div role=\"checkbox\" tabindex=\"0\" aria-checked=\"mixed\">c</div> <p><a href=\"#\" aria-current=\"page\" "
          "aria-haspopup=\"menu\">a</a></p>"}},
        {"images that size themselves",
         {"<picture><source srcset=\"a.png 100w\"><img src=\"a.png\" alt=\"A\" loading=\"lazy\" sizes=\"auto\"></picture>",
          "<img src=\"a.png\" alt=\"A\" loading=\"lazy\" sizes=\"auto\">",
          "<img src=\"a.png\" alt=\"A\" srcset=\"a.png 100w\" loading=\"lazy\" sizes=\"auto, (min-width: 30em) 50vw, 100vw\">",
          "<img src=\"a.png\" alt=\"A\" srcset=\"a.png 100w\" sizes=\"(min-width: 30em) and (max-width: 50em) 50vw, "
          "(width >= 600px) 30vw, not (color) 20vw, ((orientation: landscape)) calc(100vw - (2 * 1em)), 100vw\">"}},
        {"form owners and items",
         {"<form id=\"f\"></form><p><input form=\"f\" name=\"q\"> <output form=\"f\">o</output></p>",
          "<div itemscope itemref=\"extra\"></div><p id=\"extra\">x</p>"}},
        {"ARIA references that need no target in the page",
         {"<button aria-controls=\"panel\">x</button> <div role=\"region\" aria-labelledby=\"t\" aria-describedby=\"u\">x</div>"}},
        {"names on elements and roles that take one",
         {"<p><a href=\"#\" aria-label=\"Top\">x</a> <span role=\"button\" tabindex=\"0\" aria-label=\"Go\">x</span></p>",
          "<section aria-label=\"S\"><div role=\"region\" aria-labelledby=\"h\"><h2 id=\"h\">H</h2></div></section>"}},
        {"file URLs, prefixed names in SVG, rows that row spans fill",
         {"<p><a href=\"file:///etc/x\">x</a> <a href=\"file://host/x\">y</a></p>",
          "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><a xlink:href=\"#x\"><text>t</text></a></svg>",
          "<table><tr><td rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr></table>"}},
        {"rows that spans from above fill, to the end of the row group as well",
         {"<table><tr><td rowspan=\"0\">a</td><td colspan=\"2\" rowspan=\"2\">b</td><td>c</td></tr>",
          "<tr><td>d</td></tr><tr><td>e</td><td>f</td><td>g</td></tr></table>"}},
        {"lengths with an exponent",
         {"<img src=\"a.png\" alt=\"A\" srcset=\"a.png 100w\" sizes=\"(min-width: 1e3px) 5E1vw, (max-width: 1.5e+2em) 0e0px, 9vw\">"}},
        {"buttons, areas, list groups and column markup",
         {"<p><input type=\"button\" value=\"Go\"> <input type=\"submit\"> <input type=\"reset\" value=\"\"></p>",
          "<map name=\"m\"><div><area href=\"a\" alt=\"A\"></div></map>",
          "<dl><div><dt>a</dt><dt>b</dt><dd>c</dd></div><div><dt>d</dt><dd>e</dd><dd>f</dd></div></dl>",
          "<dl><dt>d</dt><dd>e</dd><dd>f</dd><dt>g</dt><dt>h</dt><dd>i</dd></dl>",
          "<table><colgroup><col span=\"2\"></colgroup><tr><td colspan=\"2\">1</td></tr><tr><td>1</td><td>2</td></tr></table>",
          "<table><colgroup span=\"2\"></colgroup><col><tr><td>1</td><td>2</td><td>3</td></tr></table>"}},
        {"void elements with a slash in an implied column group",
         {"<table><col /><col /><tr><td>1</td><td>2</td></tr></table>"}},
        {"formatting elements that nest",
         {"<p><b>bold <i>both</i></b> <a href=\"#\"><em>x</em></a></p>",
          "<script>document.write('</b>');</script><!-- </i> --><p title=\"</b>\">x</p>",
          "<textarea></a></textarea>"}},
        {"ARIA of summaries, list items, links, table parts, labels and active descendants",
         {"<details><summary aria-describedby=\"h1\">More</summary><p id=\"h1\">x</p></details>",
          "<details><!-- before --> <summary>Less</summary></details>",
          "<ul><li aria-level=\"1\" aria-setsize=\"2\">a</li></ul>",
          "<table><tr aria-rowindex=\"1\"><td aria-colindex=\"1\">1</td><th aria-sort=\"ascending\">h</th></tr></table>",
          "<p><a href=\"#\" aria-expanded=\"false\">x</a> <button aria-pressed=\"true\">b</button> <input "
          "aria-autocomplete=\"list\" name=\"q\"></p>",
          "<p><label for=\"o\">Out</label> <output id=\"o\">1</output> <label for=\"m\">M</label> <meter id=\"m\" "
          "value=\"1\">1</meter></p>",
          "<p><input list=\"dl\" name=\"c\"><datalist id=\"dl\">Pick: <b>one</b> <option value=\"a\"></datalist></p>",
          "<div role=\"listbox\" aria-activedescendant=\"o1\" tabindex=\"0\"><div role=\"option\" id=\"o1\" "
          "aria-selected=\"true\">o</div></div>",
          "<div role=\"listbox\" aria-activedescendant=\"o2\" aria-owns=\"o2\" tabindex=\"0\"></div><div role=\"option\" "
          "id=\"o2\" aria-selected=\"false\">o</div>",
          "<div role=\"presentation\" aria-hidden=\"true\">p</div>",
          "<div role=\"tablist\"><button role=\"tab\" aria-selected=\"false\">T</button><button role=\"tab\" "
          "aria-selected=\"false\">U</button></div>",
          "<img src=\"a.png\" alt=\"A\" aria-describedby=\"h1\">"}},
        {"details and scripts",
         {"<details><summary>More</summary><p>x</p></details>", "<script type=\"module\">import x from './x.js';</script>",
          "<script>var a = 1;</script>"}},
    };
    // One of the documents has labels, headers, lists and maps referred to before the element with
    // that ID or name appears. Such a reference can be judged only once the whole document has
    // been read; judged on the spot, it would give an error here.
    for (const auto& c : cases) {
        // The head is under test in every row as well: a refresh with "url=", a meta with a name
        // and one with a property, both with content. A refresh without "url=" and a meta name
        // without content are errors in the table of message classes; these forms must give none,
        // whatever the body holds.
        std::vector<std::string> lines = page(c.body, "<meta charset=\"utf-8\"><meta http-equiv=\"refresh\" "
                                                      "content=\"300; url=index.html\"><meta name=\"description\" "
                                                      "content=\"A page\"><meta property=\"og:title\" "
                                                      "content=\"Valid\"><title>Valid</title>");
        // Overwrites the doctype that page() has put there; the other lines keep their numbers.
        lines[0] = c.doctype;
        int32_t result = runLines(cfg, 6, lines);
        // Without a handle the totals below could not be asked for, so the test ends here.
        ASSERT_GE(result, 0) << c.what;
        auto messages = messagesOf(result);
        // Asks for the total of the result and does not search the messages, so an error of
        // whatever category fails the row, also one about the CSS in the style attributes. Notes
        // of other types are allowed, which the row with "<col />" may need for its slashes.
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6000), 0) << c.what << describe(messages);
        // Warnings count as well. A role that repeats the element's own is one: a header directly
        // in the body with role="banner" gives it, while the header inside main in these rows does
        // not, since it is not the banner of the page by itself.
        EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6001), 0) << c.what << describe(messages);
        e.ZorpFreeHandle(result, 0);
    }
}

// A formatting element misnested or left open is reported once, as the
// reference checker does: where its end tag breaks the nesting, and where the
// parser reopened it out of place (a "b" reopened in the "ul" after the "li"
// that held it), not again at each element the parser put inside it; the
// same in a page whose bytes are in the legacy encoding it declares.
TEST_F(HtmlConformanceFalsePositives, MisnestedFormattingElementReportedOnce)
{
    // One expected error. The list that a case holds is complete and in order, so an error that is
    // not in it fails the case just as one that does not come.
    struct Error {
        int32_t line, character;   // character 0: not compared
        std::string part;
    };
    // Shared by the first case and the EUC-KR page, which break the nesting of b in the same way.
    const std::string viaNesting = "End tag \u201cb\u201d violates nesting rules";
    const std::vector<Error> listErrors = {
        {6, 5, "Unclosed element \u201cb\u201d"},
        {6, 17, "End tag \u201cli\u201d seen, but there were open elements"},
        {6, 22, "Element \u201cb\u201d not allowed as child of element \u201cul\u201d"},
        {9, 1, "End tag \u201cul\u201d seen, but there were open elements"},
        {10, 1, "End tag \u201cbody\u201d seen, but there were open elements"},
    };
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<Error> errors;
    } cases[] = {
        {"end tag across another", page({"<p>a <b><i>bold</b>italic</i> text</p>"}), {{5, 16, viaNesting}}},
        {"left open in a list item", page({"<ul>", "<li><b>bold text</li>", "<li>next</li>", "<li>last</li>", "</ul>"}),
         listErrors},
        {"obsolete and reopened",
         page({"<p><font color=\"red\">a</p>", "<p>b</p>"}),
         {{5, 4, "The \u201cfont\u201d element is obsolete"},
          {5, 4, "Unclosed element \u201cfont\u201d"},
          {5, 23, "End tag \u201cp\u201d seen, but there were open elements"},
          {5, 27, "The \u201cfont\u201d element is obsolete"},
          {7, 1, "End tag \u201cbody\u201d seen, but there were open elements"}}},
    };
    // Reads the handle but does not free it; that stays with the caller. The fatal check inside
    // leaves just this lambda, so the caller goes on to free the handle even when the number of
    // errors is wrong. Such a check also needs the lambda to return nothing.
    auto compare = [&](const char* what, int32_t result, const std::vector<Error>& expected) {
        auto messages = messagesOf(result);
        std::vector<ReadMessage> errors;
        // Keeps the errors in their order and leaves out warnings and notes, so a message of those
        // types does not change the count.
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(errors),
                     [](const ReadMessage& m) { return m.type == 1; });
        // Must come before the loop: with equal sizes errors[i] cannot reach past the end. It is
        // also what shows that nothing is reported twice.
        ASSERT_EQ(errors.size(), expected.size()) << what << describe(messages);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(errors[i].line, expected[i].line) << what << describe(messages);
            // 0 is no real place, since characters count from 1, so it can mark what the EUC-KR
            // list leaves open.
            if (expected[i].character) {
                EXPECT_EQ(errors[i].character, expected[i].character) << what << describe(messages);
            }
            // The position in the list has already chosen the message, so a piece of its text is
            // enough here.
            EXPECT_NE(errors[i].text.find(expected[i].part), std::string::npos) << what << describe(messages);
        }
    };
    // These cases go in as lines; the page below has the first two faults together in one
    // document, as bytes in another encoding.
    for (const auto& c : cases) {
        int32_t result = runLines(cfg, 6, c.lines);
        compare(c.what, result, c.errors);
        e.ZorpFreeHandle(result, 0);
    }

    // Korean text in EUC-KR, which the page declares (an error of its own).
    std::string page = "<!DOCTYPE html>\n<html lang=\"ko\">\n"
                       "<head><meta charset=\"euc-kr\"><title>\xBD\xC3\xC7\xE8</title></head>\n<body>\n"
                       "<p>\xC7\xD1\xB1\xB9\xBE\xEE <b><i>\xB1\xBD\xC0\xBA \xB1\xE2\xBF\xEF\xC0\xD3</b>"
                       "\xB1\xE2\xBF\xEF\xC0\xD3</i> \xB1\xDB\xC0\xDA.</p>\n"
                       "<ul>\n<li><b>\xB1\xBD\xC0\xBA \xB1\xDB\xC0\xDA</li>\n<li>\xB4\xD9\xC0\xBD</li>\n</ul>\n"
                       "</body>\n</html>\n";
    // Starts out as no handle and is passed to runFile, which sets it to the job. It lives beside
    // the handle of the result, so both are freed at the end, the result first.
    int32_t job = -1;
    int32_t result = runFile(cfg, writeTempFile("euc-kr.html", page), -1, 1, 6, job);
    compare("EUC-KR", result,
            {{3, 0, "Bad value \u201ceuc-kr\u201d for attribute \u201ccharset\u201d"},
             {5, 0, viaNesting},
             {7, 0, "Unclosed element \u201cb\u201d"},
             {7, 0, "End tag \u201cli\u201d seen, but there were open elements"},
             {7, 0, "Element \u201cb\u201d not allowed as child of element \u201cul\u201d"},
             {9, 0, "End tag \u201cul\u201d seen, but there were open elements"},
             {10, 0, "End tag \u201cbody\u201d seen, but there were open elements"}});
    e.ZorpFreeHandle(result, 0);
    e.ZorpFreeHandle(job, 0);
}
