/*
 * Answers the engine's spell-check and dictionary-name requests with fixed results.
 */
#include "app/spellservices.h"

intptr_t SpellCheckService(const char16_t*, int32_t request)
{
    return request == 4096 ? -1 : 0;
}

const char16_t* DictionaryNameService(int32_t, int32_t)
{
    return nullptr;
}
