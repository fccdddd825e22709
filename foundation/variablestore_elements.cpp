// Array elements by index value, the zero test and integer steps of a value.

#include "foundation/variablestore.h"

#include "foundation/decimalreading.h"
#include "foundation/strstoreexw.h"

VariableStore* VariableStore::getArrayElement(const VariableStore& index)
{
    if (index.type == TypeString) {
        if (type != TypeArray) setType(TypeArray);
        static const StrStoreW noKey(std::u16string_view{});
        const unsigned slot = payload.array->getOrAddKeyStore(index.text ? *index.text : noKey);
        return payload.array->values->getPointer(slot);
    }
    if (index.type != TypeInt || index.payload.intValue < 0 || index.payload.intValue > MaxArraySlot) return nullptr;
    if (type != TypeArray) setType(TypeArray);
    ArrayData& a = *payload.array;
    const unsigned slot = static_cast<unsigned>(index.payload.intValue);
    VariableStore* element = a.values->getPointer(slot);
    if (!element) {
        element = new VariableStore();
        a.values->replacePointer(element, slot);
    }
    if (slot + 1 > a.nextIndex) a.nextIndex = slot + 1;
    return element;
}

VariableStore* VariableStore::findArrayElement(const VariableStore& index) const
{
    if (type != TypeArray) return nullptr;
    const ArrayData& a = *payload.array;
    if (index.type == TypeString) {
        unsigned slot = 0;
        if (!index.text || !a.findKeyStore(slot, *index.text)) return nullptr;
        return a.values->getPointer(slot);
    }
    if (index.type != TypeInt || index.payload.intValue < 0) return nullptr;
    return a.values->getPointer(static_cast<unsigned>(index.payload.intValue));
}

bool VariableStore::isZero() const
{
    switch (type) {
    case TypeString:
        return text && text->length > 0 && text->view().find_first_not_of(u'0') == std::u16string_view::npos;
    case TypeInt:
        return payload.intValue == 0;
    case TypeDouble:
        return payload.doubleValue == 0.0;
    default:
        return false;
    }
}

std::int32_t VariableStore::addInt(std::int32_t delta)
{
    std::int32_t start = 0;
    switch (type) {
    case TypeInt:
        start = payload.intValue;
        break;
    case TypeString:
        start = StrStoreW::parseInteger(text ? text->getText() : u"", nullptr);
        break;
    case TypeUndefined:
    case TypeArray:
        break;
    default:
        throw Exception(u"2012051701");
    }
    const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(delta));
    if (type == TypeInt) payload.intValue = sum;
    else setInt(sum);
    return sum;
}
