/*
 * Gives a location its copy and its readable form: clone hands the caller a new heap object to
 * delete, and appendLineColumn adds text such as 12:5.
 */
#include "foundation/sourcelocationw.h"

#include "foundation/numberformat.h"
#include "foundation/strstorew.h"

#include <string>

SpecificLocationW::~SpecificLocationW() = default;

SpecificLocationW* SpecificLocationW::clone(const SpecificLocationW& location)
{
    return new SpecificLocationW(location.extent, location.line, location.column);
}

void SpecificLocationW::appendLineColumn(StrStoreW& dest, const SpecificLocationW& location)
{
    std::u16string text = formatInt(location.line) + u":" + formatInt(location.column);
    dest.append(text.c_str(), static_cast<int>(text.size()));
}
