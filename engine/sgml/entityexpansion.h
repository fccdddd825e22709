#pragma once
// How much text the entities that a page declares in its internal subset make
// the SGML parser read: each reference the page or the subset makes to one of
// them counts its replacement text, entities in it expanded. Entities made of
// entities grow as powers (ten levels of ten references to "lol" make ten
// billion characters), which the parser would read through for hours, in
// places where it reports nothing (attribute values, white space).

#include <cstddef>
#include <cstdint>
#include <string_view>

// `page` is the whole text, the subset lies between `subsetBegin` and
// `subsetEnd` (past "[" and at "]"). The answer saturates at `limit + 1`.
uint64_t entityExpansion(std::u16string_view page, std::size_t subsetBegin, std::size_t subsetEnd, uint64_t limit);
