#pragma once
// Table-driven checks of operations that change a string in place.

#include "foundation/char16.h"
#include "foundation/strstorew.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

inline std::u16string str(const StrStoreW& s)
{
    return std::u16string(s.view());
}

// The input, the flags passed, the text expected afterwards and the result.
struct InPlaceCase {
    const char16_t* in;
    unsigned flags;
    const char16_t* out;
    int result;
};

template <typename Operation>
void checkInPlace(std::span<const InPlaceCase> cases, Operation operation)
{
    for (const InPlaceCase& c : cases) {
        StrStoreW s(c.in);
        EXPECT_EQ(operation(s, c.flags), c.result) << toUtf8(c.in);
        EXPECT_EQ(str(s), c.out) << toUtf8(c.in);
    }
}
