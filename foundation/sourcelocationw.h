#pragma once
// SpecificLocationW: one source location. -1 in a field means not set.

#include <cstdint>

class StrStoreW;

class SpecificLocationW {
public:
    explicit SpecificLocationW(std::int32_t extent = -1, std::int32_t line = -1, std::int32_t column = -1)
        : extent(extent), line(line), column(column)
    {
    }
    ~SpecificLocationW();

    // A new location with the same three values.
    static SpecificLocationW* clone(const SpecificLocationW& location);
    // Appends the line in decimal, ":" and the column in decimal.
    static void appendLineColumn(StrStoreW& dest, const SpecificLocationW& location);

    std::int32_t extent;   // the number of characters the location covers
    std::int32_t line;
    std::int32_t column;
};
