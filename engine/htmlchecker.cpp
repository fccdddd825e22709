#include "engine/htmlchecker.h"

#include "engine/htmltokens.h"
#include "engine/limits.h"
#include "engine/textposition.h"
#include "engine/tidydocument.h"
#include "foundation/char16.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

struct Collected {
    MessagePositions positions;
    std::vector<Message> messages;
};

void collectMessage(Collected& c, TidyMessage tm)
{
    if (tidyGetMessageLevel(tm) != TidyAccess || c.messages.size() >= EngineLimits::maxMessages) return;
    Message m;
    m.type = TypeWarning;
    m.flags = MessageAccessibility;
    m.category = u"Accessibility";
    m.id = static_cast<int32_t>(tidyGetMessageCode(tm));
    m.line = std::max(0, tidyGetMessageLine(tm));
    const char* text = tidyGetMessage(tm);
    m.text = fromUtf8(text ? text : "");
    c.positions.place(m.line, tidyGetMessageColumn(tm), m.character, m.length);
    c.messages.push_back(std::move(m));
}

// Called by Tidy, so nothing may be thrown from here: a message that cannot
// be kept is dropped. The hold keeps Tidy from being stopped in between.
Bool TIDY_CALL collect(TidyMessage tm)
{
    LibraryStop::Hold hold;
    try {
        collectMessage(*static_cast<Collected*>(tidyGetAppData(tidyGetMessageDoc(tm))), tm);
    } catch (...) {
    }
    return no;   // nothing goes to Tidy's own error output
}


bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':' || c == '.';
}

// Whether the attribute value at `i` (behind its quote, if any) holds nothing
// but spaces and character references (which may stand for spaces). It ends
// at `quote`, or when unquoted at a space or ">"; it is read no further than
// needed.
bool blankValueAt(std::string_view text, std::size_t i, char quote)
{
    constexpr std::size_t longestReference = 40;
    while (i < text.size()) {
        const char c = text[i];
        if (quote ? c == quote : (HtmlTokens::isSpace(c) || c == '>')) return true;
        if (quote && HtmlTokens::isSpace(c)) {
            ++i;
            continue;
        }
        if (c != '&') return false;
        std::size_t end = i + 1;
        while (end < text.size() && end - i <= longestReference && (isNameChar(text[end]) || text[end] == '#')) ++end;
        if (end == text.size() || text[end] != ';') return false;
        i = end + 1;
    }
    return true;
}

// Tidy's accessibility pass crashes on a header cell whose colspan or rowspan
// has no value, or a blank one. In Tidy's copy of the page such an attribute's
// name is spoilt, keeping every offset: a cell without a span spans one, as
// the blank value would. Only Tidy's accessibility messages are kept, so its
// word on the spoilt name is never shown.
void spoilBlankSpans(std::string& utf8)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    constexpr std::size_t length = 7;   // "colspan", "rowspan"
    for (std::size_t at = 0; at + length <= utf8.size(); ++at) {
        if ((lower(utf8[at]) != 'c' && lower(utf8[at]) != 'r') || (at > 0 && isNameChar(utf8[at - 1]))) continue;
        std::string name(length, ' ');
        std::transform(utf8.begin() + at, utf8.begin() + at + length, name.begin(), lower);
        if (name != "colspan" && name != "rowspan") continue;
        std::size_t i = at + length;
        if (i < utf8.size() && isNameChar(utf8[i])) continue;
        while (i < utf8.size() && HtmlTokens::isSpace(utf8[i])) ++i;
        bool blank = i == utf8.size() || utf8[i] != '=';
        if (!blank) {
            ++i;
            while (i < utf8.size() && HtmlTokens::isSpace(utf8[i])) ++i;
            const char quote = i < utf8.size() && (utf8[i] == '"' || utf8[i] == '\'') ? utf8[i++] : '\0';
            blank = blankValueAt(utf8, i, quote);
        }
        if (blank) utf8[at] = 'x';
    }
}

// Tidy keeps the inline elements left open in a stack, each once, but every
// font element however often; it copies the stack into each block that
// follows and searches it for each element it adds: a page that leaves
// thousands of fonts open takes it minutes. In Tidy's copy every font but the
// first is a span (a name of the same length), which Tidy keeps once at most;
// the first stays for what Tidy says of a page's presentational markup.
void fontsAsSpans(std::string& utf8)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    bool startKept = false, endKept = false;
    for (std::size_t at = utf8.find('<'); at != std::string::npos; at = utf8.find('<', at + 1)) {
        const bool end = at + 1 < utf8.size() && utf8[at + 1] == '/';
        const std::size_t name = at + (end ? 2 : 1);
        if (name + 4 > utf8.size() || lower(utf8[name]) != 'f' || lower(utf8[name + 1]) != 'o' ||
            lower(utf8[name + 2]) != 'n' || lower(utf8[name + 3]) != 't' ||
            (name + 4 < utf8.size() && isNameChar(utf8[name + 4])))
            continue;
        bool& kept = end ? endKept : startKept;
        if (!kept) {
            kept = true;
            continue;
        }
        utf8.replace(name, 4, "span");
    }
}

// The page as Tidy reads it.
std::string tidyCopy(std::string utf8)
{
    spoilBlankSpans(utf8);
    fontsAsSpans(utf8);
    return utf8;
}
} // namespace

std::vector<Message> checkAccessibility(const std::vector<std::u16string>& lines, const std::string& utf8,
                                        bool& complete)
{
    Collected collected{MessagePositions(lines), {}};
    std::string page = tidyCopy(utf8);
    TidyDocument document(page.size());
    TidyDoc d = document.doc;
    tidySetAppData(d, &collected);
    tidySetMessageCallback(d, collect);
    tidyOptSetBool(d, TidyQuiet, yes);
    tidyOptSetBool(d, TidyShowWarnings, yes);
    tidyOptSetBool(d, TidyShowInfo, yes);
    tidyOptSetInt(d, TidyShowErrors, static_cast<ulong>(EngineLimits::maxMessages));
    tidyOptSetInt(d, TidyTabSize, 1);
    tidyOptSetValue(d, TidyInCharEncoding, "utf8");
    tidyOptSetInt(d, TidyAccessibilityCheckLevel, 1);

    TidyBuffer input;
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte*>(page.data()), static_cast<uint>(page.size()));
    complete = document.run(
        [](TidyDoc d, void* input) {
            if (tidyParseBuffer(d, static_cast<TidyBuffer*>(input)) >= 0 && tidyCleanAndRepair(d) >= 0)
                tidyRunDiagnostics(d);
        },
        &input);
    tidyBufDetach(&input);
    return std::move(collected.messages);
}
