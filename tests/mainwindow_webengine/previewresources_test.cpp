// Local pages in the program's own browser, offscreen: a previewed page
// shows with the style sheets, images, scripts and frames of its site, also
// those above its folder, while neither its scripts nor a page from the web
// read a local file; a report's pages lead from one to the next, and a typed
// address with a fragment is taken.
#include "mainwindow/mainwindowfixture.h"
#include "support/localhttpserver.h"
#include "support/pumpuntil.h"

#include "documents/fileinfoclass.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/browserpanel.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <filesystem>
#include <fstream>

namespace {

// Cleared in flags40 before the window is built. AutoValidateBit has the same value but is used on
// flags2V45, so the two names belong to different settings words.
constexpr uint32_t BrowserOnBit = 0x100000;    // Flags40
// Set by preview() alone, once the window and the document exist; the pages opened through
// browseAddress never need it.
constexpr uint32_t PreviewModeBit = 0x40000;   // Flags2V45
constexpr uint32_t AutoValidateBit = 0x100000;

// Base of the fixtures below. A test writes its pages under the configuration folder, opens one,
// waits with showsPage and only then questions it with ask or follow, both of which need a page
// that exists.
class LocalPages : public MainWindowFixture {
protected:
    LocalPages()
    {
        // Both bits are cleared before makeWindowWithBlankDocument, so whatever the window reads
        // from the settings while it is built already has them off.
        settings().flags40 &= ~BrowserOnBit;
        settings().flags2V45 &= ~AutoValidateBit;
        makeWindowWithBlankDocument();
        window->resize(1000, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a constructor.
        // A failure is recorded and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    BrowserPanel& panel() { return *window->browserPanel; }
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = std::filesystem::path(configHome.folder()) / name;
        // Lets a name carry folders, such as "site/docs/css/own.css", in whatever order the tests
        // write them.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a browser can read the whole file at once. Binary mode keeps line breaks as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    QWebEnginePage* page()
    {
        // Null as long as the panel has no browser, or one whose widget is not a QWebEngineView.
        // The callers use the result unchecked, so a browser has to be there first.
        IntegratedBrowser* browser = panel().browser();
        auto* view = browser ? qobject_cast<QWebEngineView*>(browser->widget()) : nullptr;
        return view ? view->page() : nullptr;
    }
    // Waits until the browser has finished a page whose address ends so.
    bool showsPage(const QString& ending)
    {
        // Decoding turns "%231_1.html#t1" into "#1_1.html#t1", so a test can give file names as
        // they are on disk. A "#" of the name and one that starts a fragment look alike
        // afterwards. Gives false when the wait runs out.
        return pumpUntil([&] {
            IntegratedBrowser* browser = panel().browser();
            return browser && !browser->isBusy() && browser->hasDocument()
                   && QUrl::fromPercentEncoding(page()->url().toString().toUtf8()).endsWith(ending);
        });
    }
    // A script's answer in the page shown.
    QVariant ask(const QString& script)
    {
        QVariant answer;
        bool answered = false;
        // runJavaScript returns at once and delivers the value later through the event loop. The
        // callback writes to the two locals above, which is why the loop is pumped here before
        // returning.
        page()->runJavaScript(script, [&](const QVariant& value) {
            answer = value;
            answered = true;
        });
        pumpUntil([&] { return answered; });
        return answer;
    }
    // Clicks the link as a user does: the page goes where it leads.
    void follow(const QString& selector)
    {
        // The selector is pasted between double quotes, so it must contain none. The call waits
        // for the click and not for the navigation, so showsPage has to follow. A selector that
        // matches nothing throws in the page, and the failure appears at that next wait.
        ask(u"document.querySelector(\""_qs + selector + u"\").click()"_qs);
    }
};

// Its pages report what happens later through window variables that start as 'pending'. The helper
// facts() polls until none of the listed values is 'pending' any more.
class PreviewParentResources : public LocalPages {
protected:
    // The page opened in the editor and previewed with F8.
    void preview(const std::string& path)
    {
        AddNewFileTabParmClass open;
        // This string must outlive the AddNewFileTab call, since open.name only points into it.
        const std::u16string name = QString::fromStdString(path).toStdU16String();
        open.name = name.c_str();
        open.flags = AddNewFileTabParmClass::NoValidation | AddNewFileTabParmClass::NoFileTypeQuestion;
        // A failure leaves this helper only, not the test that called it; the test then stops at
        // its own showsPage check.
        ASSERT_EQ(window->AddNewFileTab(&open), 0);
        settings().flags2V45 |= PreviewModeBit;
        window->LMDEdit1->setFocus();
        QTest::keyClick(window->LMDEdit1, Qt::Key_F8);
    }
    // The facts a script of the page shown gathers, once the page has them all.
    QJsonArray facts(const QString& list)
    {
        const QString script = u"JSON.stringify(["_qs + list + u"])"_qs;
        QJsonArray found;
        pumpUntil([&] {
            // While an element is still missing the script throws, the answer is empty and so is
            // the parsed array, which makes the loop ask again. If the wait runs out, the last
            // array is returned as it stands, so callers check its size before they index it.
            found = QJsonDocument::fromJson(ask(script).toString().toUtf8()).array();
            return !found.isEmpty() && !found.contains(QJsonValue(u"pending"_qs));
        });
        return found;
    }
    void writeImage(const std::string& name, int width, int height)
    {
        // The size is what matters: a page reads it back as naturalWidth and naturalHeight, so
        // images of different sizes can be told apart. The file format follows from the suffix of
        // the name.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        const std::filesystem::path path = std::filesystem::path(configHome.folder()) / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
    }
    // A script of the page that reads a local file: "read:..." or "refused".
    static std::string reader(const std::string& id, const std::string& address)
    {
        // Tries the address in two ways: fetch answers in window.<id>, XMLHttpRequest in
        // window.<id>x, so "near" fills near and nearx. The last then() also catches a rejection
        // from the fetch itself, and the catch block covers a request refused while it is being
        // sent. The address stands in single quotes and must contain none.
        return "<script>window." + id + " = 'pending';"
               "fetch('" + address + "').then(r => r.text()).then(t => window." + id + " = 'read:' + t,"
               " () => window." + id + " = 'refused');"
               "window." + id + "x = 'pending';"
               "(function () { var q = new XMLHttpRequest();"
               " q.onload = function () { window." + id + "x = 'read:' + q.responseText; };"
               " q.onerror = function () { window." + id + "x = 'refused'; };"
               " try { q.open('GET', '" + address + "'); q.send(); } catch (e) { window." + id + "x = 'refused'; } })();"
               "</script>";
    }
};

// The page lies in site/docs/topic, so "../../" reaches site and "../../../secret.txt" the folder
// above the site. Shared files must load from there although the same page's scripts may not read.
TEST_F(PreviewParentResources, APageInASubFolderUsesTheSitesSharedFiles)
{
    // A site whose pages share "_static" and "frames" folders beside their own.
    write("site/_static/style.css", "p { color: rgb(1, 2, 3); }");
    write("site/_static/lib.js", "window.libLoaded = 42;");
    write("site/frames/inner.html", "<script>parent.postMessage('inner', '*')</script>");
    write("site/docs/css/own.css", "h1 { color: rgb(4, 5, 6); }");
    write("secret.txt", "secret");
    write("site/docs/topic/near.txt", "near");
    writeImage("site/_static/logo.png", 7, 5);
    writeImage("site/docs/img/own.png", 3, 2);
    // The message listener is registered in the head, before the iframe is parsed, so the frame's
    // message cannot arrive too early.
    const std::string page = write(
        "site/docs/topic/page.html",
        "<!DOCTYPE html><html><head><title>t</title>"
        "<link rel=stylesheet href=\"../../_static/style.css\">"
        "<link rel=stylesheet href=\"../css/own.css\">"
        "<script src=\"../../_static/lib.js\"></script>"
        "<script>window.framed = 'pending'; addEventListener('message', e => window.framed = e.data);</script>"
        "</head><body><h1>h</h1><p>text</p>"
        "<img id=logo src=\"../../_static/logo.png\"><img id=own src=\"../img/own.png\">"
        "<iframe src=\"../../frames/inner.html\"></iframe>"
        + reader("secret", "../../../secret.txt") + reader("near", "near.txt") + "</body></html>");
    preview(page);
    // The page written above ends in "/page.html", which this ending does not match: the browser
    // has to show the preview under another file name.
    ASSERT_TRUE(showsPage(u"_page.html"_qs));
    // The checks below go by position, so this order is fixed: two colours, three image sizes, the
    // library's value, the frame's message and four read attempts, 11 in all.
    const QJsonArray found = facts(uR"(
        getComputedStyle(document.querySelector('p')).color,
        getComputedStyle(document.querySelector('h1')).color,
        document.getElementById('logo').naturalWidth, document.getElementById('logo').naturalHeight,
        document.getElementById('own').naturalWidth,
        String(window.libLoaded), window.framed,
        window.secret, window.secretx, window.near, window.nearx)"_qs);
    ASSERT_EQ(found.size(), 11) << QJsonDocument(found).toJson().toStdString();
    EXPECT_EQ(found[0].toString(), u"rgb(1, 2, 3)"_qs);
    EXPECT_EQ(found[1].toString(), u"rgb(4, 5, 6)"_qs);
    EXPECT_EQ(found[2].toInt(), 7);
    EXPECT_EQ(found[3].toInt(), 5);
    EXPECT_EQ(found[4].toInt(), 3);
    // String() turns a missing value into "undefined", so a library that did not load shows up as
    // readable text.
    EXPECT_EQ(found[5].toString(), u"42"_qs);
    EXPECT_EQ(found[6].toString(), u"inner"_qs);
    // Its scripts still read no local file, above or beside the page.
    for (int i = 7; i < 11; ++i) EXPECT_EQ(found[i].toString(), u"refused"_qs) << i;
}

TEST_F(PreviewParentResources, APageFromTheWebReachesNoLocalFile)
{
    writeImage("shared/logo.png", 7, 5);
    write("shared/style.css", "p { color: rgb(1, 2, 3); }");
    write("shared/secret.txt", "secret");
    // Ends in a slash so that file names can be appended. The page needs full file addresses,
    // since relative ones would lead back to the server.
    const QString folder = QUrl::fromLocalFile(QString::fromStdString(configHome.folder() + "/shared/")).toString();
    const std::string body = "<!DOCTYPE html><title>w</title><link rel=stylesheet href=\"" + folder.toStdString()
                             + "style.css\"><p>text</p><img id=logo src=\"" + folder.toStdString() + "logo.png\">"
                             + reader("secret", folder.toStdString() + "secret.txt");
    LocalHttpServer server;
    // The handler holds body by reference; body is declared before the server and therefore
    // outlives it.
    server.server().Get("/page", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "text/html");
    });
    server.start();
    panel().browseAddress(QString::fromStdString(server.url("/page")));
    ASSERT_TRUE(showsPage(u"/page"_qs));
    // An image that failed to load is complete with a width of 0, while one still loading yields
    // 'pending' and is asked again. Black is the default text colour, so rgb(0, 0, 0) means the
    // style sheet was not applied.
    const QJsonArray found = facts(uR"(
        getComputedStyle(document.querySelector('p')).color,
        document.getElementById('logo').complete ? document.getElementById('logo').naturalWidth : 'pending',
        window.secret, window.secretx)"_qs);
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found[0].toString(), u"rgb(0, 0, 0)"_qs);
    EXPECT_EQ(found[1].toInt(), 0);
    EXPECT_EQ(found[2].toString(), u"refused"_qs);
    EXPECT_EQ(found[3].toString(), u"refused"_qs);
}

class ReportPagesInThePanel : public LocalPages {};

// In the links "&amp;" is HTML for "&", and "%20" and "%23" are a space and "#" in the address, so
// "R&amp;D%20%231.html" leads to "R&D #1.html". A bare "#" there would start a fragment.
TEST_F(ReportPagesInThePanel, SummarySectionPageAndMasterLinkPageLeadToEachOther)
{
    // A multi-page report as the batch run names and links it.
    const std::string nav = "<p class=nav><a id=summary href=\"R&amp;D%20%231.html\">Summary</a> "
                            "<a id=next href=\"R&amp;D%20%231_1.html\">Next</a> "
                            "<a id=mlr href=\"R&amp;D%20%231_MLR.html\">Master Link Report</a></p>";
    const std::string summary = write("reports/R&D #1.html",
                                      "<title>Summary</title>" + nav + "<a id=section href=\"R&amp;D%20%231_1.html#t1\">one.html</a>");
    write("reports/R&D #1_1.html", "<title>Page 1</title>" + nav + "<div style=height:3000px></div><h2 id=t1>one.html</h2>");
    write("reports/R&D #1_MLR.html", "<title>Master Link Report</title>" + nav);
    panel().browseAddress(QString::fromStdString(summary));
    ASSERT_TRUE(showsPage(u"R&D #1.html"_qs));
    follow(u"#section"_qs);
    ASSERT_TRUE(showsPage(u"R&D #1_1.html#t1"_qs));
    EXPECT_EQ(page()->title(), u"Page 1"_qs);
    follow(u"#mlr"_qs);
    ASSERT_TRUE(showsPage(u"R&D #1_MLR.html"_qs));
    EXPECT_EQ(page()->title(), u"Master Link Report"_qs);
    follow(u"#summary"_qs);
    ASSERT_TRUE(showsPage(u"R&D #1.html"_qs));
    EXPECT_EQ(page()->title(), u"Summary"_qs);
}

TEST_F(ReportPagesInThePanel, ATypedAddressWithAFragmentIsTaken)
{
    // The 3000 pixel block is much taller than the 800 pixel window, so the heading can only be
    // reached by scrolling and a dropped fragment leaves scrollY at 0.
    const std::string section = write("reports/report_1.html", "<title>Page 1</title><div style=height:3000px></div><h2 id=t1>x</h2>");
    // The same target typed as a plain path and as a file address.
    for (const QString& typed : {QString::fromStdString(section) + u"#t1"_qs,
                                 QUrl::fromLocalFile(QString::fromStdString(section)).toString() + u"#t1"_qs}) {
        SCOPED_TRACE(typed.toStdString());
        panel().browseAddress(typed);
        ASSERT_TRUE(showsPage(u"report_1.html#t1"_qs));
        EXPECT_EQ(page()->title(), u"Page 1"_qs);
        EXPECT_GT(ask(u"window.scrollY"_qs).toInt(), 0);
        // Back to the top for the next form.
        panel().browseAddress(QString::fromStdString(write("reports/other.html", "<title>o</title>")));
        // Both forms end alike, so without another page in between the next showsPage could be
        // satisfied by the page of the round before.
        ASSERT_TRUE(showsPage(u"other.html"_qs));
    }
}

class BrowserPageKeys : public LocalPages {};

TEST_F(BrowserPageKeys, CtrlASelectsThePageNotTheEditor)
{
    // Gives the editor something to select, so a Ctrl+A that reached it would be noticed by the
    // last check.
    window->LMDEdit1->setText(QStringLiteral("editor text"));
    const std::string shown = write("keys.html", "<title>k</title><p>page text</p>");
    panel().browseAddress(QString::fromStdString(shown));
    ASSERT_TRUE(showsPage(u"keys.html"_qs));
    auto* view = qobject_cast<QWebEngineView*>(panel().browser()->widget());
    // The web view passes its focus to this inner widget, which is the one that takes the keys. It
    // may not exist yet when the page is shown.
    ASSERT_TRUE(pumpUntil([&] { return view->focusProxy() != nullptr; }));
    QWidget* page = view->focusProxy();
    page->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return page->hasFocus(); }));
    QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
    // The key is handled asynchronously, so the selection is asked for repeatedly. The editor is
    // checked only after the page has reacted.
    EXPECT_TRUE(pumpUntil([&] { return ask(u"window.getSelection().toString()"_qs).toString().contains(u"page text"_qs); }, 10000));
    EXPECT_FALSE(window->LMDEdit1->hasSelectedText());
}

} // namespace
