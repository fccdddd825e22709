#pragma once
// IntStoreW: a growable array of 32-bit integers (counters, per-entry numbers,
// line states). Its lists are short, so it grows exactly with a slack of 3.

#include <cstdint>

class IntStoreW {
public:
    static constexpr unsigned Slack = 3;

    // Empty; when n > 0, n entries of value.
    explicit IntStoreW(int n = 0, int value = 0);
    // Exact copy: capacity = count.
    IntStoreW(const IntStoreW& other);
    ~IntStoreW();

    // Takes the source's count and values, growing first to the source's
    // capacity when its own is smaller. Assigning itself does nothing.
    IntStoreW& operator=(const IntStoreW& other);
    // Same count and the same values in order.
    bool operator==(const IntStoreW& other) const;

    // The entry at an index below the count; any other index raises an Exception.
    int& operator[](unsigned index);
    int operator[](unsigned index) const;

    unsigned getCount() const { return count; }
    unsigned getCapacity() const { return capacity; }
    const std::int32_t* data() const { return values; }

    // Grows to n + slack when the capacity is below n; entries from the count to
    // n - 1 become value; the count never shrinks. Returns the new count.
    unsigned setLength(unsigned n, int value);
    // Stores the value behind the last entry, growing by 1 + slack when full.
    void append(int value);
    // False when empty; true when every value equals the first.
    bool allEqual() const;

    // Resizes the values to exactly n entries (the capacity becomes n). A failure
    // with n > 0 raises an Exception and leaves the store unchanged.
    void jkrealloc_exact_aux(unsigned n);

private:
    unsigned count = 0;
    unsigned capacity = 0;
    std::int32_t* values = nullptr;
};
