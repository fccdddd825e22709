// JkNodeAttributeStoreW: copying and the lazily decoded value.

#include "foundation/jknodeattributestorew.h"

JkNodeAttributeStoreW::JkNodeAttributeStoreW() = default;

// Clones each value that is present. rawIsDecoded stays true for the copy because the cloned raw
// value has the same text.
JkNodeAttributeStoreW::JkNodeAttributeStoreW(const JkNodeAttributeStoreW& other)
    : StrStoreExW(other), noValue(other.noValue),
      decodedValue(other.decodedValue ? std::make_unique<StrStoreW>(*other.decodedValue) : nullptr),
      rawValue(other.rawValue ? std::make_unique<StrStoreExW>(*other.rawValue) : nullptr),
      rawIsDecoded(other.rawIsDecoded)
{
}

JkNodeAttributeStoreW::~JkNodeAttributeStoreW() = default;

const StrStoreW* JkNodeAttributeStoreW::getValue()
{
    if (rawIsDecoded) return rawValue.get();
    if (decodedValue) return decodedValue.get();
    if (!rawValue) return nullptr;
    if (rawValue->view().find(u'&') == std::u16string_view::npos) {
        // Spares later calls the search. Code that replaces rawValue must reset this flag too.
        rawIsDecoded = true;
        return rawValue.get();
    }
    // Decoding works on a copy, so rawValue keeps the references as they were read.
    auto decoded = std::make_unique<StrStoreW>(*rawValue);
    decoded->decodeCharacterReferences(nullptr, nullptr, 0);
    decodedValue = std::move(decoded);
    return decodedValue.get();
}

void JkNodeAttributeStoreW::setDecodedValue(std::u16string_view text)
{
    rawValue.reset();
    // getValue tests this flag first and would return the null rawValue if it stayed set.
    rawIsDecoded = false;
    decodedValue = std::make_unique<StrStoreW>(text);
    noValue = false;
}
