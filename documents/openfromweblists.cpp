// The recent lists of the open-from-the-web dialog: registry, seeds, upgrades.
#include "documents/openfromweblists.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/registrykeys.h"
#include "foundation/networkconfigclassw.h"
#include "foundation/stringarraystorew.h"
#include "platform/secret/protectedtext.h"

#include <iterator>

namespace OpenFromWebLists {
namespace {

// One row ties a list of the interface settings to its registry key and to the group bit that
// reloadLists tests. The list is held as a pointer to member, so the table stays constant and
// serves whichever settings object is passed in.
struct ListKey {
    StringArrayStoreW interfaceclass::*list;
    const char16_t* key;
    unsigned group;
};

// Both directions go through this table: reloadLists walks it and saveList looks its key up in it,
// so a list without a row is neither read nor written.
constexpr ListKey ListKeys[] = {
    {&interfaceclass::openFromWebUrls, OpenFromWebRegistryKey, Recent},
    {&interfaceclass::openFromWebAgents, OpenFromWebAgentsRegistryKey, Recent},
    {&interfaceclass::openFromWebLanguages, OpenFromWebAcceptLanguagesRegistryKey, Recent},
    {&interfaceclass::openFromWebUserNames, OpenFromWebUsernamesRegistryKey, Credentials},
    {&interfaceclass::openFromWebPasswords, OpenFromWebPasswordsRegistryKey, Credentials},
};

// In the order they are put first: "(not specified)" ends up first.
constexpr const char16_t* LanguageSeeds[] = {
    u"de", u"en", u"en-ca", u"en-gb", u"en-us", u"es", u"it", u"ja", u"fr", u"pt", NotSpecified,
};

// These six have names because they stand both in AgentSeeds and in the 110110 upgrade step. Their
// texts must be exactly equal in both places: the upgrade then moves a seeded agent to the end
// instead of adding it twice.
constexpr const char16_t* Firefox10 = u"Mozilla/5.0 (Windows NT 6.2; WOW64; rv:10.0.2) Gecko/20100101 Firefox/10.0.2";
constexpr const char16_t* Chrome17 =
    u"Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/535.11 (KHTML, like Gecko) Chrome/17.0.963.78 Safari/535.11";
constexpr const char16_t* Opera11 = u"Opera/9.80 (Windows NT 6.1; U; en) Presto/2.10.229 Version/11.60";
constexpr const char16_t* Msie8Trident = u"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.0; Trident/4.0)";
constexpr const char16_t* Msie9 = u"Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0)";
constexpr const char16_t* Msie10 = u"Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2; WOW64; Trident/6.0)";

// In the order they are put first; the long default agent follows them.
constexpr const char16_t* AgentSeeds[] = {
    u"Mozilla/2.0 (compatible)",
    u"Mozilla/3.0 (compatible)",
    u"Mozilla/4.0 (compatible)",
    u"Mozilla/4.5 (compatible)",
    u"Mozilla/4.7 [en]",
    u"Mozilla/5.0 (compatible)",
    u"Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.7.7) Gecko/20050414 Firefox/1.0.3",
    u"Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8.0.4) Gecko/20060508 Firefox/1.5.0.4",
    Firefox10,
    Chrome17,
    u"Mozilla/4.0 (compatible; MSIE 5.0; Windows XP) Opera 6.05  [en]",
    u"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en) Opera 8.54",
    u"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1; en) Opera 8.54",
    Opera11,
    Msie8Trident,
    Msie9,
    Msie10,
    u"Mozilla/2.0 (compatible; MSIE 3.02; Windows CE; 240x320)",
};

struct AgentUpgrade {
    int below;   // applied when the stored version is below this
    // A step with fewer than six agents leaves the remaining slots null, and seedAndUpgrade skips
    // those.
    const char16_t* agents[6];
};

// A list at version 100000 skips the first step and takes the other two. A new step also needs a
// higher CurrentAgentsVersion, since seedAndUpgrade returns early for lists that have already
// reached it.
constexpr AgentUpgrade AgentUpgrades[] = {
    {90230,
     {NotSpecified, u"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.0; WOW64; Trident/4.0; SLCC1; .NET CLR "
                    u"2.0.50727; Media Center PC 5.0; .NET CLR 3.5.30729; .NET CLR 3.0.30729)"}},
    {110110, {Firefox10, Chrome17, Opera11, Msie8Trident, Msie9, Msie10}},
    {CurrentAgentsVersion,
     {u"Mozilla/5.0 (Windows NT 6.3; WOW64; rv:24.0) Gecko/20100101 Firefox/24.0",
      u"Mozilla/5.0 (Windows NT 6.3; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/30.0.1599.101 "
      u"Safari/537.36",
      u"Mozilla/5.0 (Windows NT 6.3; Trident/7.0; rv:11.0) like Gecko",
      u"Mozilla/5.0 (iPad; CPU OS 6_1_3 like Mac OS X) AppleWebKit/536.26 (KHTML, like Gecko) Version/6.0 "
      u"Mobile/10B329 Safari/8536.25",
      u"Mozilla/5.0 (Linux; Android 4.3; Nexus 7 Build/JSS15R) AppleWebKit/537.36 (KHTML, like Gecko) "
      u"Chrome/30.0.1599.92 Safari/537.36",
      u"Mozilla/5.0 (Windows NT 6.3; ARM; Trident/7.0; Touch; rv:11.0) like Gecko"}},
};

// Adding an entry that is already there moves it rather than doubling it. Entries that differ only
// in case count as different and both stay.
constexpr unsigned PutFirst = StringArrayStoreW::RemoveEqual | StringArrayStoreW::CaseSensitive;
constexpr unsigned PutLast = PutFirst | StringArrayStoreW::Append;

JkRegistryExW* registryOf()
{
    return prg ? prg->folders.registry.get() : nullptr;
}

// Finds the row by the address of the list, not by its contents, so the argument must be the
// member of these very settings; a copy gives null.
const ListKey* keyOf(const interfaceclass& settings, const StringArrayStoreW& list)
{
    for (const ListKey& entry : ListKeys)
        if (&(settings.*entry.list) == &list) return &entry;
    return nullptr;
}

bool isPasswordList(const interfaceclass& settings, const StringArrayStoreW& list)
{
    return &list == &settings.openFromWebPasswords;
}

// Every entry in the clear; one that cannot be unprotected stays as read.
void unprotectAll(StringArrayStoreW& list)
{
    for (unsigned i = 0; i < list.getCount(); ++i) {
        StringArrayStoreObject* entry = list.getPointer(i);
        if (!entry) continue;
        const ProtectedText::Result plain = ProtectedText::unprotect(entry->view());
        // The text is replaced in place, so count and order stay as loaded. An entry left as read
        // goes through protectAll like the others at the next save.
        if (plain.ok) entry->setString(plain.text.c_str());
    }
}

// The list as stored: each entry protected; one that cannot be protected is left out.
void protectAll(const StringArrayStoreW& list, StringArrayStoreW& stored)
{
    // The copy is what gets written, so it takes over the list's version and limit before it
    // receives entries.
    stored.version = list.version;
    stored.maxCount = list.maxCount;
    for (unsigned i = 0; i < list.getCount(); ++i) {
        const StringArrayStoreObject* entry = list.getPointer(i);
        if (!entry) continue;
        const ProtectedText::Result sealed = ProtectedText::protect(entry->view());
        // Append keeps the order. Without it each entry would be put first, and a, b, c would be
        // stored as c, b, a.
        if (sealed.ok)
            stored.addStringEx2(sealed.text.c_str(), StringArrayStoreW::WideText, nullptr,
                                StringArrayStoreW::Append);
    }
}

} // namespace

void reloadLists(interfaceclass& settings, unsigned which)
{
    for (const ListKey& entry : ListKeys) {
        if (!(entry.group & which)) continue;
        StringArrayStoreW& list = settings.*entry.list;
        // A version from an earlier load must not survive a failed one. At 0 the agent list is
        // older than every upgrade step.
        list.version = 0;
        // Clearing on failure drops the values still held from an earlier reload, so they are not
        // offered as if they had just been read.
        if (!list.loadFromRegistry(registryOf(), registry::Root::CurrentUser, entry.key, -1, 0))
            list.clearArray();
        if (isPasswordList(settings, list)) unprotectAll(list);
    }
}

bool saveList(interfaceclass& settings, StringArrayStoreW& list)
{
    const ListKey* entry = keyOf(settings, list);
    // A list that is not one of the five in these settings is refused before anything is written.
    if (!entry) return false;
    if (!isPasswordList(settings, list))
        return list.saveToRegistry(registryOf(), registry::Root::CurrentUser, entry->key, -1, 0);
    // The protected texts go into a separate list, so the one in memory stays readable for the
    // dialog. The result reports the write alone; an entry that protectAll left out does not make
    // it false.
    StringArrayStoreW stored;
    protectAll(list, stored);
    return stored.saveToRegistry(registryOf(), registry::Root::CurrentUser, entry->key, -1, 0);
}

// Expects the lists to have been loaded already, since it decides by their counts and by the
// stored version. Seeded languages are put in memory only; the agent list is the one written here.
void seedAndUpgrade(interfaceclass& settings)
{
    StringArrayStoreW& languages = settings.openFromWebLanguages;
    StringArrayStoreW& agents = settings.openFromWebAgents;
    if (languages.getCount() == 0) {
        for (const char16_t* language : LanguageSeeds)
            languages.addStringEx2(language, StringArrayStoreW::WideText, nullptr, PutFirst);
        // 90191 is below all three limits in AgentUpgrades, so every step runs in this same call,
        // even if the agent list had been stored at the current version. Agents already present
        // are moved, not repeated.
        agents.version = 90191;
    }
    if (agents.getCount() == 0) {
        for (const char16_t* agent : AgentSeeds)
            agents.addStringEx2(agent, StringArrayStoreW::WideText, nullptr, PutFirst);
        StrStoreW longAgent;
        NetworkConfigClassW::setDefaultAgent(longAgent, 3);
        agents.addStringEx2(&longAgent, StringArrayStoreW::StoreText, nullptr, PutFirst);
    }
    // At the current version nothing is appended or written, so an agent that the user has deleted
    // does not come back.
    if (agents.version >= CurrentAgentsVersion) return;
    for (const AgentUpgrade& upgrade : AgentUpgrades) {
        // The version is not changed inside the loop, so each step is judged by the version the
        // list came with.
        if (agents.version >= upgrade.below) continue;
        for (const char16_t* agent : upgrade.agents)
            if (agent) agents.addStringEx2(agent, StringArrayStoreW::WideText, nullptr, PutLast);
    }
    // Must be set before saving: the stored version is what keeps the next call from running the
    // steps again.
    agents.version = CurrentAgentsVersion;
    saveList(settings, agents);
}

} // namespace OpenFromWebLists
