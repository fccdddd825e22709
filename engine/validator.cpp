#include "engine/validator.h"

#include "engine/csschecker.h"
#include "engine/embeddedcode.h"
#include "engine/htmlchecker.h"
#include "engine/htmlconformance.h"
#include "engine/jschecker.h"
#include "engine/limits.h"
#include "engine/links.h"
#include "engine/messagefilter.h"
#include "engine/phpblocks.h"
#include "engine/phpcheck.h"
#include "engine/sgml/dtdvalidation.h"
#include "engine/structure.h"
#include "engine/tagbound.h"
#include "engine/text.h"
#include "engine/textposition.h"
#include "engine/xmlbounds.h"
#include "engine/xmlchecker.h"
#include "foundation/numberformat.h"

#include <algorithm>

namespace {

constexpr uint32_t phpCheckerTip = 0x20;   // result word 3002: no PHP interpreter checked the PHP code

bool isMarkup(DocumentKind kind) { return kind != DocumentKind::Text; }

// Hands each piece of markup to several visitors, so the document is scanned once.
class AllVisitors : public MarkupVisitor {
public:
    AllVisitors(std::initializer_list<MarkupVisitor*> visitors) : visitors_(visitors) {}
    void tag(const MarkupTag& tag) override
    {
        for (MarkupVisitor* v : visitors_) v->tag(tag);
    }
    void rawText(std::u16string_view element, std::u16string_view text, int32_t line, int32_t column) override
    {
        for (MarkupVisitor* v : visitors_) v->rawText(element, text, line, column);
    }

private:
    std::vector<MarkupVisitor*> visitors_;
};

const std::u16string partlyChecked = u"The document was only partly checked.";

// Why the checkers are not to be given the document, or empty: past these
// bounds their stack and memory would grow beyond what the engine allows.
std::u16string overLimits(const StructureBuilder& structure)
{
    if (structure.deepestNesting() > EngineLimits::maxNestingDepth)
        return u"Elements are nested more than " + formatInt(EngineLimits::maxNestingDepth) + u" levels deep";
    if (structure.elementCount() > EngineLimits::maxCheckedElements)
        return u"The document has more than " + formatInt(EngineLimits::maxCheckedElements) + u" elements";
    return {};
}

// Past the engine's bound the messages end with one saying so. Those that say
// what else was left out (flagged for the note) stay.
void boundMessages(std::vector<Message>& messages, ResultData& result)
{
    if (messages.size() < EngineLimits::maxMessages) return;
    const auto noted = [](const Message& m) { return (m.flags & MessageHasNote) != 0; };
    std::size_t room = EngineLimits::maxMessages - 1;
    room -= std::min<std::size_t>(room, std::count_if(messages.begin(), messages.end(), noted));
    std::size_t kept = 0;
    std::erase_if(messages, [&](const Message& m) { return !noted(m) && kept++ >= room; });
    messages.push_back(partlyCheckedMessage(u"Too many messages: checking stopped."));
    result.note = partlyChecked;
}

JsCheckOptions scriptOptions(const ValidationOptions& options)
{
    JsCheckOptions o;
    o.lint = options.scriptLint;
    o.strictComparison = options.strictComparison;
    return o;
}

// The style sheets and scripts of a page, as the options ask; pieces holding
// PHP code ("<?") are left out of a PHP page. False when a check broke off.
bool checkEmbeddedCode(const EmbeddedCode& code, bool php, const ValidationOptions& options,
                       std::vector<Message>& messages)
{
    CssChecker css;
    JsChecker scripts(scriptOptions(options));
    for (const EmbeddedCode::Piece& piece : code.pieces()) {
        if (php && piece.text.find(u"<?") != std::u16string::npos) continue;
        std::size_t cssBefore = css.messages().size(), scriptsBefore = scripts.messages().size();
        switch (piece.kind) {
        case EmbeddedCode::Kind::StyleSheet:
            if (options.cssChecking) css.checkStyleSheet(piece.text, piece.line, piece.column);
            break;
        case EmbeddedCode::Kind::Declarations:
            if (options.cssChecking) css.checkDeclarations(piece.text, piece.line, piece.column);
            break;
        case EmbeddedCode::Kind::Script:
        case EmbeddedCode::Kind::Module:
            if (options.scriptChecking)
                scripts.checkScript(piece.text, piece.line, piece.column, piece.kind == EmbeddedCode::Kind::Module, false);
            break;
        case EmbeddedCode::Kind::Handler:
            if (options.scriptChecking) scripts.checkHandler(piece.text, piece.line, piece.column);
            break;
        }
        for (std::size_t i = cssBefore; i < css.messages().size(); ++i) piece.placeInPage(css.messages()[i]);
        for (std::size_t i = scriptsBefore; i < scripts.messages().size(); ++i) piece.placeInPage(scripts.messages()[i]);
    }
    messages.insert(messages.end(), css.messages().begin(), css.messages().end());
    messages.insert(messages.end(), scripts.messages().begin(), scripts.messages().end());
    return css.complete() && scripts.complete();
}

// What the markup libraries are given of a tag with more attributes than
// they can read in bounded time, said where the first such tag is; `checks`
// name those that read the page.
Message tagBoundMessage(const TagBound& bound, const std::vector<std::u16string>& lines,
                        const std::vector<std::u16string>& checks)
{
    std::u16string named;
    for (std::size_t i = 0; i < checks.size(); ++i)
        named += (i == 0 ? u"" : i + 1 == checks.size() ? u" and " : u", ") + checks[i];
    std::u16string limit = formatInt(EngineLimits::maxTagAttributes);
    Message m = partlyCheckedMessage(u"A tag has more than " + limit + u" attributes: " + named +
                                     (bound.unbounded ? u" were not made."
                                                      : u" read only the first " + limit + u" of each such tag."));
    m.line = bound.line;
    MessagePositions(lines).place(bound.line, bound.column, m.character, m.length);
    return m;
}

// The checks made by the HTML parser and HTML Tidy on the page's bounded
// copy. False when they could read only part of it.
bool checkWithLibraries(const std::vector<std::u16string>& lines, const std::string& copy, bool xhtml, bool php,
                        const ValidationOptions& options, std::vector<Message>& messages)
{
    bool complete = true;
    if (options.tidyMessages) {
        std::vector<Message> conformance = checkConformance({lines, copy, xhtml, php}, complete);
        messages.insert(messages.end(), conformance.begin(), conformance.end());
        if (!complete)
            messages.push_back(partlyCheckedMessage(u"The HTML parser needed more work on this page than the engine "
                                                    u"allows: the HTML checks were not made."));
    }
    bool accessible = true;
    if (options.accessibility) {
        std::vector<Message> accessibility = checkAccessibility(lines, copy, accessible);
        messages.insert(messages.end(), accessibility.begin(), accessibility.end());
        if (!accessible)
            messages.push_back(partlyCheckedMessage(u"HTML Tidy needed more work on this page than the engine allows: "
                                                    u"the accessibility checks were stopped."));
    }
    return complete && accessible;
}

} // namespace

ResultData validateDocument(const DocumentText& document, const ValidationOptions& options)
{
    ResultData result;
    if (!isMarkup(document.kind)) return result;

    bool html = document.kind != DocumentKind::Xml;
    LinkCollector links;
    StructureBuilder structure(html);
    EmbeddedCode code;
    AllVisitors all{&links, &structure, &code};
    // The HTML parsers read markup inside what the scan passes over (an unclosed
    // processing instruction, title or textarea): their reading is bounded too.
    StructureBuilder everyTag(true, false);
    scanMarkup(document.text, all, html ? &everyTag : nullptr);

    std::u16string reason = overLimits(structure);
    if (reason.empty() && html) reason = overLimits(everyTag);
    std::vector<Message> messages;
    if (!reason.empty()) {
        messages.push_back(partlyCheckedMessage(reason + u": the markup checks were not made."));
        result.note = partlyChecked;
    } else {
        // A PHP document's markup, its PHP blocks written as spaces.
        std::vector<std::u16string> markup;
        if (document.kind == DocumentKind::Php) markup = document.lines;
        bool hasPhp = document.kind == DocumentKind::Php && blankPhpBlocks(markup);
        if (hasPhp && options.phpMessages) {
            PhpCheckOutcome php = checkPhp(document.lines, document.name);
            if (!php.checked) result.flags3002 |= phpCheckerTip;
            messages.insert(messages.end(), php.messages.begin(), php.messages.end());
        }
        const std::vector<std::u16string>& lines = document.kind == DocumentKind::Php ? markup : document.lines;
        // One UTF-8 copy of the page for the markup libraries, bounded for them.
        const bool xml = document.kind == DocumentKind::Xml || document.kind == DocumentKind::Xhtml;
        const bool libraries = html && (options.tidyMessages || options.accessibility);
        if (xml || libraries) {
            TagBound bound = boundTags(joinedUtf8(lines));
            if (bound.cut || bound.unbounded) {
                std::vector<std::u16string> checks;
                if (xml) checks.push_back(u"the XML checks");
                if (libraries && options.tidyMessages) checks.push_back(u"the HTML checks");
                if (libraries && options.accessibility) checks.push_back(u"the accessibility checks");
                messages.push_back(tagBoundMessage(bound, lines, checks));
                result.note = partlyChecked;
            }
            if (!bound.unbounded) {
                if (xml && declaredAttributeWork(bound.copy) > EngineLimits::xmlDeclaredAttributeWork) {
                    messages.push_back(partlyCheckedMessage(
                        u"The internal subset declares more attributes for the document's elements than the engine "
                        u"allows the XML parser to look through: the XML checks were not made."));
                    result.note = partlyChecked;
                } else if (xml) {
                    std::vector<Message> found = checkXml(lines, bound.copy, document.name);
                    messages.insert(messages.end(), found.begin(), found.end());
                }
                if (libraries && !checkWithLibraries(lines, bound.copy, document.kind == DocumentKind::Xhtml, hasPhp,
                                                     options, messages))
                    result.note = partlyChecked;
            }
        }
        if (!addDtdMessages(html && options.sgmlMessages, lines, messages)) result.note = partlyChecked;
    }
    if (html && !checkEmbeddedCode(code, document.kind == DocumentKind::Php, options, messages))
        result.note = partlyChecked;
    boundMessages(messages, result);
    applyOptions(messages, options);
    result.messages = std::move(messages);
    links.fill(result);
    structure.fill(result);
    return result;
}

namespace {

// The result of a checker that ran over the whole document.
template <typename Checker>
ResultData checkerResult(Checker& checker, const ValidationOptions& options)
{
    ResultData result;
    std::vector<Message> messages = std::move(checker.messages());
    if (!checker.complete()) result.note = partlyChecked;
    boundMessages(messages, result);
    applyOptions(messages, options);
    result.messages = std::move(messages);
    return result;
}

} // namespace

ResultData validateStyleSheet(const DocumentText& document, const ValidationOptions& options)
{
    CssChecker checker;
    checker.checkStyleSheet(document.text.text());
    return checkerResult(checker, options);
}

ResultData validateScript(const DocumentText& document, const ValidationOptions& options)
{
    JsChecker checker(scriptOptions(options));
    bool module = document.name.size() >= 4 && EngineText::lowerAscii(document.name.substr(document.name.size() - 4)) == u".mjs";
    checker.checkScript(document.text.text(), 1, 1, module, true);
    return checkerResult(checker, options);
}

ResultData extractLinksOnly(const DocumentText& document)
{
    ResultData result;
    if (!isMarkup(document.kind)) return result;
    LinkCollector links;
    scanMarkup(document.text, links);
    links.fill(result);
    return result;
}
