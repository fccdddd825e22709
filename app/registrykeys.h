/*
 * Gives the settings code one spelling for each registry path, so that loading and saving address
 * the same key. The settings table picks the rows of a key by comparing the text of these paths.
 * Each one is complete from below the root key and is passed to the accessor as it stands.
 */
#pragma once
// Registry key paths of the program's settings, below HKEY_CURRENT_USER.

inline constexpr const char16_t* ProgramRegistryKey = u"Software\\Morvane\\Zorp v4";
inline constexpr const char16_t* EditorRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor";
inline constexpr const char16_t* InterfaceRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\Interface";
inline constexpr const char16_t* OptionsRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\Options";
inline constexpr const char16_t* BatchWizardRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\BatchWizard";
inline constexpr const char16_t* ToolsRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\Tools";
inline constexpr const char16_t* FileFiltersRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\Shell\\FileFilters";
inline constexpr const char16_t* OpenFromWebRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\OpenFromWeb";
inline constexpr const char16_t* OpenFromWebAgentsRegistryKey =
    u"Software\\Morvane\\Zorp v4\\Editor\\OpenFromWebAgents";
inline constexpr const char16_t* OpenFromWebAcceptLanguagesRegistryKey =
    u"Software\\Morvane\\Zorp v4\\Editor\\OpenFromWebAcceptLanguages";
inline constexpr const char16_t* OpenFromWebUsernamesRegistryKey =
    u"Software\\Morvane\\Zorp v4\\Editor\\OpenFromWebUsernames";
// User names and passwords have separate keys, so that DeleteOpenFromWebCredentials can remove the
// passwords and keep the names.
inline constexpr const char16_t* OpenFromWebPasswordsRegistryKey =
    u"Software\\Morvane\\Zorp v4\\Editor\\OpenFromWebPasswords";
// The spell checker's configuration.
inline constexpr const char16_t* DictionaryRegistryKey = u"Software\\Morvane\\Zorp v4\\DictionaryV10";
