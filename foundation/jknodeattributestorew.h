#pragma once
// JkNodeAttributeStoreW: one attribute of a node-tree tag. The string itself is
// the attribute's name with its source locations; the value is kept as read
// (it may hold character references) and decoded on first use.

#include "foundation/strstoreexw.h"

#include <memory>

class JkNodeAttributeStoreW : public StrStoreExW {
public:
    JkNodeAttributeStoreW();
    // A deep copy: name with its locations, both values and both flags.
    JkNodeAttributeStoreW(const JkNodeAttributeStoreW& other);
    JkNodeAttributeStoreW& operator=(const JkNodeAttributeStoreW&) = delete;
    ~JkNodeAttributeStoreW();

    // The decoded value: the raw value itself once it proved to hold no '&',
    // else a decoded copy made on the first call and kept; null without a value.
    const StrStoreW* getValue();
    // Drops both values and stores a copy of the text as the decoded value.
    void setDecodedValue(std::u16string_view text);

    bool noValue = false;                      // given without a value (always so for the tag name)
    std::unique_ptr<StrStoreW> decodedValue;   // made on demand
    std::unique_ptr<StrStoreExW> rawValue;     // as read from text
    bool rawIsDecoded = false;                 // the raw value holds no '&' and serves as decoded
};
