// Cookies of a run's downloads: the engine's store keeps what arrives and
// supplies what goes out, on every request and redirect hop; the user
// functions onCookieSending and onCookieReceived may change or refuse them.
#include "batchdownloadfixture.h"

#include "documents/webresponsetexts.h"

namespace {

constexpr const char* GoodPage =
    "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>t</title></head><body><p>x</p></body>"
    "</html>\n";

class BatchCookies : public BatchDownloadFixture {
protected:
    BatchCookies()
    {
        // The Cookie header of each request, by path.
        server.server().Get(R"(/(\w+)\.html)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(sentLock);
            sent[req.path] = req.has_header("Cookie") ? req.get_header_value("Cookie") : "<none>";
            res.set_content(GoodPage, "text/html");
        });
        options().maxHttpRequests = 1;
    }
    std::string sentWith(const std::string& path)
    {
        std::lock_guard lock(sentLock);
        return sent[path];
    }

    std::mutex sentLock;
    std::map<std::string, std::string> sent;
};

// A cookie set on a redirect is stored and goes with the next hop and with
// the next request.
TEST_F(BatchCookies, ReceivedCookieIsStoredAndSent)
{
    server.server().Get("/a", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Set-Cookie", "session=abc; Path=/");
        res.set_header("Location", "/hop.html");
    });
    serve();
    urlTarget(url("/a"));
    urlTarget(url("/next.html"));
    run();
    EXPECT_EQ(sentWith("/hop.html"), "session=abc");
    EXPECT_EQ(sentWith("/next.html"), "session=abc");
    EXPECT_EQ(engineCookies(url("/any.html")), u"session=abc");
    EXPECT_EQ(window.lines.back().text, u"Processing complete.");
}

// What onCookieSending makes of the engine's cookies.
TEST_F(BatchCookies, SendingFunction)
{
    serve();
    BatchWizTargetClass* page = urlTarget(url("/page.html"));
    const struct {
        const char* source;
        const char* header;
    } cases[] = {
        {"function onTargetProcessed() { }\n", "pre=1"},
        {"function onCookieSending() { $ocs_accept = 0; }\n", "<none>"},
        {"function onCookieSending() { $ocs_data = 'changed=' + $ocs_url; }\n", nullptr},
        {"function onCookieSending() { $ocs_accept = 0; nothing(); }\n", "pre=1"},
    };
    for (const auto& c : cases) {
        zorpDll.ZorpSetCookie(u"pre=1; Path=/", url("/").c_str());
        functions(c.source);
        page->flags |= BatchWizTargetClass::Process;
        window.lines.clear();
        run();
        const std::string expected = c.header ? c.header : "changed=" + server.url("/page.html");
        EXPECT_EQ(sentWith("/page.html"), expected) << c.source;
        EXPECT_EQ(window.find(u"An error occurred in the onCookieSending() user function") >= 0,
                  std::string(c.source).find("nothing") != std::string::npos)
            << c.source;
    }
}

// onCookieReceived may store a cookie for another address, or drop it.
TEST_F(BatchCookies, ReceivingFunction)
{
    server.server().Get("/give", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "given=1");
        res.set_content(GoodPage, "text/html");
    });
    serve();
    BatchWizTargetClass* page = urlTarget(url("/give"));
    const std::u16string elsewhere = url("/elsewhere/");
    functions(("function onCookieReceived() { $ocr_url = '" + toUtf8(elsewhere) + "'; }\n").c_str());
    run();
    EXPECT_EQ(engineCookies(url("/give")), u"");
    EXPECT_EQ(engineCookies(elsewhere + u"page.html"), u"given=1");

    clearCookies();
    functions("function onCookieReceived() { $ocr_accept = 0; }\n");
    page->flags |= BatchWizTargetClass::Process;
    run();
    EXPECT_EQ(engineCookies(url("/give")), u"");
    EXPECT_EQ(engineCookies(elsewhere + u"page.html"), u"");
}

} // namespace
