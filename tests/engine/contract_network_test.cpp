/*
 * Checks that the proxy settings and the offline bit survive saving, both to a configuration file
 * and to the registry, while the proxy password does not. The values are set on cfg and read back,
 * saved both ways, then loaded into a new handle for each source. Text 7000 has to name the file
 * before a handle is saved to it or loaded from it.
 */
#include "tests/engine/enginefixture.h"

#include <fstream>
#include <sstream>

TEST_F(EngineContract, NetworkValuesAreAnsweredAndKeptWithoutThePassword)
{
    EXPECT_EQ(e.ZorpGetInteger3EZ(16011), 1);   // libcurl with TLS: HTTPS is available
    // A negative start value shows that the call really writes its result: left untouched, it
    // would fail the check for 0 or more.
    int32_t out = -5;
    EXPECT_EQ(e.ZorpGetInteger3(16003, &out), 0);
    EXPECT_GE(out, 0);

    // 4003 bit 0 and flag word 1004 bit 0x1 are one proxy switch.
    ASSERT_EQ(e.ZorpSetInteger(cfg, 4003, 0x1), 0);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1004, 0x1), 1);
    ASSERT_EQ(e.ZorpSetFlag(cfg, 1004, 0x20000, 1), 0);   // offline
    // Both ways of setting end in one value: 0x1 from the integer and 0x20000 from the flag make
    // 0x20001.
    EXPECT_EQ(e.ZorpGetIntegerEZ(cfg, 4003), 0x20001);
    struct Text {
        int32_t id;
        const char16_t* value;
    } texts[] = {{7002, u"proxy.example"}, {7003, u"8080"}, {7006, u"proxyuser"}, {7007, u"pa55-word"}};
    for (const auto& t : texts) ASSERT_EQ(e.ZorpSetStringW(cfg, t.id, t.value), 0) << t.id;
    // Read back in a second loop, after all are set, so a text stored over another one would show.
    // The live configuration still gives the password.
    for (const auto& t : texts) EXPECT_EQ(text(e.ZorpGetStringW(cfg, t.id)), text(t.value)) << t.id;

    std::string file = writeTempFile("network.cfg", "");
    ASSERT_EQ(e.ZorpSetStringW(cfg, 7000, u16(file).c_str()), 0);
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 32), 0);
    ASSERT_EQ(e.ZorpWriteToRegistry(0, cfg, 0), 0);
    std::stringstream saved;
    saved << std::ifstream(file, std::ios::binary).rdbuf();
    // Finding the host proves that the settings were written; without it the missing password
    // would prove nothing.
    EXPECT_NE(saved.str().find("proxy.example"), std::string::npos);
    EXPECT_EQ(saved.str().find("pa55-word"), std::string::npos) << "the proxy password reached the file";

    for (bool fromFile : {false, true}) {
        int32_t other = e.ZorpGetNewHandle(1);
        e.ZorpSetStringW(other, 7091, u"ZorpEditor");
        if (fromFile) {
            e.ZorpSetStringW(other, 7000, u16(file).c_str());
            ASSERT_EQ(e.ZorpHTMLConfiguration(0, other, 1), 0);
        } else {
            e.ZorpReadFromRegistry(other, 0);
        }
        EXPECT_EQ(e.ZorpGetIntegerEZ(other, 4003), 0x20001) << fromFile;
        EXPECT_EQ(e.ZorpGetFlag(other, 1004, 0x20000), 1) << fromFile;
        EXPECT_EQ(text(e.ZorpGetStringW(other, 7002)), "proxy.example") << fromFile;
        EXPECT_EQ(text(e.ZorpGetStringW(other, 7003)), "8080") << fromFile;
        EXPECT_EQ(text(e.ZorpGetStringW(other, 7006)), "proxyuser") << fromFile;
        EXPECT_EQ(text(e.ZorpGetStringW(other, 7007)), "") << fromFile;
        e.ZorpFreeHandle(other, 0);
    }
}
