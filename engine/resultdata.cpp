/*
 * Looks up or creates named arrays and builds the error for partial checks.
 */
#include "engine/resultdata.h"

NamedArray& ResultData::array(const char16_t* name, bool numeric)
{
    // An existing array keeps its own kind; `numeric` counts only on creation.
    for (auto& a : arrays)
        if (a.name == name) return a;
    arrays.push_back(NamedArray{name, {}, {}, numeric});
    return arrays.back();
}

Message partlyCheckedMessage(std::u16string text, std::u16string category)
{
    Message m;
    m.type = TypeError;
    m.flags = MessageHasNote;
    m.text = std::move(text);
    m.category = std::move(category);
    return m;
}
