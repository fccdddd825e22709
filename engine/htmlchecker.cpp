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
// be kept is dropped.
Bool TIDY_CALL collect(TidyMessage tm)
{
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

// Whether an attribute value holds nothing but spaces and character
// references (which may stand for spaces).
bool blankValue(std::string_view value)
{
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (HtmlTokens::isSpace(value[i])) continue;
        if (value[i] != '&') return false;
        std::size_t end = i + 1;
        while (end < value.size() && (isNameChar(value[end]) || value[end] == '#')) ++end;
        if (end == value.size() || value[end] != ';') return false;
        i = end;
    }
    return true;
}

// Tidy's accessibility pass crashes on a header cell whose colspan or rowspan
// has no value, or a blank one. Tidy reads a copy of the page in which such an
// attribute's name is spoilt, keeping every offset: a cell without a span
// spans one, as the blank value would. Only Tidy's accessibility messages are
// kept, so its word on the spoilt name is never shown.
std::string withoutBlankSpans(std::string utf8)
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
            std::size_t end = i;
            if (i < utf8.size() && (utf8[i] == '"' || utf8[i] == '\'')) {
                const char quote = utf8[i++];
                end = utf8.find(quote, i);
                if (end == std::string::npos) end = utf8.size();
            } else {
                while (end < utf8.size() && !HtmlTokens::isSpace(utf8[end]) && utf8[end] != '>') ++end;
            }
            blank = blankValue(std::string_view(utf8).substr(i, end - i));
        }
        if (blank) utf8[at] = 'x';
    }
    return utf8;
}
} // namespace

std::vector<Message> checkAccessibility(const std::vector<std::u16string>& lines, const std::string& utf8)
{
    Collected collected{MessagePositions(lines), {}};
    TidyDocument document;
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

    std::string page = withoutBlankSpans(utf8);
    TidyBuffer input;
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte*>(page.data()), static_cast<uint>(page.size()));
    if (tidyParseBuffer(d, &input) >= 0 && tidyCleanAndRepair(d) >= 0) tidyRunDiagnostics(d);
    tidyBufDetach(&input);
    return std::move(collected.messages);
}
