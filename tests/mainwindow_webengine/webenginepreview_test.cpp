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

constexpr uint32_t BrowseModeMask = ~0x140000u;   // Flags2V45: browse mode, no automatic validation

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

fileinfoclass* findSource()
{
    const DocumentList& list = *prg->runState->documents;
    for (unsigned i = 0; i < list.getUsedRange(); ++i)
        if (fileinfoclass* d = list.getPointer(i); d && (d->flags & fileinfoclass::BrowserSource)) return d;
    return nullptr;
}

} // namespace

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
        const std::string path = configHome.folder() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Goes to the address and waits until its source is taken.
    bool browseAndTake(const QString& address, const QString& shownAs)
    {
        panel().browseAddress(address);
        return pumpUntil([&] {
            fileinfoclass* source = findSource();
            return source && toQString(source->sourceAddress) == shownAs;
        });
    }
    QByteArray takenSource() { return fileBytes(toQString(prg->runState->browserPreviewBaseName)); }
};

TEST_F(WebEnginePreview, LocalPageSourceIsTheFilesBytes)
{
    const std::string bytes = "<!DOCTYPE html>\r\n<title>Caf\xc3\xa9</title>\n<p class=x>one &amp; two</p>\n";
    const std::string path = write("page.html", bytes);
    ASSERT_TRUE(browseAndTake(QString::fromStdString(path), QString::fromStdString(path)));
    EXPECT_EQ(takenSource(), QByteArray::fromStdString(bytes));
    // Moved into the Browser page, the view keeps loading.
    window->MainPageControl->setCurrentWidget(window->browserPlacement->BrowserSheet);
    ASSERT_EQ(window->browserPlacement->pageDock(), window->browserPlacement->BrowserDock);
    const std::string second = write("second.html", "<p>second</p>");
    ASSERT_TRUE(browseAndTake(QString::fromStdString(second), QString::fromStdString(second)));
    EXPECT_EQ(takenSource(), QByteArray("<p>second</p>"));
}

TEST_F(WebEnginePreview, ServedPageSourceIsTheBody)
{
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
fetch('secret.txt').then(r => r.text()).then(t => { document.title = 'read:' + t; })
                   .catch(() => { document.title = 'refused'; });
</script>)");
    QWidget host;
    std::unique_ptr<IntegratedBrowser> browser = makeWebEngineBrowser(&host);
    QString title;
    browser->events.titleChange = [&](const QString& t) { title = t; };
    browser->navigate(QString::fromStdString(page));
    ASSERT_TRUE(pumpUntil([&] { return title == u"refused"_qs || title.startsWith(u"read:"_qs); }));
    EXPECT_EQ(title, u"refused"_qs);
}

TEST_F(WebEnginePreview, ACloseRequestIsRefused)
{
    const std::string page = write("closer.html", "<p>x</p>");
    ASSERT_TRUE(browseAndTake(QString::fromStdString(page), QString::fromStdString(page)));
    IntegratedBrowser* browser = panel().browser();
    const std::size_t shown = boxes.shown.size();
    panel().browseAddress(u"javascript:window.close()"_qs);
    ASSERT_TRUE(pumpUntil([&] { return boxes.shown.size() > shown; }, 20000));
    EXPECT_EQ(QString::fromStdU16String(boxes.last().title), u"Zorp: Trying To Close Browser"_qs);
    EXPECT_EQ(panel().browser(), browser);
    EXPECT_FALSE(window->WebBrowserPanelSPX->isHidden());
}
