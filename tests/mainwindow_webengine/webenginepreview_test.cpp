// The browser panel on the program's own browser engine, offscreen: the page
// source taken into the WB Source document from a local file and from a web
// server on 127.0.0.1, the panel moved into a page still loading, a local
// preview's scripts kept from other local files, and a close request refused.
#include "mainwindow/mainwindowfixture.h"
#include "support/localhttpserver.h"
#include "support/pumpuntil.h"

#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/browserplacement.h"
#include "mainwindow/webenginebrowser.h"

#include <QDockWidget>
#include <QFile>
#include <QTabWidget>
#include <QUrl>
#include <QWidget>

#include <fstream>

namespace {

// Clears 0x40000 and 0x100000 and keeps the other bits: 0x140001 becomes 0x1.
constexpr uint32_t BrowseModeMask = ~0x140000u;   // Flags2V45: browse mode, no automatic validation

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

fileinfoclass* findSource()
{
    const DocumentList& list = *prg->runState->documents;
    // Entries in the used range may be null and are skipped. The first document carrying the flag
    // is returned, or null if there is none yet, which lets browseAndTake poll this.
    for (unsigned i = 0; i < list.getUsedRange(); ++i)
        if (fileinfoclass* d = list.getPointer(i); d && (d->flags & fileinfoclass::BrowserSource)) return d;
    return nullptr;
}

} // namespace

// A test browses to an address, waits until the source document names that address, then compares
// the stored file with the bytes it wrote or served.
class WebEnginePreview : public MainWindowFixture {
protected:
    WebEnginePreview()
    {
        settings().flags40 &= ~0x100000u;
        settings().flags2V45 &= BrowseModeMask;
        makeWindowWithBlankDocument();
    }
    BrowserPanel& panel() { return *window->browserPanel; }
    std::string write(const std::string& name, const std::string& bytes)
    {
        // Creates no folders, so the name must lie in a folder that already exists.
        const std::string path = configHome.folder() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Goes to the address and waits until its source is taken.
    bool browseAndTake(const QString& address, const QString& shownAs)
    {
        panel().browseAddress(address);
        // The address is compared because the source document of an earlier page may still be
        // there. For the same reason each call in a test needs a new address: a repeated one would
        // match at once.
        return pumpUntil([&] {
            fileinfoclass* source = findSource();
            return source && toQString(source->sourceAddress) == shownAs;
        });
    }
    // Meaningful only after browseAndTake has succeeded; before that the file may be missing or
    // belong to the page before.
    QByteArray takenSource() { return fileBytes(toQString(prg->runState->browserPreviewBaseName)); }
};

TEST_F(WebEnginePreview, LocalPageSourceIsTheFilesBytes)
{
    // Mixed line breaks, a two-byte UTF-8 character, an unquoted attribute and an entity: source
    // rebuilt from the parsed page would not match these bytes.
    const std::string bytes = "<!DOCTYPE html>\r\n<title>Caf\xc3\xa9</title>\n<p class=x>one &amp; two</p>\n";
    const std::string path = write("page.html", bytes);
    ASSERT_TRUE(browseAndTake(QString::fromStdString(path), QString::fromStdString(path)));
    EXPECT_EQ(takenSource(), QByteArray::fromStdString(bytes));
    // Moved into the Browser page, the view keeps loading.
    window->MainPageControl->setCurrentWidget(window->browserPlacement->BrowserSheet);
    // Confirms that the panel really moved; otherwise the second load would only repeat the first
    // case.
    ASSERT_EQ(window->browserPlacement->pageDock(), window->browserPlacement->BrowserDock);
    const std::string second = write("second.html", "<p>second</p>");
    ASSERT_TRUE(browseAndTake(QString::fromStdString(second), QString::fromStdString(second)));
    EXPECT_EQ(takenSource(), QByteArray("<p>second</p>"));
}

TEST_F(WebEnginePreview, ServedPageSourceIsTheBody)
{
    // The script adds text to the body once the page runs, so the live page differs from what was
    // served. The source taken must be the served bytes without that addition.
    const std::string body = "<!DOCTYPE html>\n<html><head><title>served</title></head>\n"
                             "<body><p>served <b>page</b></p><script>document.body.append('added')</script></body></html>\n";
    LocalHttpServer server;
    server.server().Get("/page", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "text/html");
    });
    server.start();
    const QString address = QString::fromStdString(server.url("/page"));
    ASSERT_TRUE(browseAndTake(address, address));
    EXPECT_EQ(takenSource(), QByteArray::fromStdString(body));
}

TEST_F(WebEnginePreview, LocalPagesCannotReadOtherLocalFiles)
{
    write("secret.txt", "secret");
    const std::string page = write("reader.html", R"(<script>
var request = new XMLHttpRequest();
request.onload = function () { document.title = 'read:' + request.responseText; };
request.onerror = function () { document.title = 'refused'; };
try { request.open('GET', 'secret.txt'); request.send(); } catch (e) { document.title = 'refused'; }
</script>)");
    QWidget host;
    // A browser of its own, outside the window's panel. The host is declared first, so it outlives
    // the browser it holds.
    std::unique_ptr<IntegratedBrowser> browser = makeWebEngineBrowser(&host);
    QString title;
    // Set before navigate so that no title is missed. The page reports its result through its
    // title, and the wait below accepts only the two final forms, since other titles may come
    // first.
    browser->events.titleChange = [&](const QString& t) { title = t; };
    browser->navigate(QString::fromStdString(page));
    ASSERT_TRUE(pumpUntil([&] { return title == u"refused"_qs || title.startsWith(u"read:"_qs); }));
    EXPECT_EQ(title, u"refused"_qs);
}

TEST_F(WebEnginePreview, ACloseRequestIsRefused)
{
    // The first page of a browser may ask to close it.
    const std::string page = write("closer.html", "<p>x</p><script>window.close()</script>");
    panel().browseAddress(QString::fromStdString(page));
    // The refusal is recognised by the title of a dialog recorded in boxes.shown, which is
    // searched anew at each poll.
    const bool refused = pumpUntil([&] {
        for (const TaskDialogRequest& box : boxes.shown)
            if (box.title == u"Zorp: Trying To Close Browser") return true;
        return false;
    });
    ASSERT_TRUE(refused);
    IntegratedBrowser* browser = panel().browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(window->WebBrowserPanelSPX->isHidden());
    // The browser still loads pages.
    const std::string next = write("next.html", "<p>next</p>");
    ASSERT_TRUE(browseAndTake(QString::fromStdString(next), QString::fromStdString(next)));
    // The same pointer as before the request: the browser was kept, not replaced by a new one.
    EXPECT_EQ(panel().browser(), browser);
}
