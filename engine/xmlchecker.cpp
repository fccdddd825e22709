#include "engine/xmlchecker.h"

#include "engine/limits.h"
#include "engine/textposition.h"
#include "foundation/char16.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/uri.h>
#include <libxml/xmlerror.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>

namespace {

// Message IDs of libxml2's messages, apart from HTML Tidy's.
constexpr int32_t xmlIdBase = 20000;

struct Collected {
    MessagePositions positions;
    std::vector<Message> messages;
    // The last line with more than white space (1-based, 0 none): the parser
    // meets the end of the data on the line after the document's last line
    // end, which belongs to the line before it.
    int32_t lastTextLine = 0;
};

int32_t lastTextLine(const std::vector<std::u16string>& lines)
{
    for (std::size_t n = lines.size(); n > 0; --n)
        if (lines[n - 1].find_first_not_of(u" \t\r\n") != std::u16string::npos) return static_cast<int32_t>(n);
    return 0;
}

void collectMessage(Collected& c, xmlErrorPtr error)
{
    if (!error || c.messages.size() >= EngineLimits::maxMessages) return;
    Message m;
    m.type = error->level == XML_ERR_WARNING ? TypeWarning : TypeError;
    bool validity = error->domain == XML_FROM_VALID || error->domain == XML_FROM_DTD;
    m.category = validity ? u"XML->Validity" : u"XML->Well-formedness";
    m.id = xmlIdBase + error->code;
    m.text = fromUtf8(error->message ? error->message : "");
    while (!m.text.empty() && (m.text.back() == u'\n' || m.text.back() == u' ')) m.text.pop_back();
    m.line = std::max(0, error->line);
    int32_t column = error->int2;
    if (c.lastTextLine > 0 && m.line > c.lastTextLine) {
        // Past the last text: the end of that text.
        m.line = c.lastTextLine;
        column = std::numeric_limits<int32_t>::max();
    }
    c.positions.place(m.line, column, m.character, m.length);
    c.messages.push_back(std::move(m));
}

// Called by libxml2, so nothing may be thrown from here: a message that
// cannot be kept is dropped.
void collect(void* context, xmlErrorPtr error)
{
    try {
        collectMessage(*static_cast<Collected*>(context), error);
    } catch (...) {
    }
}

void silent(void*, const char*, ...) {}

// The messages of the check running on this thread, for the entity loader.
thread_local Collected* collecting = nullptr;

// The local path an entity's address names, as libxml2 would open it; empty
// for an address of another scheme.
std::string localPath(std::string_view url)
{
    if (url.starts_with("file://localhost/")) return std::string(url.substr(16));
    if (url.starts_with("file:///")) return std::string(url.substr(7));
    if (url.starts_with("file:/")) return std::string(url.substr(5));
    std::size_t colon = url.find(':');
    std::size_t slash = url.find('/');
    if (colon != std::string_view::npos && colon > 1 && (slash == std::string_view::npos || colon < slash)) return {};
    return std::string(url);
}

// Whether the path (as written or unescaped) names something on this
// machine that is not a regular file.
bool notRegularFile(const std::string& path)
{
    auto other = [](const std::string& p) {
        std::error_code ec;
        auto status = std::filesystem::status(p, ec);
        return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    };
    if (path.empty()) return false;
    if (other(path)) return true;
    std::unique_ptr<char, void (*)(void*)> unescaped(xmlURIUnescapeString(path.c_str(), 0, nullptr), xmlFree);
    return unescaped && other(unescaped.get());
}

xmlExternalEntityLoader systemLoader = nullptr;

// A document may name any file as its DTD or as an external entity. One that
// is no regular file (a terminal, a pipe, a device) could keep the parser
// reading for ever: it is not read, and the document is told so.
xmlParserInputPtr regularFilesOnly(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    // Called by libxml2: nothing may be thrown from here.
    try {
        if (url && notRegularFile(localPath(url))) {
            if (Collected* c = collecting; c && c->messages.size() < EngineLimits::maxMessages) {
                Message m;
                m.type = TypeError;
                m.category = u"XML->Validity";
                m.text = u"\"" + fromUtf8(url) + u"\" was not read: it is not a file.";
                m.line = ctxt && ctxt->input ? std::max(0, ctxt->input->line) : 0;
                c->positions.place(m.line, ctxt && ctxt->input ? ctxt->input->col : 0, m.character, m.length);
                c->messages.push_back(std::move(m));
            }
            return nullptr;
        }
    } catch (...) {
        return nullptr;
    }
    return systemLoader(url, id, ctxt);
}

bool namesExternalDtd(const std::string& text)
{
    std::size_t doctype = text.find("<!DOCTYPE");
    if (doctype == std::string::npos) return false;
    std::size_t end = text.find_first_of("[>", doctype);
    std::string_view head = std::string_view(text).substr(doctype, end == std::string::npos ? text.npos : end - doctype);
    return head.find("SYSTEM") != std::string_view::npos || head.find("PUBLIC") != std::string_view::npos;
}

struct ParserContext {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    ParserContext() = default;
    ParserContext(const ParserContext&) = delete;
    ParserContext& operator=(const ParserContext&) = delete;
    ~ParserContext() { if (ctxt) xmlFreeParserCtxt(ctxt); }
};

} // namespace

std::vector<Message> checkXml(const std::vector<std::u16string>& lines, const std::string& text,
                              const std::u16string& name)
{
    static std::once_flag initialised;
    // The system catalog is set up lazily on first use and that set-up is not
    // thread-safe: two jobs resolving a DTD at once could each make its lock
    // and then wait on each other's. Set it up once before any parse.
    std::call_once(initialised, [] {
        xmlInitParser();
        xmlInitializeCatalog();
        systemLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(regularFilesOnly);
    });

    Collected collected{MessagePositions(lines), {}, lastTextLine(lines)};
    int options = XML_PARSE_NONET | XML_PARSE_NOCDATA;
    if (namesExternalDtd(text)) options |= XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID;

    // libxml2 keeps its error handlers per thread.
    xmlSetStructuredErrorFunc(&collected, collect);
    xmlSetGenericErrorFunc(nullptr, silent);
    collecting = &collected;
    {
        ParserContext parser;
        if (parser.ctxt) {
            std::string url = toUtf8(name);
            xmlDocPtr doc = xmlCtxtReadMemory(parser.ctxt, text.data(), static_cast<int>(text.size()),
                                              url.empty() ? nullptr : url.c_str(), "UTF-8", options);
            if (doc) xmlFreeDoc(doc);
        }
    }
    collecting = nullptr;
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    return std::move(collected.messages);
}
