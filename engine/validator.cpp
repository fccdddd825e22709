#include "engine/validator.h"

#include "engine/htmlchecker.h"
#include "engine/limits.h"
#include "engine/links.h"
#include "engine/messagefilter.h"
#include "engine/phpblocks.h"
#include "engine/phpcheck.h"
#include "engine/structure.h"
#include "engine/xmlchecker.h"
#include "foundation/numberformat.h"

namespace {

constexpr uint32_t phpCheckerTip = 0x20;   // result word 3002: no PHP interpreter checked the PHP code

bool isMarkup(DocumentKind kind) { return kind != DocumentKind::Text; }

// Hands each piece of markup to two visitors, so the document is scanned once.
class BothVisitors : public MarkupVisitor {
public:
    BothVisitors(MarkupVisitor& first, MarkupVisitor& second) : first_(first), second_(second) {}
    void tag(const MarkupTag& tag) override
    {
        first_.tag(tag);
        second_.tag(tag);
    }
    void rawText(const std::u16string& element, std::u16string_view text) override
    {
        first_.rawText(element, text);
        second_.rawText(element, text);
    }

private:
    MarkupVisitor& first_;
    MarkupVisitor& second_;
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

} // namespace

ResultData validateDocument(const DocumentText& document, const ValidationOptions& options)
{
    ResultData result;
    if (!isMarkup(document.kind)) return result;

    bool html = document.kind != DocumentKind::Xml;
    LinkCollector links;
    StructureBuilder structure(html);
    BothVisitors both(links, structure);
    scanMarkup(document.lines, both);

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
        // A PHP document's markup, its PHP blocks written as spaces.
        std::vector<std::u16string> markup;
        if (document.kind == DocumentKind::Php) markup = document.lines;
        bool hasPhp = document.kind == DocumentKind::Php && blankPhpBlocks(markup);
        if (hasPhp && options.phpMessages) {
            PhpCheckOutcome php = checkPhp(document.lines, document.name);
            if (!php.checked) result.flags3002 |= phpCheckerTip;
            messages.insert(messages.end(), php.messages.begin(), php.messages.end());
        }
        if (html && options.tidyMessages) {
            std::vector<Message> htmlMessages;
            if (document.kind == DocumentKind::Php) {
                htmlMessages = checkHtml(markup, options.accessibility);
            } else {
                htmlMessages = checkHtml(document.lines, options.accessibility);
            }
            messages.insert(messages.end(), htmlMessages.begin(), htmlMessages.end());
        }
    }
    if (messages.size() >= EngineLimits::maxMessages) {
        messages.resize(EngineLimits::maxMessages - 1);
        messages.push_back(limitMessage(u"Too many messages: checking stopped."));
        result.note = partlyChecked;
    }
    applyOptions(messages, options);
    result.messages = std::move(messages);
    links.fill(result);
    structure.fill(result);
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
