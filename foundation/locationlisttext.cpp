// StrStoreExW: integer lists as text ("1,3,10,-5,300,").

#include "foundation/strstoreexw.h"

#include "foundation/numberformat.h"

#include <string>

namespace {

// A number (StrStoreW::parseInteger) that must be followed by a comma; p moves
// behind the comma. False without digits or without the comma.
bool readNumberAndComma(const char16_t*& p, int& value)
{
    const char16_t* end = p;
    value = StrStoreW::parseInteger(p, &end);
    if (end == p || *end != u',') return false;
    p = end + 1;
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
