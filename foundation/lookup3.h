#pragma once
// Bob Jenkins' lookup3 hash (public domain), the little-endian byte variant.

#include <cstddef>
#include <cstdint>

std::uint32_t hashlittle(const void* key, std::size_t length, std::uint32_t initval);
