// Open Link in Editor and Open File: local files named by links ("%20", "+"
// read as a blank first, then as itself), addresses fetched with the page's
// credentials only for links under the page's address, and a file name
// selected in the editor resolved against the document's folder.
#include "documentcommandsfixture.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/pumpuntil.h"

#include "documents/editorlinkstore.h"
#include "documents/fileinfoextraclass.h"
#include "mainwindow/menutree.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>

#include <mutex>

namespace {

// Drives the link and file name commands without a Links page: a link is built by hand and handed
// over in a menu item, and the outcome is read from the current document's path.
class OpenLink : public DocumentCommandsFixture {
protected:
    // Opens the link as its Links page item does.
    void openLink(const std::u16string& address, uint32_t flags = 0)
    {
        // The item holds just a raw pointer to this local object, so the link is valid for the
        // click made in this function and no longer.
        EditorLinkStore_Loc location;
        location.main = new EditorLinkStore_Main;
        location.main->absoluteUrl = StrStoreW(std::u16string_view(address));
        location.main->flags = flags;
        // A name and password are present in every link made here, so the flags alone decide
        // whether they are sent.
        location.main->userName = std::make_unique<StrStoreW>(u"ann");
        location.main->password = std::make_unique<StrStoreW>(u"secret");
        QAction item;
        item.setData(QVariant::fromValue(static_cast<void*>(&location)));
        window->OpenLinkItemClick(&item);
    }
    std::u16string currentPath()
    {
        fileinfoclass* current = window->getCurrentFileInfo();
        // Without a current document the path is empty, so a comparison fails normally instead of
        // reading through null.
        return current ? std::u16string(current->path.view()) : std::u16string();
    }
};

TEST_F(OpenLink, LocalLinksOpenTheFileTheyName)
{
    for (const char* name : {"my page.html", "a b.html", "c+d.html"}) writeBytes(file(name), "<p>x</p>");
    struct Case {
        std::string address;
        const char* opened;
    };
    // The first link loses its scheme and its "#top", and "%20" becomes a blank. For "a+b.html"
    // the reading with a blank names an existing file and wins. No "c d.html" exists, so
    // "c+d.html" falls back to the plus itself.
    const Case cases[] = {
        {"file://" + folder + "/my%20page.html#top", "my page.html"},
        {folder + "/a+b.html", "a b.html"},
        {folder + "/c+d.html", "c+d.html"},
    };
    for (const Case& c : cases) {
        openLink(fromUtf8(c.address));
        EXPECT_EQ(currentPath(), file16(c.opened)) << c.address;
    }
}

// Checks the request object before anything is sent. Without the flag the name and password must
// be empty in the request, not merely marked as unused.
TEST_F(OpenLink, OnlyALinkUnderThePageSendsTheCredentials)
{
    struct Case {
        uint32_t flags;
        bool credentials;
    };
    for (const Case& c : {Case{EditorLinkStore_Main::SendsCredentials, true}, Case{0, false}}) {
        EditorLinkStore_Main link;
        link.flags = c.flags;
        link.userName = std::make_unique<StrStoreW>(u"ann");
        link.password = std::make_unique<StrStoreW>(u"secret");
        const auto request = TZorpQEForm::linkRequest(link, StrStoreW(u"http://127.0.0.1/x"));
        EXPECT_EQ((request->flags & fileinfoextraclass::SendCredentials) != 0, c.credentials);
        EXPECT_EQ(request->userName.view(), c.credentials ? u"ann" : u"");
        EXPECT_EQ(request->password.view(), c.credentials ? u"secret" : u"");
        EXPECT_EQ(request->url.view(), u"http://127.0.0.1/x");
    }
}

TEST_F(OpenLink, AWebLinkIsFetchedIntoANewDocument)
{
    LocalHttpServer site;
    std::mutex lock;
    std::string authorization;
    site.server().Get("/page.html", [&](const httplib::Request& request, httplib::Response& response) {
        // The first request carries no credentials and gets a Basic challenge; the page is
        // delivered once the client repeats the request with them.
        if (!request.has_header("Authorization")) {
            response.status = 401;
            response.set_header("WWW-Authenticate", "Basic realm=\"t\"");
            return;
        }
        // The handler runs on the server's thread while the test reads the same string, so both
        // sides take the lock.
        std::lock_guard<std::mutex> guard(lock);
        authorization = request.get_header_value("Authorization");
        response.set_content("<p>fetched</p>", "text/html");
    });
    site.start();
    newDocument(u"<p>kept</p>");   // the blank placeholder gives way to it, not to the page
    // Counted after the kept document is added, so the rise awaited below can come from the
    // fetched page alone.
    const unsigned before = state().documents->getCount();
    openLink(fromUtf8(site.url("/page.html#part")), EditorLinkStore_Main::SendsCredentials);
    ASSERT_TRUE(pumpUntil([&] { return state().documents->getCount() > before; }, 20000));
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(authorization, "Basic YW5uOnNlY3JldA==");   // ann:secret
}

TEST_F(OpenLink, OpenFileResolvesTheSelectionAgainstTheDocument)
{
    writeBytes(file("other.html"), "<p>other</p>");
    fileinfoclass* page = openDocument("page.html", "<a href=\"x\">other.html\nmore</a>");
    makeCurrent(page);
    QsciScintilla* view = window->currentEditView;
    // The view gets exactly the two lines to be selected. The first line is taken as the file name
    // and the second ignored; "other.html" is then looked up in the folder of page.html.
    view->setText(QStringLiteral("other.html\nmore"));
    view->selectAll();
    window->EditorPopupOpenFileClick();
    EXPECT_EQ(currentPath(), file16("other.html"));
}

} // namespace
