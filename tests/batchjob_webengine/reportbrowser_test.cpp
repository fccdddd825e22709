// Every page of a multi-page report, written from a run over pages with
// hostile titles, descriptions and links, loaded in a browser engine: the
// links between pages lead to written files and existing ids, no link has
// another scheme than http, https or file, and no script runs.
#include "batchjob/reportfixture.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <map>

namespace {

// A page that records whatever a script of the report would say.
class WatchedPage : public QWebEnginePage {
public:
    // Neither override passes its message on to the base class, so the text is only recorded for
    // the test to check afterwards.
    explicit WatchedPage(QWebEngineProfile* profile) : QWebEnginePage(profile) {}
    std::vector<QString> said;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        said.push_back(message);
    }
    void javaScriptAlert(const QUrl&, const QString& message) override { said.push_back(u"alert: "_qs + message); }
    // Returning false answers the question as if Cancel was pressed, so no dialog opens and holds
    // up the load.
    bool javaScriptConfirm(const QUrl&, const QString& message) override
    {
        said.push_back(u"confirm: "_qs + message);
        return false;
    }
};

// What the inspection reads of a loaded page.
struct PageFacts {
    // Runs parallel to rawHrefs: both come from the same selector in document order, so one index
    // names the same element in both.
    std::vector<QString> hrefs;   // resolved
    std::vector<QString> rawHrefs;
    std::set<QString> ids;
    // The counts start at -1, not 0, so that a page which failed to load or to answer can't pass
    // for one without scripts.
    int scripts = -1;
    int handlers = -1;
    std::vector<QString> said;
};

// Elements that have an href attribute but no href property fall back to the attribute text. The
// handlers count is of elements, not attributes: one with both onclick and onerror counts once.
// The result is one JSON string, which comes back through a single QVariant.
constexpr char Inspection[] = R"(JSON.stringify({
  hrefs: Array.from(document.querySelectorAll('[href]')).map(e => e.href === undefined ? e.getAttribute('href') : e.href),
  raw: Array.from(document.querySelectorAll('[href]')).map(e => e.getAttribute('href')),
  ids: Array.from(document.querySelectorAll('[id]')).map(e => e.id),
  scripts: document.querySelectorAll('script').length,
  handlers: Array.from(document.querySelectorAll('*')).filter(e => Array.from(e.attributes).some(a => /^on/i.test(a.name))).length
}))";

// Loads one file and questions it, turning two asynchronous calls into a plain function: each
// starts its work, then runs the event loop until the callback or the timer quits it. The
// callbacks write to locals by reference, which works because the function stays in loop.exec()
// meanwhile.
PageFacts inspect(const std::string& file)
{
    // Declared before the page so that it is destroyed after it: a QWebEnginePage must not outlive
    // its profile.
    QWebEngineProfile profile;
    WatchedPage page(&profile);
    page.settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    page.load(QUrl::fromLocalFile(QString::fromStdString(file)));
    loop.exec();
    PageFacts facts;
    // The facts go back with counts of -1, which the caller's check for 0 scripts turns into a
    // failure.
    if (!loaded) return facts;
    QString json;
    page.runJavaScript(QString::fromLatin1(Inspection), [&](const QVariant& result) {
        json = result.toString();
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    for (const QJsonValue& v : object.value(u"hrefs"_qs).toArray()) facts.hrefs.push_back(v.toString());
    for (const QJsonValue& v : object.value(u"raw"_qs).toArray()) facts.rawHrefs.push_back(v.toString());
    for (const QJsonValue& v : object.value(u"ids"_qs).toArray()) facts.ids.insert(v.toString());
    // The default of -1 covers an empty or unreadable answer: json is then empty, the object has
    // no keys, and the count still reads as not inspected.
    facts.scripts = object.value(u"scripts"_qs).toInt(-1);
    facts.handlers = object.value(u"handlers"_qs).toInt(-1);
    // Copied last, so that messages which came in during the inspection are included as well as
    // those of the load.
    facts.said = page.said;
    return facts;
}

class BatchReportBrowser : public BatchReportFixture {
protected:
    // The content type is hostile too. It reaches the report through the content type column
    // switched on below, and the test looks for its escaped form.
    ReportLinkServer server{"text/html\"><script>alert('type')</script>"};
};

TEST_F(BatchReportBrowser, PagesLinkSafely)
{
    // The name has a space, an ampersand and a number sign, so links between the pages must encode
    // it. Left raw, "R&D #1.html" would be read as the path "R&D " with the fragment "1.html".
    options().defaultReportFile.setString(path16("reports/R&D #1.html").c_str());
    options().defaultCssFile.clear();
    // With one target on a page, the three targets below give three numbered pages that have to
    // link to each other.
    options().reportsPerPage = 1;
    setFlags40(WizardFlags40::EnableLinkChecking | WizardFlags40::ActuallyLink | WizardFlags40::AlwaysGenerateLinkReport |
                   WizardFlags40::IncludePassedLinks | WizardFlags40::IncludeNotCheckedLinks |
                   WizardFlags40::IncludeSummary | WizardFlags40::IncludeCleanDocsInSummary,
               true);
    setFlags2(WizardFlags2::MasterLinkReport | WizardFlags2::IncludeImportantMessages |
                  WizardFlags2::IncludeDuplicatePageTitles | WizardFlags2::IncludeDuplicateMetaDescriptions |
                  WizardFlags2::IncludeContentTypeColumn | WizardFlags2::AppendMessageIds,
              true);
    // Mixes character references with raw markup. The first part becomes markup only if the report
    // decodes it without escaping it again, the last part if it isn't escaped at all.
    const std::string hostileTitle = "x&quot;&gt;&lt;script&gt;alert('title')&lt;/script&gt;<b onmouseover=alert(5)>";
    const std::string body =
        "<meta name=\"description\" content=\"&quot;&gt;&lt;img src=x onerror=alert('desc')&gt;\">\n"
        "<p><a href=\"javascript:alert('js')\">j</a> <a href=\"data:text/html,<script>alert(1)</script>\">d</a>\n"
        "<a href='" + server.url("/q\"uote") + "'>q</a> <a href=\"" + server.url("/missing") + "\">m</a>\n"
        "<a href=\"" + server.url("/ok") + "\">o</a> <a href=\"file:///etc/passwd\">f</a>\n"
        "<img src=x onerror=\"alert('img')\"><script>alert('page')</script> https://x.example/\"onmouseover=\"alert(6)</p>";
    // The first two files share title and description, so the duplicate title and duplicate
    // description pages have something to list.
    page("one.html", body, hostileTitle);
    page("two.html", body, hostileTitle);
    // Here the markup is in the file name itself, which the report shows and links to.
    page("three <b>.html", body, "three");
    run();

    const std::filesystem::path reports = path("reports");
    std::map<QString, PageFacts> pages;
    // The keys are full paths as the directory lists them. Link targets are looked up by the same
    // spelling further down.
    for (const auto& entry : std::filesystem::directory_iterator(reports))
        if (entry.path().extension() == ".html") pages[QString::fromStdString(entry.path().string())] = {};
    ASSERT_GE(pages.size(), 8u);   // summary, 3 numbered, DMD, DPT, imsgs, MLR
    // The hostile texts did reach the report, as text.
    std::string all;
    for (const auto& [file, facts] : pages) all += report(std::filesystem::path(file.toStdString()).filename().string());
    EXPECT_TRUE(has(all, "javascript:alert('js')"));
    EXPECT_TRUE(has(all, "q%22uote"));
    EXPECT_TRUE(has(all, "&lt;script&gt;alert('type')"));
    // Character references of titles and descriptions are read, then the text is escaped once.
    EXPECT_TRUE(has(report("R&D #1_DPT.html"), "\"x\"&gt;&lt;script&gt;alert('title')&lt;/script&gt;&lt;b "
                                               "onmouseover=alert(5)&gt;\"</span>"));
    EXPECT_TRUE(has(report("R&D #1_DMD.html"), "\"\"&gt;&lt;img src=x onerror=alert('desc')&gt;\"</span>"));
    // Each page is inspected before any link is checked, because a link's fragment is looked up
    // among the ids of the page it leads to, which may come later in the map.
    for (auto& [file, facts] : pages) facts = inspect(file.toStdString());

    for (const auto& [file, facts] : pages) {
        SCOPED_TRACE(file.toStdString());
        // Fatal, since a page that wasn't inspected has -1 here and empty lists, and the link loop
        // would pass without checking anything.
        ASSERT_EQ(facts.scripts, 0);
        EXPECT_EQ(facts.handlers, 0);
        EXPECT_TRUE(facts.said.empty()) << (facts.said.empty() ? "" : facts.said[0].toStdString());
        ASSERT_EQ(facts.hrefs.size(), facts.rawHrefs.size());
        for (std::size_t i = 0; i < facts.hrefs.size(); ++i) {
            const QUrl url(facts.hrefs[i]);
            const QString scheme = url.scheme();
            EXPECT_TRUE(scheme == u"http"_qs || scheme == u"https"_qs || scheme == u"file"_qs)
                << facts.rawHrefs[i].toStdString();
            if (!url.isLocalFile()) continue;
            const QString target = url.toLocalFile();
            // Local links out of the report folder, such as those to the checked files, only need
            // an accepted scheme. The added slash keeps a sibling like "reports2" from matching.
            if (!target.startsWith(QString::fromStdString(reports.string()) + u'/')) continue;
            // toLocalFile() has decoded the link by now: "R&D%20%231_DPT.html" is looked up as
            // "R&D #1_DPT.html".
            const auto linked = pages.find(target);
            ASSERT_NE(linked, pages.end()) << facts.rawHrefs[i].toStdString();
            if (url.hasFragment()) {
                EXPECT_TRUE(linked->second.ids.count(url.fragment())) << facts.rawHrefs[i].toStdString();
            }
        }
    }
}

} // namespace
