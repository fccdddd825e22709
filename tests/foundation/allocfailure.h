#pragma once
// Fixture for tests that make an allocator fail: disarms the site afterwards.

#include "foundation/jkalloc.h"

#include <gtest/gtest.h>

template <AllocSite Site>
class AllocFailureTest : public ::testing::Test {
protected:
    void TearDown() override { jkalloc::failAfter(Site, -1); }
};
