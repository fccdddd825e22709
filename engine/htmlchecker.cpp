#include "engine/htmlchecker.h"

#include "engine/limits.h"
#include "engine/textposition.h"
#include "engine/tidydocument.h"
#include "foundation/char16.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <algorithm>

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

    TidyBuffer input;
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte*>(const_cast<char*>(utf8.data())), static_cast<uint>(utf8.size()));
    if (tidyParseBuffer(d, &input) >= 0 && tidyCleanAndRepair(d) >= 0) tidyRunDiagnostics(d);
    tidyBufDetach(&input);
    return std::move(collected.messages);
}
