// Decoding of HTML and XML character references.

#include "foundation/strstorew.h"

#include "foundation/allowedchars.h"
#include "foundation/charclass.h"
#include "foundation/hexdigitvalue.h"
#include "foundation/webentities.h"

#include <cstdint>
#include <new>
#include <string_view>
#include <unordered_map>

// The row with the empty name ends the table: decodeCharacterReference loops until it meets one,
// so a new entity goes before it and the size 6 counts it.
const XmlEntity xmlEntityTable[6] = {
    {u"quot", 0x22}, {u"amp", 0x26}, {u"apos", 0x27}, {u"lt", 0x3C}, {u"gt", 0x3E}, {u"", 0},
};

namespace {

constexpr StrStoreW::flags_t XmlNamesOnly = 0x01;    // decodeCharacterReference
// When CountDecoded is set as well, this one wins, since decodeCharacterReferences tests it first.
constexpr StrStoreW::flags_t CountUnrecognised = 0x02;
constexpr StrStoreW::flags_t NbspAsSpace = 0x08;
constexpr StrStoreW::flags_t CountDecoded = 0x10;
constexpr StrStoreW::flags_t RestrictToXml = 0x20;     // decodeCharacterReferences
// CheckAllowed and RefuseCapitalX act only in decodeNumeric. decodeCharacterReferences builds a
// fresh flag set for each reference and does not pass them on.
constexpr StrStoreW::flags_t CheckAllowed = 0x40;
constexpr StrStoreW::flags_t RefuseCapitalX = 0x80;

// The one code point of an HTML5 value text ("U+0XXXX"), or 0 when the text
// holds two code points or one above U+FFFF.
char16_t singleBmpValue(const char16_t* valueText)
{
    std::uint32_t v = 0;
    // Starts behind "U+". For "U+000A0" v runs 0, 0, 0, 10, 160, which is 0xA0. The "U" of a
    // second code point is no hex digit and refuses the whole text.
    for (const char16_t* p = valueText + 2; *p; ++p) {
        int d = hexDigitValue(*p);
        if (d < 0) return 0;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v <= 0xFFFF ? static_cast<char16_t>(v) : 0;
}

// Every decodable name of both tables; a name of the HTML 4.01 table wins.
const std::unordered_map<std::u16string_view, char16_t>& entityNames()
{
    // Built once, on the first call, and only read afterwards. The keys are views, not copies, so
    // the names in both tables must outlive the map.
    static const auto names = [] {
        std::unordered_map<std::u16string_view, char16_t> m;
        for (int i = 0; htmlEntityTable.names[i][0]; ++i)
            m.emplace(htmlEntityTable.names[i], htmlEntityTable.values[i]);
        // emplace leaves an existing key alone, so the order of the two loops decides which table
        // wins. A name whose value comes out as 0 is not stored and later counts as unknown.
        for (const Html5Reference* r = html5ReferenceTable; r->name[0]; ++r)
            if (char16_t v = singleBmpValue(r->valueText)) m.emplace(r->name, v);
        return m;
    }();
    return names;
}

bool lookupName(std::u16string_view name, char16_t& value)
{
    const auto& names = entityNames();
    auto it = names.find(name);
    if (it == names.end()) return false;
    value = it->second;
    return true;
}

char16_t decodeNumeric(const char16_t* p, unsigned* consumed, StrStoreW::flags_t flags, unsigned* mark)
{
    // Index 0 is the "#", so decimal digits begin at 1 and hexadecimal ones, behind the "x", at 2.
    unsigned i = 1;
    std::uint32_t base = 10;
    if (p[1] == u'x' || p[1] == u'X') {
        if (p[1] == u'X' && (flags & RefuseCapitalX)) return 0;
        base = 16;
        i = 2;
    }
    std::uint32_t value = 0;
    unsigned digits = 0;
    for (;; ++i, ++digits) {
        int d = hexDigitValue(p[i]);
        // hexDigitValue accepts letters too; the test against base is what ends a decimal run at
        // an "a".
        if (d < 0 || static_cast<std::uint32_t>(d) >= base) break;
        value = value * base + static_cast<std::uint32_t>(d);
        if (value > 0x10000) value = 0x10000;   // too large either way; no overflow
    }
    // "#160;" arrives here with i at 4, digits 3 and value 160, and consumed becomes 5. Zero is
    // refused because a result of 0 means "no reference", and values above 0xFFFF because they do
    // not fit one char16_t.
    if (digits == 0 || p[i] != u';' || value < 1 || value > 0xFFFF) return 0;
    char16_t ch = static_cast<char16_t>(value);
    if ((flags & CheckAllowed) && (isControlForReferences(ch) || !isAllowedCodeUnit(ch))) {
        // Both a malformed reference and a forbidden character return 0; this bit lets the caller
        // tell the second from the first.
        if (mark) *mark |= 1;
        return 0;
    }
    if (consumed) *consumed = i + 1;
    return ch;
}

} // namespace

char16_t StrStoreW::decodeCharacterReference(const char16_t* p, unsigned* consumed, flags_t flags, unsigned* mark)
{
    if (mark) *mark = 0;
    if (!p) return 0;
    if (p[0] == u'#') return decodeNumeric(p, consumed, flags, mark);
    char16_t value = 0;
    unsigned used = 0;
    if (flags & XmlNamesOnly) {
        for (const XmlEntity* e = xmlEntityTable; e->name[0]; ++e)
            if (matchEntityName(e->name, e->value, p, &used, &value)) {
                if (consumed) *consumed = used;
                return value;
            }
        return 0;
    }
    // p stands behind the "&". For "nbsp;" n becomes 4 and consumed 5, so the count takes in the
    // ";" but not the "&". Without the ";" nothing is decoded.
    unsigned n = 0;
    while (CharClass::isAsciiAlnum(p[n])) ++n;
    if (n == 0 || p[n] != u';' || !lookupName(std::u16string_view(p, n), value)) return 0;
    if (consumed) *consumed = n + 1;
    return value;
}

bool StrStoreW::lookupEntityName(char16_t& value) const
{
    return lookupName(view(), value);
}

bool StrStoreW::matchEntityName(const char16_t* name, char16_t nameValue, const char16_t* text, unsigned* consumed,
                                char16_t* value)
{
    if (!name || !text) return false;
    // The match is exact and minds case: "lt" against "lt;b" stops at n 2 and consumes 3, while
    // "lte;" fails on the missing ";". On failure neither output is written.
    unsigned n = 0;
    while (name[n] && text[n] == name[n]) ++n;
    if (name[n] || text[n] != u';') return false;
    if (consumed) *consumed = n + 1;
    if (value) *value = nameValue;
    return true;
}

int StrStoreW::decodeCharacterReferences(ReferenceCallback callback, void* user, flags_t flags)
{
    const char16_t* t = getText();
    const unsigned n = length;
    bool candidate = false;
    for (unsigned i = 0; i + 1 < n && !candidate; ++i)
        candidate = t[i] == u'&' && (CharClass::isAsciiAlnum(t[i + 1]) || t[i + 1] == u'#');
    // Without a counting flag the result tells whether there was anything to look at: 1 here, 0 at
    // the end once a candidate was seen, even if none was decoded.
    if (!candidate) return (flags & (CountUnrecognised | CountDecoded)) ? 0 : 1;

    const flags_t one = (flags & RestrictToXml) ? XmlNamesOnly : 0;
    StrStoreW out(0, n + 1);
    int decoded = 0;
    int unrecognised = 0;
    unsigned copied = 0;
    // The first ';' behind the reference being looked at: found once and kept
    // until the scan passes it, so that many references before one ';' cost
    // one search.
    const std::u16string_view all(t, n);
    std::size_t semicolon = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (t[i] != u'&') continue;
        unsigned consumed = 0;
        char16_t ch = decodeCharacterReference(t + i + 1, &consumed, one, nullptr);
        if (ch) {
            out.append(t + copied, static_cast<int>(i - copied));
            // Only a decoded 0xA0 turns into a space; one that stands literally in the text is
            // copied as it is.
            out.appendChar((flags & NbspAsSpace) && ch == 0xA0 ? u' ' : ch);
            // In "a&lt;b" i is 1 and consumed 3: i moves to the ";" at 4, copied to 5, and the
            // loop's own step reaches "b".
            i += consumed;
            copied = i + 1;
            ++decoded;
            continue;
        }
        if (callback) {
            // The start value 0 forces the first search. Once npos is stored no later search can
            // succeed, so none is made.
            if (semicolon != std::u16string_view::npos && semicolon <= i) semicolon = all.find(u';', i + 1);
            // The callback gets the text between "&" and the next ";", however long. Answering
            // true keeps the reference out of the count; the text stays unchanged either way.
            if (semicolon != std::u16string_view::npos && callback(all.substr(i + 1, semicolon - i - 1), user))
                continue;
        }
        ++unrecognised;
    }
    // The store's text is replaced only after the scan, since t and all still read the old one.
    // With nothing decoded it is left alone.
    if (decoded) {
        out.append(t + copied, static_cast<int>(n - copied));
        takeOver(out);
    }
    if (flags & CountUnrecognised) return unrecognised;
    if (flags & CountDecoded) return decoded;
    return 0;
}

StrStoreW* StrStoreW::decodeBasicEntities(StrStoreW*& target, const char16_t* text, flags_t flags)
{
    // These bits have their own meaning, apart from the constants above: 0x10 puts a new object,
    // owned by the caller, into target, and the low four bits choose the references to decode.
    if (flags & 0x10) {
        target = new (std::nothrow) StrStoreW(text);
        if (!target) throw EOutOfMemoryError(u"StrStoreW::decodeBasicEntities()");
    } else if (target) {
        target->setString(text);
    } else {
        return nullptr;
    }
    static constexpr struct {
        flags_t flag;
        std::u16string_view reference;
        char16_t ch;
    } basic[] = {{0x01, u"&amp;", u'&'}, {0x02, u"&lt;", u'<'}, {0x04, u"&gt;", u'>'}, {0x08, u"&quot;", u'"'}};

    std::u16string_view s = target->view();
    if (s.find(u'&') == std::u16string_view::npos) return target;
    StrStoreW out(0, target->length + 1);
    std::size_t copied = 0;
    bool changed = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'&') continue;
        for (const auto& b : basic) {
            if (!(flags & b.flag) || s.substr(i, b.reference.size()) != b.reference) continue;
            out.append(s.data() + copied, static_cast<int>(i - copied));
            out.appendChar(b.ch);
            // Stops on the ";" so that the loop steps past it. The decoded character is not looked
            // at again: "&amp;lt;" becomes "&lt;", even with both flags set.
            i += b.reference.size() - 1;
            copied = i + 1;
            changed = true;
            break;
        }
    }
    if (changed) {
        out.append(s.data() + copied, static_cast<int>(s.size() - copied));
        target->takeOver(out);
    }
    return target;
}
