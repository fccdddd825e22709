/*
 * Maps the name of a tag menu handler to the text it inserts. Two constant arrays, one of plain
 * element pairs and one of the rest, are joined into a single table on first use, and the three
 * functions at the end read that table. An insertion holds start and end texts for XHTML and for
 * other documents, with flags for each; small constexpr helpers fill these in, so a row names just
 * what differs. The code here does not insert anything itself: it hands out table entries that
 * stay valid until the program ends.
 */
#include "mainwindow/taghandlers.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Handlers that put an element's start and end tag around the caret or the
// selection: kept case in XHTML, the upper-case option elsewhere.
struct ElementPair {
    // The key findTagHandler compares, so it must match the handler's name letter for letter.
    const char* name;
    // Written in lower case, the form XHTML needs, since its element names are case-sensitive.
    const char16_t* start;
    const char16_t* end;
};

// An ordinary element needs no more than a row here; buildTable adds the flags. Two names may
// share one element, as TagsUnderlineClick and TagsTextUClick do, but a name should appear once,
// because the search stops at the first match.
constexpr ElementPair elementPairs[] = {
    {"TagsBoldClick", u"<b>", u"</b>"},
    {"TagsItalicClick", u"<i>", u"</i>"},
    {"TagsUnderlineClick", u"<u>", u"</u>"},
    {"TagsTextUClick", u"<u>", u"</u>"},
    {"TagsBlockquoteClick", u"<blockquote>", u"</blockquote>"},
    {"TagsCenterClick", u"<center>", u"</center>"},
    {"TagsParagraphClick", u"<p>", u"</p>"},
    {"TagsHeadingsH1Click", u"<h1>", u"</h1>"},
    {"TagsHeadingsH2Click", u"<h2>", u"</h2>"},
    {"TagsHeadingsH3Click", u"<h3>", u"</h3>"},
    {"TagsHeadingsH4Click", u"<h4>", u"</h4>"},
    {"TagsHeadingsH5Click", u"<h5>", u"</h5>"},
    {"TagsHeadingsH6Click", u"<h6>", u"</h6>"},
    {"TagsTablesTABLEClick", u"<table>", u"</table>"},
    {"TagsTablesTRClick", u"<tr>", u"</tr>"},
    {"TagsTablesTHClick", u"<th>", u"</th>"},
    {"TagsTablesTDClick", u"<td>", u"</td>"},
    {"TagsTablesCAPTIONClick", u"<caption>", u"</caption>"},
    {"TagsTablesTHEADClick", u"<thead>", u"</thead>"},
    {"TagsTablesTBODYClick", u"<tbody>", u"</tbody>"},
    {"TagsTablesTFOOTClick", u"<tfoot>", u"</tfoot>"},
    {"TagsFormsSELECTClick", u"<select>", u"</select>"},
    {"TagsFormsTEXTAREAClick", u"<textarea>", u"</textarea>"},
    {"TagsFormsOPTIONClick", u"<option>", u"</option>"},
    {"TagsFramesFRAMESETClick", u"<frameset>", u"</frameset>"},
    {"TagsFramesIFRAMEClick", u"<iframe>", u"</iframe>"},
    {"TagsFramesNOFRAMESClick", u"<noframes>", u"</noframes>"},
    {"TagsListsOLClick", u"<ol>", u"</ol>"},
    {"TagsListsULClick", u"<ul>", u"</ul>"},
    {"TagsListsLIClick", u"<li>", u"</li>"},
    {"TagsListsDDClick", u"<dd>", u"</dd>"},
    {"TagsListsDTClick", u"<dt>", u"</dt>"},
    {"TagsListsMENUClick", u"<menu>", u"</menu>"},
    {"TagsTextACRONYMClick", u"<acronym>", u"</acronym>"},
    {"TagsTextBIGClick", u"<big>", u"</big>"},
    {"TagsTextBLINKClick", u"<blink>", u"</blink>"},
    {"TagsTextCITEClick", u"<cite>", u"</cite>"},
    {"TagsTextCODEClick", u"<code>", u"</code>"},
    {"TagsTextDELClick", u"<del>", u"</del>"},
    {"TagsTextDFNClick", u"<dfn>", u"</dfn>"},
    {"TagsTextEMClick", u"<em>", u"</em>"},
    {"TagsTextINSClick", u"<ins>", u"</ins>"},
    {"TagsTextKBDClick", u"<kbd>", u"</kbd>"},
    {"TagsTextQClick", u"<q>", u"</q>"},
    {"TagsTextSClick", u"<s>", u"</s>"},
    {"TagsTextSAMPClick", u"<samp>", u"</samp>"},
    {"TagsTextSMALLClick", u"<small>", u"</small>"},
    {"TagsTextSTRIKEClick", u"<strike>", u"</strike>"},
    {"TagsTextSTRONGClick", u"<strong>", u"</strong>"},
    {"TagsTextSUBClick", u"<sub>", u"</sub>"},
    {"TagsTextSUPClick", u"<sup>", u"</sup>"},
    {"TagsTextTTClick", u"<tt>", u"</tt>"},
    {"TagsTextVARClick", u"<var>", u"</var>"},
    {"TagsMediaAPPLETClick", u"<applet>", u"</applet>"},
    {"TagsMediaEMBEDClick", u"<embed>", u"</embed>"},
    {"TagsMediaOBJECTClick", u"<object>", u"</object>"},
};

// Builds the whole declaration at compile time by joining neighbouring string literals, so the
// arguments must be literals themselves and not variables. The result is the root name, the word
// PUBLIC, then the public identifier and the DTD address, both in double quotes. The root name is
// HTML in upper case for HTML 4.01 and html in lower case for XHTML, where it must match the root
// element exactly.
#define DOCTYPE(root, id, dtd) u"<!DOCTYPE " root u" PUBLIC \"" id u"\" \"" dtd u"\">"
#define HTML401_STRICT DOCTYPE(u"HTML", u"-//W3C//DTD HTML 4.01//EN", u"http://www.w3.org/TR/html4/strict.dtd")
// The Transitional DTD is the one published under the file name loose.dtd.
#define HTML401_TRANSITIONAL                                                                                           \
    DOCTYPE(u"HTML", u"-//W3C//DTD HTML 4.01 Transitional//EN", u"http://www.w3.org/TR/html4/loose.dtd")
#define HTML401_FRAMESET                                                                                               \
    DOCTYPE(u"HTML", u"-//W3C//DTD HTML 4.01 Frameset//EN", u"http://www.w3.org/TR/html4/frameset.dtd")
#define XHTML_BASIC10                                                                                                  \
    DOCTYPE(u"html", u"-//W3C//DTD XHTML Basic 1.0//EN", u"http://www.w3.org/TR/xhtml-basic/xhtml-basic10.dtd")
#define XHTML_BASIC11                                                                                                  \
    DOCTYPE(u"html", u"-//W3C//DTD XHTML Basic 1.1//EN", u"http://www.w3.org/TR/xhtml-basic/xhtml-basic11.dtd")
#define XHTML10_STRICT                                                                                                 \
    DOCTYPE(u"html", u"-//W3C//DTD XHTML 1.0 Strict//EN", u"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd")
#define XHTML10_TRANSITIONAL                                                                                           \
    DOCTYPE(u"html", u"-//W3C//DTD XHTML 1.0 Transitional//EN",                                                       \
            u"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd")
#define XHTML10_FRAMESET                                                                                               \
    DOCTYPE(u"html", u"-//W3C//DTD XHTML 1.0 Frameset//EN", u"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd")
#define XHTML11 DOCTYPE(u"html", u"-//W3C//DTD XHTML 1.1//EN", u"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd")
// The root is wml here, as a WML document has no html element.
#define WML12 DOCTYPE(u"wml", u"-//WAPFORUM//DTD WML 1.2//EN", u"http://www.wapforum.org/DTD/wml12.dtd")
// An XML declaration is valid only at the very start of a document, so the handlers that insert
// several lines put it first.
#define XML_UTF8 u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
// Carries the language twice: xml:lang for XML processors and lang for browsers that read the page
// as HTML.
#define XHTML_ROOT10 u"<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">"
// Leaves out lang, which XHTML 1.1 dropped in favour of xml:lang, so this root goes with XHTML11
// and not with the 1.0 doctypes.
#define XHTML_ROOT11 u"<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">"

// One text in every document, flags f.
constexpr TagInsertion same(const char16_t* start, const char16_t* end, int f)
{
    // The second start and end texts are null, which leaves the first ones to serve in both kinds
    // of document. The one flag value is used twice for the same reason.
    return {start, nullptr, end, nullptr, f, f};
}
// Kept case in XHTML (flags x there, h elsewhere).
constexpr TagInsertion byType(const char16_t* start, const char16_t* end, int x, int h)
{
    // Texts are shared as in same, but the flags differ: the rows here pass 2 for XHTML, which
    // keeps the case as written, and 0 elsewhere, where the upper-case option applies.
    return {start, nullptr, end, nullptr, x, h};
}
// The full form, for tags that close differently in XHTML. The order is start for XHTML, start
// elsewhere, end for XHTML, end elsewhere, then the two flag values. A null second text falls back
// on the first: TagsMediaIMGClick gives one start and two ends, while TagsBreakClick gives two
// starts and no end.
constexpr TagInsertion texts(const char16_t* xs, const char16_t* hs, const char16_t* xe, const char16_t* he, int x,
                             int h)
{
    return {xs, hs, xe, he, x, h};
}
// The insertions after the first are left zeroed, and the count of 1 keeps them out of use.
constexpr TagHandler one(const char* name, TagInsertion insertion) { return {name, {insertion}, 1}; }
// Two or three start texts without end texts, in the order they belong in the document, with flags
// 3 in both kinds of document. Without c the third insertion has a null text, and the count of 2
// excludes it: TagsWMLPrologueClick has two lines, TagsXHTML10StrictClick three.
constexpr TagHandler lines(const char* name, const char16_t* a, const char16_t* b, const char16_t* c = nullptr)
{
    return {name, {same(a, nullptr, 3), same(b, nullptr, 3), same(c, nullptr, 3)}, c ? 3 : 2};
}

// Whatever does not fit a plain pair. Where a start text stops inside an attribute, as in
// TagsAClick, the end text begins with the closing quote, so the caret or selection lands in the
// value. TagsMetaRSACiRatingClick uses single quotes around its value, which leaves double quotes
// free inside it. TagsBreakAndNewlineClick has the same texts as TagsBreakClick and differs in its
// flags alone, 3 and 1 against 2 and 0. Entities and doctypes use same, as their text does not
// depend on the document type.
constexpr TagHandler otherHandlers[] = {
    one("TagsStartTagClick", same(u"<", u">", 0)),
    one("TagsEndTagClick", same(u"</", u">", 0)),
    one("TagsCommentClick", same(u"<!-- ", u" -->", 0)),
    one("TagsAClick", byType(u"<a href=\"", u"\"></a>", 2, 0)),
    one("TagsFormsFORMClick", byType(u"<form action=\"", u"\"></form>", 2, 0)),
    one("TagsFormsINPUTClick", byType(u"<input type=\"", u"\"></input>", 2, 0)),
    one("TagsTextFONTClick", byType(u"<font ", u"></font>", 2, 0)),
    one("TagsFontSizePlus1Click", byType(u"<font size=\"+1\">", u"</font>", 2, 0)),
    one("TagsFontSizeMinus1Click", byType(u"<font size=\"-1\">", u"</font>", 2, 0)),
    one("TagsBreakClick", texts(u"<br />", u"<br>", nullptr, nullptr, 2, 0)),
    one("TagsBreakAndNewlineClick", texts(u"<br />", u"<br>", nullptr, nullptr, 3, 1)),
    one("TagsHorizontalRuleClick", texts(u"<hr />", u"<hr>", nullptr, nullptr, 2, 0)),
    one("TagsFramesFRAMEClick", texts(u"<frame src=\"", nullptr, u"\" />", u"\">", 2, 0)),
    one("TagsMediaBGSOUNDClick", texts(u"<bgsound src=\"", nullptr, u"\" />", u"\">", 2, 0)),
    one("TagsMediaIMGClick", texts(u"<img src=\"", nullptr, u"\" alt=\"\" />", u"\" alt=\"\">", 2, 0)),
    one("TagsMetaDescriptionClick",
        texts(u"<meta name=\"description\" content=\"", nullptr, u"\" />", u"\">", 3, 1)),
    one("TagsMetaKeywordsClick", texts(u"<meta name=\"keywords\" content=\"", nullptr, u"\" />", u"\">", 3, 1)),
    one("TagsMetaAuthorClick", texts(u"<meta name=\"author\" content=\"", nullptr, u"\" />", u"\">", 3, 1)),
    one("TagsMetaCopyrightClick", texts(u"<meta name=\"copyright\" content=\"", nullptr, u"\" />", u"\">", 3, 1)),
    one("TagsMetaRSACiRatingClick", texts(u"<meta http-equiv=\"PICS-Label\" content='", nullptr, u"' />", u"'>", 3, 1)),
    one("TagsMetaCSS1Click", texts(u"<meta http-equiv=\"Content-Style-Type\" content=\"text/css\" />",
                                   u"<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">", nullptr, nullptr,
                                   3, 1)),
    one("TagsMetaCSS2Click", texts(u"<meta http-equiv=\"Content-Style-Type\" content=\"text/css2\" />",
                                   u"<meta http-equiv=\"Content-Style-Type\" content=\"text/css2\">", nullptr,
                                   nullptr, 3, 1)),
    one("TagsEntitiesSpaceClick", same(u"&nbsp;", nullptr, 2)),
    one("TagsEntitiesDoubleQuoteClick", same(u"&quot;", nullptr, 2)),
    one("TagsEntitiesLessThanClick", same(u"&lt;", nullptr, 2)),
    one("TagsEntitiesGreaterThanClick", same(u"&gt;", nullptr, 2)),
    one("TagsEntitiesAmpersandClick", same(u"&amp;", nullptr, 2)),
    one("TagsEntitiesCopyrightClick", same(u"&copy;", nullptr, 2)),
    one("TagsEntitiesTrademarkClick", same(u"&#8482;", nullptr, 2)),
    one("TagsHTML5Click", same(u"<!DOCTYPE html>", nullptr, 3)),
    one("TagsHTML401StrictClick", same(HTML401_STRICT, nullptr, 3)),
    one("TagsHTML401TransitionalClick", same(HTML401_TRANSITIONAL, nullptr, 3)),
    one("TagsHTML401FramesetClick", same(HTML401_FRAMESET, nullptr, 3)),
    one("TagsXHTMLBasic10Click", same(XHTML_BASIC10, nullptr, 3)),
    one("TagsXHTMLBasic11Click", same(XHTML_BASIC11, nullptr, 3)),
    lines("TagsXHTML10StrictClick", XML_UTF8, XHTML10_STRICT, XHTML_ROOT10),
    lines("TagsXHTML10TransitionalClick", XML_UTF8, XHTML10_TRANSITIONAL, XHTML_ROOT10),
    lines("TagsXHTML10FramesetClick", XML_UTF8, XHTML10_FRAMESET, XHTML_ROOT10),
    lines("XHTML111Click", XML_UTF8, XHTML11, XHTML_ROOT11),
    one("TagsXMLDeclarationClick", same(u"<?xml version=\"1.0\"?>", nullptr, 3)),
    one("TagsXMLUTF8DeclarationClick", same(XML_UTF8, nullptr, 3)),
    lines("TagsWMLPrologueClick", u"<?xml version=\"1.0\"?>", WML12),
};

std::vector<TagHandler> buildTable()
{
    std::vector<TagHandler> table;
    // The pairs go in first, so they take the lowest indexes of tagHandlerAt and would win over a
    // row of the same name in otherHandlers.
    for (const ElementPair& pair : elementPairs) table.push_back(one(pair.name, byType(pair.start, pair.end, 2, 0)));
    for (const TagHandler& handler : otherHandlers) table.push_back(handler);
    return table;
}

const std::vector<TagHandler>& table()
{
    // Built once, on the first call, and C++ guarantees that even when threads race for it. The
    // vector is const and does not grow afterwards, so pointers and references to its entries stay
    // good.
    static const std::vector<TagHandler> handlers = buildTable();
    return handlers;
}

} // namespace

// Compares whole names with case, one after the other, so tagsboldclick does not find
// TagsBoldClick. An unknown name gives null, which the caller must test for.
const TagHandler* findTagHandler(std::string_view name)
{
    for (const TagHandler& handler : table())
        if (name == handler.name) return &handler;
    return nullptr;
}

int tagHandlerCount() { return static_cast<int>(table().size()); }

// The index must lie from 0 to tagHandlerCount() - 1; it is not checked, and a negative one turns
// into a huge position in the cast.
const TagHandler& tagHandlerAt(int index) { return table()[static_cast<std::size_t>(index)]; }
