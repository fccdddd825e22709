/*
 * Keeps 32-bit integers in one heap block, with a count of the entries in use that never exceeds
 * the capacity. setLength, append and assignment all resize through jkrealloc_exact_aux, while the
 * copy constructor allocates its own exact block. Every block comes from jkalloc and must go back
 * through it.
 */
#include "foundation/intstorew.h"

#include "foundation/exception.h"
#include "foundation/jkalloc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

IntStoreW::IntStoreW(int n, int value)
{
    if (n > 0) setLength(static_cast<unsigned>(n), value);
}

IntStoreW::IntStoreW(const IntStoreW& other)
{
    if (other.count == 0) return;
    void* block = jkalloc::reallocate(AllocSite::IntStoreW, nullptr, sizeof(std::int32_t) * other.count);
    if (!block) throw EOutOfMemoryError(u"IntStoreW::IntStoreW(const IntStoreW &)");
    values = static_cast<std::int32_t*>(block);
    std::memcpy(values, other.values, sizeof(std::int32_t) * other.count);
    count = capacity = other.count;
}

IntStoreW::~IntStoreW()
{
    jkalloc::release(values);
}

IntStoreW& IntStoreW::operator=(const IntStoreW& other)
{
    if (this == &other) return *this;
    // Adopts the source's capacity, not just its count; a larger block of its own is kept.
    if (capacity < other.capacity) jkrealloc_exact_aux(other.capacity);
    // Two empty stores may both have null values, which memcpy must not be given even for zero
    // bytes.
    if (other.count) std::memcpy(values, other.values, sizeof(std::int32_t) * other.count);
    count = other.count;
    return *this;
}

bool IntStoreW::operator==(const IntStoreW& other) const
{
    if (this == &other) return true;
    return count == other.count && std::equal(values, values + count, other.values);
}

int& IntStoreW::operator[](unsigned index)
{
    if (index >= count) throw Exception(u"int &IntStoreW::operator[]: bad index");
    return values[index];
}

int IntStoreW::operator[](unsigned index) const
{
    return const_cast<IntStoreW&>(*this)[index];
}

unsigned IntStoreW::setLength(unsigned n, int value)
{
    // setLength(5, v) on an empty store allocates 8 entries and uses 5. Without the range check, n
    // + Slack would wrap: 4294967294 + 3 gives 1.
    if (capacity < n) {
        // n + slack must still be a count: a larger request cannot be met.
        if (n > UINT32_MAX - Slack) throw Exception(u"IntStoreW::jkrealloc_exact_aux(): can't allocate memory");
        jkrealloc_exact_aux(n + Slack);
    }
    if (count < n) {
        std::fill(values + count, values + n, value);
        count = n;
    }
    return count;
}

void IntStoreW::append(int value)
{
    // The first append allocates 4 entries, so the next three need no resize.
    if (count == capacity) jkrealloc_exact_aux(count + 1 + Slack);
    values[count++] = value;
}

bool IntStoreW::allEqual() const
{
    // Keeps values[0] from being read when there is no entry.
    if (count == 0) return false;
    return std::all_of(values, values + count, [this](int v) { return v == values[0]; });
}

void IntStoreW::jkrealloc_exact_aux(unsigned n)
{
    if (n == 0) {
        jkalloc::release(values);
        values = nullptr;
        count = capacity = 0;
        return;
    }
    void* block = jkalloc::reallocate(AllocSite::IntStoreW, values, sizeof(std::int32_t) * std::size_t{n});
    if (!block) throw Exception(u"IntStoreW::jkrealloc_exact_aux(): can't allocate memory");
    values = static_cast<std::int32_t*>(block);
    capacity = n;
    // Shrinking below the count drops the entries at the end.
    count = std::min(count, n);
}
