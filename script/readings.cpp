/*
 * Reduces a script value to the 32-bit integer used by the integer operators, with one switch on
 * its type and without changing the value.
 */
#include "script/readings.h"

#include "foundation/strstorew.h"

#include <cmath>

std::int32_t integerReading(const VariableStore& value)
{
    switch (value.type) {
    case VariableStore::TypeInt:
        return value.payload.intValue;
    case VariableStore::TypeDouble: {
        const double d = std::trunc(value.payload.doubleValue);
        // Written as a negation because NaN fails both comparisons and must also end here.
        if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) return 0;
        // Keeping the low 32 bits turns 4294967297.5 into 1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(d))));
    }
    case VariableStore::TypeString:
        return StrStoreW::parseInteger(value.text ? value.text->getText() : u"", nullptr);
    default:
        return 0;
    }
}
