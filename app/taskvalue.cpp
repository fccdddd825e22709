/*
 * Keeps a value whose kind picks which of three separate members counts: the setters store one
 * member and the kind, and the readers switch on the kind, so leftovers in the other members have
 * no effect.
 */
#include "app/taskvalue.h"

#include "foundation/numberformat.h"

bool TaskValue::isEmpty() const
{
    switch (kind) {
    case String: return text.isEmpty();
    case Integer: return integer == 0;
    case Double: return number == 0.0;
    default: return true;
    }
}

StrStoreW TaskValue::getText() const
{
    switch (kind) {
    case String: return text;
    // Zero is still written out here as "0", although isEmpty counts it as empty, so the two
    // answers can differ.
    case Integer: return StrStoreW(std::u16string_view(formatInt(integer)));
    case Double: return StrStoreW(std::u16string_view(formatFixed(number, 6)));
    default: return StrStoreW();
    }
}

void TaskValue::setString(const char16_t* value)
{
    kind = String;
    text.setString(value ? value : u"");
}

void TaskValue::setInt(int value)
{
    kind = Integer;
    integer = value;
}

void TaskValue::setDouble(double value)
{
    kind = Double;
    number = value;
}

void TaskValue::setUndefined()
{
    kind = Undefined;
}
