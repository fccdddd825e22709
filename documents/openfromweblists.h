#pragma once
// The recent values of the open-from-the-web dialog: the five lists of the
// interface settings, read from and written to their registry keys, the
// language and agent lists seeded on first use, and the agent list upgraded
// with newer agents when its stored version is older than the current one.
//
// The password list is stored protected for the current user: each value is
// protected before it is written and unprotected after it is read. A stored
// value that cannot be unprotected is taken as it stands; a value that cannot
// be protected is not stored at all (never in the clear).

class StringArrayStoreW;
class interfaceclass;

namespace OpenFromWebLists {

// The value that sends no Agent or Accept-Language header.
inline constexpr const char16_t* NotSpecified = u"(not specified)";
// The agent list's version after the last upgrade.
inline constexpr int CurrentAgentsVersion = 131029;

// Which lists reloadLists reads.
inline constexpr unsigned Recent = 0x1;        // URLs, agents, languages
inline constexpr unsigned Credentials = 0x2;   // user names, passwords

// Reads the lists from their keys; a list that cannot be read stays empty.
void reloadLists(interfaceclass& settings, unsigned which);
// Writes one list to its key (the password list protected); false on failure.
bool saveList(interfaceclass& settings, StringArrayStoreW& list);

// When the language list is empty: its seeds, each put first, so that it
// reads "(not specified)", "pt", ... "de"; the agent list's version becomes
// 90191. When the agent list is empty: its seeds, the long default agent last
// and so first. Then, while the agent list's version is older than the
// current one, each missing step appends its agents at the end (an equal
// entry elsewhere removed); the version becomes the current one and the
// agent list is written at once.
void seedAndUpgrade(interfaceclass& settings);

} // namespace OpenFromWebLists
