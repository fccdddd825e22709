#include "engine/validator.h"

#include "engine/csschecker.h"
#include "engine/embeddedcss.h"
#include "engine/htmlchecker.h"
#include "engine/limits.h"
#include "engine/links.h"
#include "engine/messagefilter.h"
#include "engine/phpblocks.h"
#include "engine/structure.h"
#include "engine/xmlchecker.h"
#include "foundation/numberformat.h"

namespace {

constexpr uint32_t phpCheckerTip = 0x20;   // result word 3002: PHP code went unchecked

bool isMarkup(DocumentKind kind) { return kind != DocumentKind::Text; }

// Hands each piece of markup to several visitors, so the document is scanned once.
class AllVisitors : public MarkupVisitor {
public:
    AllVisitors(std::initializer_list<MarkupVisitor*> visitors) : visitors_(visitors) {}
    void tag(const MarkupTag& tag) override
    {
        for (MarkupVisitor* v : visitors_) v->tag(tag);
    }
    void rawText(const std::u16string& element, std::u16string_view text, int32_t line, int32_t column) override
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

Message limitMessage(std::u16string text)
{
    Message m;
    m.type = TypeError;
    m.flags = MessageHasNote;
    m.text = std::move(text);
    m.category = u"Document";
    return m;
}

// Past the engine's bound the messages end with one saying so.
void boundMessages(std::vector<Message>& messages, ResultData& result)
{
    if (messages.size() < EngineLimits::maxMessages) return;
    messages.resize(EngineLimits::maxMessages - 1);
    messages.push_back(limitMessage(u"Too many messages: checking stopped."));
    result.note = partlyChecked;
}

std::u16string joinedLines(const std::vector<std::u16string>& lines)
{
    std::u16string text;
    std::size_t total = 0;
    for (const auto& line : lines) total += line.size() + 1;
    text.reserve(total);
    for (const auto& line : lines) {
        text += line;
        text += u'\n';
    }
    return text;
}

} // namespace

ResultData validateDocument(const DocumentText& document, const ValidationOptions& options)
{
    ResultData result;
    if (!isMarkup(document.kind)) return result;

    bool html = document.kind != DocumentKind::Xml;
    LinkCollector links;
    StructureBuilder structure(html);
    EmbeddedCss css;
    AllVisitors all{&links, &structure, &css};
    scanMarkup(document.lines, all);

    std::u16string reason = overLimits(structure);
    if (reason.empty() && html) {
        // HTML Tidy reads markup inside what the scan passes over (an unclosed
        // processing instruction, title or textarea): bound that reading too.
        StructureBuilder everyTag(true);
        scanEveryTag(document.lines, everyTag);
        reason = overLimits(everyTag);
    }
    std::vector<Message> messages;
    if (!reason.empty()) {
        messages.push_back(limitMessage(reason + u": the markup checks were not made."));
        result.note = partlyChecked;
    } else {
        if (document.kind == DocumentKind::Xml || document.kind == DocumentKind::Xhtml)
            messages = checkXml(document.lines, document.name);
        if (html && options.tidyMessages) {
            std::vector<Message> htmlMessages;
            if (document.kind == DocumentKind::Php) {
                std::vector<std::u16string> markup = document.lines;
                if (blankPhpBlocks(markup) && options.phpMessages) result.flags3002 |= phpCheckerTip;
                htmlMessages = checkHtml(markup, options.accessibility);
            } else {
                htmlMessages = checkHtml(document.lines, options.accessibility);
            }
            messages.insert(messages.end(), htmlMessages.begin(), htmlMessages.end());
        }
    }
    if (html && options.cssChecking) {
        CssChecker checker;
        css.check(checker, document.kind == DocumentKind::Php);
        messages.insert(messages.end(), checker.messages().begin(), checker.messages().end());
        if (!checker.complete()) result.note = partlyChecked;
    }
    boundMessages(messages, result);
    applyOptions(messages, options);
    result.messages = std::move(messages);
    links.fill(result);
    structure.fill(result);
    return result;
}

ResultData validateStyleSheet(const DocumentText& document, const ValidationOptions& options)
{
    ResultData result;
    CssChecker checker;
    checker.checkStyleSheet(joinedLines(document.lines));
    std::vector<Message> messages = std::move(checker.messages());
    if (!checker.complete()) result.note = partlyChecked;
    boundMessages(messages, result);
    applyOptions(messages, options);
    result.messages = std::move(messages);
    return result;
}

ResultData extractLinksOnly(const DocumentText& document)
{
    ResultData result;
    if (!isMarkup(document.kind)) return result;
    LinkCollector links;
    scanMarkup(document.lines, links);
    links.fill(result);
    return result;
}
