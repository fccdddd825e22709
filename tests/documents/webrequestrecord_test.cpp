// The web request record: its copies, inherited settings, response fields and
// its two stored forms.
#include "documentfixture.h"

#include "tests/app/enginefolders.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/exception.h"
#include "foundation/jknodeclassw.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the web request record through its two stored forms, a block of text lines and the
// attributes of a node, and through copying, inheriting, clearing and handing a response to an
// engine job. full() builds the common sample, while block() and attributes() flatten what a save
// wrote into plain string lists. addLines() goes the other way and turns such a list into a
// FileStoreW, so a test can write a record, compare the lines and read them back. Agents and media
// types are shared texts, so the tests compare them by pointer.
class WebRequestRecord : public DocumentFixture {
protected:
    static std::vector<std::u16string> block(const fileinfoextraclass& r)
    {
        // The store lives only inside this helper, so each line's view is copied into an owned
        // string before the return.
        FileStoreW lines;
        EXPECT_EQ(r.writeFIEC(lines), 0);
        std::vector<std::u16string> out;
        for (unsigned i = 0; i < lines.getLineCount(); ++i) out.emplace_back(lines.getLine(i)->view());
        return out;
    }
    static void addLines(FileStoreW& lines, const std::vector<std::u16string>& texts)
    {
        // addString takes the address of the pointer, which is why each text needs a named heap
        // object. The helper does not delete it afterwards.
        for (const std::u16string& t : texts) {
            auto* line = new StrStoreW(std::u16string_view(t));
            lines.addString(&line, 0);
        }
    }
    // "name=value" of every attribute after the tag name, in order.
    static std::vector<std::u16string> attributes(JkNodeClassW& node)
    {
        std::vector<std::u16string> out;
        StrStoreW name;
        // Part 0 is the tag name, so the count starts at 1 and runs until getNodeText returns
        // something other than 0. The value is then fetched by the name just read, and a null
        // value is shown as "name=".
        for (int i = 1; node.getNodeText(name, JkNodeClassW::PartAttributeName, i, 0) == 0; ++i) {
            const char16_t* value = node.getAttributeValue(name.view(), JkNodeClassW::SkipTagName);
            out.push_back(std::u16string(name.view()) + u"=" + (value ? value : u""));
        }
        return out;
    }
    static std::unique_ptr<fileinfoextraclass> full()
    {
        auto r = std::make_unique<fileinfoextraclass>();
        r->url.setString(u"http://example.test/a.html");
        r->agent = fileinfoextraclass::findAgent(u"Bot/1");
        r->acceptLanguage.setString(u"de");
        // 5 is 1 + 4. Bit 1 must be set here, because without it neither stored form writes the
        // password and the round trips would have nothing to restore.
        r->flags = 5;
        r->userName.setString(u"ann");
        r->password.setString(u"s3cret");
        return r;
    }
};

TEST_F(WebRequestRecord, ANewRecordHasTheDefaultAgentAndSharedTextsAreFoundOnce)
{
    fileinfoextraclass r;
    EXPECT_EQ(r.agent, fileinfoextraclass::defaultAgent());
    EXPECT_NE(r.agent->view().find(u"Zorp Vantor 14.05"), std::u16string_view::npos);
    // These compare pointers: the same text must give the same object, while a difference in case
    // alone gives another one.
    EXPECT_EQ(fileinfoextraclass::findAgent(u"Bot/1"), fileinfoextraclass::findAgent(u"Bot/1"));
    EXPECT_NE(fileinfoextraclass::findAgent(u"bot/1"), fileinfoextraclass::findAgent(u"Bot/1"));
    // An empty media type is a real shared text, which differs from the null pointer of a record
    // that has none.
    EXPECT_EQ(fileinfoextraclass::findMediaType(u"")->view(), u"");
    EXPECT_EQ(r.mediaType, nullptr);
    EXPECT_EQ(r.state, 0u);
}

TEST_F(WebRequestRecord, TheBlockHoldsTheLinesInOrderAndNeverThePlainPassword)
{
    const auto r = full();
    const std::vector<std::u16string> lines = block(*r);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], u"<FIEC>");
    EXPECT_EQ(lines[1], u"VERSION=1");
    EXPECT_EQ(lines[2], u"AGENT=Bot/1");
    EXPECT_EQ(lines[3], u"ACCEPTLANGUAGE=de");
    EXPECT_EQ(lines[4], u"FLAGS=5");
    // Only the start is compared, since what follows "zp1:" is the protected value. The loop below
    // makes sure that the plain password is in none of the lines.
    EXPECT_EQ(lines[5].rfind(u"PASSWORD=zp1:", 0), 0u);
    EXPECT_EQ(lines[6], u"URL=http://example.test/a.html");
    EXPECT_EQ(lines[7], u"USERNAME=ann");
    EXPECT_EQ(lines[8], u"</FIEC>");
    for (const std::u16string& line : lines) EXPECT_EQ(line.find(u"s3cret"), std::u16string::npos);

    FileStoreW stored;
    addLines(stored, lines);
    int next = -1;
    // Reading starts at index 1, just behind the opening tag at 0. The closing tag is at index 8,
    // so next becomes 9, the first line after the block.
    std::unique_ptr<fileinfoextraclass> back(fileinfoextraclass::readFIEC(stored, 1, &next));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(next, 9);
    EXPECT_EQ(back->password.view(), u"s3cret");
    EXPECT_EQ(back->agent, r->agent);
    EXPECT_EQ(back->flags, 5u);
    EXPECT_EQ(back->url.view(), r->url.view());
    EXPECT_EQ(back->userName.view(), u"ann");
    EXPECT_EQ(back->acceptLanguage.view(), u"de");
}

TEST_F(WebRequestRecord, WhatTheBlockLeavesOut)
{
    struct Case {
        const char16_t* agent;   // null: the default agent
        unsigned flags;
        std::vector<std::u16string> expected;
    };
    // An upper-case copy of the default agent (for a-z, 'a' 97 - 32 = 'A' 65) shows that the
    // comparison with the default ignores case, although findAgent tells such texts apart. The
    // string must outlive the cases, which hold a pointer into it.
    std::u16string shouted(fileinfoextraclass::defaultAgent()->view());
    for (char16_t& c : shouted) c = (c >= u'a' && c <= u'z') ? c - 32 : c;
    // URL and ACCEPTLANGUAGE are left out because they are empty, and AGENT when it is the default
    // or empty. FLAGS is written even when it is 0. In the last case flags is 8, which lacks bit
    // 1, so the password stays out there too.
    const Case cases[] = {
        {nullptr, 0, {u"<FIEC>", u"VERSION=1", u"FLAGS=0", u"USERNAME=ann", u"</FIEC>"}},
        {shouted.c_str(), 0, {u"<FIEC>", u"VERSION=1", u"FLAGS=0", u"USERNAME=ann", u"</FIEC>"}},
        {u"", 8, {u"<FIEC>", u"VERSION=1", u"FLAGS=8", u"USERNAME=ann", u"</FIEC>"}},
    };
    for (const Case& c : cases) {
        fileinfoextraclass r;
        if (c.agent) r.agent = fileinfoextraclass::findAgent(c.agent);
        r.flags = c.flags;
        r.userName.setString(u"ann");
        r.password.setString(u"s3cret");   // without flag 1 never written
        EXPECT_EQ(block(r), c.expected) << (c.agent ? "agent set" : "default agent");
    }
}

TEST_F(WebRequestRecord, ReadingABlock)
{
    FileStoreW lines;
    // An unknown version and an unknown name are passed over without ending the read, and the
    // names may come in another order than the one written. The closing tag is at index 7, so next
    // must be 8, the line "after".
    addLines(lines, {u"<FIEC>", u"VERSION=7", u"COLOUR=red", u"FLAGS=5", u"URL=http://a.test/x", u"AGENT=Bot/2",
                     u"PASSWORD=zp1:not-a-sealed-value", u"</FIEC>", u"after"});
    int next = -1;
    std::unique_ptr<fileinfoextraclass> r(fileinfoextraclass::readFIEC(lines, 1, &next));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(next, 8);
    EXPECT_EQ(r->flags, 5u);
    EXPECT_EQ(r->url.view(), u"http://a.test/x");
    EXPECT_EQ(r->agent, fileinfoextraclass::findAgent(u"Bot/2"));
    EXPECT_EQ(r->password.view(), u"zp1:not-a-sealed-value") << "a value that cannot be unprotected is taken as it is";
    EXPECT_TRUE(r->acceptLanguage.isEmpty());

    // Without a closing tag the read gives no record at all, even though the URL line was fine,
    // and leaves next untouched at -1.
    FileStoreW cut;
    addLines(cut, {u"<FIEC>", u"VERSION=1", u"URL=http://a.test/"});
    next = -1;
    EXPECT_EQ(fileinfoextraclass::readFIEC(cut, 1, &next), nullptr);
    EXPECT_EQ(next, -1);
}

TEST_F(WebRequestRecord, TheNodeFormWritesInOrderAndRemovesStaleAttributes)
{
    JkNodeClassW target;
    JkNodeClassW* node = target.addChildTag(u"fiec", 0);
    ASSERT_NE(node, nullptr);
    auto r = full();
    EXPECT_EQ(r->saveToNode(node), 0);
    std::vector<std::u16string> written = attributes(*node);
    ASSERT_EQ(written.size(), 6u);
    // The node form has its own order and lower-case names, and it holds no version. It shares the
    // protected password form with the block.
    EXPECT_EQ(written[0], u"flags=5");
    EXPECT_EQ(written[1], u"agent=Bot/1");
    EXPECT_EQ(written[2], u"acceptlanguage=de");
    EXPECT_EQ(written[3].rfind(u"password=zp1:", 0), 0u);
    EXPECT_EQ(written[4], u"url=http://example.test/a.html");
    EXPECT_EQ(written[5], u"username=ann");

    std::unique_ptr<fileinfoextraclass> back(fileinfoextraclass::LoadFromNode(node));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->password.view(), u"s3cret");
    EXPECT_EQ(back->flags, 5u);
    EXPECT_EQ(back->agent, r->agent);

    // Saving again to the same node must also delete what no longer applies. The URL and the
    // language are now empty, the agent is the default, and flags 4 lacks bit 1, which drops the
    // password. Only flags and the user name remain of the six attributes.
    r->url.clear();
    r->flags = 4;
    r->agent = fileinfoextraclass::defaultAgent();
    r->acceptLanguage.clear();
    r->saveToNode(node);
    EXPECT_EQ(attributes(*node), (std::vector<std::u16string>{u"flags=4", u"username=ann"}));
    EXPECT_EQ(fileinfoextraclass::LoadFromNode(nullptr), nullptr);
}

TEST_F(WebRequestRecord, AssignCopiesTheRequestAndTheResponseButNotEverything)
{
    auto source = full();
    source->bodyFile.setString(u"/tmp/body");
    source->currentUrl.setString(u"http://example.test/a.html");
    source->redirectLocation.setString(u"http://example.test/b.html");
    source->contentType.setString(u"text/html; charset=utf-8");
    source->charset.setString(u"utf-8");
    source->mediaType = fileinfoextraclass::findMediaType(u"text/html");
    source->state = 9;
    source->result = -1;
    source->receivedData = std::make_unique<std::string>("body");
    auto* line = new StrStoreW(u"HTTP/1.1 200 OK");
    source->headerLines.addString(&line, 0);

    fileinfoextraclass copy;
    // The copy gets a charset of its own beforehand, so that the check below can tell "not copied"
    // from "copied as empty".
    copy.charset.setString(u"iso-8859-1");
    copy.assign(*source);
    EXPECT_EQ(copy.url.view(), source->url.view());
    EXPECT_EQ(copy.password.view(), u"s3cret");
    EXPECT_EQ(copy.bodyFile.view(), u"/tmp/body");
    EXPECT_EQ(copy.redirectLocation.view(), u"http://example.test/b.html");
    EXPECT_EQ(copy.contentType.view(), source->contentType.view());
    EXPECT_EQ(copy.flags, 5u);
    EXPECT_EQ(copy.state, 9u);
    EXPECT_EQ(copy.result, -1);
    EXPECT_EQ(copy.agent, source->agent);
    EXPECT_EQ(copy.mediaType, source->mediaType);
    ASSERT_NE(copy.receivedData, nullptr);
    EXPECT_EQ(*copy.receivedData, "body");
    // The body must be a second string with the same content, since each record owns its data
    // through a unique_ptr.
    EXPECT_NE(copy.receivedData.get(), source->receivedData.get());
    EXPECT_EQ(copy.charset.view(), u"iso-8859-1") << "the charset is not copied";
    EXPECT_EQ(copy.headerLines.getLineCount(), 0u) << "nor the header lines";

    // A source without a body must also remove the one the copy got from the first assign.
    source->receivedData.reset();
    copy.assign(*source);
    EXPECT_EQ(copy.receivedData, nullptr);

    copy.assign(copy);
    EXPECT_EQ(copy.url.view(), source->url.view()) << "assigning to itself keeps the fields";
}

TEST_F(WebRequestRecord, InheritSettingsFromAPageOrReset)
{
    auto page = full();
    // This replaces the flags of full(), so the page no longer has SendCredentials. Where a case
    // expects that bit, inheritSettings itself has set it.
    page->flags = fileinfoextraclass::Redirected;
    page->redirectLocation.setString(u"http://example.test/moved.html");
    struct Case {
        bool withSource;
        unsigned flags;
        const StrStoreW* agent;
        std::u16string language, user, password, referrer;
        unsigned sendCredentials;
    };
    // The flags choose what is taken: 1 the agent and language, 2 the user name and password, 4
    // the referrer. With 2, for example, "old" and "pw" become "ann" and "s3cret" while the
    // language stays "fr". Without a source, 7 resets all three groups to the default agent and
    // empty texts.
    const Case cases[] = {
        {true, 1, page->agent, u"de", u"old", u"pw", u"", 0},
        {true, 2, fileinfoextraclass::defaultAgent(), u"fr", u"ann", u"s3cret", u"", 1},
        {true, 4, fileinfoextraclass::defaultAgent(), u"fr", u"old", u"pw", u"http://example.test/moved.html", 0},
        {false, 7, fileinfoextraclass::defaultAgent(), u"", u"", u"", u"", 0},
    };
    for (const Case& c : cases) {
        fileinfoextraclass r;
        r.acceptLanguage.setString(u"fr");
        r.userName.setString(u"old");
        r.password.setString(u"pw");
        r.mediaType = fileinfoextraclass::findMediaType(u"text/css");
        r.referrer.setString(u"x");
        // The old referrer "x" survives only in the case without a source, where the call has to
        // clear it. In the others it is emptied first, so a referrer found afterwards can only
        // come from the page.
        if (!(c.flags & 4) || c.withSource) r.referrer.clear();
        r.inheritSettings(c.withSource ? page.get() : nullptr, c.flags);
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(r.agent, c.agent);
        EXPECT_EQ(r.acceptLanguage.view(), c.language);
        EXPECT_EQ(r.userName.view(), c.user);
        EXPECT_EQ(r.password.view(), c.password);
        EXPECT_EQ(r.referrer.view(), c.referrer);
        EXPECT_EQ(r.flags & fileinfoextraclass::SendCredentials, c.sendCredentials);
        if (c.flags & 1) EXPECT_EQ(r.mediaType, nullptr);
    }
    // A redirected page passes on the address it was moved to, as in the third case. Without the
    // flag its own url becomes the referrer, even though redirectLocation is still filled.
    fileinfoextraclass notRedirected;
    page->flags = 0;
    notRedirected.inheritSettings(page.get(), 4);
    EXPECT_EQ(notRedirected.referrer.view(), page->url.view());
}

TEST_F(WebRequestRecord, FileTypeCharsetAndResponseFields)
{
    fileinfoextraclass r;
    // The query "?v=2" must not hide the extension. Once a media type is set it wins over the
    // extension, and its upper case does not matter.
    r.url.setString(u"http://example.test/style.css?v=2");
    EXPECT_EQ(r.guessFileType(), fileinfoclass::TypeCss);
    r.mediaType = fileinfoextraclass::findMediaType(u"TEXT/HTML");
    EXPECT_EQ(r.guessFileType(), fileinfoclass::TypeHtml);

    // The argument is the fallback, returned for an empty charset and for an unknown name alike.
    EXPECT_EQ(r.getCharsetCodePage(1252), 1252);
    r.charset.setString(u"utf-8");
    EXPECT_EQ(r.getCharsetCodePage(1252), 65001);
    r.charset.setString(u"no-such-charset");
    EXPECT_EQ(r.getCharsetCodePage(-1), -1);

    r.flags = fileinfoextraclass::Redirected | fileinfoextraclass::SendCredentials;
    r.redirectLocation.setString(u"http://x.test/");
    r.currentUrl.setString(u"http://x.test/");
    r.contentType.setString(u"text/html");
    r.clearResponse();
    // Of the two flags only Redirected belongs to the response. SendCredentials is a setting of
    // the request and has to survive.
    EXPECT_EQ(r.flags, fileinfoextraclass::SendCredentials);
    EXPECT_TRUE(r.redirectLocation.isEmpty() && r.currentUrl.isEmpty() && r.contentType.isEmpty());
    EXPECT_TRUE(r.charset.isEmpty());
    EXPECT_EQ(r.mediaType, nullptr);

    // A null location must throw. ADD_FAILURE is reached only when the call returns normally.
    try {
        r.takeRedirectLocation(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"2012120759");
    }
}

TEST_F(WebRequestRecord, ApplyToHandleGivesTheJobTheResponse)
{
    // The engine has to be bound before the first handle is requested, because the calls below go
    // through it.
    setProgramFolder(builtEngineFolder());
    ASSERT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
    const int32_t job = GetNewHandle(NewJobHandle);
    ASSERT_GE(job, 0);
    fileinfoextraclass r;
    r.charset.setString(u"iso-8859-1");
    r.contentType.setString(u"text/html; charset=iso-8859-1");
    for (const char16_t* text : {u"HTTP/1.1 200 OK", u"Content-Type: text/html; charset=iso-8859-1"}) {
        auto* line = new StrStoreW(text);
        r.headerLines.addString(&line, 0);
    }
    r.applyToHandle(job);
    // The returned pointer is turned into a string so that the texts are compared, not the
    // addresses.
    EXPECT_EQ(std::u16string(zorpDll.ZorpGetStringW(job, 8006)), u"iso-8859-1");
    EXPECT_EQ(std::u16string(zorpDll.ZorpGetStringW(job, 8008)), u"text/html; charset=iso-8859-1");

    fileinfoextraclass empty;
    const int32_t other = GetNewHandle(NewJobHandle);
    empty.applyToHandle(other);
    // For a record without a charset the job may report either null or an empty text, and both
    // count as unset.
    const char16_t* unset = zorpDll.ZorpGetStringW(other, 8006);
    EXPECT_TRUE(!unset || !*unset);
    FreeHandle(job, 0);
    FreeHandle(other, 0);
}

} // namespace
