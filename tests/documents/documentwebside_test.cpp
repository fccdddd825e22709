// The web side of a document record: its names, location, file type and
// reloading from the web.
#include "webfixture.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "platform/editdoc/editdocument.h"

#include <filesystem>

namespace {

// Runs a local HTTP server with one good page and one error page, so the reload test meets real
// responses. The tests build a request record, hand it to a document through setExtraInfo and then
// check the names, file type, code page or text that follow from it.
class DocumentWebSide : public WebFixture {
protected:
    DocumentWebSide()
    {
        // pageText is read when a request arrives, not when the route is set, so a test could
        // change the page before it reloads.
        server.server().Get("/doc.html", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(pageText, "text/html; charset=iso-8859-1");
        });
        server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("error page", "text/html");
        });
        // Starts only after both routes are in place, so no request can come in before its handler
        // exists.
        server.start();
    }

    // Gives a record that holds nothing but the URL. Callers keep it in a variable because
    // setExtraInfo takes the pointer by reference and leaves it null.
    static std::unique_ptr<fileinfoextraclass> webRequest(const char16_t* url)
    {
        auto r = std::make_unique<fileinfoextraclass>();
        r->url.setString(url);
        return r;
    }
    // The buffer starts with other text, so a getName that appended to it or left it alone would
    // fail the comparison.
    static std::u16string name(const fileinfoclass& d, unsigned flags)
    {
        StrStoreW out(u"old");
        d.getName(out, flags);
        return std::u16string(out.view());
    }

    // Byte E9 followed by "<" is not valid UTF-8, so the é can only come out when the charset of
    // the response header is respected.
    std::string pageText = "<p>caf\xe9</p>";
};

TEST_F(DocumentWebSide, TheNamesOfWebDocuments)
{
    struct Case {
        const char16_t* url;
        const char16_t* display;
    };
    // The display name is the last part of the path without query or fragment, or the whole URL
    // when the path ends in a slash. Up to 25 characters stay whole; a longer name keeps its last
    // 25 behind three dots. The last row has exactly 25 and is not cut.
    const Case cases[] = {
        {u"http://example.test/folder/page.html?x=1&y=2", u"page.html"},
        {u"http://example.test/folder/page.html#top", u"page.html"},
        {u"http://example.test/", u"http://example.test/"},
        {u"http://example.test/a/b/c/", u"...ttp://example.test/a/b/c/"},
        {u"http://example.test/a-very-long-page-name-indeed.html", u"...ong-page-name-indeed.html"},
        {u"http://example.test/exactly-twenty-five-x.htm", u"exactly-twenty-five-x.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.url));
        fileinfoclass d(nullptr);
        auto r = webRequest(c.url);
        d.setExtraInfo(r, 0);
        EXPECT_EQ(r, nullptr) << "the record is taken over";
        EXPECT_EQ(name(d, 0x10), c.display);
        EXPECT_TRUE(d.isUnsavedWebDocument());
        EXPECT_TRUE(d.canReload());
        // These flags give the full URL, query and fragment included, where 0x10 gave the short
        // display name.
        EXPECT_EQ(name(d, 0x2 | 0x8), c.url);
        StrStoreW caption;
        d.getCaption(caption, 1);
        EXPECT_EQ(caption.view(), u"\"" + std::u16string(c.display) + u"\" [" + c.url + u"]");
    }
}

TEST_F(DocumentWebSide, LocationNamesAndSummaryAfterARedirect)
{
    fileinfoclass d(nullptr);
    auto r = webRequest(u"http://example.test/old.html");
    r->flags = fileinfoextraclass::Redirected;
    r->redirectLocation.setString(u"http://example.test/new/index.html");
    d.setExtraInfo(r, 1);
    EXPECT_EQ(d.sourceAddress.view(), u"http://example.test/old.html");
    // The location follows the redirect, while the source address keeps the URL first asked for.
    EXPECT_EQ(std::u16string(d.getLocation()), u"http://example.test/new/index.html");
    // Adding 0x20 selects the redirect target; 0x8 alone names the requested URL. The summary
    // makes the same choice with 0x20 and 0x10.
    EXPECT_EQ(name(d, 0x8 | 0x20), u"http://example.test/new/index.html");
    EXPECT_EQ(name(d, 0x8), u"http://example.test/old.html");
    EXPECT_EQ(std::u16string(d.getResultSummary(0x10)), u"http://example.test/old.html");
    EXPECT_EQ(std::u16string(d.getResultSummary(0x20)), u"http://example.test/new/index.html");

    // The location falls back in steps: redirect target, requested URL, file path. The Redirected
    // flag is still set here, so an empty target alone must be enough to move on to the URL.
    d.request->redirectLocation.clear();
    EXPECT_EQ(std::u16string(d.getLocation()), u"http://example.test/old.html");
    d.request->url.clear();
    d.path.setString(u"/w/saved.html");
    EXPECT_EQ(std::u16string(d.getLocation()), u"/w/saved.html");
    EXPECT_FALSE(d.isUnsavedWebDocument());

    fileinfoclass plain(nullptr);
    EXPECT_EQ(name(plain, 0x10), u"[Untitled]");
    EXPECT_FALSE(plain.canReload());
}

TEST_F(DocumentWebSide, TheMediaTypeDecidesTheFileType)
{
    struct Case {
        const char16_t* mediaType;
        int subtype;
        int type;
    };
    // Media types match without regard to case. The text below is a CSS rule in each row, so the
    // HTML rows show the media type winning over the text, and text/plain is not turned into CSS
    // by it.
    const Case cases[] = {
        {u"TEXT/HTML", 0, fileinfoclass::TypeHtml},
        {u"application/xhtml+xml", 0, fileinfoclass::TypeHtml},
        {u"text/css", 0, fileinfoclass::TypeCss},
        {u"text/plain", 0, fileinfoclass::TypeNotRecognised},
        {u"application/json", fileinfoclass::TypeJavaScript, fileinfoclass::TypeJavaScript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.mediaType));
        fileinfoclass d(nullptr);
        d.editDocument->setText(u"body { color: red }");
        auto r = webRequest(u"http://example.test/x");
        r->mediaType = fileinfoextraclass::findMediaType(c.mediaType);
        d.setExtraInfo(r, 0);
        d.subtype = c.subtype;
        d.updateFileType();
        EXPECT_EQ(d.fileType, c.type);
    }
    fileinfoclass detected(nullptr);
    detected.editDocument->setText(u"<!DOCTYPE html><html><head><title>t</title></head></html>");
    auto r = webRequest(u"http://example.test/x");
    detected.setExtraInfo(r, 0);
    detected.updateFileType();
    EXPECT_EQ(detected.fileType, fileinfoclass::TypeHtml) << "without a media type the text decides";
}

TEST_F(DocumentWebSide, SetBrowserUrlFlag2AndSetExtraInfoCodePage)
{
    fileinfoclass d(nullptr);
    d.setBrowserUrl(u"http://example.test/a.html", 2);
    ASSERT_NE(d.request, nullptr);
    EXPECT_EQ(d.request->url.view(), u"http://example.test/a.html");
    EXPECT_TRUE(d.sourceAddress.isEmpty());
    d.request->contentType.setString(u"text/html");
    d.setBrowserUrl(u"file:///w/page.html", 2);
    EXPECT_EQ(d.request->url.view(), u"/w/page.html");
    EXPECT_TRUE(d.request->contentType.isEmpty()) << "the response is cleared";

    auto r = webRequest(u"http://example.test/");
    r->charset.setString(u"utf-8");
    d.codePageToUse = 1252;
    // Flag 2 keeps the code page already chosen, 1252, although the response says utf-8. With
    // flags 0 the same charset replaces it by 65001, the code page of UTF-8.
    d.setExtraInfo(r, 2);
    EXPECT_EQ(d.codePageToUse, 1252);
    r = webRequest(u"http://example.test/");
    r->charset.setString(u"utf-8");
    d.setExtraInfo(r, 0);
    EXPECT_EQ(d.codePageToUse, 65001);
}

TEST_F(DocumentWebSide, AssignLeavesEachRecordItsOwnRequest)
{
    fileinfoclass source(nullptr);
    auto r = webRequest(u"http://example.test/a.html");
    source.setExtraInfo(r, 0);
    fileinfoclass copy(nullptr);
    // The request is neither moved nor shared by this assignment: the source can still reload and
    // the copy has none.
    copy.assign(&source, fileinfoclass::AssignKeepOwnResults);
    ASSERT_NE(source.request, nullptr) << "the source can still be fetched again";
    EXPECT_EQ(source.request->url.view(), u"http://example.test/a.html");
    EXPECT_EQ(copy.request, nullptr);
    EXPECT_TRUE(source.canReload());
}

TEST_F(DocumentWebSide, ApplyToHandlePassesTheResponse)
{
    fileinfoclass d(nullptr);
    auto r = webRequest(u"http://example.test/a.html");
    r->charset.setString(u"iso-8859-1");
    d.setExtraInfo(r, 2);
    const int32_t job = GetNewHandle(NewJobHandle);
    d.applyToHandle(job);
    // The charset of the response is read back from string 8006 of the job.
    EXPECT_EQ(std::u16string(zorpDll.ZorpGetStringW(job, 8006)), u"iso-8859-1");
    FreeHandle(job, 0);
}

TEST_F(DocumentWebSide, ReloadFromTheWeb)
{
    fileinfoclass d(nullptr);
    d.editDocument->setText(u"old text");
    auto r = webRequest(utf16(server.url("/doc.html")).c_str());
    d.setExtraInfo(r, 0);
    EXPECT_EQ(d.reload(), 2);
    EXPECT_EQ(d.editDocument->text(), u"<p>caf\u00e9</p>");
    // 28591 is the code page of ISO 8859-1, taken from the charset in the response header.
    EXPECT_EQ(d.codePageToUse, 28591);
    // No file of this name may remain in the temporary folder, neither after a good reload nor
    // after a failed one.
    const std::string target = toUtf8(prg->runState->tempFolder.view()) + "/ZorpReloadFromWeb.txt";
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(window.loadedRequests.empty()) << "the document takes the body itself";

    // The 404 answer has a body too, so the reload must go by the status and not by whether text
    // arrived. It returns -2 and the earlier text stays.
    d.request->url.setString(utf16(server.url("/missing")).c_str());
    EXPECT_EQ(d.reload(), -2);
    EXPECT_EQ(d.editDocument->text(), u"<p>caf\u00e9</p>") << "the error page is not loaded";
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
