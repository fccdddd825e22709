// The input lines of an engine job: an edit document's snapshot, or bytes
// decoded by their charset.
#include "documents/enginejobs.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "documents/documentlist.h"
#include "foundation/codepage.h"
#include "foundation/filestorew.h"
#include "foundation/strstoreexw.h"
#include "foundation/textmatch.h"
#include "platform/editdoc/editdocumentsnapshot.h"

#include <string_view>

namespace {

// Job ids.
constexpr int32_t InputSource = 5000;
constexpr int32_t InputLinesGiven = 2;
constexpr int32_t StartInput = 5003;
constexpr int32_t LineBreakCode = 5011;
constexpr int32_t InputLine = 8002;

// Offers the line; false once the engine refused one (it takes no more).
bool offerLine(int32_t job, const char16_t* line)
{
    return zorpDll.ZorpSetStringW && zorpDll.ZorpSetStringW(job, InputLine, line) >= 0;
}

void setInteger(int32_t job, int32_t id, int32_t value)
{
    if (zorpDll.ZorpSetInteger) zorpDll.ZorpSetInteger(job, id, value);
}

bool beginsWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

constexpr std::string_view Utf16LEMark("\xFF\xFE", 2);
constexpr std::string_view Utf16BEMark("\xFE\xFF", 2);
constexpr std::string_view Utf8Mark("\xEF\xBB\xBF", 3);

// The byte-order mark of the code page, empty for one without.
std::string_view markOf(int codePage)
{
    switch (codePage) {
    case CodePage::Utf16LE: return Utf16LEMark;
    case CodePage::Utf16BE: return Utf16BEMark;
    case CodePage::Utf8: return Utf8Mark;
    default: return {};
    }
}

} // namespace

void SetJobInputFromDocument(const EditDocumentSnapshot* snapshot, int32_t job, const fileinfoclass* record)
{
    setInteger(job, StartInput, 0);
    if (record) setInteger(job, LineBreakCode, getLineBreakCode(record));
    if (!snapshot) return;
    for (const std::u16string& line : snapshot->lines)
        if (!offerLine(job, line.c_str())) break;
}

void SetJobInputText(const std::string* stream, int32_t job, const char16_t* charset, int detectionFlags)
{
    if (job < 0 || !stream) return;
    setInteger(job, InputSource, InputLinesGiven);
    setInteger(job, StartInput, 0);
    std::string_view bytes(*stream);
    const std::u16string_view name = TextMatch::view(charset);
    int codePage = -1;
    if (TextMatch::equal(name, u"utf-16", true)) {
        codePage = beginsWith(bytes, Utf16LEMark) ? CodePage::Utf16LE : CodePage::Utf16BE;
    } else if (TextMatch::equal(name, u"utf-8", true)) {
        codePage = CodePage::Utf8;
    } else if (!name.empty()) {
        codePage = StrStoreW::charsetToCodePage(charset);
    } else {
        codePage = detectCharsetInBuffer(stream->c_str(), detectionFlags);
        if (codePage < 0) codePage = -1;
    }
    // A byte-order mark of the code page is no part of the text (a named
    // charset other than UTF-8 and UTF-16 keeps its bytes as they are).
    const bool skipsMark = name.empty() || TextMatch::equal(name, u"utf-16", true) ||
                           TextMatch::equal(name, u"utf-8", true);
    if (skipsMark && beginsWith(bytes, markOf(codePage)) && !markOf(codePage).empty())
        bytes.remove_prefix(markOf(codePage).size());

    StrStoreExW text;
    if (codePage < 0)
        text.setStringAndStringLength(bytes.data(), static_cast<int>(bytes.size()));
    else
        text.setStringFromCodePage(bytes.data(), static_cast<std::int64_t>(bytes.size()), codePage);
    if (codePage >= 0) SetJobCodePage(job, codePage);
    while (const char16_t* line = text.cutNextLine())
        if (!offerLine(job, line)) break;
}
