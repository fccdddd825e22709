// Link records: reading a result's links, media types, counting, order,
// and the hand-over to the engine's link checker.
#include "resultfixture.h"

#include "tests/app/answerrecorder.h"

#include "app/interfaceclass.h"
#include "documents/fileinfoextraclass.h"
#include "documents/linkentrypool.h"
#include "documents/linkhandover.h"
#include "foundation/exception.h"
#include "foundation/pathprocessorw.h"
#include "foundation/variablestore.h"
#include "tests/support/localhttpserver.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <random>
#include <thread>

namespace {

class LinkRecords : public ResultFixture {
protected:
    // The record of the link written as the text, or null.
    static EditorLinkStore_Main* link(const DocumentLinkStore& store, std::u16string_view written)
    {
        // Entries without a link text are skipped, and the first match wins if a text occurs more
        // than once.
        for (unsigned i = 0; i < store.getCount(); ++i) {
            EditorLinkStore_Main* l = store.getPointer(i)->main;
            if (l->linkText && l->linkText->view() == written) return l;
        }
        return nullptr;
    }
    // Expected addresses are built from the actual test folder, since that path is known only at
    // run time.
    static std::u16string fileUrl(const std::string& path)
    {
        StrStoreW url;
        PathProcessorW::pathToFileUrl(url, fromUtf8(path).c_str());
        return std::u16string(url.view());
    }
};

// Gives the tests that pass links to the checker a suite name of their own, with the same helpers.
class LinkHandOver : public LinkRecords {};

// A store of records with the given statuses, each owned by its entry.
std::unique_ptr<DocumentLinkStore> storeWith(std::initializer_list<int> statuses)
{
    // The status is narrowed to eight signed bits, so negative values such as -5 survive. The
    // header starts as zeros, which leaves the store marked as not read: updateLinkArray then
    // counts it only when the caller passes 0x2.
    auto store = std::make_unique<DocumentLinkStore>();
    for (int s : statuses) {
        auto* entry = new EditorLinkStore_Loc;
        entry->main = new EditorLinkStore_Main;
        entry->main->status = static_cast<int8_t>(s);
        store->addPointer(entry);
    }
    store->header = std::make_unique<IntStoreW>(LinkHeader::Size, 0);
    return store;
}

} // namespace

TEST_F(LinkRecords, ReaderOnARealResult)
{
    fileinfoclass r(nullptr);
    load(r, "faults.html", PageWithFaults);
    EXPECT_EQ(r.linkCount, 7);
    // Bit 1 asks for the links. The call returns 0 when it has read them and 2, further down, when
    // they were already there.
    EXPECT_EQ(r.getResultsFromDLL(1), 0);
    ASSERT_TRUE(r.links);
    const DocumentLinkStore& store = *r.links;
    ASSERT_EQ(store.getCount(), 7u);
    EXPECT_EQ((*store.header)[LinkHeader::Read], 1);
    const std::string folder = this->folder + "/";

    // Flag 0x4 marks a stylesheet link, 0x8 a script and 0x80 an image. Status 1 is not checked, 2
    // is good and 3 is bad. Fragments of the page itself are judged during reading, so they
    // already have a verdict and are local. The written text keeps its entity, as in a&amp;b.html,
    // while the absolute address has it decoded. A mailto link gets the placeholder (NA) instead
    // of an address.
    struct Row {
        const char16_t* written;
        std::u16string absolute;
        uint32_t flags;
        int status;
        const char16_t* statusText;
        uint8_t local;
    } rows[] = {
        {u"style.css", fileUrl(folder + "style.css"), 0x4, 1, u"[not checked]", 0},
        {u"app.js", fileUrl(folder + "app.js"), 0x8, 1, u"[not checked]", 0},
        {u"pic.png", fileUrl(folder + "pic.png"), 0x80, 1, u"[not checked]", 0},
        {u"#top", fileUrl(folder + "faults.html") + u"#top", 0, 2, u"OK", 1},
        {u"#nowhere", fileUrl(folder + "faults.html") + u"#nowhere", 0, 3, u"Fragment \"nowhere\" not found", 1},
        {u"a&amp;b.html", fileUrl(folder + "a&b.html"), 0, 1, u"[not checked]", 0},
        {u"mailto:x@example.test", u"(NA)", 0, 1, u"[not checked]", 0},
    };
    for (const Row& row : rows) {
        const EditorLinkStore_Main* l = link(store, row.written);
        ASSERT_NE(l, nullptr) << toUtf8(row.written);
        EXPECT_EQ(std::u16string(l->absoluteUrl.view()), row.absolute) << toUtf8(row.written);
        EXPECT_EQ(l->flags, row.flags) << toUtf8(row.written);
        EXPECT_EQ(l->status, row.status) << toUtf8(row.written);
        EXPECT_EQ(text(l->statusText), row.statusText) << toUtf8(row.written);
        EXPECT_EQ(l->isLocal, row.local) << toUtf8(row.written);
        // The records point to the support object of their result, which holds the pooled texts,
        // so it has to live as long as they do.
        EXPECT_EQ(l->support, r.linkSupport.get());
    }
    EXPECT_EQ(text(link(store, u"style.css")->expectedMediaType), u"text/css");
    // Pooled texts are shared; every entry has its place in the text.
    EXPECT_EQ(link(store, u"#top")->linkType, link(store, u"a&amp;b.html")->linkType);
    // These compare pointers, not characters: equal texts must be the same pooled object.
    EXPECT_EQ(link(store, u"style.css")->statusText, link(store, u"app.js")->statusText);
    for (unsigned i = 0; i < store.getCount(); ++i) {
        EXPECT_GT(store.getPointer(i)->line, 0);
        EXPECT_GT(store.getPointer(i)->character, 0);
    }
    // The same result again: nothing changes.
    const EditorLinkStore_Main* first = store.getPointer(0)->main;
    // The unchanged record pointer shows that the store was not rebuilt, so pointers into it stay
    // valid across a repeated call.
    EXPECT_EQ(r.getResultsFromDLL(1), 2);
    EXPECT_EQ(r.links->getPointer(0)->main, first);
    // Counting: the engine reads back every non-local link as not checked.
    r.updateLinkArray(r.links.get(), 2);
    // The seven links split into one good fragment, one bad fragment and five links that are not
    // checked: 1 + 1 + 5.
    EXPECT_EQ(r.getInteger(32), 1);
    EXPECT_EQ(r.getInteger(64), 1);
    EXPECT_EQ(r.getInteger(128), 5);
    EXPECT_EQ(r.getInteger(1024), 0);

    // A negative handle empties the store and marks it read.
    EXPECT_EQ(EditorLinkStore::setString(-1, &r.links, nullptr, r.linkSupport, nullptr, nullptr, u""), 1);
    EXPECT_EQ(r.links->getCount(), 0u);
    EXPECT_EQ((*r.links->header)[LinkHeader::Read], 1);
    std::unique_ptr<BatchLinkStore> batch;
    // Here the handle is valid again, but a place for a batch store is passed as well, and the
    // reader answers with an exception instead of a return code.
    EXPECT_THROW(EditorLinkStore::setString(r.resultHandle, &r.links, &batch, r.linkSupport, nullptr, nullptr, u""),
                 Exception);
}

TEST_F(LinkRecords, LinksOnlyResult)
{
    fileinfoclass r(nullptr);
    load(r, "faults.html", PageWithFaults, 8);
    // Several parts are read in one call by combining bits. The counts in the link header must be
    // there afterwards without a separate call to updateLinkArray.
    EXPECT_EQ(r.getResultsFromDLL(0x1 | 0x20 | 0x8), 0);
    EXPECT_EQ((*r.messages->header)[0], zorpDll.ZorpGetIntegerEZ(r.resultHandle, 6003));
    ASSERT_EQ(r.links->getCount(), 7u);
    EXPECT_EQ((*r.links->header)[LinkHeader::Counted], 1) << "recounted after reading";
    EXPECT_EQ((*r.links->header)[LinkHeader::BadLinks], 1);
    EXPECT_EQ(text(link(*r.links, u"#nowhere")->statusText), u"Fragment \"nowhere\" not found");
}

TEST_F(LinkRecords, BaseElementUnresolvableLinksAndNoLinks)
{
    fileinfoclass based(nullptr);
    load(based, "based.html", "<!DOCTYPE html><html lang=\"en\"><head><title>t</title>"
                              "<base href=\"http://example.test/dir/\"></head>"
                              "<body><a href=\"x%20y.html\">x</a></body></html>\n");
    // The base element replaces the file's own address: links resolve against it and it becomes
    // the source address. The display form turns %20 into a space, while the absolute address
    // keeps the escape.
    based.getResultsFromDLL(1);
    const EditorLinkStore_Main* l = based.links->getPointer(0)->main;
    EXPECT_EQ(std::u16string(l->absoluteUrl.view()), u"http://example.test/dir/x%20y.html");
    EXPECT_EQ(std::u16string(l->getDisplayUrl().view()), u"http://example.test/dir/x y.html");
    EXPECT_EQ(std::u16string(based.sourceAddress.view()), u"http://example.test/dir/");

    fileinfoclass relative(nullptr);
    load(relative, "relative.html", "<!DOCTYPE html><html lang=\"en\"><head><title>t</title><base href=\"rel/\">"
                                    "</head><body><a href=\"x.html\">x</a></body></html>\n");
    // A relative base gives nothing to resolve against, so the address field holds an error text
    // with the written link in brackets. The display form then returns that very field rather than
    // a decoded copy, which the pointer comparison checks.
    relative.getResultsFromDLL(1);
    l = relative.links->getPointer(0)->main;
    EXPECT_EQ(std::u16string(l->absoluteUrl.view()), u"[error computing path] (x.html)");
    EXPECT_EQ(&l->getDisplayUrl(), &l->absoluteUrl);
    EXPECT_EQ(l->flags, 0x21u);
    EXPECT_EQ(l->status, 1);
    EXPECT_EQ(text(l->statusText), u"[not checked]");

    // Without an absolute URL under an http(s) base the link is bad at once.
    struct Case {
        uint32_t flags;
        const char16_t* base;
        int status;
        const char16_t* statusText;
        uint32_t flagsAfter;
    } cases[] = {
        {0x21, u"https://example.test/p.html", 3, u"Can't compute abs path", 0x61},
        {0x21, u"HTTP://example.test/", 3, u"Can't compute abs path", 0x61},
        {0x21, u"/home/ann/p.html", 1, u"[not checked]", 0x21},
        {0x0, u"http://example.test/", 1, u"[not checked]", 0x0},
    };
    EditorLinkStoreSupport support;
    for (const Case& c : cases) {
        EditorLinkStore_Main link;
        link.support = &support;
        link.flags = c.flags;
        EditorLinkStore::setInitialStatus(link, c.base);
        EXPECT_EQ(link.status, c.status) << toUtf8(c.base);
        EXPECT_EQ(text(link.statusText), c.statusText) << toUtf8(c.base);
        EXPECT_EQ(link.flags, c.flagsAfter) << toUtf8(c.base);
        EXPECT_EQ(link.comment != nullptr, c.status == 3);
    }

    fileinfoclass css(nullptr);
    load(css, "plain.css", "p { color: red }\n");
    EXPECT_EQ(css.linkCount, 0);
    // A result without links still reads successfully and gets a store, which is empty rather than
    // null.
    EXPECT_EQ(css.getResultsFromDLL(1), 0);
    EXPECT_EQ(css.links->getCount(), 0u);
}

TEST_F(LinkRecords, CredentialsOnlyUnderThePrefix)
{
    fileinfoclass r(nullptr);
    load(r, "creds.html", "<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body>"
                          "<a href=\"sub/x.html\">1</a><a href=\"/top.html\">2</a>"
                          "<a href=\"http://elsewhere.test/z\">3</a></body></html>\n");
    // The request stands for the page the document came from. Its address is also passed as the
    // base, so the relative links resolve under site.test although the document was loaded from a
    // file.
    LinkPageRequest request;
    request.url.setString(u"http://site.test/dir/page.html");
    request.sendCredentials = true;
    request.userName.setString(u"ann");
    request.password.setString(u"secret");
    request.agent.setString(u"Agent/1");
    request.acceptLanguage.setString(u"en");
    for (const bool root : {false, true}) {
        if (root) prg->interfaceSettings->flags2V45 |= 0x1;
        else prg->interfaceSettings->flags2V45 &= ~0x1u;
        std::unique_ptr<DocumentLinkStore> store;
        std::unique_ptr<EditorLinkStoreSupport> support;
        int count = -1;
        ASSERT_EQ(EditorLinkStore::setString(r.resultHandle, &store, nullptr, support, &request, &count,
                                             request.url.getText()),
                  0);
        ASSERT_EQ(count, 3);
        // sub/x.html resolves below /dir/ and qualifies in both rounds, /top.html qualifies only
        // when the site root is the prefix, and the link to another host in neither. User name,
        // password and flag 0x2 must agree, or a later check would carry credentials that do not
        // match its flag.
        const bool expected[] = {true, root, false};
        for (unsigned i = 0; i < 3; ++i) {
            const EditorLinkStore_Main& l = *store->getPointer(i)->main;
            EXPECT_EQ((l.flags & 0x2) != 0, expected[i]) << i << " root " << root;
            EXPECT_EQ(l.userName != nullptr, expected[i]);
            if (expected[i]) {
                EXPECT_EQ(text(l.password.get()), u"secret");
            }
            EXPECT_EQ(text(l.defaultAgent), u"Agent/1");
            EXPECT_EQ(text(l.acceptLanguage), u"en");
        }
        // Agent and language are given to links of other hosts too, and both are pooled, so the
        // first and last record hold the same pointers.
        EXPECT_EQ(store->getPointer(0)->main->defaultAgent, store->getPointer(2)->main->defaultAgent);
        EXPECT_EQ(store->getPointer(0)->main->acceptLanguage, store->getPointer(2)->main->acceptLanguage);
    }
}

TEST_F(LinkRecords, ADocumentFromTheWebHandsItsRequestToItsLinks)
{
    fileinfoclass r(nullptr);
    load(r, "fromweb.html", "<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body>"
                            "<a href=\"sub/x.html\">1</a><a href=\"http://elsewhere.test/z\">2</a></body></html>\n");
    // Limits the credentials to the page's folder, whatever value an earlier test left in this
    // bit.
    prg->interfaceSettings->flags2V45 &= ~0x1u;
    // Here the request hangs on the document record itself, and getResultsFromDLL must pass it on
    // to the links without further help from the caller.
    r.request = std::make_unique<fileinfoextraclass>();
    r.request->url.setString(u"http://site.test/dir/page.html");
    r.request->flags |= fileinfoextraclass::SendCredentials;
    r.request->userName.setString(u"ann");
    r.request->password.setString(u"secret");
    r.request->agent = fileinfoextraclass::findAgent(u"Agent/2");
    r.request->acceptLanguage.setString(u"de");
    ASSERT_EQ(r.getResultsFromDLL(1), 0);
    ASSERT_TRUE(r.links);
    ASSERT_EQ(r.links->getCount(), 2u);
    const EditorLinkStore_Main& inside = *r.links->getPointer(0)->main;
    const EditorLinkStore_Main& outside = *r.links->getPointer(1)->main;
    EXPECT_EQ(text(inside.userName.get()), u"ann");
    EXPECT_EQ(text(inside.password.get()), u"secret");
    // The link to another host gets no user name, but it still takes over the agent and the
    // language.
    EXPECT_EQ(outside.userName, nullptr);
    EXPECT_EQ(text(outside.defaultAgent), u"Agent/2");
    EXPECT_EQ(text(outside.acceptLanguage), u"de");
}

// An expected type, where present, is compared with the received one without its parameters and
// regardless of case; application/ogg is accepted for both video/ogg and audio/ogg. Without an
// expected type, the flags decide which family of types is acceptable. The message for an image
// quotes the received header in full, parameters included.
TEST_F(LinkRecords, MediaTypeRules)
{
    EditorLinkStoreSupport support;
    struct Case {
        uint32_t flags;
        const char16_t* expected;
        const char16_t* contentType;
        const char16_t* comment;   // null: no mismatch
    } cases[] = {
        {0, u"video/ogg", u"application/ogg", nullptr},
        {0, u"audio/ogg", u"Application/Ogg; x=1", nullptr},
        {0, u"text/html", u"text/html; charset=utf-8", nullptr},
        {0, u"image/png", u"image/gif", u"Expected media type \"image/png\", got \"image/gif\""},
        {0x4, nullptr, u"text/css; charset=utf-8", nullptr},
        {0x4, nullptr, u"text/plain",
         u"Expected a CSS media type like \"text/css\", got \"text/plain\" (link was specified as CSS)"},
        {0x80, nullptr, u"image/png", nullptr},
        {0x80, nullptr, u"text/html; charset=x", u"Expected an image media type but got \"text/html; charset=x\""},
        {0x8, nullptr, u"text/javascript", nullptr},
        {0x8, nullptr, u"text/html",
         u"Expected a JavaScript media type but got \"text/html\" (link was used as a JavaScript source)"},
    };
    for (const Case& c : cases) {
        EditorLinkStore_Main link;
        link.support = &support;
        link.flags = c.flags;
        // Starting from a good status makes the change visible: a mismatch turns 2 into 3, while a
        // match must leave 2 alone and add no comment.
        link.status = 2;
        if (c.expected) link.expectedMediaType = EditorLinkStoreSupport::pool(support.mediaTypePool, c.expected);
        fileinfoclass::checkLinkMediaType(&link, c.contentType);
        EXPECT_EQ(text(link.comment.get()), c.comment ? c.comment : u"<null>") << toUtf8(c.contentType);
        EXPECT_EQ(link.status, c.comment ? 3 : 2);
        if (c.comment) {
            EXPECT_EQ(text(link.statusText), u"Check media type");
        }
    }
}

TEST_F(LinkRecords, CountingCompareAndComments)
{
    auto store = storeWith({-1, 1, 2, 3, 3, 4, 0, -5});
    // Without bit 0x2 a store whose links are not marked as read is left uncounted.
    fileinfoclass::updateLinkArray(store.get(), 0x8);
    EXPECT_EQ((*store->header)[4], 0) << "not due: links not read";
    fileinfoclass::updateLinkArray(store.get(), 0x2 | 0x8);
    // The mix covers negative, zero and positive statuses, with status 3 twice, so the bad links
    // come to 2. The first six header slots are compared as a block; a change to the header layout
    // shows up here.
    EXPECT_EQ(std::vector<int>(store->header->data(), store->header->data() + 6), (std::vector<int>{0, 1, 2, 2, 1, 1}));
    // An entry without a record is an error for counting and raises an exception instead of being
    // skipped.
    store->addPointer(new EditorLinkStore_Loc);
    try {
        fileinfoclass::updateLinkArray(store.get(), 0x2 | 0x8);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("fileinfoclass::updateLinkArray(): linkptr is NULL"), std::string::npos);
    }

    EditorLinkStoreSupport support;
    EditorLinkStore_Main a, b;
    a.absoluteUrl.setString(u"http://x/");
    b.absoluteUrl.setString(u"http://x/");
    // The sort order is built up one field at a time: each step changes one difference and checks
    // the sign of the result.
    EXPECT_EQ(EditorLinkStore_Main::compare(&a, &b), 0);
    b.linkText = std::make_unique<StrStoreW>(u"t");
    EXPECT_LT(EditorLinkStore_Main::compare(&a, &b), 0) << "a missing text reads as empty";
    a.linkText = std::make_unique<StrStoreW>(u"t");
    a.password = std::make_unique<StrStoreW>(u"p");
    EXPECT_EQ(EditorLinkStore_Main::compare(&a, &b), 0) << "credentials count only with flag 0x2";
    // The flag on one of the two records is enough to bring credentials into the comparison. The
    // password p then sorts after the missing one, which makes the first record the greater.
    b.flags = 0x2;
    EXPECT_GT(EditorLinkStore_Main::compare(&a, &b), 0);
    a.password.reset();
    b.isLocal = 1;
    EXPECT_LT(EditorLinkStore_Main::compare(&a, &b), 0);
    b.absoluteUrl.setString(u"http://a/");
    EXPECT_GT(EditorLinkStore_Main::compare(&a, &b), 0);

    // The old content shows that the output is overwritten even when there is no comment. When
    // both comments exist, the checker's comes first and a semicolon separates them.
    StrStoreW out(u"old");
    EditorLinkStore_Main::getCommentText(&a, out);
    EXPECT_EQ(std::u16string(out.view()), u"");
    a.documentComment = std::make_unique<StrStoreW>(u"doc");
    EditorLinkStore_Main::getCommentText(&a, out);
    EXPECT_EQ(std::u16string(out.view()), u"doc");
    a.comment = std::make_unique<StrStoreW>(u"checker");
    EditorLinkStore_Main::getCommentText(&a, out);
    EXPECT_EQ(std::u16string(out.view()), u"checker; doc");

    // The agent: the batch function's "useragent" string, else the page's.
    EXPECT_EQ(EditorLinkStore_Main::getUserAgent(&a), nullptr);
    a.defaultAgent = EditorLinkStoreSupport::pool(support.agentPool, u"Page/1");
    EXPECT_EQ(std::u16string(EditorLinkStore_Main::getUserAgent(&a)), u"Page/1");
    VariableStore values, key;
    // The batch variables are an array keyed by name, so the key has to be a variable holding the
    // string itself.
    key.setEmptyString()->setString(u"useragent");
    values.getArrayElement(key)->setEmptyString()->setString(u"Batch/2");
    EditorLinkStore_Main::setVariables(&a, &values);
    // Changing the caller's array after the hand-over must not reach the record. Passing null
    // afterwards drops the copy, and the page's agent applies again.
    values.getArrayElement(key)->setEmptyString()->setString(u"changed");
    EXPECT_EQ(std::u16string(EditorLinkStore_Main::getUserAgent(&a)), u"Batch/2") << "a deep copy";
    EditorLinkStore_Main::setVariables(&a, nullptr);
    EXPECT_EQ(std::u16string(EditorLinkStore_Main::getUserAgent(&a)), u"Page/1");
}

// Links the checker cannot take (no address, a scheme other than http, https
// and file, no host, too long) stay not checked without a word to the user;
// each is offered once until its mark is cleared.
TEST_F(LinkHandOver, RefusedLinksKeepTheirMarkUntilCleared)
{
    AnswerRecorder answers;
    fileinfoclass r(nullptr);
    // The address is 20 characters plus 8200, which is 8220 in total and more than the checker
    // accepts.
    const std::string tooLong = "http://example.test/" + std::string(8200, 'a');
    load(r, "ftp.html", "<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body>"
                        "<a href=\"ftp://files.example.test/a.zip\">ftp</a><a href=\"#x\">local</a>"
                        "<a href=\"mailto:someone@example.test\">mail</a><a href=\"javascript:void(0)\">script</a>"
                        "<a href=\"tel:+123\">phone</a><a href=\"http:nohost.html\">no host</a>"
                        "<img src=\"data:image/png;base64,iVBORw0KGgo=\" alt=\"d\"><a href=\"" + tooLong + "\">long</a>"
                        "<a href=\"x.html\">page</a></body></html>\n");
    // A message to the user can arrive by two routes, so both are counted.
    const auto reports = [&] { return answers.shown.size() + window.dialogs.size(); };
    // Bit 0x2 reads the links and offers them to the checker in the same call.
    EXPECT_EQ(r.getResultsFromDLL(0x2), 0);
    EXPECT_EQ(reports(), 0u) << "declined links are no failure";
    const std::u16string refused[] = {u"ftp://files.example.test/a.zip", u"mailto:someone@example.test",
                                      u"javascript:void(0)", u"tel:+123", u"http:nohost.html",
                                      u"data:image/png;base64,iVBORw0KGgo=", fromUtf8(tooLong)};
    // Reading the engine's state back must not turn a refused link into a checked one: the mark is
    // set, but the status stays 1.
    r.updateLinkArray(r.links.get(), 2);
    for (const std::u16string& written : refused) {
        const EditorLinkStore_Main* l = link(*r.links, written);
        ASSERT_NE(l, nullptr) << toUtf8(written);
        EXPECT_EQ(l->flags & 0x1, 0x1u) << toUtf8(written);
        EXPECT_EQ(l->status, 1) << toUtf8(written);
        EXPECT_EQ(text(l->statusText), u"[not checked]") << toUtf8(written);
    }
    EXPECT_EQ(link(*r.links, u"#x")->flags & 0x1, 0u) << "local links are never handed over";
    const EditorLinkStore_Main* ftp = link(*r.links, u"ftp://files.example.test/a.zip");
    // A mailto link has no usable address, so the written text stands in for it.
    EXPECT_EQ(std::u16string(link(*r.links, u"mailto:someone@example.test")->addressOrText().view()),
              u"mailto:someone@example.test");
    EXPECT_EQ(std::u16string(ftp->addressOrText().view()), u"ftp://files.example.test/a.zip");

    // Offered once: a batch decision sees only links not offered yet.
    int asked = 0;
    // The decision callback is asked once per link that is still unmarked, so its counter tells
    // how many were offered.
    const LinkCheckDecision count = [&](EditorLinkStore_Main&) { return ++asked, true; };
    submitLinksForChecking(r.links.get(), &count, 1);
    EXPECT_EQ(asked, 0);
    // The page has nine links; the local #x was not marked, which leaves eight: the seven refused
    // ones and x.html. The return value counts the marks actually cleared, so a second call gives
    // 0.
    EXPECT_EQ(fileinfoclass::clearLinkSubmitFlags(&r), 8);
    EXPECT_EQ(ftp->flags & 0x1, 0u);
    EXPECT_EQ(fileinfoclass::clearLinkSubmitFlags(&r), 0);
    submitLinksForChecking(r.links.get(), &count, 1);
    EXPECT_EQ(asked, 8);
    DocumentList list;
    // The record is a local variable, so the list must not delete it.
    list.setOwnsElements(false);
    list.addPointer(&r);
    resetLinkSubmitFlags(&list);
    EXPECT_EQ(ftp->flags & 0x1, 0u);
    r.getResultsFromDLL(0x2);
    EXPECT_EQ(reports(), 0u);

    // A batch decision that refuses: nothing reaches the engine.
    fileinfoclass::clearLinkSubmitFlags(&r);
    asked = 0;
    // Saying no still sets the mark. A link refused by the decision is therefore not offered again
    // until the marks are cleared.
    const LinkCheckDecision refuse = [&](EditorLinkStore_Main&) { return ++asked, false; };
    submitLinksForChecking(r.links.get(), &refuse, 1);
    EXPECT_EQ(asked, 8);
    EXPECT_EQ(ftp->flags & 0x1, 0x1u);

    // A record with no result loaded has nothing to read and returns 1.
    fileinfoclass none(nullptr);
    EXPECT_EQ(none.getResultsFromDLL(0x2), 1);
}

namespace {

// Receives the engine's link-check progress; the end of a run is "-LinkCheckMessage 101".
std::promise<void>* linkCheckEnded = nullptr;
// The engine takes a plain function pointer, so the promise has to be reached through a global
// variable. The pointer is cleared after use because setting a promise a second time throws; later
// messages then do nothing.
void linkCheckProgress(const char16_t* command)
{
    if (linkCheckEnded && std::u16string_view(command) == u"-LinkCheckMessage 101") {
        linkCheckEnded->set_value();
        linkCheckEnded = nullptr;
    }
}

} // namespace

TEST_F(LinkHandOver, LinksAreCheckedAndReadBack)
{
    AnswerRecorder answers;
    LocalHttpServer site;
    site.server().Get("/good.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<!DOCTYPE html><title>g</title>", "text/html");
    });
    site.server().Get("/moved.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/good.html", 302);
    });
    // The address looks like an image but the answer is HTML. The request itself succeeds, so it
    // is the media type that makes this link bad.
    site.server().Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<!DOCTYPE html><title>not a picture</title>", "text/html");
    });
    site.start();
    const std::string base = site.url("");
    fileinfoclass r(nullptr);
    load(r, "site.html", "<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body>"
                         "<a href=\"" + base + "/good.html\">good</a> <a href=\"" + base + "/missing.html\">gone</a> "
                         "<a href=\"" + base + "/moved.html\">moved</a> <img src=\"" + base + "/picture.png\" alt=\"p\">"
                         "</body></html>\n");
    // This hands the links over; the checks run once startLinkChecker is called below.
    EXPECT_EQ(r.getResultsFromDLL(0x2), 0);
    EXPECT_TRUE(answers.shown.empty() && window.dialogs.empty()) << "every link is taken";

    std::promise<void> ended;
    std::future<void> done = ended.get_future();
    // The promise and the callback are in place before the checker starts, so that the end of a
    // quick run cannot be missed.
    linkCheckEnded = &ended;
    ASSERT_EQ(zorpDll.ZorpSetPointer(30004, reinterpret_cast<void*>(&linkCheckProgress)), 0);
    ASSERT_EQ(startLinkChecker(0x1), 0);
    // The wait has a limit, so a run that does not end makes the test fail instead of hang.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The callback is taken out again so that later engine work does not call into this test.
    zorpDll.ZorpSetPointer(30004, nullptr);

    // The verdicts are held by the engine until this call copies them into the records.
    r.updateLinkArray(r.links.get(), 2);
    const auto at = [&](const std::string& path) {
        const EditorLinkStore_Main* l = link(*r.links, fromUtf8(base + path));
        EXPECT_NE(l, nullptr) << path;
        return l;
    };
    EXPECT_EQ(at("/good.html")->status, EditorLinkStore_Main::Good);
    // No handler is registered for this path, so the server answers with an error status.
    EXPECT_EQ(at("/missing.html")->status, EditorLinkStore_Main::Bad);
    const EditorLinkStore_Main* moved = at("/moved.html");
    EXPECT_EQ(moved->status, EditorLinkStore_Main::Good);
    ASSERT_NE(moved->comment, nullptr);
    EXPECT_NE(moved->comment->view().find(u"good.html"), std::u16string_view::npos) << "the redirect is told";
    const EditorLinkStore_Main* picture = at("/picture.png");
    EXPECT_EQ(picture->status, EditorLinkStore_Main::Bad) << "an image served as a page";
    EXPECT_EQ(zorpDll.ZorpGetInteger3EZ(16002), 0);
}

// Link entries and records come from the pool's blocks: those made and freed
// on several threads at once keep their values, a freed one is used again,
// and the blocks go back with the last one.
TEST(LinkEntryPool, EntriesOfManyThreadsKeepTheirValuesAndAllGoBack)
{
    // Counts are compared with their values at the start rather than with zero, since other
    // objects in the process may hold pool entries too.
    const std::size_t entriesBefore = LinkEntryPool::entriesInUse(sizeof(EditorLinkStore_Loc));
    const std::size_t recordsBefore = LinkEntryPool::entriesInUse(sizeof(EditorLinkStore_Main));
    // The seed marks the entries of one thread, and bytes repeats the character value. After the
    // shuffle, each pair can still be checked, and memory given to two threads at once would show
    // as a foreign seed or a broken pair.
    auto work = [](int seed) {
        std::vector<std::unique_ptr<EditorLinkStore_Loc>> entries;
        for (int i = 0; i < 5000; ++i) {
            entries.push_back(std::make_unique<EditorLinkStore_Loc>());
            entries.back()->line = seed;
            entries.back()->character = i;
            entries.back()->main = new EditorLinkStore_Main;
            entries.back()->main->bytes = i;
        }
        std::shuffle(entries.begin(), entries.end(), std::mt19937(seed));
        entries.resize(2500);   // half freed in a random order, then used again
        for (int i = 0; i < 2500; ++i) entries.push_back(std::make_unique<EditorLinkStore_Loc>());
        for (std::size_t i = 0; i < 2500; ++i)
            if (entries[i]->line != seed || entries[i]->main->bytes != entries[i]->character) return false;
        // Reused memory must look freshly built: no line from a former owner, no record, and the
        // ownership flag set. A leftover value from a freed entry would fail here.
        return std::all_of(entries.begin() + 2500, entries.end(),
                           [](const auto& entry) { return entry->line == 0 && entry->main == nullptr && entry->owns == 1; });
    };
    std::vector<std::future<bool>> threads;
    // The async policy forces real threads; the default could run the work one after another
    // inside get.
    for (int seed = 1; seed <= 4; ++seed) threads.push_back(std::async(std::launch::async, work, seed));
    for (auto& thread : threads) EXPECT_TRUE(thread.get());
    // After get returns, the vectors of each thread are gone. The records were not freed
    // separately, so their count returns to the start only if each entry deletes the record it
    // owns.
    EXPECT_EQ(LinkEntryPool::entriesInUse(sizeof(EditorLinkStore_Loc)), entriesBefore);
    EXPECT_EQ(LinkEntryPool::entriesInUse(sizeof(EditorLinkStore_Main)), recordsBefore);
}
