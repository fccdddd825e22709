/*
 * Checks the default values of NetworkConfigClassW, the agent texts it builds, and how it passes
 * its settings to an HTTP client. A recording client stands in for the real one, so the settings
 * can be compared as one line of text.
 */
#include "foundation/httpclientsettings.h"
#include "foundation/networkconfigclassw.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keeps the last text given to each setter. settings() joins the five fields with "|", so cleared
// fields appear as nothing between the bars.
struct FakeClient : HttpClientSettings {
    std::u16string agent, host, port, user, password;
    void setAgent(std::u16string_view v) override { agent = v; }
    void setProxyHost(std::u16string_view v) override { host = v; }
    void setProxyPort(std::u16string_view v) override { port = v; }
    void setProxyUser(std::u16string_view v) override { user = v; }
    void setProxyPassword(std::u16string_view v) override { password = v; }
    std::u16string settings() const { return agent + u"|" + host + u"|" + port + u"|" + user + u"|" + password; }
};

// The 3 counts the characters " (" and ")", so at least one character must stand between the
// parentheses. What it says is not compared. The product must match up to the parenthesis: "Zorp
// Vantor" does not match a text that goes on with " 14.05".
bool isAgent(const StrStoreW& s, std::u16string_view product)
{
    const std::u16string_view t = s.view();
    return t.size() > product.size() + 3 && t.substr(0, product.size()) == product &&
           t.substr(product.size(), 2) == u" (" && t.back() == u')';
}

TEST(NetworkConfig, Defaults)
{
    NetworkConfigClassW config;
    EXPECT_EQ(config.flags, 32766u);
    EXPECT_EQ(config.proxyHost, u"");
    EXPECT_EQ(config.proxyPort, u"80");
    EXPECT_EQ(config.proxyUser, u"");
    EXPECT_EQ(config.proxyPassword, u"");
    EXPECT_TRUE(isAgent(config.agent, u"Zorp Vantor 14.05"));
}

TEST(NetworkConfig, DefaultAgentTexts)
{
    StrStoreW agent(u"old");
    // The call returns its own argument, which lets the lines below test the result directly.
    EXPECT_EQ(&NetworkConfigClassW::setDefaultAgent(agent, 0), &agent);
    EXPECT_EQ(agent, u"");
    EXPECT_TRUE(isAgent(NetworkConfigClassW::setDefaultAgent(agent, 1), u"Zorp Vantor 14.05"));
    EXPECT_TRUE(isAgent(NetworkConfigClassW::setDefaultAgent(agent, 3), u"Zorp Vantor"));
    EXPECT_FALSE(isAgent(agent, u"Zorp Vantor 14.05"));
    // Mode 2 gives an empty text just as 0 does. Mode 1 gives the product with its version, and
    // mode 3 gives it without.
    EXPECT_EQ(NetworkConfigClassW::setDefaultAgent(agent, 2), u"");
}

TEST(NetworkConfig, ApplyingWithoutProxyClearsAnEarlierOne)
{
    FakeClient client;
    NetworkConfigClassW config;
    config.flags |= NetworkConfigClassW::UseProxy;
    config.proxyHost.setString(u"proxy.local");
    config.proxyPort.setString(u"3128");
    config.proxyUser.setString(u"u");
    config.proxyPassword.setString(u"p");
    config.agent.setString(u"Agent A");
    config.applyToHttpClient(&client);
    EXPECT_EQ(client.settings(), u"Agent A|proxy.local|3128|u|p");

    NetworkConfigClassW direct;
    direct.agent.setString(u"Agent B");
    // The same client is used again, so the proxy fields are empty only if this call cleared them.
    // The default port 80 is not passed on either when no proxy is used.
    direct.applyToHttpClient(&client);
    EXPECT_EQ(client.settings(), u"Agent B||||");

    direct.applyToHttpClient(nullptr);
}

} // namespace
