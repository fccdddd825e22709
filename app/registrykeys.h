#pragma once
// Registry key paths of the program's settings, below HKEY_CURRENT_USER.

inline constexpr const char16_t* ProgramRegistryKey = u"Software\\Morvane\\Zorp v4";
inline constexpr const char16_t* FileFiltersRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\Shell\\FileFilters";
