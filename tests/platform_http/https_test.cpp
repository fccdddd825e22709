// HTTPS with a throw-away CA, and a stub proxy.
#include "clientfixture.h"

#include "foundation/networkconfigclassw.h"
#include "platform/http/httpbodysink.h"
#include "platform/http/httpsslcontext.h"

#include <filesystem>

#include <unistd.h>

namespace {

// A fresh folder each time: libcurl keeps a CA file it has read for a while,
// so a new CA must not reuse an earlier one's name.
std::string freshFolder()
{
    const char* base = std::getenv("ZORP_TEST_TMP");
    // A variable that is unset and one that is set but empty both lead to /tmp.
    const std::string parent = base && *base ? base : "/tmp";
    std::filesystem::create_directories(parent);
    std::string pattern = parent + "/https-XXXXXX";
    // mkdtemp replaces the six X in place, so after the call the pattern itself is the name of the
    // new folder.
    return mkdtemp(pattern.data()) ? pattern : parent;
}

// The server shows a certificate of the test CA. A client that was given the shared context with
// that CA file gets the page, and one without the context must refuse the same server.
TEST(Https, TrustedByTheTestCaAndRefusedOtherwise)
{
    ASSERT_TRUE(IsSslAvailable());
    const std::string folder = freshFolder();
    const TestCertificates files = TestCertificates::make(folder);
    LocalHttpServer server(files.certFile, files.keyFile);
    server.server().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("over TLS", "text/plain");
    });
    server.start();

    GetSslContext()->setCaFile(files.caFile);
    EXPECT_EQ(GetSslContext(), GetSslContext());
    for (int round = 0; round < 2; ++round) {   // the second reuses the shared session
        CurlHttpClient client;
        EventLog log;
        // The context is set before the request starts. Both rounds use a new client, so what they
        // have in common is the context.
        client.setSslContext(GetSslContext());
        const auto body = fetchIntoMemory(client, log, server.url("/secure"));
        ASSERT_EQ(log.doneCount, 1);
        EXPECT_EQ(log.error, 0) << utf8(client.reasonPhrase());
        EXPECT_EQ(body->data(), "over TLS");
    }

    // The system's store does not know the test CA.
    CurlHttpClient untrusting;
    EventLog log;
    record(untrusting, log);
    ASSERT_TRUE(fetch(untrusting, log, server.url("/secure")));
    // 60 is libcurl's own CURLE_PEER_FAILED_VERIFICATION, which arrives in the done event as it
    // is.
    EXPECT_EQ(log.error, 60);   // the peer's certificate cannot be verified
    EXPECT_FALSE(untrusting.reasonPhrase().empty());
    // Callers share this one context, so the CA path is taken out before the folder with the file
    // is removed.
    GetSslContext()->setCaFile({});
    std::filesystem::remove_all(folder);
}

// For plain HTTP a client sends the proxy the full address as its request target, which the test
// compares with the address it asked for. The credentials must arrive in the proxy's header and
// not in the one meant for the origin.
TEST(Proxy, StubProxyReceivesTheRequestWithItsCredentials)
{
    // Declared before the server, so it is destroyed after it and the handler can still write to
    // it until then.
    SeenRequests seen;
    LocalHttpServer proxy;
    proxy.server().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        seen.add(req);
        res.set_content("from the proxy", "text/plain");
    });
    proxy.start();

    CurlHttpClient client;
    EventLog log;
    record(client, log);
    NetworkConfigClassW settings;
    settings.flags |= NetworkConfigClassW::UseProxy;
    settings.proxyHost.setString(u"127.0.0.1");
    settings.proxyPort.setString(utf16(std::to_string(proxy.port())).c_str());
    settings.proxyUser.setString(u"proxyuser");
    settings.proxyPassword.setString(u"proxypass");
    // Carries over more than the proxy: the agent from the same settings is checked at the end.
    settings.applyToHttpClient(&client);
    const std::string target = "http://127.0.0.1:9/through";   // never reached: the proxy answers
    ASSERT_TRUE(fetch(client, log, target));
    EXPECT_EQ(log.error, 0);
    ASSERT_EQ(seen.all().size(), 1u);
    // Copied, because all() returns a temporary list that is gone after this statement.
    const httplib::Request request = seen.all().front();
    EXPECT_EQ(request.target, target);
    EXPECT_EQ(request.get_header_value("Proxy-Authorization"),
              httplib::make_basic_authentication_header("proxyuser", "proxypass", true).second);
    EXPECT_FALSE(request.has_header("Authorization"));
    EXPECT_TRUE(log.has("command GET " + target + " HTTP/1.1"));
    EXPECT_EQ(request.get_header_value("User-Agent"), utf8(settings.agent.view()));
}

// The chain goes from /start to /same on one port and then to /elsewhere on another. Both requests
// to the first port carry the credentials, the one to the second must not, even though the host is
// the same.
TEST(Credentials, SentToTheOriginOnlyAndNotAfterAHopToAnotherPort)
{
    SeenRequests seenA, seenB;
    LocalHttpServer other;
    other.server().Get("/elsewhere", [&](const httplib::Request& req, httplib::Response& res) {
        seenB.add(req);
        res.set_content("other", "text/plain");
    });
    other.start();
    LocalHttpServer origin;
    origin.server().Get("/start", [&](const httplib::Request& req, httplib::Response& res) {
        seenA.add(req);
        res.set_redirect("/same");
    });
    origin.server().Get("/same", [&](const httplib::Request& req, httplib::Response& res) {
        seenA.add(req);
        res.set_redirect(other.url("/elsewhere"));
    });
    origin.start();

    CurlHttpClient client;
    EventLog log;
    record(client, log);
    client.setUserName(u"user");
    client.setPassword(u"pässword");
    ASSERT_TRUE(fetch(client, log, origin.url("/start")));
    EXPECT_EQ(log.error, 0);
    // The password is turned into UTF-8 before the encoding, so the umlaut counts as the two bytes
    // C3 A4.
    const std::string expected = httplib::make_basic_authentication_header("user", "p\xC3\xA4ssword", false).second;
    ASSERT_EQ(seenA.all().size(), 2u);
    for (const httplib::Request& request : seenA.all()) EXPECT_EQ(request.get_header_value("Authorization"), expected);
    ASSERT_EQ(seenB.all().size(), 1u);
    EXPECT_FALSE(seenB.all().front().has_header("Authorization"));
}

} // namespace
