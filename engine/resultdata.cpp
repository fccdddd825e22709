#include "engine/resultdata.h"

NamedArray& ResultData::array(const char16_t* name, bool numeric)
{
    for (auto& a : arrays)
        if (a.name == name) return a;
    arrays.push_back(NamedArray{name, {}, {}, numeric});
    return arrays.back();
}
