#pragma once
// Work that libxml2 does for each element of a document beyond reading it:
// the attributes that the document's internal subset declares for the
// element's type are looked through for every element of that type, and each
// default among them is looked for among those the element has. Thousands
// declared for a type with thousands of elements take libxml2 minutes.

#include <cstdint>
#include <string_view>

// An upper bound of that work: for each element type, the square of the
// attributes its declarations in the internal subset can hold (by their
// words) times the start tags of that name.
uint64_t declaredAttributeWork(std::string_view utf8);
