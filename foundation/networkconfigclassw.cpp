/*
 * Supplies the default agent text and copies the connection settings to an HTTP client. A new
 * record has a proxy port but UseProxy clear, so no proxy reaches the client until that flag is
 * set.
 */
#include "foundation/networkconfigclassw.h"

#include "foundation/httpclientsettings.h"

#ifndef ZORP_MAKER_SITE
#error "ZORP_MAKER_SITE (the maker's web site) is a setting of the build"
#endif

namespace {

// The macro must be a plain string literal for the pieces to join into one.
constexpr const char16_t* kDefaultAgent = u"Zorp Vantor 14.05 (" ZORP_MAKER_SITE ")";
constexpr const char16_t* kLongAgent = u"Zorp Vantor (" ZORP_MAKER_SITE ")";

} // namespace

NetworkConfigClassW::NetworkConfigClassW() : proxyPort(u"80")
{
    setDefaultAgent(agent, 1);
}

StrStoreW& NetworkConfigClassW::setDefaultAgent(StrStoreW& agent, unsigned flags)
{
    agent.clear();
    // Flag 2 without flag 1 leaves the agent empty.
    if (flags & 1) agent.setString((flags & 2) ? kLongAgent : kDefaultAgent);
    return agent;
}

void NetworkConfigClassW::applyToHttpClient(HttpClientSettings* client) const
{
    if (!client) return;
    client->setAgent(agent.view());
    const bool useProxy = flags & UseProxy;
    // Empty texts are set rather than skipped, so a reused client keeps no earlier proxy.
    client->setProxyHost(useProxy ? proxyHost.view() : std::u16string_view());
    client->setProxyPort(useProxy ? proxyPort.view() : std::u16string_view());
    client->setProxyUser(useProxy ? proxyUser.view() : std::u16string_view());
    client->setProxyPassword(useProxy ? proxyPassword.view() : std::u16string_view());
}
