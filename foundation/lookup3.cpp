/*
 * Hashes a byte block by adding 12 bytes at a time to three 32-bit words and mixing them after
 * each block, with a stronger final mix for the tail. Input is assembled byte by byte, so the
 * result depends neither on the machine's byte order nor on alignment.
 */
#include "foundation/lookup3.h"

namespace {

// k must be 1 to 31, as a shift by 32 is undefined.
inline std::uint32_t rot(std::uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

inline void mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    a -= c; a ^= rot(c, 4);  c += b;
    b -= a; b ^= rot(a, 6);  a += c;
    c -= b; c ^= rot(b, 8);  b += a;
    a -= c; a ^= rot(c, 16); c += b;
    b -= a; b ^= rot(a, 19); a += c;
    c -= b; c ^= rot(b, 4);  b += a;
}

inline void finalMix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    c ^= b; c -= rot(b, 14);
    a ^= c; a -= rot(c, 11);
    b ^= a; b -= rot(a, 25);
    c ^= b; c -= rot(b, 16);
    a ^= c; a -= rot(c, 4);
    b ^= a; b -= rot(a, 14);
    c ^= b; c -= rot(b, 24);
}

// Takes up to 4 bytes, lowest first: 01 02 gives 0x0201.
inline std::uint32_t word(const std::uint8_t* k, std::size_t n)
{
    std::uint32_t w = 0;
    for (std::size_t i = 0; i < n; ++i) w |= static_cast<std::uint32_t>(k[i]) << (8 * i);
    return w;
}

} // namespace

std::uint32_t hashlittle(const void* key, std::size_t length, std::uint32_t initval)
{
    std::uint32_t a, b, c;
    a = b = c = 0xdeadbeef + static_cast<std::uint32_t>(length) + initval;
    const auto* k = static_cast<const std::uint8_t*>(key);
    // Strictly greater, so a full last block is left for finalMix: 24 bytes take one round here
    // and 12 as the tail.
    while (length > 12) {
        a += word(k, 4);
        b += word(k + 4, 4);
        c += word(k + 8, 4);
        mix(a, b, c);
        length -= 12;
        k += 12;
    }
    if (length == 0) return c;
    a += word(k, length < 4 ? length : 4);
    if (length > 4) b += word(k + 4, length < 8 ? length - 4 : 4);
    if (length > 8) c += word(k + 8, length - 8);
    finalMix(a, b, c);
    return c;
}
