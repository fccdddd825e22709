/*
 * Converts between UTF-16 and the bytes of numbered code pages through ICU, with UTF-8 handled
 * apart by toUtf8 and fromUtf8. A number is first resolved to a name that ICU can open, and that
 * answer is shared by the whole process under a mutex. Each thread then keeps its own open
 * converters, because one UConverter must not be used by two threads at once. The conversion loops
 * take the thread's converter, enlarge the output until everything fits, and must hand the
 * converter back with its settings unchanged, as the next call gets the same one.
 */
#include "foundation/codepage.h"

#include "foundation/char16.h"

#include <unicode/ucnv.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace CodePage {
namespace {

// Atomic because all threads share it. ansiToUtf16 reads it once per call.
std::atomic<int> ansiCodePage{Windows1252};

// Lets the per-thread map close its converters when the thread ends.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

struct NamedPage {
    int codePage;
    const char* name;
};

// A code page may have only one row here: resolveName has room for four candidates, one from this
// table and three it builds itself.
constexpr NamedPage specialNames[] = {
    {1200, "UTF-16LE"},     {1201, "UTF-16BE"},    {12000, "UTF-32LE"},   {12001, "UTF-32BE"},
    {20127, "US-ASCII"},    {65000, "UTF-7"},      {65001, "UTF-8"},      {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"}, {28594, "ISO-8859-4"}, {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"}, {28598, "ISO-8859-8"}, {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"}, {50220, "ISO-2022-JP"}, {51932, "EUC-JP"},
    {51949, "EUC-KR"},      {54936, "GB18030"},    {20866, "KOI8-R"},     {21866, "KOI8-U"},
    {932, "windows-31j"},   {936, "windows-936-2000"}, {949, "windows-949-2000"}, {950, "windows-950-2000"},
};

// Converter names found for each code page, resolved once per process.
const std::string* resolveName(int codePage)
{
    static std::mutex lock;
    static std::map<int, std::string> known;
    std::lock_guard<std::mutex> guard(lock);
    auto it = known.find(codePage);
    // An empty string records that no name worked, so a failed search is not repeated.
    if (it != known.end()) return it->second.empty() ? nullptr : &it->second;
    std::string found;
    std::string candidates[4];
    int n = 0;
    for (const auto& s : specialNames)
        if (s.codePage == codePage) candidates[n++] = s.name;
    candidates[n++] = "windows-" + std::to_string(codePage);
    candidates[n++] = "cp" + std::to_string(codePage);
    candidates[n++] = "ibm-" + std::to_string(codePage);
    // The first name ICU can open wins. For 1252, which has no special name, "windows-1252" is
    // tried before "cp1252" and "ibm-1252".
    for (int i = 0; i < n && found.empty(); ++i) {
        UErrorCode err = U_ZERO_ERROR;
        UConverter* c = ucnv_open(candidates[i].c_str(), &err);
        if (U_SUCCESS(err) && c) found = candidates[i];
        if (c) ucnv_close(c);
    }
    // The returned pointer outlives the lock: entries of a std::map do not move, and a stored name
    // is not changed again.
    auto& slot = known[codePage];
    slot = found;
    return slot.empty() ? nullptr : &slot;
}

// One open converter per code page and thread, reset before each use.
UConverter* converterFor(int codePage)
{
    if (codePage < 0) return nullptr;
    thread_local std::map<int, ConverterPtr> open;
    auto it = open.find(codePage);
    if (it != open.end()) {
        // Drops what an earlier call may have left behind, such as part of a character when an
        // exact conversion stopped.
        ucnv_reset(it->second.get());
        return it->second.get();
    }
    const std::string* name = resolveName(codePage);
    if (!name) return nullptr;
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open(name->c_str(), &err));
    if (U_FAILURE(err) || !c) return nullptr;
    err = U_ZERO_ERROR;
    // Without this ICU writes the converter's own substitute, for many code pages the control byte
    // 0x1A.
    ucnv_setSubstChars(c.get(), "?", 1, &err);
    UConverter* raw = c.get();
    open.emplace(codePage, std::move(c));
    return raw;
}

} // namespace

int ansi()
{
    return ansiCodePage.load();
}

void setAnsi(int codePage)
{
    ansiCodePage.store(codePage);
}

bool isAvailable(int codePage)
{
    return codePage >= 0 && resolveName(codePage) != nullptr;
}

bool isSingleByte(int codePage)
{
    UConverter* c = converterFor(codePage);
    // Also false when the code page is not available.
    return c && ucnv_getMaxCharSize(c) == 1;
}

std::u16string ansiToUtf16(const char* bytes, std::size_t count)
{
    std::u16string out;
    if (!toUtf16(ansi(), bytes, count, out)) toUtf16(Windows1252, bytes, count, out);
    return out;
}

bool toUtf16(int codePage, const char* bytes, std::size_t count, std::u16string& out)
{
    out.clear();
    if (codePage == Utf8) {
        out = fromUtf8(std::string_view(bytes ? bytes : "", bytes ? count : 0));
        return true;
    }
    UConverter* c = converterFor(codePage);
    if (!c) return false;
    if (!bytes || count == 0) return true;
    out.resize(count + 16);   // a byte never decodes to more than one unit, but for UTF-7 and the like
    const char* src = bytes;
    const char* srcEnd = bytes + count;
    std::size_t written = 0;
    for (;;) {
        // Computed anew in each round because resize can move the buffer; written keeps the
        // position, while src goes on where ICU stopped.
        UChar* dst = reinterpret_cast<UChar*>(out.data()) + written;
        UChar* dstEnd = reinterpret_cast<UChar*>(out.data()) + out.size();
        UErrorCode err = U_ZERO_ERROR;
        // The argument true marks the end of the input, so a character cut off at the end is dealt
        // with now instead of being kept for a further call.
        ucnv_toUnicode(c, &dst, dstEnd, &src, srcEnd, nullptr, true, &err);
        written = static_cast<std::size_t>(dst - reinterpret_cast<UChar*>(out.data()));
        // ICU holds back the units that did not fit and delivers them first in the next round, so
        // nothing is lost or written twice.
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(err)) return false;
        break;
    }
    out.resize(written);
    return true;
}

namespace {

// The conversion behind fromUtf16 and fromUtf16Exact: 1, 0 for a character
// the code page cannot hold (exact only), -1 for a code page not available.
int convertFromUtf16(int codePage, const char16_t* text, std::size_t count, std::string& out, bool exact)
{
    out.clear();
    if (codePage == Utf8) {
        out = toUtf8(std::u16string_view(text ? text : u"", text ? count : 0));
        return 1;
    }
    UConverter* c = converterFor(codePage);
    if (!c) return -1;
    if (!text || count == 0) return 1;
    UConverterFromUCallback oldAction = nullptr;
    const void* oldContext = nullptr;
    if (exact) {
        UErrorCode err = U_ZERO_ERROR;
        // By default ICU substitutes and goes on; the stop callback makes it report the first
        // character that the code page cannot hold.
        ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, &oldAction, &oldContext, &err);
    }
    // Four bytes per unit plus 16, so 10 units start with 56 bytes; the loop doubles this if
    // needed.
    out.resize(count * 4 + 16);
    const UChar* src = reinterpret_cast<const UChar*>(text);
    const UChar* srcEnd = src + count;
    std::size_t written = 0;
    int result = 1;
    for (;;) {
        char* dst = out.data() + written;
        char* dstEnd = out.data() + out.size();
        UErrorCode err = U_ZERO_ERROR;
        ucnv_fromUnicode(c, &dst, dstEnd, &src, srcEnd, nullptr, true, &err);
        written = static_cast<std::size_t>(dst - out.data());
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(err)) result = exact ? 0 : -1;
        break;
    }
    // Runs after a failure too. The converter stays cached for this thread, and fromUtf16 would
    // otherwise stop where it should write "?".
    if (exact) {
        UConverterFromUCallback stop = nullptr;
        const void* stopContext = nullptr;
        UErrorCode err = U_ZERO_ERROR;
        ucnv_setFromUCallBack(c, oldAction, oldContext, &stop, &stopContext, &err);
    }
    // A refused text leaves no partial bytes in out.
    out.resize(result == 1 ? written : 0);
    return result;
}

} // namespace

bool fromUtf16(int codePage, const char16_t* text, std::size_t count, std::string& out)
{
    return convertFromUtf16(codePage, text, count, out, false) == 1;
}

int fromUtf16Exact(int codePage, const char16_t* text, std::size_t count, std::string& out)
{
    return convertFromUtf16(codePage, text, count, out, true);
}

} // namespace CodePage
