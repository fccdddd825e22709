// The update check: its address, the exchange with a local HTTPS service,
// the reply's commands, and "ACTipFlags".
#include "documentfixture.h"

#include "tests/platform_http/clientfixture.h"
#include "tests/support/registryvalues.h"

#include "app/enginebinding.h"
#include "app/registrykeys.h"
#include "documents/accesscontrolw.h"
#include "foundation/exception.h"
#include "foundation/filestorew.h"
#include "foundation/networkconfigclassw.h"
#include "platform/http/httpsslcontext.h"
#include "platform/registry/registryvalue.h"

#include <optional>

namespace {

// Tests the update check from both ends. Some tests hand reply text straight to onUpdateCheckDone
// through carryOut; others run a whole exchange with runCheck against a server on this machine.
// Fetching and acting are separate steps: a finished run leaves the body in the client, and its
// commands act when onUpdateCheckDone is called with that client. Results are read from the
// message boxes in boxes.shown and from openedAddresses, which recordOpen fills. The opener
// pointer and the TLS context are shared by the whole process, so the fixture puts both back after
// a test.
const std::string Service = "/php/updatecheck.php3";

// What the engine's opener was asked to open.
std::vector<std::u16string> openedAddresses;
// Replaces zorpDll.ZorpDisplayHelpW, a plain function pointer that cannot carry state, so the
// addresses go to a variable at namespace scope.
int32_t recordOpen(ZorpWindow, int32_t id, const char16_t* text, int32_t flags)
{
    // A call with another id or with flags set is left out, so a wrongly made call shows up as a
    // missing address.
    if (id == 35001 && flags == 0) openedAddresses.emplace_back(text);
    return 1;
}

// Swaps the engine's opener for recordOpen, so that GOTOURL opens nothing, and gives the tests two
// ways to deliver a reply: carryOut without a network and runCheck with one.
class AccessControl : public DocumentFixture {
protected:
    // The engine's own pointer is kept before the body overwrites it; the destructor needs it.
    AccessControl() : saved(zorpDll.ZorpDisplayHelpW)
    {
        // The vector outlives a single test, so addresses left by the previous one are dropped
        // here.
        openedAddresses.clear();
        zorpDll.ZorpDisplayHelpW = &recordOpen;
    }
    ~AccessControl() override
    {
        zorpDll.ZorpDisplayHelpW = saved;
        // The context is shared, so a CA file set by UpdateService::start would otherwise still be
        // in force in the next test.
        GetSslContext()->setCaFile({});
    }

    // Asks the program object at each call instead of keeping the pointer, because
    // TipFlagsAreWrittenBackUnchanged replaces the program in the middle of the test.
    AccessControlW& check()
    {
        AccessControlW* state = accessControl();
        EXPECT_NE(state, nullptr) << "the program object makes it";
        return *state;
    }

    // Carries out a reply as if the service had sent these bytes.
    void carryOut(const std::string& body)
    {
        CurlHttpClient client;
        // No request runs here: the bytes are put into the sink by hand, and onUpdateCheckDone
        // finds them where a download would have left them.
        auto sink = std::make_shared<MemoryBodySink>();
        sink->write(body.data(), body.size());
        client.setBodySink(sink);
        check().onUpdateCheckDone(nullptr, &client);
    }

    // Starts a check as the main window does and waits for its end; the
    // request's error, or -1 when it did not end.
    int runCheck(unsigned flags)
    {
        // Has to come first: it fills client, which the next lines dereference.
        check().sendUpdateCheckRequest(client, flags);
        int error = -1;
        // Set before the start, so that an early end is noticed too. The value -1 means still
        // running, which is why the wait below ends at 0 (success) or at a positive error.
        client->onRequestDone = [&error](CurlHttpClient&, int e) { error = e; };
        // -2 tells a start that was refused from a run that did not end, which gives -1.
        if (!check().startUpdateCheck(&owner, client.get(), flags)) return -2;
        pumpUntil([&error] { return error >= 0; });
        return error;
    }

    // The content texts of the boxes shown so far, in order, for tests that do not care about
    // title, instruction or footer.
    std::vector<std::u16string> contents() const
    {
        std::vector<std::u16string> shown;
        for (const TaskDialogRequest& box : boxes.shown) shown.push_back(box.content);
        return shown;
    }

    decltype(zorpDll.ZorpDisplayHelpW) saved;
    // Declared before client, so it is destroyed after it: the window handed to startUpdateCheck
    // outlives the client.
    QWidget owner;
    std::unique_ptr<CurlHttpClient> client;
};

// A TLS service on 127.0.0.1 with a throw-away CA, which the shared context trusts when asked.
class UpdateService : public AccessControl {
protected:
    // The server is built from the certificate files, so certificates must stay declared before
    // server; members are initialised in the order of declaration, not in the order of this list.
    UpdateService()
        : certificates(TestCertificates::make(folder)), server(certificates.certFile, certificates.keyFile)
    {
    }
    // Tests register their handlers first and then call this. With false the CA is not added to
    // the shared context, and the server's certificate cannot be verified.
    void start(bool trusted = true)
    {
        server.start();
        if (trusted) GetSslContext()->setCaFile(certificates.caFile);
        // Only the front part of the address is replaced; the check adds the path and the query
        // itself.
        check().serviceAddress = utf16(server.url(""));
    }

    TestCertificates certificates;
    LocalHttpServer server;
    SeenRequests seen;
};

// Bits 0xA80 are added to the flags in the address: 0x1004 is 4100, plus 2688 gives 6788, and
// 0x1043 is 4163, which gives 6851. The last row shows the query escaping of the configuration
// version: a space becomes +, & becomes %26 and = becomes %3D, so the value cannot add a parameter
// of its own.
TEST_F(AccessControl, TheAddressCarriesVersionConfigurationFlagsAndForce)
{
    struct Case {
        unsigned flags;
        std::u16string configVersion, query;
    } cases[] = {
        {0x1004, u"NA", u"?version=14.0500&configversion=NA&flags=6788&force=0"},
        {0x43 | 0x1000, u"14.05", u"?version=14.0500&configversion=14.05&flags=6851&force=1"},
        {0x1000, u"a b&c=d", u"?version=14.0500&configversion=a+b%26c%3Dd&flags=6784&force=0"},
    };
    // The value before anything sets it, which is also what the server tests below receive.
    EXPECT_EQ(check().configVersion.view(), u"NA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        check().configVersion = StrStoreW(std::u16string_view(c.configVersion));
        EXPECT_EQ(check().updateCheckUrl(c.flags), u"https://www.morvane.example/php/updatecheck.php3" + c.query);
    }
}

// Without a client there is nothing to start, and the refusal is an exception with a fixed number,
// not a return value.
TEST_F(AccessControl, ANullClientIsRefused)
{
    try {
        check().startUpdateCheck(nullptr, nullptr, 0);
        // Reached only when the call returns normally; without it, a missing exception would pass
        // unnoticed.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Error 2009022600");
    }
}

TEST_F(UpdateService, TheServiceReceivesTheRequestAndItsReplyIsCarriedOut)
{
    // The handler keeps a copy of the request, so that the test can look at path, parameters and
    // headers after the run.
    server.server().Get(Service, [this](const httplib::Request& req, httplib::Response& res) {
        seen.add(req);
        res.set_content("DISPLAYINFOMESSAGE=Version 14.06 is out.\r\n", "text/plain");
    });
    start();
    NetworkConfigClassW network;
    // An agent name from the network settings must not replace the check's own; the User-Agent
    // expectation below proves that.
    network.agent.setString(u"Someone Else");
    check().networkSettings = &network;

    ASSERT_EQ(runCheck(0x1004), 0);
    const std::vector<httplib::Request> requests = seen.all();
    // An assertion, because the lines below index the first request. It also shows that one run
    // sends a single request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/php/updatecheck.php3");
    EXPECT_EQ(requests[0].get_param_value("version"), "14.0500");
    EXPECT_EQ(requests[0].get_param_value("configversion"), "NA");
    EXPECT_EQ(requests[0].get_param_value("flags"), "6788");
    EXPECT_EQ(requests[0].get_param_value("force"), "0");
    EXPECT_EQ(requests[0].get_header_value("User-Agent"), "Zorp Update Check");
    // The reply has arrived, but fetching alone shows nothing.
    EXPECT_TRUE(boxes.shown.empty());

    // Now the message appears: this call reads the body that the finished run left in the client.
    check().onUpdateCheckDone(nullptr, client.get());
    EXPECT_EQ(contents(), std::vector<std::u16string>{u"Version 14.06 is out."});
    // Takes the pointer by reference and leaves it null, so the client cannot be used again by
    // mistake.
    AccessControlW::freeUpdateCheckClient(client);
    EXPECT_EQ(client, nullptr);
}

// The handshake fails before any HTTP is spoken, so the handler is not reached. The failure box is
// shown during the run itself, unlike the boxes of a reply, which wait for onUpdateCheckDone.
TEST_F(UpdateService, AnUntrustedCertificateFailsWithTheFailureMessage)
{
    server.server().Get(Service, [this](const httplib::Request& req, httplib::Response& res) {
        seen.add(req);
        res.set_content("DISPLAYINFOMESSAGE=never", "text/plain");
    });
    start(false);
    EXPECT_GT(runCheck(0x1004), 0);
    EXPECT_TRUE(seen.all().empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Update Check Failed");
    EXPECT_EQ(boxes.last().instruction, u"A problem occurred performing the update check.");
    EXPECT_EQ(boxes.last().icon, TaskIcon::Error);
    // rfind from position 0 can match only at the start, so this checks the beginning of the text;
    // the rest of the first line depends on the TLS library.
    EXPECT_EQ(boxes.last().content.rfind(u"Failed: 0 ", 0), 0u);
    EXPECT_NE(boxes.last().content.find(u"\n\nplease try again later and/or check your network connection and proxy "
                                        u"settings."),
              std::u16string::npos);
    check().onUpdateCheckDone(nullptr, client.get());
    EXPECT_EQ(boxes.shown.size(), 1u) << "nothing carried out";
}

// Tests both sides of the limit: a body of exactly MaxReplySize is accepted, a longer one is
// refused as a whole.
TEST_F(UpdateService, AReplyOverOneMebibyteIsRefused)
{
    server.server().Get(Service, [](const httplib::Request&, httplib::Response& res) {
        // The command line is 28 bytes long, so the body exceeds the limit by 28. The command
        // stands at the front, so a reply that was merely cut off would still show it.
        res.set_content("DISPLAYINFOMESSAGE=too long\n" + std::string(AccessControlW::MaxReplySize, 'x'),
                        "text/plain");
    });
    server.server().Get("/fits", [](const httplib::Request&, httplib::Response& res) {
        // "DISPLAYINFOMESSAGE=fits" and its line feed are 24 bytes, so with MaxReplySize - 24 more
        // the body has exactly the permitted size.
        res.set_content("DISPLAYINFOMESSAGE=fits\n" + std::string(AccessControlW::MaxReplySize - 24, 'x'),
                        "text/plain");
    });
    start();
    EXPECT_GT(runCheck(0x1004), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.last().content.find(u"larger than 1 MiB"), std::u16string::npos);
    check().onUpdateCheckDone(nullptr, client.get());
    EXPECT_EQ(boxes.shown.size(), 1u) << "the part that came is not carried out";

    // The # turns the path and query that the check appends into a fragment, which is not sent to
    // a server, so the request goes to /fits.
    check().serviceAddress += u"/fits#";
    ASSERT_EQ(runCheck(0x1004), 0);
    check().onUpdateCheckDone(nullptr, client.get());
    EXPECT_EQ(boxes.last().content, u"fits");
}

TEST_F(UpdateService, RedirectsStayOnTheServicesHostOverHttps)
{
    LocalHttpServer plain;
    SeenRequests plainSeen;
    plain.server().Get(Service, [&plainSeen](const httplib::Request& req, httplib::Response& res) {
        plainSeen.add(req);
        res.set_content("DISPLAYINFOMESSAGE=from plain http", "text/plain");
    });
    plain.start();
    std::string target;
    // Holds target by reference, so each round of the loop below can redirect somewhere else
    // without a new handler.
    server.server().Get(Service, [&target](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(target);
    });
    server.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("DISPLAYINFOMESSAGE=moved here", "text/plain");
    });
    start();

    struct Case {
        std::string target;
        bool followed;
    } cases[] = {
        {plain.url("/php/updatecheck.php3"), false},
        {"https://localhost:" + std::to_string(server.port()) + "/moved", false},
        {server.url("/moved"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Must be set before runCheck, because the handler reads it when the request arrives.
        target = c.target;
        boxes.shown.clear();
        const int error = runCheck(0x1004);
        if (c.followed) {
            EXPECT_EQ(error, 0);
            check().onUpdateCheckDone(nullptr, client.get());
            EXPECT_EQ(contents(), std::vector<std::u16string>{u"moved here"});
        } else {
            // The client ends the transfer itself. Together with the message text this shows that
            // the redirect rule refused the target, not a failed connection or certificate.
            EXPECT_EQ(error, CurlHttpClient::ErrorAborted);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_NE(boxes.last().content.find(u"Redirect refused: " + utf16(c.target)), std::u16string::npos);
        }
    }
    // The plain server was running all the time, so an empty list proves that the refused address
    // was not even contacted.
    EXPECT_TRUE(plainSeen.all().empty());
}

// Lines are handled in order. A key must match as a whole from the start of the line, though in
// any case: a trailing X or a leading space makes the line unknown, and unknown lines are skipped.
// Any answer but Yes skips just the one line after the question. A ONCE setting lasts for one box:
// "once" is the footer of a and gone for b, while "kept" stays for c and d. A backslash followed
// by n becomes a line feed in an instruction but stays as it is in a message.
TEST_F(AccessControl, ReplyCommandsActAsTheTableSays)
{
    struct Shown {
        std::u16string title, content, instruction, footer;
    };
    struct Case {
        const char* name;
        std::string reply;
        // Button codes given to the questions in turn: 6 is Yes, 7 is No and 2 is a closed box.
        // Empty where the reply asks nothing.
        std::vector<int> answers;
        std::vector<Shown> shown;
        // The addresses expected to reach the opener, in order and spelled as in the reply.
        std::vector<std::u16string> opened;
    } cases[] = {
        {"keys in any case", "displayInfoMessage=hello\nDisplayErrorMessage=bad",
         {},
         {{u"Zorp: Update Check Information Message", u"hello", u"Information...", u""},
          {u"Zorp: Update Check Error Message", u"bad", u"Error!", u""}},
         {}},
        {"every line end", "DISPLAYINFOMESSAGE=1\rDISPLAYINFOMESSAGE=2\nDISPLAYINFOMESSAGE=3\r\nDISPLAYINFOMESSAGE=4"
                           "\n\rDISPLAYINFOMESSAGE=5\r\n",
         {},
         {{u"Zorp: Update Check Information Message", u"1", u"Information...", u""},
          {u"Zorp: Update Check Information Message", u"2", u"Information...", u""},
          {u"Zorp: Update Check Information Message", u"3", u"Information...", u""},
          {u"Zorp: Update Check Information Message", u"4", u"Information...", u""},
          {u"Zorp: Update Check Information Message", u"5", u"Information...", u""}},
         {}},
        {"No skips the next line", "DISPLAYQUESTIONMESSAGE=Get it?\nGOTOURL=https://www.morvane.example/get\n"
                                   "DISPLAYINFOMESSAGE=done",
         {7},
         {{u"Zorp: Update Check Question", u"Get it?", u"Question...", u""},
          {u"Zorp: Update Check Information Message", u"done", u"Information...", u""}},
         {}},
        {"Yes opens",
         "DISPLAYQUESTIONMESSAGE=Get it?\nGOTOURL=https://www.morvane.example/get\nDISPLAYINFOMESSAGE=done",
         {6},
         {{u"Zorp: Update Check Question", u"Get it?", u"Question...", u""},
          {u"Zorp: Update Check Information Message", u"done", u"Information...", u""}},
         {u"https://www.morvane.example/get"}},
        {"a closed question skips too", "DISPLAYQUESTIONMESSAGE=Get it?\nGOTOURL=https://www.morvane.example/get",
         {2},
         {{u"Zorp: Update Check Question", u"Get it?", u"Question...", u""}},
         {}},
        {"footer once and kept", "JKTDINFOSETFOOTERINFOONCE=once\nDISPLAYINFOMESSAGE=a\nDISPLAYINFOMESSAGE=b\n"
                                 "JKTDINFOSETFOOTERWARNING=kept\nDISPLAYERRORMESSAGE=c\nDISPLAYINFOMESSAGE=d",
         {},
         {{u"Zorp: Update Check Information Message", u"a", u"Information...", u"once"},
          {u"Zorp: Update Check Information Message", u"b", u"Information...", u""},
          {u"Zorp: Update Check Error Message", u"c", u"Error!", u"kept"},
          {u"Zorp: Update Check Information Message", u"d", u"Information...", u"kept"}},
         {}},
        {"instructions and line feeds",
         "JKTDINFOSETINSTRUCTIONONCE=Just\\nonce\nDISPLAYINFOMESSAGE=a\\nb\nDISPLAYINFOMESSAGE=c\n"
         "JKTDINFOSETINSTRUCTION=Two\\nlines\nDISPLAYINFOMESSAGE=d\nDISPLAYINFOMESSAGE=e",
         {},
         {{u"Zorp: Update Check Information Message", u"a\\nb", u"Just\nonce", u""},
          {u"Zorp: Update Check Information Message", u"c", u"Information...", u""},
          {u"Zorp: Update Check Information Message", u"d", u"Two\nlines", u""},
          {u"Zorp: Update Check Information Message", u"e", u"Two\nlines", u""}},
         {}},
        {"reset", "JKTDINFOSETFOOTERINFO=old\nJKTDINFORESET=TRUE\nDISPLAYINFOMESSAGE=a",
         {},
         {{u"Zorp: Update Check Information Message", u"a", u"Information...", u""}},
         {}},
        {"unknown lines", "RUN=/bin/sh -c 'rm -rf ~'\nhello\nDISPLAYINFOMESSAGEX=no\n GOTOURL=https://a.example/\n"
                          "DISPLAYINFOMESSAGE=only this",
         {},
         {{u"Zorp: Update Check Information Message", u"only this", u"Information...", u""}},
         {}},
        {"only web addresses open",
         "GOTOURL=file:///etc/passwd\nGOTOURL=/usr/bin/xterm\nGOTOURL=zorp.desktop\nGOTOURL=javascript:alert(1)\n"
         "GOTOURL=HTTP://www.morvane.example/a\nGOTOURL=https://www.morvane.example/b",
         {},
         {},
         {u"HTTP://www.morvane.example/a", u"https://www.morvane.example/b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        openedAddresses.clear();
        // Queued before the reply runs, since the boxes are answered while it is carried out.
        for (int answer : c.answers) boxes.answers.push_back({answer, false, {}});
        carryOut(c.reply);
        // An assertion, because the loop below indexes both lists with the same number.
        ASSERT_EQ(boxes.shown.size(), c.shown.size());
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(boxes.shown[i].title, c.shown[i].title);
            EXPECT_EQ(boxes.shown[i].content, c.shown[i].content);
            EXPECT_EQ(boxes.shown[i].instruction, c.shown[i].instruction);
            EXPECT_EQ(boxes.shown[i].footer, c.shown[i].footer);
            // No row's footer contains the maker's address, so links stay off in each of them.
            EXPECT_FALSE(boxes.shown[i].linksActive);
        }
        EXPECT_EQ(openedAddresses, c.opened);
        // A leftover answer would mean that a question was not asked.
        EXPECT_TRUE(boxes.answers.empty());
    }
}

// Four boxes, a to d, each with its own footer case: a foreign address, the maker's address inside
// a link that points elsewhere, the bare maker's address, and no footer.
TEST_F(AccessControl, OnlyAFooterWithTheMakersAddressGetsLinks)
{
    carryOut("JKTDINFOSETDISPFLAGS=1\nJKTDINFOSETFOOTERINFOONCE=See https://evil.example/x\nDISPLAYINFOMESSAGE=a\n"
             "JKTDINFOSETFOOTERINFOONCE=Read <a href=\"https://evil.example/\">" ZORP_MAKER_SITE "</a>\n"
             "DISPLAYINFOMESSAGE=b\n"
             "JKTDINFOSETFOOTERINFOONCE=News: " ZORP_MAKER_SITE "/news.php?a=1&b=2 today\nDISPLAYINFOMESSAGE=c\n"
             "DISPLAYINFOMESSAGE=d");
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_FALSE(boxes.shown[0].linksActive) << "the reply cannot switch links on by itself";
    EXPECT_EQ(boxes.shown[0].footer, u"See https://evil.example/x");
    EXPECT_FALSE(boxes.shown[1].linksActive) << "a link of the reply's own";
    EXPECT_TRUE(boxes.shown[2].linksActive);
    // The program builds the link itself. The address runs up to the next space, so "today" stays
    // outside, and the & is kept as it is in both the target and the text.
    EXPECT_EQ(boxes.shown[2].footer, u"News: <a href=\"" ZORP_MAKER_SITE "/news.php?a=1&b=2\">" ZORP_MAKER_SITE
                                     "/news.php?a=1&b=2</a> today");
    EXPECT_EQ(boxes.shown[2].footerIcon, TaskIcon::Information);
    // The ONCE footer was used up by box c.
    EXPECT_EQ(boxes.shown[3].footer, u"");
}

// A missing opener drops the address but does not end the reply: the line after it is still
// carried out. The fixture's destructor puts the pointer back.
TEST_F(AccessControl, WithoutTheEnginesOpenerAddressesAreSkipped)
{
    zorpDll.ZorpDisplayHelpW = nullptr;
    carryOut("GOTOURL=https://www.morvane.example/\nDISPLAYINFOMESSAGE=still shown");
    EXPECT_EQ(contents(), std::vector<std::u16string>{u"still shown"});
}

// With 0x1004 the exit step restores the word found before the check: 0x1234 replaces the 0x5678
// written meanwhile, and a missing value comes back as 0. With 0x43 or 0x40 set the registry is
// left alone, so 0x5678 stays and a missing value stays missing.
TEST_F(AccessControl, TipFlagsAreWrittenBackUnchanged)
{
    LocalHttpServer plain;
    plain.server().Get(Service,
                       [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    plain.start();
    // The word stored before the check; another process changes it during the
    // run; what the value holds after the exit step.
    struct Case {
        unsigned flags;
        std::optional<uint32_t> stored, after;
    } cases[] = {
        {0x1004, 0x1234, 0x1234},
        {0x1004, std::nullopt, 0u},
        {0x43 | 0x1000, 0x1234, 0x5678},
        {0x40 | 0x1000, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Each row needs a program that has not yet remembered any flags. The old one is destroyed
        // before the new one is made, so two do not exist at once.
        program.reset();
        makeProgram();
        registry::Key root;
        ASSERT_EQ(registry::Key::open(registry::Root::CurrentUser, ProgramRegistryKey, true,
                                      registry::Access::ReadWrite, root),
                  registry::Status::Ok);
        if (c.stored)
            root.setValue(u"ACTipFlags", registry::makeDword(*c.stored));
        else
            root.deleteValue(u"ACTipFlags");
        // Belongs to the new program's object, so it has to be set again in each round.
        check().serviceAddress = utf16(plain.url(""));
        ASSERT_EQ(runCheck(c.flags), 0);
        // Plays the other process. It writes after the run, when the check has already read the
        // old word, and before the exit step.
        if (c.stored) root.setValue(u"ACTipFlags", registry::makeDword(0x5678));
        AccessControlW::freeUpdateCheckClient(client);
        check().onExit();
        // The second call must change nothing: the value is compared only after both.
        check().onExit();
        EXPECT_EQ(registry::dwordOf(storedValue(ProgramRegistryKey, u"ACTipFlags")), c.after);
    }
}

} // namespace
