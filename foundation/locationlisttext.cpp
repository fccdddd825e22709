// StrStoreExW: integer lists as text ("1,3,10,-5,300,").

#include "foundation/strstoreexw.h"

#include "foundation/numberformat.h"
#include "foundation/webtexthelpers.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// A signed decimal behind optional white space, clamped to 32 bits, that must
// be followed by a comma; p moves behind the comma. False without digits or comma.
bool readNumberAndComma(const char16_t*& p, int& value)
{
    while (*p && webtext::isWhitespace(*p)) ++p;
    const bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+') ++p;
    if (*p < u'0' || *p > u'9') return false;
    long long v = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) v = std::min(v * 10 + (*p - u'0'), 1LL + INT_MAX);
    v = negative ? -v : v;
    value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    if (*p != u',') return false;
    ++p;
    return true;
}

} // namespace

bool StrStoreExW::writeLocationList(const IntStoreW& values)
{
    dropLocationData();
    std::u16string text = u"1," + formatUnsigned(values.getCount()) + u",";
    for (unsigned i = 0; i < values.getCount(); ++i) text += formatInt(values[i]) + u",";
    setStringAndStringLength(text.c_str(), static_cast<int>(text.size()));
    return true;
}

int StrStoreExW::readLocationList(IntStoreW& values) const
{
    values = IntStoreW();
    const char16_t* p = getText();
    int form = 0;
    int count = 0;
    if (!readNumberAndComma(p, form) || form != 1 || !readNumberAndComma(p, count) || count < 0) return -1;
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (!readNumberAndComma(p, value)) return -1;
        values.append(value);
    }
    return *p ? -1 : count;
}
