// The input lines of an engine job: an edit document's snapshot, or bytes
// decoded by their charset.
#include "documents/enginejobs.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "documents/documentlist.h"
#include "foundation/char16.h"
#include "foundation/codepage.h"
#include "foundation/filestorew.h"
#include "foundation/strstorew.h"
#include "foundation/textmatch.h"
#include "platform/editdoc/editdocumentsnapshot.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

// Job ids.
constexpr int32_t InputSource = 5000;
constexpr int32_t InputLinesGiven = 2;
constexpr int32_t StartInput = 5003;
constexpr int32_t LineBreakCode = 5011;
constexpr int32_t InputLine = 8002;
constexpr int32_t InputRoom = 5012;   // room for the characters of the text to come
constexpr int32_t InputText = 8010;   // text cut into lines by the engine, going on where the last ended
// Large texts are decoded this many bytes at a time.
constexpr std::size_t PieceBytes = 64 * 1024;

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

// The text of the bytes in the code page; without one, or when the code page
// cannot decode them, as ANSI text, which ends at a NUL. Decoded into its one
// copy (a large page's text is the most the program holds of it).
std::u16string decodedText(std::string_view bytes, int codePage)
{
    std::u16string text;
    if (bytes.empty()) return text;
    if (codePage >= 0 && CodePage::toUtf16(codePage, bytes.data(), bytes.size(), text) && !text.empty()) return text;
    text = CodePage::ansiToUtf16(bytes.data(), bytes.size());
    if (std::size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
    return text;
}

// Gives decoded text to the job (8010), in one piece or several that go on
// where the last one ended. A line offered on its own would end at a NUL, a
// text given whole at its first one: each line keeps what stands before its
// first NUL.
class TextToJob {
public:
    explicit TextToJob(int32_t job) : job_(job) {}

    // False once the engine refused the text (it takes no more).
    bool give(std::u16string& text)
    {
        cutLinesAtNul(text);
        return zorpDll.ZorpSetStringW && zorpDll.ZorpSetStringW(job_, InputText, text.c_str()) >= 0;
    }

private:
    void cutLinesAtNul(std::u16string& text)
    {
        std::size_t out = cutting_ ? 0 : text.find(u'\0');
        if (out == std::u16string::npos) return;
        for (std::size_t in = out; in < text.size();) {
            if (cutting_ || text[in] == u'\0') {
                while (in < text.size() && text[in] != u'\r' && text[in] != u'\n') ++in;
                cutting_ = in == text.size();
                continue;
            }
            text[out++] = text[in++];
        }
        text.resize(out);
    }

    int32_t job_;
    bool cutting_ = false;   // a piece ended in a line after its NUL
};

} // namespace

void SetJobInputFromDocument(const EditDocumentSnapshot* snapshot, int32_t job, const fileinfoclass* record)
{
    setInteger(job, StartInput, 0);
    if (record) setInteger(job, LineBreakCode, getLineBreakCode(record));
    if (!snapshot) return;
    for (const std::u16string& line : snapshot->lines)
        if (!offerLine(job, line.c_str())) break;
}

void SetJobInputText(std::unique_ptr<std::string> stream, int32_t job, const char16_t* charset, int detectionFlags)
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

    TextToJob toJob(job);
    // The text decodes in the code page named or found, else in the ANSI code
    // page (1252 when that cannot be used), which ends it at its first NUL.
    const bool named = codePage == CodePage::Utf8 || (codePage >= 0 && CodePage::isAvailable(codePage));
    const int decoding = named                                     ? codePage
                         : CodePage::isAvailable(CodePage::ansi()) ? CodePage::ansi()
                                                                   : CodePage::Windows1252;
    if (decoding == CodePage::Utf8 || CodePage::isSingleByte(decoding)) {
        // Decoded piece by piece into the job's own text, which has room made
        // for it first (no byte decodes to more than one unit): the bytes and
        // that text are all a large page takes.
        if (codePage >= 0) SetJobCodePage(job, codePage);
        setInteger(job, InputRoom, static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
        while (!bytes.empty()) {
            const std::size_t length =
                decoding == CodePage::Utf8 ? utf8PieceLength(bytes, PieceBytes) : std::min(bytes.size(), PieceBytes);
            std::u16string piece;
            if (decoding == CodePage::Utf8) piece = fromUtf8(bytes.substr(0, length));
            else CodePage::toUtf16(decoding, bytes.data(), length, piece);
            bytes.remove_prefix(length);
            bool last = bytes.empty();
            if (const std::size_t nul = named ? std::u16string::npos : piece.find(u'\0'); nul != std::u16string::npos) {
                piece.resize(nul);
                last = true;
            }
            if (!toJob.give(piece) || last) break;
        }
        return;
    }
    std::u16string text = decodedText(bytes, codePage);
    // The bytes of a large page are let go before the engine copies its lines.
    stream.reset();
    if (codePage >= 0) SetJobCodePage(job, codePage);
    toJob.give(text);
}
