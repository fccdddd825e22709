#include "engine/validator.h"

#include "engine/htmlchecker.h"
#include "engine/limits.h"
#include "engine/links.h"
#include "engine/messagefilter.h"
#include "engine/phpblocks.h"
#include "engine/structure.h"
#include "engine/text.h"
#include "foundation/numberformat.h"
#include "engine/xmlchecker.h"

namespace {

constexpr uint32_t phpCheckerTip = 0x20;   // result word 3002: PHP code went unchecked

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

    std::vector<Message> messages;
    if (document.kind == DocumentKind::Xml || document.kind == DocumentKind::Xhtml)
        messages = checkXml(document.lines, document.name);
    if (html && options.tidyMessages) {
        if (structure.deepestNesting() > EngineLimits::maxNestingDepth) {
            messages.push_back(limitMessage(u"Elements are nested more than " +
                                            formatInt(EngineLimits::maxNestingDepth) +
                                            u" levels deep: the HTML checks were not made."));
            result.note = u"The document was only partly checked.";
        } else {
            std::vector<std::u16string> markup = document.lines;
            if (blankPhpBlocks(markup) && options.phpMessages) result.flags3002 |= phpCheckerTip;
            std::vector<Message> htmlMessages = checkHtml(markup, options.accessibility);
            messages.insert(messages.end(), htmlMessages.begin(), htmlMessages.end());
        }
    }
    if (messages.size() >= EngineLimits::maxMessages) {
        messages.resize(EngineLimits::maxMessages - 1);
        messages.push_back(limitMessage(u"Too many messages: checking stopped."));
        result.note = u"The document was only partly checked.";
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
