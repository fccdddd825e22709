/*
 * Builds one program-wide list of the encodings that can really be converted here and finds
 * entries by code page. FillEncodingList tries the named entries of a fixed table with a short
 * round trip and keeps those that pass, in table order. EncodingList fills the list on first use
 * and FindEncoding goes through it, so no separate start call is needed. Filling again clears the
 * list, so references and pointers to its entries do not outlive the next fill.
 */
#include "app/encodinglist.h"

#include "foundation/char16.h"
#include "foundation/codepage.h"

#include <string>

namespace {

// A null displayName marks the ANSI entry, whose name depends on the running system's setting.
struct KnownEncoding {
    const char16_t* displayName;
    int codePage;
    int group;
};

// Groups: Unicode; the ANSI setting; then by script.
constexpr KnownEncoding knownEncodings[] = {
    {u"Unicode (UTF-8)", 65001, 0},
    {u"Unicode (UTF-16 little endian)", 1200, 0},
    {u"Unicode (UTF-16 big endian)", 1201, 0},
    {u"Unicode (UTF-32 little endian)", 12000, 0},
    {u"Unicode (UTF-32 big endian)", 12001, 0},
    {u"Unicode (UTF-7)", 65000, 0},
    {nullptr, 0, 1},   // the ANSI code page setting; named when the list is built
    {u"US-ASCII", 20127, 2},
    {u"Western European (Windows-1252)", 1252, 3},
    {u"Western European (ISO-8859-1)", 28591, 3},
    {u"Latin 9 (ISO-8859-15)", 28605, 3},
    {u"Western European (DOS 850)", 850, 3},
    {u"OEM United States (DOS 437)", 437, 3},
    {u"Central European (Windows-1250)", 1250, 4},
    {u"Central European (ISO-8859-2)", 28592, 4},
    {u"Latin 3 (ISO-8859-3)", 28593, 4},
    {u"Cyrillic (Windows-1251)", 1251, 5},
    {u"Cyrillic (ISO-8859-5)", 28595, 5},
    {u"Cyrillic (KOI8-R)", 20866, 5},
    {u"Cyrillic (KOI8-U)", 21866, 5},
    {u"Greek (Windows-1253)", 1253, 6},
    {u"Greek (ISO-8859-7)", 28597, 6},
    {u"Turkish (Windows-1254)", 1254, 7},
    {u"Turkish (ISO-8859-9)", 28599, 7},
    {u"Baltic (Windows-1257)", 1257, 8},
    {u"Baltic (ISO-8859-4)", 28594, 8},
    {u"Estonian (ISO-8859-13)", 28603, 8},
    {u"Hebrew (Windows-1255)", 1255, 9},
    {u"Hebrew (ISO-8859-8)", 28598, 9},
    {u"Arabic (Windows-1256)", 1256, 10},
    {u"Arabic (ISO-8859-6)", 28596, 10},
    {u"Vietnamese (Windows-1258)", 1258, 11},
    {u"Thai (Windows-874)", 874, 12},
    {u"Japanese (Shift-JIS)", 932, 13},
    {u"Japanese (EUC)", 51932, 13},
    {u"Japanese (JIS)", 50220, 13},
    {u"Chinese Simplified (GB2312)", 936, 14},
    {u"Chinese Simplified (GB18030)", 54936, 14},
    {u"Chinese Traditional (Big5)", 950, 14},
    {u"Korean (Windows-949)", 949, 15},
    {u"Korean (EUC)", 51949, 15},
};

// Whether a short text goes into the code page and back unchanged.
bool convertsBothWays(int codePage)
{
    static constexpr char16_t sample[] = u"Az09<>&";
    std::string bytes;
    std::u16string back;
    // std::size counts the closing null, so 8 - 1 = 7 characters are converted. The text is
    // compared as well, because a conversion may report success and still change a character.
    return CodePage::fromUtf16Exact(codePage, sample, std::size(sample) - 1, bytes) == 1 &&
           CodePage::toUtf16(codePage, bytes.data(), bytes.size(), back) && back == sample;
}

// The static inside the function is made on the first call, so the list can be used even while
// other static objects are being set up.
std::vector<EncodingDescription>& programEncodings()
{
    static std::vector<EncodingDescription> list;
    return list;
}

}  // namespace

void FillEncodingList()
{
    std::vector<EncodingDescription>& list = programEncodings();
    // Without this a second call would list each encoding twice.
    list.clear();
    for (const KnownEncoding& known : knownEncodings) {
        EncodingDescription entry;
        entry.codePage = known.codePage;
        entry.group = known.group;
        entry.unicode = IsUnicodeCodePage(known.codePage);
        if (known.displayName) {
            // The ANSI entry does not take this test, so a finished list holds at least that
            // entry.
            if (!convertsBothWays(known.codePage)) continue;
            entry.displayName = known.displayName;
        } else {
            // With ANSI code page 1252 the name reads "ANSI (code page 1252)", but codePage stays
            // 0. FindEncoding(0) therefore finds this entry, while 1252 leads to the separate
            // Windows-1252 entry if that passed the test.
            entry.displayName = u"ANSI (code page " + fromUtf8(std::to_string(CodePage::ansi())) + u")";
        }
        list.push_back(std::move(entry));
    }
}

const std::vector<EncodingDescription>& EncodingList()
{
    // A filled list is not empty, so emptiness means that it has not been built yet.
    if (programEncodings().empty()) FillEncodingList();
    return programEncodings();
}

// Null means that the code page is not in the table or failed the round trip. The pointer leads
// into the shared list and holds until the next FillEncodingList.
const EncodingDescription* FindEncoding(int codePage)
{
    for (const EncodingDescription& entry : EncodingList())
        if (entry.codePage == codePage) return &entry;
    return nullptr;
}

// Goes by the number alone and not by the list, since FillEncodingList calls it while the list is
// being built.
bool IsUnicodeCodePage(int codePage)
{
    switch (codePage) {
    case 1200: case 1201: case 12000: case 12001: case 65000: case 65001:
        return true;
    default:
        return false;
    }
}
