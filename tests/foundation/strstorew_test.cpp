/*
 * Checks that a default-constructed string has length zero and capacity 32.
 */
#include "foundation/strstorew.h"

#include <gtest/gtest.h>

TEST(StrStoreW, DefaultIsEmptyWith32)
{
    StrStoreW s;
    EXPECT_EQ(s.length, 0u);
    EXPECT_EQ(s.capacity, 32u);
}
