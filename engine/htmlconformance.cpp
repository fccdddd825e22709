/*
 * Parses a page with Gumbo and judges the tree against the rules of HTML, giving sorted messages.
 * checkConformance builds one ConformancePass, whose run reads the doctype first, as it decides
 * which version's rules hold, then reports the parser's own errors, and then walks the tree from
 * the root. The walk checks an element before its children and hands a Context down by value,
 * while attributes_ holds the attributes of the element it is at and is overwritten by the next.
 * Ids, names and references are gathered on the way and matched after the walk, since a reference
 * may point forward. The tables at the top hold the rules for names and values, and factsOf merges
 * them into one lookup.
 */
#include "engine/htmlconformance.h"

#include "engine/elementattributes.h"
#include "engine/gumboarena.h"
#include "engine/gumboerrors.h"
#include "engine/htmlaria.h"
#include "engine/htmlaria_native.h"
#include "engine/htmlaria_values.h"
#include "engine/htmlconformance_attributes.h"
#include "engine/htmlconformance_context.h"
#include "engine/htmlconformance_doctype.h"
#include "engine/htmlconformance_misc.h"
#include "engine/htmlconformance_roles.h"
#include "engine/htmlconformance_nesting.h"
#include "engine/htmlconformance_style.h"
#include "engine/htmlmessages.h"
#include "engine/htmlproblems.h"
#include "engine/htmltables.h"
#include "engine/htmltokens.h"
#include "engine/htmlvalues.h"
#include "engine/librarystop.h"
#include "engine/limits.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"

#include <gumbo.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <queue>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

using HtmlTokens::isSpace;
using HtmlTokens::lowerAscii;
using HtmlTokens::equalNoCase;
using HtmlTokens::among;

using std::string_view;

// Which rules the page is held to. Html5 is the default, also for a page without a doctype; Legacy
// is set by readDoctype alone, for the public identifiers legacyDoctype knows, and silences
// reports of things older versions allowed.
enum class Version { Html5, Legacy };

// Compares at one offset after another, so the cost is the product of both lengths; it is used
// here on public identifiers, which are short.
bool containsNoCase(string_view text, string_view part)
{
    if (part.size() > text.size()) return false;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (equalNoCase(text.substr(i, part.size()), part)) return true;
    return false;
}

// Empty text counts as blank too, so an image with alt="" gives hasContent nothing to read.
bool blank(string_view text)
{
    return std::all_of(text.begin(), text.end(), isSpace);
}

// The tag name at the start of a tag's source text ("<name" or "</name"), as written.
string_view tagNameIn(const char* text)
{
    // Text that is null or does not begin with "<" gives an empty name, which is what an element
    // without source text ends up with.
    if (!text || *text != '<') return {};
    // An end tag's name starts one character later: "</Td>" and "<Td class" both give "Td". The
    // scan that follows relies on the text ending in a NUL.
    const char* start = text[1] == '/' ? text + 2 : text + 1;
    const char* end = start;
    while (*end && !isSpace(*end) && *end != '/' && *end != '>') ++end;
    // The view points into the page's source, so it must not outlive that text.
    return string_view(start, static_cast<std::size_t>(end - start));
}

// Lower-cases into a string of its own, since the rule tables are written in lower case and
// compared exactly.
std::string tagNameAt(const char* text)
{
    std::string name(tagNameIn(text));
    for (char& c : name) c = lowerAscii(c);
    return name;
}

// Gumbo has a name for the tags it knows; for others, custom elements among them, the name is read
// from the source of the start tag.
std::string elementName(const GumboElement& e)
{
    if (e.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(e.tag);
    return tagNameAt(e.original_tag.data);
}

// Elements whose content is phrasing content only (a datalist's options
// are checked by the parent rules).
constexpr string_view phrasingParents[] = {
    "abbr", "b",  "bdi", "bdo", "cite", "code", "data", "datalist", "dfn", "em", "h1",    "h2",     "h3",  "h4",   "h5",
    "h6",   "i",  "kbd", "label", "mark", "meter", "output", "p", "pre", "progress", "q", "rp", "rt", "ruby", "s",
    "samp", "small", "span", "strong", "sub", "sup", "time", "u", "var", "legend", "button"};

// Elements that are flow content but not phrasing content.
constexpr string_view flowOnly[] = {
    "address", "article", "aside", "blockquote", "details", "dialog", "div", "dl", "fieldset", "figure",
    "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "hr", "main", "menu", "nav", "ol",
    "p", "pre", "search", "section", "table", "ul", "center", "dir", "noframes"};

// Elements whose end tag may be left out.
constexpr string_view optionalEnd[] = {"html", "head", "body", "li", "dt", "dd", "p", "rt", "rp", "rb", "rtc",
                                       "optgroup", "option", "colgroup", "caption", "thead", "tbody", "tfoot",
                                       "tr", "td", "th"};

// Interactive content, which must not be inside a or button.
constexpr string_view interactive[] = {"a", "button", "details", "embed", "iframe", "label", "select", "textarea"};

// Elements that need a particular parent.
struct ParentRule {
    // The element the row restricts. A name without a row is not held to a parent by this table.
    string_view child;
    string_view parents;   // "|"-separated
};
// checkElement tests the rows one by one, and a row that fails is enough to refuse the element.
// The parents a child may have must therefore stand together in one row; a second row for the same
// child would demand both at once.
constexpr ParentRule parentRules[] = {
    {"li", "ul|ol|menu|dir"},         {"dt", "dl|div"},         {"dd", "dl|div"},
    {"figcaption", "figure"},          {"legend", "fieldset"},   {"summary", "details"},
    {"option", "select|datalist|optgroup"}, {"optgroup", "select"}, {"source", "picture|audio|video"},
    {"track", "audio|video"},          {"param", "object"},      {"rt", "ruby|rtc"}, {"rp", "ruby|rtc"},
    {"title", "head"},                 {"base", "head"},
};

// Children each container allows, besides script-supporting elements.
struct ChildRule {
    // The container the row restricts; a container without a row takes what the other rules let
    // through.
    string_view parent;
    string_view children;   // "|"-separated
};
// The counterpart of parentRules: that table catches an li in a div, this one a div in a ul. The
// script-supporting elements, script and template, are let through in checkElement and need not be
// listed.
constexpr ChildRule childRules[] = {
    {"ul", "li"}, {"ol", "li"}, {"dl", "dt|dd|div"}, {"tr", "td|th"}, {"select", "option|optgroup|hr"},
    {"menu", "li"}, {"optgroup", "option"}, {"picture", "source|img"}, {"hgroup", "h1|h2|h3|h4|h5|h6|p"},
};

// Compares whole entries, so "d" is not found in "dt|dd". For "div" in "dl|div" the first round
// compares "dl" (0 to 2), the second starts at 3, finds no further bar, takes the end as 6 and
// matches.
bool inList(string_view name, string_view list)
{
    std::size_t start = 0;
    // The bound includes the size itself, so that the empty entry of an empty list, or of one that
    // ends in a bar, is compared as well.
    while (start <= list.size()) {
        std::size_t end = list.find('|', start);
        if (end == string_view::npos) end = list.size();
        if (list.substr(start, end - start) == name) return true;
        // After the last entry this is the size plus one, which ends the loop.
        start = end + 1;
    }
    return false;
}

// Attributes whose value is a URL; `nonEmpty` where the empty URL is bad.
struct UrlAttribute {
    string_view element;   // "" any
    string_view name;
    bool nonEmpty;
};
// Looked up by element and attribute together: the cite of a q is a URL here, while an attribute
// of that name on an element without a row goes on to the later branches of checkValue.
constexpr UrlAttribute urlAttributes[] = {
    {"a", "href", false},           {"area", "href", false},        {"link", "href", true},
    {"base", "href", false},        {"img", "src", true},           {"script", "src", true},
    {"iframe", "src", false},       {"embed", "src", true},         {"audio", "src", true},
    {"video", "src", true},         {"source", "src", true},        {"track", "src", true},
    {"input", "src", true},         {"form", "action", true},       {"button", "formaction", true},
    {"input", "formaction", true},  {"blockquote", "cite", false},  {"q", "cite", false},
    {"del", "cite", false},         {"ins", "cite", false},         {"video", "poster", true},
    {"object", "data", true},       {"html", "manifest", true},
};

// Keywords are parted by bars. A list that starts with a bar has an empty first keyword, as for
// crossorigin, which HTML lets stand without a value.
struct KeywordAttribute {
    string_view element;   // "" any
    string_view name;
    string_view keywords;
};
// Searched after the URL table and before the boolean and number tables. A type attribute on an
// element without a row here, such as a link or a script, falls through to the branches of
// checkValue for MIME types and scripts.
constexpr KeywordAttribute keywordAttributes[] = {
    {"", "dir", "ltr|rtl|auto"},
    {"", "draggable", "true|false"},
    {"", "contenteditable", "|true|false|plaintext-only"},
    {"", "spellcheck", "|true|false"},
    {"", "translate", "|yes|no"},
    {"", "hidden", "|hidden|until-found"},
    {"input", "type",
     "hidden|text|search|tel|url|email|password|date|month|week|time|datetime-local|number|range|color|checkbox|"
     "radio|file|submit|image|reset|button"},
    {"button", "type", "submit|reset|button"},
    {"form", "method", "get|post|dialog"},
    {"form", "enctype", "application/x-www-form-urlencoded|multipart/form-data|text/plain"},
    {"form", "autocomplete", "on|off"},
    {"", "crossorigin", "|anonymous|use-credentials"},
    {"img", "loading", "lazy|eager"},
    {"iframe", "loading", "lazy|eager"},
    {"img", "decoding", "sync|async|auto"},
    {"audio", "preload", "|none|metadata|auto"},
    {"video", "preload", "|none|metadata|auto"},
    {"th", "scope", "row|col|rowgroup|colgroup"},
    {"area", "shape", "circle|default|poly|rect"},
    {"textarea", "wrap", "soft|hard"},
    {"track", "kind", "subtitles|captions|descriptions|chapters|metadata"},
    {"ol", "type", "1|a|A|i|I"},
};

// Matched by name alone, whatever the element. Whether the element may carry the attribute at all
// is settled before, by the attribute tables checkAttributes asks.
constexpr string_view booleanAttributes[] = {
    "allowfullscreen", "async", "autofocus", "autoplay", "checked", "controls", "default", "defer",
    "disabled", "formnovalidate", "inert", "ismap", "itemscope", "loop", "multiple", "muted", "nomodule",
    "novalidate", "open", "playsinline", "readonly", "required", "reversed", "selected"};

// Attributes whose value is an integer of some kind.
enum class Number { NonNegative, Positive, Any };
// One attribute of one element with the range its number must lie in.
struct NumberAttribute {
    string_view element;   // "" any
    string_view name;
    // Chooses among the three integer checks at the end of the number branch in checkValue.
    Number kind;
    bool html5Only;   // older versions took lengths and percentages here
};
// A rowspan may be 0, which in HTML means up to the end of the row group, so it is NonNegative,
// while a colspan must be Positive. checkTable treats the two the same way when it measures rows.
constexpr NumberAttribute numberAttributes[] = {
    {"", "tabindex", Number::Any, false},          {"td", "colspan", Number::Positive, false},
    {"th", "colspan", Number::Positive, false},    {"td", "rowspan", Number::NonNegative, false},
    {"th", "rowspan", Number::NonNegative, false}, {"ol", "start", Number::Any, false},
    {"li", "value", Number::Any, false},           {"img", "width", Number::NonNegative, true},
    {"img", "height", Number::NonNegative, true},  {"iframe", "width", Number::NonNegative, true},
    {"iframe", "height", Number::NonNegative, true}, {"video", "width", Number::NonNegative, true},
    {"video", "height", Number::NonNegative, true}, {"canvas", "width", Number::NonNegative, true},
    {"canvas", "height", Number::NonNegative, true}, {"embed", "width", Number::NonNegative, true},
    {"embed", "height", Number::NonNegative, true}, {"object", "width", Number::NonNegative, true},
    {"object", "height", Number::NonNegative, true}, {"input", "maxlength", Number::NonNegative, false},
    {"input", "minlength", Number::NonNegative, false}, {"textarea", "maxlength", Number::NonNegative, false},
    {"input", "size", Number::Positive, false},    {"select", "size", Number::Positive, false},
    {"textarea", "cols", Number::Positive, false}, {"textarea", "rows", Number::Positive, false},
    {"col", "span", Number::Positive, false},      {"colgroup", "span", Number::Positive, false},
};

// Script types that say no more than the default does. They are in lower case because checkValue
// lowers the value before it looks here; a type that is not listed, such as "module", is not
// reported.
constexpr string_view scriptTypesForJs[] = {
    "text/javascript", "application/javascript", "application/ecmascript", "text/ecmascript",
    "application/x-javascript", "text/jscript", "text/livescript", "text/x-javascript"};

// What the name lists above say of one name, looked up once per element.
enum NameFact : uint8_t {
    // The facts are separate bits because one name may have several: "p" has the first three,
    // which makes 0x7.
    PhrasingParent = 0x1,
    // Together with PhrasingParent on the parent this makes an element out of place in
    // checkElement.
    FlowOnly = 0x2,
    // Keeps unclosed from reporting an element that has no end tag.
    OptionalEnd = 0x4,
    // Refused inside a and button. The names that are interactive only with some attribute, such
    // as input or img, are decided in checkElement instead.
    Interactive = 0x8,
    ValueRule = 0x10,   // an attribute with a rule for its value in one of the tables
};

// Element and attribute names share the one map, so a caller must test just the bits that fit what
// it asked about. "cite" is both an element with phrasing content and a URL attribute, and gives
// 0x1 | 0x10 = 0x11.
uint8_t factsOf(string_view name)
{
    // Built at the first call and kept for the life of the program. The keys are views of string
    // literals in the tables, so they stay valid; a table built from temporary strings could not
    // be added here.
    static const auto facts = [] {
        std::unordered_map<string_view, uint8_t> map;
        for (string_view n : phrasingParents) map[n] |= PhrasingParent;
        for (string_view n : flowOnly) map[n] |= FlowOnly;
        for (string_view n : optionalEnd) map[n] |= OptionalEnd;
        for (string_view n : interactive) map[n] |= Interactive;
        for (const UrlAttribute& a : urlAttributes) map[a.name] |= ValueRule;
        for (const KeywordAttribute& a : keywordAttributes) map[a.name] |= ValueRule;
        for (string_view n : booleanAttributes) map[n] |= ValueRule;
        for (const NumberAttribute& a : numberAttributes) map[a.name] |= ValueRule;
        return map;
    }();
    auto it = facts.find(name);
    // A name in none of the tables has no facts, which reads as unrestricted in the tests that use
    // them.
    return it == facts.end() ? 0 : it->second;
}

// The first row that fits wins, and a row with an empty element fits every element. A general row
// placed before one for a particular element would hide it. Gives null when no row fits, which
// sends checkValue on to its next branch.
template <typename Entry>
const Entry* findFor(const Entry* begin, const Entry* end, string_view element, string_view name)
{
    for (const Entry* e = begin; e != end; ++e)
        if (e->name == name && (e->element.empty() || e->element == element)) return e;
    return nullptr;
}

// Serves for one run: its counters and sets are not reset, and run moves the problems out. The
// sets and references hold views of attribute values in the parser's tree, whose memory comes from
// an arena local to run, so they must not be read after run returns.
class ConformancePass {
public:
    // The limit makes full() answer true in time, which ends the loops over parser errors and over
    // children.
    explicit ConformancePass(const ConformanceInput& input) : input_(input) { problems_.limit = EngineLimits::maxMessages; }

    HtmlProblems run();
    // Has a meaning only after run; a stopped parse gives no tree, so the problems are empty then
    // and must not be taken for a faultless page.
    bool stopped() const { return stopped_; }

private:
    // What an element inherits from those around it. It is passed by value, so what a subtree adds
    // is gone again when the walk returns to the siblings.
    struct Context {
        // Views the name string local to the parent's call of walk, which lives as long as the
        // children are walked.
        string_view parent;       // the parent element's name
        int insideA = 0;          // open a elements
        int insideButton = 0;     // open button elements
        bool placeReported = false;   // inside an element reported out of place: no more such reports
        // Stays -1 outside tables. It ties a cell's headers attribute to the header cells of the
        // same table.
        int table = -1;           // the innermost open table, numbered in document order
        bool insideTab = false;   // inside an element of the role "tab"
    };

    // An attribute naming an id (or a map's name), resolved once the whole
    // document is read: what it names may come later.
    struct Reference {
        // Says both what to report and, in resolveReferences, in which set of names the target is
        // looked up.
        HtmlIssue issue;
        // The id or map name alone: one token of a list, or the value without its "#" for a
        // usemap.
        string_view target;
        // A copy, because the name in walk is gone by the time references are resolved.
        std::string element;
        GumboSourcePosition at;
        int table;
        const GumboNode* node;   // the element that refers
    };

    // Takes UTF-8 and converts it here, so callers can pass attribute values as the parser gives
    // them. What subject, detail and extra mean depends on the issue; for faults in attributes,
    // detail is the element's name, which checkElement relies on when it drops some of them.
    void add(HtmlIssue issue, const GumboSourcePosition& at, std::string subject = {}, std::string detail = {},
             std::string extra = {})
    {
        problems_.add(HtmlProblem(issue, static_cast<int32_t>(at.line), static_cast<int32_t>(at.column), 0,
                                  fromUtf8(subject), fromUtf8(detail), fromUtf8(extra)));
    }

    void readDoctype(const GumboDocument& document);
    void parseErrors(const GumboVector& errors);
    void parserError(const GumboErrors::Error& e);
    // Answers whether the element was reported out of place.
    bool walk(const GumboNode* node, Context context, int depth);
    void checkElement(const GumboNode* node, const std::string& name, const Context& context);
    bool unclosed(const GumboNode* node, const std::string& name, const HtmlTables::ElementEntry* entry) const;
    void checkAttributes(const GumboElement& e, const std::string& name, bool custom);
    void checkValue(const GumboElement& e, const std::string& element, const GumboAttribute& a);
    void checkRole(const GumboElement& e, const std::string& name, const GumboAttribute& role);
    void checkChildren(const GumboNode* node, const std::string& name);
    void checkHeading(const GumboNode* node, int level);
    void checkDetailsStart(const GumboElement& details);
    void checkTable(const GumboNode* table);
    void checkHead(const GumboNode* head);
    void collectReferences(const GumboNode* node, const std::string& name, const Context& context);
    void resolveReferences();

    const ConformanceInput& input_;
    HtmlProblems problems_;
    ElementAttributes attributes_;   // of the element the walk is at, read before its checks
    Version version_ = Version::Html5;
    // Filled in two places: by checkValue, where a failed insertion is a duplicate, and by
    // collectReferences, which adds the ids of elements whose attributes were not checked.
    std::unordered_set<string_view> ids_;
    // Kept apart from ids_ because a reference of this kind needs the right element: a list
    // attribute that names a div is as wrong as one that names nothing.
    std::unordered_set<string_view> datalistIds_;
    std::unordered_set<string_view> labelableIds_;
    // Elements with an active descendant, and those among them waiting for the
    // first element of the id they name, by that id.
    struct ActiveOwner {
        GumboSourcePosition at;   // of the attribute
        bool open = true;         // the walk is inside it
        bool inside = false;      // the element it names is a descendant
    };
    // Entries are added in document order and not removed, so the indexes held in activeWaiting_
    // stay valid.
    std::vector<ActiveOwner> activeOwners_;
    // Holds indexes and not pointers, as the vector may move when it grows. An entry is dropped
    // when the first element with the id turns up.
    std::unordered_map<string_view, std::vector<std::size_t>> activeWaiting_;
    std::unordered_set<string_view> formIds_;
    std::unordered_set<string_view> mapNames_;
    // The table number is part of the key, so that a th of another table, a nested one included,
    // does not satisfy a headers attribute.
    std::set<std::pair<int, string_view>> headerIds_;   // th ids by table
    std::vector<Reference> references_;
    HtmlRoleContext::ContextCheck roleContext_;
    // The number the next table gets; the walk counts them as it enters them, from 0.
    int tables_ = 0;
    bool idsUnknown_ = false;   // PHP prints some id or name: a reference may name it
    // The level of the last heading checked, or 0 before the first, which may have any level.
    int lastHeading_ = 0;
    std::size_t doctypeOffset_ = string_view::npos;   // of the page's own doctype
    bool doctypeReported_ = false;                     // the parser faulted the page's own doctype
    bool legacyCompat_ = false;                        // which is "<!DOCTYPE html SYSTEM "about:legacy-compat">"
    bool xmlSyntax_ = false;   // an XHTML document, or a page with an XHTML doctype
    bool stopped_ = false;     // the parser was stopped at its time
};

// The identifiers are matched by a part that versions share: "-//W3C//DTD HTML 4.01//EN" contains
// "//DTD HTML 4", and the XHTML 1.0 and 1.1 identifiers both contain "//DTD XHTML 1". An absent
// identifier may be null and is read as empty, which matches nothing.
bool legacyDoctype(const GumboDocument& d)
{
    string_view pub = d.public_identifier ? d.public_identifier : "";
    return containsNoCase(pub, "//DTD HTML 4") || containsNoCase(pub, "//DTD XHTML 1") ||
           containsNoCase(pub, "//DTD HTML 3.2") || containsNoCase(pub, "//DTD HTML 2.0");
}

// Must run before parseErrors and the walk, which both ask version_; parserError also needs the
// doctype's offset to tell the page's own doctype from a later one.
void ConformancePass::readDoctype(const GumboDocument& document)
{
    // Without a doctype the offset stays npos, which run takes as a sign that there is none to
    // judge.
    if (document.has_doctype) doctypeOffset_ = HtmlDoctype::ownOffset(input_.utf8);
    legacyCompat_ = HtmlDoctype::legacyCompat(document);
    if (document.has_doctype && legacyDoctype(document)) version_ = Version::Legacy;
    // Wider than input_.xhtml: a page served as HTML with an XHTML doctype counts too. It turns
    // off the start tag check in checkElement, while the tests for closing slashes and prefixes
    // ask input_.xhtml alone.
    xmlSyntax_ = input_.xhtml || (document.has_doctype && document.public_identifier &&
                                  containsNoCase(document.public_identifier, "//DTD XHTML"));
}

// Turns the parser's errors into problems, in the parser's order. Within the switch, a case that
// ends in "continue" has reported for itself or drops the error; one that ends in "break" leaves
// its issue and text to the shared code below.
void ConformancePass::parseErrors(const GumboVector& errors)
{
    // No error type is expected to equal -1, so the first error is not taken for a repeat.
    int lastType = -1;
    unsigned lastLine = 0, lastColumn = 0;
    for (unsigned i = 0; i < errors.length && !problems_.full(); ++i) {
        const auto& e = *static_cast<const GumboErrors::Error*>(errors.data[i]);
        using namespace GumboErrors;
        // A run of one fault in one token (a comment of many dashes) is one message.
        bool repeated = e.type == lastType && e.position.line == lastLine &&
                        (e.type != Parser || e.position.column == lastColumn);
        lastColumn = e.position.column;
        lastType = e.type;
        lastLine = e.position.line;
        if (repeated) continue;
        const char* what = nullptr;
        HtmlIssue issue = HtmlIssue::MarkupSyntax;
        switch (e.type) {
        case Parser: parserError(e); continue;
        case UnacknowledgedSelfClosingTag: {
            // The parser forgets the slash of a void element it reprocesses
            // (a col that opens an implied colgroup).
            std::string tag = tagNameAt(e.originalText);
            const HtmlTables::ElementEntry* entry = HtmlTables::findElement(tag);
            // In XHTML the slash closes an element, so nothing is said there. A name the element
            // table does not know has no entry and is reported like another element that is not
            // void.
            if (!input_.xhtml && !(entry && (entry->flags & HtmlTables::Void)))
                add(HtmlIssue::SelfClosingNonVoid, e.position, tag);
            continue;
        }
        case DuplicateAttr: add(HtmlIssue::DuplicateAttribute, e.position, e.v.duplicate.name); continue;
        case Utf8Invalid:
        case Utf8Truncated: issue = HtmlIssue::BadCharacter; what = "Malformed byte sequence."; break;
        case Utf8Null: issue = HtmlIssue::BadCharacter; what = "Saw U+0000 in stream."; break;
        case NumericRefNoDigits:
            issue = HtmlIssue::CharacterReference;
            what = "\xe2\x80\x9c&#\xe2\x80\x9d did not start a character reference. (\xe2\x80\x9c&\xe2\x80\x9d probably "
                   "should have been escaped as \xe2\x80\x9c&amp;\xe2\x80\x9d.)";
            break;
        case NumericRefWithoutSemicolon:
            issue = HtmlIssue::CharacterReference;
            what = "Character reference was not terminated by a semicolon.";
            break;
        case NumericRefInvalid:
            issue = HtmlIssue::CharacterReference;
            what = "Character reference expands to a character that is not allowed.";
            break;
        case NamedRefWithoutSemicolon:
            issue = HtmlIssue::CharacterReference;
            what = "Named character reference was not terminated by a semicolon. (Or \xe2\x80\x9c&\xe2\x80\x9d should "
                   "have been escaped as \xe2\x80\x9c&amp;\xe2\x80\x9d.)";
            break;
        case NamedRefInvalid:
            issue = HtmlIssue::CharacterReference;
            what = "\xe2\x80\x9c&\xe2\x80\x9d did not start a character reference. (\xe2\x80\x9c&\xe2\x80\x9d probably "
                   "should have been escaped as \xe2\x80\x9c&amp;\xe2\x80\x9d.)";
            break;
        case TagStartsWithQuestion:
            // Processing instructions are part of XML, so they are no fault in XHTML.
            if (input_.xhtml) continue;
            what = "Saw \xe2\x80\x9c<?\xe2\x80\x9d. Probable cause: Attempt to use an XML processing instruction in "
                   "HTML. (XML processing instructions are not supported in HTML.)";
            break;
        case TagInvalid:
            what = "Bad character after \xe2\x80\x9c<\xe2\x80\x9d. Probable cause: Unescaped \xe2\x80\x9c<\xe2\x80\x9d. "
                   "Try escaping it as \xe2\x80\x9c&lt;\xe2\x80\x9d.";
            break;
        case CloseTagEmpty: what = "Saw \xe2\x80\x9c</>\xe2\x80\x9d. Probable cause: Unescaped \xe2\x80\x9c<\xe2\x80\x9d or mistyped end tag."; break;
        case CloseTagInvalid: what = "Garbage after \xe2\x80\x9c</\xe2\x80\x9d."; break;
        case TagEof:
        case CloseTagEof:
        case AttrNameEof:
        case AttrDoubleQuoteEof:
        case AttrSingleQuoteEof:
        case AttrUnquotedEof:
        case AttrAfterEof:
        case SolidusEof: what = "End of file seen inside a tag."; break;
        case ScriptEof: what = "End of file seen inside a script."; break;
        case AttrNameInvalid: what = "Bad character in an attribute name: a quote or \xe2\x80\x9c<\xe2\x80\x9d."; break;
        case AttrUnquotedRightBracket:
        case AttrUnquotedEquals: what = "Bad character in an unquoted attribute value."; break;
        case AttrAfterInvalid: what = "No space between attributes."; break;
        case SolidusInvalid: what = "A slash was not immediately followed by \xe2\x80\x9c>\xe2\x80\x9d."; break;
        case DashesOrDoctype: what = "Bogus comment."; break;
        case CommentEof:
        case CommentEndBangEof: what = "End of file inside comment."; break;
        case CommentInvalid:
        case CommentBangAfterDoubleDash:
        case CommentDashAfterDoubleDash:
        case CommentSpaceAfterDoubleDash:
            what = "Consecutive hyphens did not terminate a comment. \xe2\x80\x9c--\xe2\x80\x9d is not permitted inside "
                   "a comment.";
            break;
        default: issue = HtmlIssue::QuirkyDoctype; break;   // the doctype's syntax
        }
        // A legacy page has a doctype of the older form by definition, so faults in its syntax are
        // not reported.
        if (issue == HtmlIssue::QuirkyDoctype) {
            if (version_ == Version::Html5) add(issue, e.position);
        } else {
            add(issue, e.position, what ? what : "");
        }
    }
}

// Handles the errors of tree building, where a well-formed token came at the wrong place. The
// first switch settles doctypes and drops the kinds of token that are not reported; the second
// picks the issue by the kind of token and by whether an element of its name was open.
void ConformancePass::parserError(const GumboErrors::Error& e)
{
    const GumboErrors::ParserState& p = e.v.parser;
    // Gumbo has no name for an unknown tag, so it is read from the source text of the token.
    std::string tag = p.inputTag != GUMBO_TAG_UNKNOWN ? gumbo_normalized_tagname(p.inputTag) : tagNameAt(e.originalText);
    switch (p.inputType) {
    case GumboErrors::TokenDoctype:
        // The parser says so of every doctype after the page's own, and of
        // the page's own when it is not "<!DOCTYPE html>", the legacy form
        // with "about:legacy-compat" included (which the standard allows).
        if (e.position.offset != doctypeOffset_) {
            add(HtmlIssue::StrayDoctype, e.position);
        } else {
            // Set even when nothing is added, so that run does not go on to judge the system
            // identifier of a doctype dealt with here.
            doctypeReported_ = true;
            if (version_ == Version::Html5 && !legacyCompat_)
                add(HtmlIssue::QuirkyDoctype, e.position);
        }
        return;
    case GumboErrors::TokenStartTag:
    case GumboErrors::TokenEndTag:
    case GumboErrors::TokenEof:
    case GumboErrors::TokenCharacter:
    case GumboErrors::TokenWhitespace:
    case GumboErrors::TokenNull: break;
    default: return;
    }
    // Mode 0 is the parser's first, before a doctype has been read: content has come without one.
    // Returning here keeps the same token from being reported as stray too.
    if (p.insertionMode == 0) {
        add(HtmlIssue::MissingDoctype, e.position);
        return;
    }
    // Whether an element of the token's name was on the stack of open elements at the time of the
    // error. The parser stores the tags themselves in the vector's pointers, hence the casts.
    // Unknown tags share one value and would match each other, so for them the answer stays false.
    bool open = false;
    for (unsigned i = 0; i < p.tagStack.length && p.inputTag != GUMBO_TAG_UNKNOWN; ++i)
        open = open || static_cast<GumboTag>(reinterpret_cast<uintptr_t>(p.tagStack.data[i])) == p.inputTag;
    switch (p.inputType) {
    case GumboErrors::TokenStartTag:
        // An element that is already open and one that may not start here are different faults for
        // the reader. In "<a><b><a>" the second a finds one open with b on top of the stack, so it
        // gives both issues below.
        add(open ? HtmlIssue::StartTagAlreadyOpen : HtmlIssue::StrayStartTag, e.position, tag);
        // An "a" still open, with elements opened after it: those are closed with it.
        if (open && p.inputTag == GUMBO_TAG_A && p.tagStack.length > 0 &&
            static_cast<GumboTag>(reinterpret_cast<uintptr_t>(p.tagStack.data[p.tagStack.length - 1])) != GUMBO_TAG_A)
            add(HtmlIssue::EndTagViolatesNesting, e.position, tag);
        break;
    case GumboErrors::TokenEndTag:
        // "<b><i></b>" ends a formatting element across another and violates nesting;
        // "<div><span></div>" ends an ordinary element with others still open; a "</div>" with no
        // div open is stray.
        add(open ? (HtmlNesting::isFormattingElement(tag) ? HtmlIssue::EndTagViolatesNesting
                                                           : HtmlIssue::EndTagWithOpenElements)
                 : HtmlIssue::StrayEndTag,
            e.position, tag);
        break;
    case GumboErrors::TokenEof: {
        // At the end of the last line, not on the empty line after it.
        GumboSourcePosition end = e.position;
        if (end.line > input_.lines.size() && !input_.lines.empty()) {
            end.line = static_cast<unsigned>(input_.lines.size());
            end.column = static_cast<unsigned>(input_.lines.back().size()) + 1;
        }
        add(HtmlIssue::EndOfFileWithOpenElements, end);
        break;
    }
    case GumboErrors::TokenNull: add(HtmlIssue::BadCharacter, e.position, "Saw U+0000 in stream."); break;
    // Text and white space are what is left here, as the first switch has returned for the other
    // kinds. The message names the innermost open element, or nothing if the stack is empty.
    default: {
        std::string current;
        if (p.tagStack.length > 0) {
            auto top = static_cast<GumboTag>(reinterpret_cast<uintptr_t>(p.tagStack.data[p.tagStack.length - 1]));
            current = gumbo_normalized_tagname(top);
        }
        add(HtmlIssue::MisplacedText, e.position, current);
    }
    }
}

// Whether an element comes before the node among its parent's children.
bool elementBefore(const GumboNode* node)
{
    // The node must have a parent, which the caller tests first. Text and comments are passed
    // over, so white space before a summary does not count against it.
    const GumboVector& siblings = node->parent->v.element.children;
    for (unsigned i = 0; i < node->index_within_parent && i < siblings.length; ++i) {
        auto type = static_cast<const GumboNode*>(siblings.data[i])->type;
        if (type == GUMBO_NODE_ELEMENT || type == GUMBO_NODE_TEMPLATE) return true;
    }
    return false;
}

// Whether a label may name the element: a form control that is not hidden.
// A custom element may be one.
bool labelable(string_view name, const GumboAttribute* type)
{
    // An input without a type is a text field and can be labelled; the keyword is compared without
    // regard to case, as HTML does.
    if (name == "input") return !(type && equalNoCase(type->value, "hidden"));
    return name == "button" || name == "meter" || name == "output" || name == "progress" || name == "select" ||
           name == "textarea" || name.find('-') != string_view::npos;
}

// The text of an element and its descendants has something to read.
bool hasContent(const GumboNode* node, int depth = 0)
{
    // Answers that there is content when it stops looking, so that a deep heading or title is not
    // called empty without proof. The limit also bounds the recursion.
    if (depth > EngineLimits::maxNestingDepth) return true;
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) return !blank(node->v.text.text);
    // Comments and the parser's nodes of pure white space end here, without content.
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return false;
    const GumboElement& e = node->v.element;
    // An image speaks through its alt text alone, so one without alt, or with a blank one, does
    // not fill a heading.
    if (e.tag == GUMBO_TAG_IMG) {
        const GumboAttribute* alt = gumbo_get_attribute(&e.attributes, "alt");
        return alt && !blank(alt->value);
    }
    // Counts as content without a look inside, as drawings and formulas may be readable in ways
    // this function does not examine.
    if (e.tag == GUMBO_TAG_SVG || e.tag == GUMBO_TAG_MATH) return true;
    for (unsigned i = 0; i < e.children.length; ++i)
        if (hasContent(static_cast<const GumboNode*>(e.children.data[i]), depth + 1)) return true;
    return false;
}

// Visits a node and then its element children. The order inside matters: attributes are read
// first, then come the checks, the references and the role context, and the children last.
// Misplacement is found by the checks, so the Context for the children can be finished only after
// them.
bool ConformancePass::walk(const GumboNode* node, Context context, int depth)
{
    if (depth > EngineLimits::maxNestingDepth) return false;   // the page was refused such depths before
    bool misplaced = false;
    const GumboElement& e = node->v.element;
    std::string name = elementName(e);
    bool foreign = e.tag_namespace != GUMBO_NAMESPACE_HTML;
    // One reader serves the whole walk and the children overwrite it, so nothing after the loop
    // over the children may use attributes_ for this node.
    attributes_.read(e);
    if (foreign) {
        // Elements of SVG and MathML are not held to the HTML rules, but their ids share the
        // page's one set. For HTML elements checkValue makes this test.
        if (const GumboAttribute* id = attributes_[KnownAttribute::Id])
            if (!ids_.insert(id->value).second) add(HtmlIssue::DuplicateId, id->name_start, id->value);
    } else {
        // checkElement answers nothing, so the problems it added are searched for a report of
        // place. Taking the size before keeps reports on other elements out of it.
        std::size_t before = problems_.list.size();
        checkElement(node, name, context);
        for (std::size_t i = before; i < problems_.list.size(); ++i)
            misplaced = misplaced || problems_.list[i].issue == HtmlIssue::ElementNotAllowed;
    }
    Context inner = context;
    inner.parent = name;
    inner.placeReported = context.placeReported || misplaced;
    if (!foreign && e.tag == GUMBO_TAG_A) ++inner.insideA;
    if (!foreign && e.tag == GUMBO_TAG_BUTTON) ++inner.insideButton;
    // Each table gets the next number as it is entered, nested ones included, so cells in an inner
    // table carry the inner number.
    if (!foreign && e.tag == GUMBO_TAG_TABLE) inner.table = tables_++;
    // A tab inside a tab is reported only when "tab" is the sole token: with role="tab button" the
    // value lists fallbacks and is let pass. For the elements below, the first role alone decides.
    if (const GumboAttribute* role = attributes_[KnownAttribute::Role]) {
        string_view first = HtmlAria::firstRole(role->value);
        int tokens = 0;
        HtmlTokens::forEachToken(role->value, [&](string_view) { ++tokens; });
        if (context.insideTab && first == "tab" && tokens == 1)
            add(HtmlIssue::TabInsideTab, e.start_pos);
        inner.insideTab = context.insideTab || first == "tab";
    }
    // collectReferences adds at most one owner per element, so if the list has grown, the new
    // entry is at this index.
    std::size_t owners = activeOwners_.size();
    // A foreign element is passed without a name, so that one of SVG is not taken for the HTML
    // element of the same name. This must come after checkElement: it inserts the id as well, and
    // done first it would make checkValue see each new id as a duplicate.
    collectReferences(node, foreign ? std::string() : name, context);
    bool owner = activeOwners_.size() > owners;
    // An element out of place is left out of the role checks too, as its surroundings are already
    // known to be wrong.
    if (!misplaced) roleContext_.element(node, problems_);
    for (unsigned i = 0; i < e.children.length && !problems_.full(); ++i) {
        const GumboNode* child = static_cast<const GumboNode*>(e.children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE) walk(child, inner, depth + 1);
    }
    // The subtree is done. An element with the awaited id that turns up later finds the owner
    // closed and so does not count as a descendant.
    if (owner) activeOwners_[owners].open = false;
    return misplaced;
}

// Judges one HTML element: whether it exists, is obsolete, stands where it may, is nested in a
// link or button, is closed, and then its attributes and content. It returns early for an unknown
// or misplaced element, so that one mistake does not bring a train of others; the walk still goes
// on to the children.
void ConformancePass::checkElement(const GumboNode* node, const std::string& name, const Context& context)
{
    const GumboElement& e = node->v.element;
    // Elements the parser made (implied ones, copies of formatting elements)
    // say nothing about the document's markup, but for where the parser
    // reopened a formatting element the page left open: the copy stands there
    // in the document (a "b" reopened in a "ul" after the "li" that held it
    // closed) and is reported there, once, if obsolete or out of place; out
    // of place, what the parser put inside it is not reported again.
    constexpr unsigned copies = GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT | GUMBO_INSERTION_ADOPTION_AGENCY_CLONED;
    bool implied = e.original_tag.length == 0 || (node->parse_flags & copies) != 0;
    bool reopened = HtmlNesting::isReopened(node);
    const GumboSourcePosition at = reopened ? HtmlNesting::reopenedAt(node) : e.start_pos;
    // A hyphen marks a custom element. It has no entry in the tables, so its name is accepted and
    // the rules that need an entry pass it by.
    bool custom = name.find('-') != std::string::npos;
    const HtmlTables::ElementEntry* entry = custom ? nullptr : HtmlTables::findElement(name);
    // Where the parser moved things to mend the page, the tree's parent may not be the one the
    // markup shows, so the place is judged by the name this call answers.
    string_view parent = HtmlNesting::parentBeforeRepair(node, context.parent);
    uint8_t nameFacts = factsOf(name);
    if (!implied && !xmlSyntax_) HtmlMiscRules::checkStartTag(e, entry && (entry->flags & HtmlTables::Void), problems_);
    if (!implied && !custom && !entry) {
        // The walk sees this report and sets placeReported for the content, so elements inside an
        // unknown one are not reported for their place again.
        if (!context.placeReported) add(HtmlIssue::ElementNotAllowed, at, name, std::string(parent));
        if (unclosed(node, name, entry)) add(HtmlIssue::UnclosedElement, at, name);
        return;
    }
    // A legacy doctype excuses an obsolete element that HTML 4 had. This stands before the test of
    // place, so an element can be reported for both.
    if ((!implied || reopened) && entry && (entry->flags & HtmlTables::Obsolete) &&
        !(version_ == Version::Legacy && (entry->flags & HtmlTables::InHtml4)))
        add(HtmlIssue::ObsoleteElement, at, name);

    // Where the element stands.
    if ((!implied || reopened) && parent != "template" && !parent.empty()) {
        // The tests below can only clear this, so however many of them fail there is one report. A
        // div in a span falls at the first: span has PhrasingParent and div has FlowOnly.
        bool allowed = true;
        if ((factsOf(parent) & PhrasingParent) && (nameFacts & FlowOnly)) allowed = false;
        for (const ParentRule& r : parentRules)
            if (r.child == name && !inList(parent, r.parents)) allowed = false;
        // A details element's summary is its first child.
        if (e.tag == GUMBO_TAG_SUMMARY && parent == "details" && node->parent && elementBefore(node)) allowed = false;
        // parentRules lets dt and dd stand in a div, as that div may be a group within a dl. This
        // narrows it to the divs that really group entries.
        if ((e.tag == GUMBO_TAG_DT || e.tag == GUMBO_TAG_DD) && parent == "div" &&
            !HtmlMiscRules::groupsListEntries(node->parent))
            allowed = false;
        for (const ChildRule& r : childRules)
            if (r.parent == parent && !inList(name, r.children) && name != "script" && name != "template")
                allowed = false;
        // For HTML5 a style element belongs in the head, or in a noscript. The rules inside it get
        // a check of their own here, because the return below skips the rest.
        if (name == "style" && parent != "head" && parent != "noscript" && version_ == Version::Html5) {
            allowed = false;
            HtmlStyleScope::reportRulesOutsideScope(e, problems_);
        }
        if (!allowed) {
            if (!context.placeReported) add(HtmlIssue::ElementNotAllowed, at, name, std::string(parent));
            // Neither attributes nor content are looked at from here on. A heading out of place
            // therefore leaves lastHeading_ as it was, and a table out of place is not measured.
            return;
        }
    }
    // The counts come from the ancestors: walk raises them for the children's copy, so an a is not
    // held to be inside itself.
    if (!implied && (context.insideA > 0 || context.insideButton > 0)) {
        bool isInteractive = (nameFacts & Interactive) != 0;
        if (name == "input") {
            const GumboAttribute* type = attributes_[KnownAttribute::Type];
            isInteractive = !(type && equalNoCase(type->value, "hidden"));
        }
        // These become interactive by an attribute: img and object by usemap, audio and video by
        // controls.
        if ((name == "img" || name == "audio" || name == "video" || name == "object") &&
            attributes_.has(name == "img" || name == "object" ? KnownAttribute::Usemap : KnownAttribute::Controls))
            isInteractive = true;
        std::string with = name == "a" && attributes_.has(KnownAttribute::Href) ? "href" : "";
        // Inside both a link and a button the link is named, and there is one report.
        if (isInteractive) add(HtmlIssue::NotAllowedDescendant, at, name, context.insideA > 0 ? "a" : "button", with);
    }
    if (!implied && unclosed(node, name, entry)) add(HtmlIssue::UnclosedElement, at, name);
    if (!implied) {
        // Marks where this element's attribute reports begin, so that the filter below cannot
        // touch those of other elements.
        std::size_t before = problems_.list.size();
        checkAttributes(e, name, custom || !entry);
        HtmlAttributeRules::check(node, name, problems_);
        HtmlRoleRules::check(node, name, problems_);
        HtmlAriaNative::check(e, name, problems_);
        HtmlMiscRules::check(node, name, version_ == Version::Html5, problems_);
        // Inside an element out of place the attributes go unchecked too, but
        // for the label an optgroup must have.
        if (context.placeReported)
            problems_.list.erase(std::remove_if(problems_.list.begin() + static_cast<std::ptrdiff_t>(before),
                                                problems_.list.end(),
                                                [](const HtmlProblem& p) {
                                                    // Reports of a bad role or a duplicate id are not in
                                                    // this list and stay. For a missing attribute the
                                                    // detail is the name of the element, which is how
                                                    // the optgroup is recognized.
                                                    return p.issue == HtmlIssue::AttributeNotAllowed ||
                                                           p.issue == HtmlIssue::BadValue ||
                                                           p.issue == HtmlIssue::MissingOneOf ||
                                                           (p.issue == HtmlIssue::MissingAttribute &&
                                                            p.detail != u"optgroup");
                                                }),
                                 problems_.list.end());
    }
    // From here on elements the parser made are checked as well: a page that leaves out its head
    // or html tag is still told of a missing title or lang.
    checkChildren(node, name);
    // Relies on the six heading tags following one another in Gumbo's enumeration: for an h3 the
    // difference is 2 and the level 3.
    if (e.tag >= GUMBO_TAG_H1 && e.tag <= GUMBO_TAG_H6) checkHeading(node, static_cast<int>(e.tag - GUMBO_TAG_H1) + 1);
    if (e.tag == GUMBO_TAG_TABLE) checkTable(node);
    if (e.tag == GUMBO_TAG_HEAD) checkHead(node);
    // An xml:lang is enough to keep this quiet, since checkAttributes reports one that has no
    // matching lang.
    if (e.tag == GUMBO_TAG_HTML && !attributes_.has(KnownAttribute::Lang) && !attributes_.has(KnownAttribute::XmlLang))
        add(HtmlIssue::MissingLang, at);
}

bool ConformancePass::unclosed(const GumboNode* node, const std::string& name,
                               const HtmlTables::ElementEntry* entry) const
{
    const GumboElement& e = node->v.element;
    // The parser gives an element closed by another's end tag that end tag.
    bool ended = e.original_end_tag.length > 0 && equalNoCase(tagNameIn(e.original_end_tag.data), name);
    // A form's end tag and an element the parser moved to mend misnested
    // formatting elements are ended apart from the open elements.
    bool moved = (node->parse_flags & GUMBO_INSERTION_ADOPTION_AGENCY_MOVED) != 0 || e.tag == GUMBO_TAG_FORM;
    // What excuses a missing end tag: void elements, names whose end tag is optional, "<x/>" in
    // XHTML and elements closed by the parser's repair. The slash is the last character but one of
    // the tag, index 2 of the 4 in "<x/>". Callers ask only about elements with a start tag in the
    // source, so the length is not 0 here.
    return !ended && !moved && !(entry && (entry->flags & HtmlTables::Void)) && !(factsOf(name) & OptionalEnd) &&
           !(input_.xhtml && e.original_tag.data[e.original_tag.length - 2] == '/') &&
           !HtmlNesting::closedByRepair(e, input_.utf8);
}

// Judges each attribute's name and then its value, and last the attributes that must be there. A
// name that is refused leaves the loop round by "continue", so its value is not reported as well.
// A custom element may have attributes of any name, but their values are still checked.
void ConformancePass::checkAttributes(const GumboElement& e, const std::string& name, bool custom)
{
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const GumboAttribute& a = *static_cast<const GumboAttribute*>(e.attributes.data[i]);
        string_view attr = a.name;
        if (!custom) {
            if (attr == "xmlns" && string_view(a.value) != "http://www.w3.org/1999/xhtml") {
                add(HtmlIssue::BadXmlns, a.name_start, a.value);
                continue;
            }
            // Namespace prefixes belong to XML syntax.
            if (attr.starts_with("xmlns:") && !input_.xhtml) {
                add(HtmlIssue::XmlnsPrefixNotAllowed, a.name_start, a.name);
                continue;
            }
            bool known = attr.starts_with("data-") || attr.starts_with("xmlns");
            // Names that begin with "on" pass as event handlers without being compared to a list;
            // "on" by itself is too short.
            if (!known && attr.starts_with("on") && attr.size() > 2) known = true;
            if (!known && attr.starts_with("aria-")) {
                if (!HtmlAria::isAriaAttribute(attr)) {
                    add(HtmlIssue::AttributeNotAllowed, a.name_start, a.name, name);
                    continue;
                }
                known = true;
            }
            if (!known) {
                const HtmlTables::AttributeEntry* entry = HtmlTables::findAttribute(name, attr);
                if (!entry) {
                    add(HtmlIssue::AttributeNotAllowed, a.name_start, a.name, name);
                    continue;
                }
                if (entry->flags & HtmlTables::Obsolete) {
                    if (version_ == Version::Html5) add(HtmlIssue::ObsoleteAttribute, a.name_start, a.name, name);
                    // Left without a look at the value, whether or not the version had it
                    // reported.
                    continue;
                }
            }
        }
        checkValue(e, name, a);
    }
    using enum KnownAttribute;
    // HTML takes the language from lang, so an xml:lang is accepted only beside a lang of the same
    // value; case does not matter in language tags.
    if (const GumboAttribute* xmlLang = attributes_[XmlLang]) {
        const GumboAttribute* lang = attributes_[Lang];
        if (!lang || !equalNoCase(lang->value, xmlLang->value)) add(HtmlIssue::XmlLangWithoutLang, xmlLang->name_start);
    }
    // Attributes the element cannot do without.
    auto has = [&](KnownAttribute n) { return attributes_.has(n); };
    const GumboSourcePosition& at = e.start_pos;
    // Each branch tests one element name, so the chain loses nothing by stopping at the first that
    // fits. An img has two tests of its own, as it may lack both attributes.
    if (name == "img") {
        if (!has(Src)) add(HtmlIssue::MissingAttribute, at, "src", name);
        if (!has(Alt)) add(HtmlIssue::MissingAlt, at, name);
    } else if (name == "area" && has(Href) && !has(Alt)) {
        add(HtmlIssue::MissingAlt, at, name);
    } else if (name == "input") {
        const GumboAttribute* type = attributes_[Type];
        // An input needs an alt only as an image button.
        if (type && equalNoCase(type->value, "image") && !has(Alt)) add(HtmlIssue::MissingAlt, at, name);
    } else if (name == "a" && has(Name) && !has(Href)) {
        // An a with a name and no href is an anchor of the old kind; one with neither attribute is
        // a placeholder and passes.
        add(HtmlIssue::MissingAttribute, at, "href", name);
    } else if (name == "optgroup" && !has(Label)) {
        add(HtmlIssue::MissingAttribute, at, "label", name);
    } else if (name == "bdo" && !has(Dir)) {
        add(HtmlIssue::MissingAttribute, at, "dir", name);
    } else if (name == "map" && !has(Name) && version_ == Version::Html5) {
        add(HtmlIssue::MissingAttribute, at, "name", name);
    } else if (name == "track" && !has(Src)) {
        add(HtmlIssue::MissingAttribute, at, "src", name);
    } else if (name == "link" && !has(Href) && !has(ImageSrcset)) {
        // A link may name its resource by imagesrcset in place of href.
        add(HtmlIssue::MissingAttribute, at, "href", name);
    }
}

// Picks the one rule that fits the attribute and reports its verdict at the end. The branches are
// tried in order and the first that fits ends the search: id and role, then the four tables, then
// attributes whose rule hangs on the element or on another attribute. An attribute no branch knows
// passes.
void ConformancePass::checkValue(const GumboElement& e, const std::string& element, const GumboAttribute& a)
{
    string_view attr = a.name;
    string_view value = a.value;
    if (input_.php && std::any_of(value.begin(), value.end(), isSpace)) return;   // PHP prints part of it
    // Stays empty for a good value; otherwise it holds the reason, which may be an empty text.
    HtmlValues::Verdict bad;
    // One lookup that spares the searches through the four tables for the many attributes that are
    // in none.
    bool valueRule = (factsOf(attr) & ValueRule) != 0;
    if (attr == "id") {
        bad = HtmlValues::id(value);
        // Only an id that is well formed is tested for a duplicate here, so a value is not
        // reported twice.
        if (!bad && !ids_.insert(value).second) {
            add(HtmlIssue::DuplicateId, a.name_start, a.value);
            return;
        }
    } else if (attr == "role") {
        // Returns because checkRole reports for itself, with issues of its own.
        checkRole(e, element, a);
        return;
    } else if (const UrlAttribute* u =
                   valueRule ? findFor(std::begin(urlAttributes), std::end(urlAttributes), element, attr) : nullptr) {
        bad = HtmlValues::url(value, u->nonEmpty);
    } else if (const KeywordAttribute* k =
                   valueRule ? findFor(std::begin(keywordAttributes), std::end(keywordAttributes), element, attr)
                             : nullptr) {
        bad = HtmlValues::keyword(value, k->keywords);
    } else if (valueRule && among(attr, booleanAttributes)) {
        bad = HtmlValues::boolean(value, attr);
    } else if (const NumberAttribute* n =
                   valueRule ? findFor(std::begin(numberAttributes), std::end(numberAttributes), element, attr)
                             : nullptr) {
        // Older versions took a length in pixels or a percentage here.
        if (n->html5Only && version_ != Version::Html5 && HtmlMiscRules::isLegacyLength(value)) return;
        bad = n->kind == Number::Any ? HtmlValues::integer(value)
              : n->kind == Number::Positive ? HtmlValues::positiveInteger(value)
                                            : HtmlValues::nonNegativeInteger(value);
    } else if (attr == "lang" || attr == "xml:lang") {
        bad = HtmlValues::languageTag(value, true);
    } else if (attr == "hreflang" || (attr == "srclang" && element == "track")) {
        bad = HtmlValues::languageTag(value, false);
    } else if (attr == "datetime" && (element == "del" || element == "ins")) {
        bad = HtmlValues::dateOrDateTime(value);
    } else if (attr == "type" && (element == "a" || element == "link" || element == "embed" || element == "object" ||
                                  element == "source")) {
        bad = HtmlValues::mimeType(value);
    } else if (attr == "type" && element == "script" && version_ == Version::Html5) {
        std::string lower;
        for (char c : value) lower += lowerAscii(c);
        // Lists hold exact names, so the value was lowered first. The type is not wrong, only
        // needless, so this is an issue of its own and not a bad value. Older versions required
        // the attribute, which is why they do not come here.
        if (among(lower, scriptTypesForJs)) add(HtmlIssue::UnnecessaryType, a.name_start, "JavaScript");
        return;
    } else if (attr == "content" && element == "meta") {
        // The meaning of content depends on http-equiv, which may stand before or after it;
        // attributes_ has the whole element read already. Without a known http-equiv the value is
        // free.
        const GumboAttribute* equiv = attributes_[KnownAttribute::HttpEquiv];
        if (equiv && equalNoCase(equiv->value, "refresh")) {
            bad = HtmlValues::refresh(value);
        } else if (equiv && equalNoCase(equiv->value, "content-type") && !equalNoCase(value.substr(0, 10), "text/html;")) {
            bad = "The legacy encoding declaration did not start with \xe2\x80\x9ctext/html;\xe2\x80\x9d.";
        } else if (equiv && equalNoCase(equiv->value, "content-type") && version_ == Version::Html5) {
            // In "text/html; charset=utf-8" the word is found at 11, and 8 more for "charset="
            // leave "utf-8" from 19 on. What follows must be the name and nothing else. Without a
            // charset the name is empty and is reported as well.
            std::size_t charset = std::string(value).find("charset=");
            string_view name = charset == std::string::npos ? string_view() : value.substr(charset + 8);
            if (!equalNoCase(name, "utf-8"))
                bad = "\xe2\x80\x9c" "charset=\xe2\x80\x9d must be followed by \xe2\x80\x9cutf-8\xe2\x80\x9d.";
        }
    } else if (attr == "srcset" && (element == "img" || element == "source")) {
        bool widths = false;
        bad = HtmlValues::srcset(value, attributes_.has(KnownAttribute::Sizes), widths);
    } else if (attr == "sizes" && (element == "img" || element == "source")) {
        bad = HtmlValues::sizes(value);
    } else if (attr == "autocomplete" && (element == "input" || element == "select" || element == "textarea")) {
        bad = HtmlValues::autofill(value, element);
    } else if (attr == "charset" && element == "meta" && version_ == Version::Html5) {
        if (!equalNoCase(value, "utf-8")) bad = "\xe2\x80\x9cutf-8\xe2\x80\x9d is the only allowed value.";
    } else if (attr.starts_with("aria-")) {
        bad = HtmlAria::valueVerdict(attr, value);
    }
    // The value and the reason travel in one string, parted by a newline.
    if (bad) add(HtmlIssue::BadValue, a.name_start, a.name, element, std::string(value) + "\n" + *bad);
}

// Judges the first known role of the value, since a user agent takes the first it supports and the
// others are fallbacks. With role="foo button link" there are three tokens, "foo" is unknown and
// "button" is the role tested against the element.
void ConformancePass::checkRole(const GumboElement& e, const std::string& name, const GumboAttribute& role)
{
    string_view value = role.value;
    std::string first;
    std::size_t start = 0;
    bool anyGood = false;
    std::vector<std::string> unknown;
    int tokens = 0;
    while (start < value.size()) {
        while (start < value.size() && isSpace(value[start])) ++start;
        std::size_t end = start;
        while (end < value.size() && !isSpace(value[end])) ++end;
        if (end > start) {
            ++tokens;
            std::string token(value.substr(start, end - start));   // roles are case-sensitive
            if (HtmlAria::isRole(token)) {
                if (!anyGood) first = token;
                anyGood = true;
            } else {
                unknown.push_back(std::move(token));
            }
        }
        start = end;
    }
    // Covers an empty or blank value as well. The whole value is reported once, and not each
    // unknown token beside it.
    if (!anyGood) {
        add(HtmlIssue::BadRole, role.name_start, std::string(value), name);
        return;
    }
    for (const std::string& token : unknown) add(HtmlIssue::UnknownRoleToken, role.name_start, token);
    // Known but deprecated: the one report is enough, and the tests against the element are left
    // out.
    if (first == "directory") {
        add(HtmlIssue::DeprecatedRole, role.name_start, first, name);
        return;
    }
    HtmlAria::ElementFacts facts;
    facts.name = name;
    const GumboAttribute* type = attributes_[KnownAttribute::Type];
    std::string inputType;
    if (type)
        for (char c : string_view(type->value)) inputType += lowerAscii(c);
    facts.inputType = inputType;
    facts.hasHref = attributes_.has(KnownAttribute::Href);
    const GumboAttribute* alt = attributes_[KnownAttribute::Alt];
    // Tests just for a first character, so an alt of spaces counts as not empty here, unlike in
    // hasContent.
    facts.hasNonEmptyAlt = alt && alt->value[0] != '\0';
    string_view implicit = HtmlAria::implicitRole(facts);
    // An empty alt marks an image as decoration, which a role would contradict. An img with no alt
    // at all goes on, and may take "none" or "presentation" below.
    if (name == "img" && alt && alt->value[0] == '\0') {
        add(HtmlIssue::RoleOnEmptyAlt, e.start_pos);
        return;
    }
    // The role the element has anyway. Stating it is redundant, not forbidden, so it must be
    // tested before roleAllowed, whose refusal is reported as a bad role.
    if (implicit == first) {
        // A role among others is the fallback's business, not redundant.
        if (tokens == 1) {
            if (name == "option") add(HtmlIssue::OptionNeedsNoRole, role.name_start, name);
            else add(HtmlIssue::RedundantRole, role.name_start, first, name, name == "input" ? inputType : "");
        }
    } else if (!HtmlAria::roleAllowed(name, first) &&
               !(name == "img" && !alt && (first == "none" || first == "presentation"))) {
        add(HtmlIssue::BadRole, role.name_start, std::string(value), name);
        return;
    }
    // A check box or radio button keeps its own checked state under another role.
    string_view state = HtmlAria::requiredState(first);
    // A check box with role="switch" would need aria-checked, but the browser already knows from
    // the control whether it is checked.
    bool ownChecked = state == "aria-checked" && implicit != first && (inputType == "checkbox" || inputType == "radio");
    if (!state.empty() && !ownChecked && !gumbo_get_attribute(&e.attributes, std::string(state).c_str()))
        add(HtmlIssue::MissingAttribute, role.name_start, std::string(state), name);
}

// Tests that need an element's content. What may stand where is left to checkElement; here it is
// what is missing or empty.
void ConformancePass::checkChildren(const GumboNode* node, const std::string& name)
{
    const GumboElement& e = node->v.element;
    // Counts children of a tag, and also those one level down in a div, as a dl may group its
    // entries so: a dl with one div that holds a dt and a dd counts one of each. Deeper ones are
    // not seen.
    auto childCount = [&](GumboTag tag) {
        int n = 0;
        for (unsigned i = 0; i < e.children.length; ++i) {
            auto* c = static_cast<const GumboNode*>(e.children.data[i]);
            if (c->type == GUMBO_NODE_ELEMENT && c->v.element.tag == tag) ++n;
            if (c->type == GUMBO_NODE_ELEMENT && c->v.element.tag == GUMBO_TAG_DIV && tag != GUMBO_TAG_DIV)
                for (unsigned j = 0; j < c->v.element.children.length; ++j) {
                    auto* g = static_cast<const GumboNode*>(c->v.element.children.data[j]);
                    if (g->type == GUMBO_NODE_ELEMENT && g->v.element.tag == tag) ++n;
                }
        }
        return n;
    };
    // What is missing is reported at the end, where it could still have come. A line of 0 means
    // that the parser has no end position; the start serves then.
    const GumboSourcePosition& at = e.end_pos.line > 0 ? e.end_pos : e.start_pos;
    if (name == "dl") {
        HtmlMiscRules::checkTermsDescribed(e, problems_);
        // HTML 4 required at least one entry in a list; HTML5 allows an empty one, so this and the
        // next test hold for legacy pages alone.
        if (childCount(GUMBO_TAG_DT) == 0 && childCount(GUMBO_TAG_DD) == 0 && version_ == Version::Legacy)
            add(HtmlIssue::MissingChild, at, name);
    } else if ((name == "ul" || name == "ol") && version_ == Version::Legacy && childCount(GUMBO_TAG_LI) == 0) {
        add(HtmlIssue::MissingChild, at, name, "li");
    } else if (name == "details") {
        checkDetailsStart(e);
    } else if (name == "title" && !input_.php && !hasContent(node)) {
        // In a PHP page the title may be printed when it runs, so an empty one proves nothing;
        // checkHeading makes the same exception.
        add(HtmlIssue::EmptyTitle, e.start_pos);
    }
}

// What a details element starts with: its summary, not text nor another element.
void ConformancePass::checkDetailsStart(const GumboElement& details)
{
    // The first element or text decides and the function returns. Comments and nodes of pure white
    // space are passed over.
    for (unsigned i = 0; i < details.children.length; ++i) {
        auto* c = static_cast<const GumboNode*>(details.children.data[i]);
        if (c->type == GUMBO_NODE_ELEMENT || c->type == GUMBO_NODE_TEMPLATE) {
            if (c->v.element.tag != GUMBO_TAG_SUMMARY) add(HtmlIssue::MissingChild, c->v.element.start_pos, "details", "summary");
            return;
        }
        if (c->type != GUMBO_NODE_TEXT) continue;
        // At the text's first character that is not a space.
        GumboSourcePosition at = c->v.text.start_pos;
        for (const char* p = c->v.text.text; *p && isSpace(*p); ++p) {
            if (*p == '\n') {
                ++at.line;
                at.column = 1;
            } else {
                ++at.column;
            }
        }
        add(HtmlIssue::MisplacedText, at, "details");
        return;
    }
}

// Relies on being called in document order. An h4 after an h2 skips a level (4 > 2 + 1); going
// back from h4 to h2 is fine.
void ConformancePass::checkHeading(const GumboNode* node, int level)
{
    const GumboElement& e = node->v.element;
    if (!input_.php && !hasContent(node)) add(HtmlIssue::EmptyHeading, e.start_pos);
    if (lastHeading_ > 0 && level > lastHeading_ + 1)
        add(HtmlIssue::HeadingSkipped, e.start_pos, std::to_string(level), std::to_string(lastHeading_));
    // Set after a skip too, so the h4s that follow a reported one are not reported again.
    lastHeading_ = level;
}

void ConformancePass::checkHead(const GumboNode* head)
{
    const GumboElement& e = head->v.element;
    for (unsigned i = 0; i < e.children.length; ++i) {
        auto* c = static_cast<const GumboNode*>(e.children.data[i]);
        // One title among the children is enough; whether it is empty is tested when the walk gets
        // to it.
        if (c->type == GUMBO_NODE_ELEMENT && c->v.element.tag == GUMBO_TAG_TITLE) return;
    }
    // A document inside an iframe's srcdoc may go without; a page may not.
    const GumboSourcePosition& at = e.end_pos.line > 0 ? e.end_pos : e.start_pos;
    add(HtmlIssue::MissingChild, at, "head", "title");
}

// Reads the leading digits of a span: "3x" gives 3, "abc" gives 0, and an absent attribute the
// fallback. What 0 means is left to the caller.
int spanOf(const GumboElement& cell, const char* name, int fallback, int most)
{
    const GumboAttribute* a = gumbo_get_attribute(&cell.attributes, name);
    if (!a) return fallback;
    int n = 0;
    // Stops as soon as the number is above the maximum, which keeps long runs of digits from
    // overflowing: with a maximum of 65534 it cannot pass 655349. "20000" against 1000 stops at
    // 2000 and gives 1000.
    for (const char* p = a->value; *p >= '0' && *p <= '9' && n <= most; ++p) n = n * 10 + (*p - '0');
    return std::min(n, most);
}

// Lays out the cells as a browser does, row by row, with the columns that rowspans from above hold
// skipped, and compares the width of each row with the expected number of columns.
void ConformancePass::checkTable(const GumboNode* table)
{
    // The largest colspan HTML allows; the 65534 used for rowspan is its limit for rows. They also
    // bound the work one cell can cause.
    constexpr int maxSpan = 1000;
    // Rows are held to the columns of the column markup, else to the first row.
    HtmlMiscRules::TableGrid grid(table->v.element);
    int markup = grid.markup();
    // -1 means not known yet: without column markup the first row measured sets the number. It is
    // kept across row groups, so a tbody is held to the row of its thead.
    int columns = markup > 0 ? markup : -1;
    // Measures one thead, tbody or tfoot. The vectors and the row index are local to the call
    // because a rowspan does not reach beyond its group.
    auto rowGroup = [&](const GumboElement& group) {
        // Per column, the row (from 0) it is free again from, after the rowspans
        // of the cells above; and the column after the cell that took it, so the
        // search for a free slot passes a taken cell in one step. The last
        // columns of the cells placed, widest first, give a row's width without
        // a pass over every column: a hostile page's rows can be millions wide.
        std::vector<int> freeFrom, spanEnd;
        std::priority_queue<int> lastColumns;
        grid.startGroup(group);
        int rowIndex = 0;
        for (unsigned i = 0; i < group.children.length; ++i) {
            auto* row = static_cast<const GumboNode*>(group.children.data[i]);
            if (row->type != GUMBO_NODE_ELEMENT || row->v.element.tag != GUMBO_TAG_TR) continue;
            const GumboElement& r = row->v.element;
            // A cell in row 0 with a rowspan of 2 sets freeFrom to 2: the column is taken in row 1
            // (2 > 1) and free in row 2. Columns beyond the vector have not been used yet and are
            // free.
            auto taken = [&](int c) { return c < static_cast<int>(freeFrom.size()) && freeFrom[c] > rowIndex; };
            int column = 0;
            for (unsigned j = 0; j < r.children.length; ++j) {
                auto* cell = static_cast<const GumboNode*>(r.children.data[j]);
                if (cell->type != GUMBO_NODE_ELEMENT ||
                    (cell->v.element.tag != GUMBO_TAG_TD && cell->v.element.tag != GUMBO_TAG_TH))
                    continue;
                while (taken(column)) column = spanEnd[column];
                // A colspan of 0, or one that is not a number, counts as 1. A rowspan of 0 is
                // kept, as it has a meaning of its own.
                int colspan = std::max(1, spanOf(cell->v.element, "colspan", 1, maxSpan));
                int rowspan = spanOf(cell->v.element, "rowspan", 1, 65534);
                // Grows only when a cell reaches further right than those before it; new columns
                // start at 0, which is free in every row.
                if (column + colspan > static_cast<int>(freeFrom.size())) {
                    freeFrom.resize(column + colspan, 0);
                    spanEnd.resize(column + colspan, 0);
                }
                // A rowspan of 0 (or not a number) reaches the end of the row group.
                const int until = rowspan == 0 ? std::numeric_limits<int>::max() : rowIndex + rowspan;
                for (int c = column; c < column + colspan; ++c) {
                    freeFrom[c] = until;
                    spanEnd[c] = column + colspan;
                }
                lastColumns.push(column + colspan - 1);
                grid.cell(cell->v.element, column, colspan, rowspan, problems_);
                column += colspan;
            }
            while (!lastColumns.empty() && !taken(lastColumns.top())) lastColumns.pop();
            // Row 0 has a cell with rowspan 2 and one with colspan 2, in columns 0 and 1 to 2: the
            // width is 3. A single cell in row 1 goes to column 1. On top of the queue is 2, no
            // longer taken, so it is dropped; then comes 1, and the width is 2. A dropped entry is
            // not needed again, as a later cell pushes its own last column.
            const int width = lastColumns.empty() ? 0 : lastColumns.top() + 1;
            grid.endRow(r, problems_);
            // At the row's end, where its width is known.
            const GumboSourcePosition& end = r.end_pos.line > 0 ? r.end_pos : r.start_pos;
            if (columns < 0) {
                columns = width;
            } else if (width > columns) {
                // The wording depends on what the row is compared with, column markup or the first
                // row. The expected number is not changed by a row that differs, so later rows are
                // held to the same one.
                add(markup > 0 ? HtmlIssue::RowWiderThanColumns : HtmlIssue::RowTooWide, end, std::to_string(width),
                    std::to_string(columns));
            } else if (width < columns) {
                add(markup > 0 ? HtmlIssue::RowNarrowerThanColumns : HtmlIssue::RowTooNarrow, end,
                    std::to_string(width), std::to_string(columns));
            }
            ++rowIndex;
        }
    };
    const GumboElement& t = table->v.element;
    for (unsigned i = 0; i < t.children.length; ++i) {
        auto* child = static_cast<const GumboNode*>(t.children.data[i]);
        if (child->type != GUMBO_NODE_ELEMENT) continue;
        GumboTag tag = child->v.element.tag;
        // Rows need no branch of their own here: an HTML parser puts a tr written straight into a
        // table in a tbody it adds.
        if (tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_TFOOT) rowGroup(child->v.element);
    }
    grid.report(problems_);
}

// Notes what an element can be referred to by, and what it refers to. Names are collected first,
// before the element's own references, so an element whose aria-activedescendant names itself is
// not found as its own descendant.
void ConformancePass::collectReferences(const GumboNode* node, const std::string& name, const Context& context)
{
    const GumboElement& e = node->v.element;
    using enum KnownAttribute;
    auto attribute = [&](KnownAttribute n) { return attributes_[n]; };
    // In a PHP page a value with white space may be partly printed by the script, so it can
    // neither be looked up nor relied on.
    auto unknown = [&](string_view value) { return input_.php && std::any_of(value.begin(), value.end(), isSpace); };
    if (const GumboAttribute* id = attribute(Id)) {
        string_view value = id->value;
        idsUnknown_ = idsUnknown_ || unknown(value);
        // For an id checkValue has accepted this changes nothing. It matters for elements that
        // were reported and left early, whose ids can still be referred to.
        ids_.insert(value);
        if (name == "datalist") datalistIds_.insert(value);
        if (labelable(name, attributes_[Type])) labelableIds_.insert(value);
        // The first element of the id is inside those still open.
        if (auto waiting = activeWaiting_.find(value); waiting != activeWaiting_.end()) {
            // Open owners are ancestors of this element, since the walk has not left them. The
            // entry is then erased, so a later element with the same id cannot change the answer.
            for (std::size_t i : waiting->second) activeOwners_[i].inside = activeOwners_[i].open;
            activeWaiting_.erase(waiting);
        }
        if (name == "form") formIds_.insert(value);
        if (name == "th") headerIds_.emplace(context.table, value);
    }
    if (name == "map")
        if (const GumboAttribute* mapName = attribute(Name)) {
            idsUnknown_ = idsUnknown_ || unknown(mapName->value);
            mapNames_.insert(mapName->value);
        }
    if (e.original_tag.length == 0) return;   // an element the parser made has no attributes of the page
    // Drops references whose value PHP may print. Whole values are tested, so one doubtful token
    // list is left out entirely, and the target may be a part of the value.
    auto refer = [&](HtmlIssue issue, const GumboAttribute& a, string_view target) {
        if (!unknown(a.value)) references_.push_back({issue, target, name, e.start_pos, context.table, node});
    };
    if (name == "label")
        if (const GumboAttribute* a = attribute(For)) refer(HtmlIssue::LabelForMissing, *a, a->value);
    if (name == "input")
        if (const GumboAttribute* a = attribute(List)) refer(HtmlIssue::ListMissing, *a, a->value);
    // The form attribute has a meaning on controls alone, so it is followed just there.
    if (HtmlAttributeRules::isFormAssociated(name))
        if (const GumboAttribute* a = attribute(Form)) refer(HtmlIssue::FormMissing, *a, a->value);
    if (const GumboAttribute* a = attribute(Itemref))
        HtmlTokens::forEachToken(a->value, [&](string_view token) { refer(HtmlIssue::ItemrefMissing, *a, token); });
    if (name == "td" || name == "th")
        if (const GumboAttribute* a = attribute(Headers))
            HtmlTokens::forEachToken(a->value, [&](string_view token) { refer(HtmlIssue::HeadersMissing, *a, token); });
    // A usemap of "#plan" refers to the map named "plan". A value without the "#", or with nothing
    // behind it, is no reference to resolve here.
    if (name == "img" || name == "object")
        if (const GumboAttribute* a = attribute(Usemap); a && a->value[0] == '#' && a->value[1] != '\0')
            refer(HtmlIssue::UsemapMissing, *a, string_view(a->value).substr(1));
    // Of the ARIA references only the active descendant must name an element
    // of the page (one that is not written yet may be added by a script).
    if (const GumboAttribute* a = attribute(AriaActiveDescendant))
        if (string_view id = a->value; !id.empty()) {
            // An id cannot contain white space, so such a value is not looked up as a reference.
            if (std::none_of(id.begin(), id.end(), isSpace)) refer(HtmlIssue::IdReferenceMissing, *a, id);
            // Its descendants come after it: the walk finds the one it names there.
            if (!attribute(AriaOwns)) {
                // The size is the index the owner will have, so it must be taken before the entry
                // is added below. An element with aria-owns is left out, because it can have a
                // descendant by that attribute which is not inside it in the tree.
                activeWaiting_[id].push_back(activeOwners_.size());
                activeOwners_.push_back({a->name_start});
            }
        }
}

// Runs after the walk, when the sets are complete. Owners that found no descendant are reported
// first; run sorts the problems afterwards, so the order here does not show.
void ConformancePass::resolveReferences()
{
    // A single id or name that PHP prints could be the one a reference means, so nothing can be
    // called missing.
    if (idsUnknown_) return;
    for (const ActiveOwner& owner : activeOwners_)
        if (!owner.inside) add(HtmlIssue::ActiveDescendantOutside, owner.at);
    for (const Reference& r : references_) {
        bool found = false;
        // Each kind is looked up among the elements it may name, so a label for a div fails though
        // the id exists. Itemref and the active descendant take an id of any element.
        switch (r.issue) {
        case HtmlIssue::ListMissing: found = datalistIds_.contains(r.target); break;
        case HtmlIssue::LabelForMissing: found = labelableIds_.contains(r.target); break;
        case HtmlIssue::FormMissing: found = formIds_.contains(r.target); break;
        case HtmlIssue::UsemapMissing: found = mapNames_.contains(r.target); break;
        // A header cell counts only in the table of the cell that refers to it: the number noted
        // with the reference must match as well.
        case HtmlIssue::HeadersMissing: found = headerIds_.contains({r.table, r.target}); break;
        default: found = ids_.contains(r.target); break;
        }
        if (found) continue;
        // For a label, list or form the target is left out of the problem; the others name it.
        std::string subject = r.issue == HtmlIssue::LabelForMissing || r.issue == HtmlIssue::ListMissing ||
                                        r.issue == HtmlIssue::FormMissing
                                  ? std::string()
                                  : std::string(r.target);
        add(r.issue, r.at, subject, r.issue == HtmlIssue::HeadersMissing ? r.element : std::string());
    }
}

// Runs the parser under limits, then the checks in an order they depend on: doctype, parser
// errors, walk, references. The tree is allocated through the arena and read in place, so whatever
// uses it must be done before this function returns.
HtmlProblems ConformancePass::run()
{
    LibraryStop stop(reinterpret_cast<const void*>(&gumbo_parse_with_options), input_.utf8.size());
    // The memory allowed grows with the size of the page. When it is used up, the callback stops
    // the parser, provided it is still running.
    GumboArena arena(
        EngineLimits::gumboMemoryBase + EngineLimits::gumboMemoryPerByte * input_.utf8.size(),
        [](void* stop) {
            if (static_cast<LibraryStop*>(stop)->running()) static_cast<LibraryStop*>(stop)->stop();
        },
        &stop);
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &GumboArena::allocate;
    options.deallocator = &GumboArena::release;
    options.userdata = &arena;
    options.tab_stop = 1;   // columns count characters
    // The parser keeps as many errors as there may be messages; more would not be shown. A full
    // list is also the sign, further down, that later errors may have been lost.
    options.max_errors = static_cast<int>(EngineLimits::maxMessages);
    // The stop runs a plain function with one pointer, which cannot capture, so the arguments and
    // the result travel in this struct.
    struct Parse {
        const GumboOptions* options;
        const std::string* text;
        GumboOutput* output;
    } parse{&options, &input_.utf8, nullptr};
    // A parse that was cut short sets stopped_, which checkConformance passes on as an incomplete
    // check.
    stopped_ = !stop.run(
        [](void* data) {
            auto& p = *static_cast<Parse*>(data);
            p.output = gumbo_parse_with_options(p.options, p.text->data(), p.text->size());
        },
        &parse);
    const GumboOutput* output = parse.output;
    // Without a tree there is nothing to check, and no problem has been added yet.
    if (!output) return std::move(problems_);
    const GumboDocument& document = output->document->v.document;
    readDoctype(document);
    parseErrors(output->errors);
    // A doctype with a system identifier other than "about:legacy-compat",
    // which the parser lets pass.
    if (!doctypeReported_ && version_ == Version::Html5 && doctypeOffset_ != string_view::npos &&
        HtmlDoctype::otherSystemIdentifier(document))
        add(HtmlIssue::QuirkyDoctype, HtmlDoctype::positionOf(input_.utf8, doctypeOffset_));
    // The tokenizer reports some faults once per character (a comment of
    // many dashes) and may use up the parser's errors before the end.
    if (output->errors.length >= static_cast<unsigned>(options.max_errors) && !input_.lines.empty() &&
        HtmlNesting::openAtEnd(output->root, input_.utf8.size())) {
        GumboSourcePosition end = kGumboEmptySourcePosition;
        end.line = static_cast<unsigned>(input_.lines.size());
        end.column = static_cast<unsigned>(input_.lines.back().size()) + 1;
        add(HtmlIssue::EndOfFileWithOpenElements, end);
    }
    // End tags the parser dropped are absent from the tree, so they are sought from the errors and
    // the source, before the walk.
    HtmlNesting::reportDroppedEndTags(output->document, output->errors, input_.utf8, problems_);
    walk(output->root, Context{}, 0);
    resolveReferences();
    roleContext_.finish(problems_);
    // The problems come in three waves, from the parser, the walk and the references, and are put
    // in the order of the page here. The sort is stable, so those at one position stay in the
    // order they were found.
    std::stable_sort(problems_.list.begin(), problems_.list.end(), [](const HtmlProblem& a, const HtmlProblem& b) {
        return a.line < b.line || (a.line == b.line && a.column < b.column);
    });
    return std::move(problems_);
}

} // namespace

// The entry point. An incomplete check gives no messages at all rather than some, so the caller
// must look at `complete` before taking an empty list for a good page.
std::vector<Message> checkConformance(const ConformanceInput& input, bool& complete)
{
    ConformancePass pass(input);
    HtmlProblems problems = pass.run();
    complete = !pass.stopped();
    // One object serves for all the problems, which arrive sorted by position, so the messages are
    // in page order too.
    MessagePositions positions(input.lines);
    std::vector<Message> messages;
    messages.reserve(problems.list.size());
    for (const HtmlProblem& p : problems.list) messages.push_back(htmlMessage(p, positions));
    return messages;
}
