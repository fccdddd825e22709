/*
 * Orders strings through pointers; texts differing only in case are equivalent.
 */
#include "foundation/strstorew.h"

bool StrStoreW::StrStoreW_Ptr_Less_NoCase::operator()(const StrStoreW* a, const StrStoreW* b) const
{
    return compareNoCase(a, b) < 0;
}
