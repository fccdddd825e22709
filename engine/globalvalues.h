#pragma once
// Values without a handle: the engine's identity and version, what the
// program tells about itself, the global flag word 26000, names of numbers,
// media-type tests and the services the program registers.

#include "engine/zorpvalidator.h"

#include <cstdint>
#include <string>

namespace GlobalValues {

constexpr int32_t version = 140500;

int32_t getInteger(int32_t id, int32_t& out);   // status: 0, or -1 for an unknown id
int32_t setInteger(int32_t id, int32_t value);
const char16_t* getText(int32_t id);
int32_t setText(int32_t id, const char16_t* text);
int32_t getFlag(int32_t id, uint32_t mask);
int32_t setFlag(int32_t id, uint32_t mask, bool value);
const char16_t* numberName(int32_t id, int32_t number);   // 27000, 27002, 27003
int32_t mediaTypeTest(int32_t id, std::u16string_view mediaType);  // 25009, 25013, 25014
// Registers the spell-check (30002) or dictionary-name (30003) service.
int32_t setService(int32_t id, void* function);
ZorpSpellCheckService spellCheckService();   // null until registered
ZorpDictionaryNameService dictionaryNameService();   // null until registered

} // namespace GlobalValues
