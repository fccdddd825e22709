#include "tests/engine/enginefixture.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

class EngineCookies : public EngineContract {
protected:
    void SetUp() override
    {
        EngineContract::SetUp();
        e.ZorpSetCookie(nullptr, u"*");
    }
    void TearDown() override
    {
        e.ZorpSetCookie(nullptr, u"*");
        EngineContract::TearDown();
    }

    int32_t set(const std::string& cookie, const std::string& address)
    {
        return e.ZorpSetCookie(u16(cookie).c_str(), u16(address).c_str());
    }

    // The Cookie header for an address; "<none>" when the engine answers null.
    std::string cookiesFor(const std::string& address)
    {
        ZorpCookies* cookies = e.ZorpGetCookies(u16(address).c_str());
        if (!cookies) return "<none>";
        std::string header = text(cookies->text);
        EXPECT_EQ(e.ZorpFreeObject(cookies), 0);
        return header;
    }
};

} // namespace

TEST_F(EngineCookies, MatchedByDomainPathAndScheme)
{
    ASSERT_EQ(set("sid=1; Path=/", "http://www.shop.example.com/cart/view"), 0);
    ASSERT_EQ(set("wide=2; Domain=.shop.example.com; Path=/", "http://www.shop.example.com/"), 0);
    ASSERT_EQ(set("deep=3; Path=/cart", "http://www.shop.example.com/"), 0);
    ASSERT_EQ(set("dflt=4", "http://www.shop.example.com/docs/page.html"), 0);   // default path /docs
    ASSERT_EQ(set("safe=5; Secure; HttpOnly; SameSite=Strict", "https://www.shop.example.com/"), 0);

    struct Case {
        const char* address;
        const char* expected;
    } cases[] = {
        {"http://www.shop.example.com/cart/item?x=1", "deep=3; sid=1; wide=2"},   // longer path first
        {"http://WWW.Shop.Example.com:8080/", "sid=1; wide=2"},
        {"http://img.shop.example.com/cart", "wide=2"},           // host-only cookies stay on their host
        {"http://shop.example.com/", "wide=2"},
        {"http://www.shop.example.com/cartoon", "sid=1; wide=2"}, // "/cart" is no prefix of "/cartoon"
        {"http://www.shop.example.com/docs/a.html", "dflt=4; sid=1; wide=2"},
        {"https://www.shop.example.com/", "sid=1; wide=2; safe=5"},   // Secure only over https
        {"http://example.com/", "<none>"},
        {"http://evilshop.example.com/", "<none>"},
        {"ftp://www.shop.example.com/", "<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(cookiesFor(c.address), c.expected) << c.address;
}

TEST_F(EngineCookies, ForeignAndPublicSuffixDomainsAreRefused)
{
    const std::string big = "big=" + std::string(5000, 'x');   // lives as long as the cases
    struct Case {
        const char* cookie;
        const char* address;
    } refused[] = {
        {"a=1; Domain=com", "http://www.example.com/"},
        {"a=1; Domain=.co.uk", "http://shop.example.co.uk/"},
        {"a=1; Domain=github.io", "http://someone.github.io/"},   // a private suffix
        {"a=1; Domain=other.example", "http://www.example.com/"},
        {"a=1; Domain=ww.example.com", "http://www.example.com/"},
        {"a=1; Domain=0.1", "http://127.0.0.1/"},
        {"a=1; Secure", "http://www.example.com/"},                // Secure set over plain http
        {"no equals sign", "http://www.example.com/"},
        {"=1", "http://www.example.com/"},
        {"a=1", "not an address"},
        {big.c_str(), "http://www.example.com/"},
    };
    for (const auto& c : refused) EXPECT_LT(set(c.cookie, c.address), 0) << c.cookie << " from " << c.address;
    EXPECT_EQ(cookiesFor("http://www.example.com/"), "<none>");
    EXPECT_EQ(cookiesFor("http://shop.example.co.uk/"), "<none>");

    // A cookie from an address on 127.0.0.1 stays with that address.
    ASSERT_EQ(set("local=1", "http://127.0.0.1:8080/"), 0);
    EXPECT_EQ(cookiesFor("http://127.0.0.1:9090/x"), "local=1");
}

TEST_F(EngineCookies, ExpiryReplacementAndForgetting)
{
    ASSERT_EQ(set("keep=1; Expires=Wed, 01 Jan 2100 00:00:00 GMT", "http://a.example.org/"), 0);
    ASSERT_EQ(set("gone=1; Expires=Thu, 01-Jan-1970 00:00:01 GMT", "http://a.example.org/"), 0);
    ASSERT_EQ(set("short=1; Max-Age=3600", "http://a.example.org/"), 0);
    ASSERT_EQ(set("old=1", "http://a.example.org/"), 0);
    EXPECT_EQ(cookiesFor("http://a.example.org/"), "keep=1; short=1; old=1");

    // The same name, domain and path replaces the value in its old place; an
    // expired one (Max-Age wins over Expires) deletes it.
    ASSERT_EQ(set("keep=2", "http://a.example.org/"), 0);
    ASSERT_EQ(set("short=1; Max-Age=0; Expires=Wed, 01 Jan 2100 00:00:00 GMT", "http://a.example.org/"), 0);
    EXPECT_EQ(cookiesFor("http://a.example.org/"), "keep=2; old=1");

    EXPECT_LT(e.ZorpSetCookie(nullptr, u"http://a.example.org/"), 0);
    ASSERT_EQ(e.ZorpSetCookie(nullptr, u"*"), 0);
    EXPECT_EQ(cookiesFor("http://a.example.org/"), "<none>");

    // Only objects the engine handed out are freed, each once.
    ASSERT_EQ(set("x=1", "http://a.example.org/"), 0);
    ZorpCookies* cookies = e.ZorpGetCookies(u"http://a.example.org/");
    ASSERT_NE(cookies, nullptr);
    ZorpCookies foreign{u"x=1"};
    EXPECT_LT(e.ZorpFreeObject(&foreign), 0);
    EXPECT_EQ(e.ZorpFreeObject(cookies), 0);
    EXPECT_LT(e.ZorpFreeObject(cookies), 0);
}

TEST_F(EngineCookies, AServerCannotFillMemory)
{
    for (int i = 0; i < 200; ++i) set("c" + std::to_string(i) + "=v", "http://flood.example.net/");
    std::string header = cookiesFor("http://flood.example.net/");
    EXPECT_EQ(std::count(header.begin(), header.end(), '='), 50);
    EXPECT_EQ(header.find("c149=v"), std::string::npos);   // the least used went first
    EXPECT_NE(header.find("c199=v"), std::string::npos);
}

TEST_F(EngineCookies, SafeFromManyThreads)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::string host = "http://t" + std::to_string(t) + ".example.net/";
            for (int i = 0; i < 200; ++i) {
                if (set("n=" + std::to_string(i), host) != 0) ++wrong;
                ZorpCookies* c = e.ZorpGetCookies(u16(host).c_str());
                if (!c || text(c->text) != "n=" + std::to_string(i)) ++wrong;
                if (c) e.ZorpFreeObject(c);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}
