#include "wizardwindowfixture.h"

#include "tests/support/localhttpserver.h"
#include "tests/support/linelook.h"
#include "tests/support/pumpuntil.h"

#include "app/commandqueue.h"
#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/tipform.h"
#include "batchjob/runsupport.h"
#include "batchjob/tbatchjobthread.h"
#include "batchwizard/batchprogress.h"
#include "batchwizard/batchprogressview.h"
#include "batchwizard/batchrun.h"
#include "batchwizard/batchrunstarter.h"
#include "batchwizard/batchwizclass2.h"
#include "batchwizard/wizoptform.h"
#include "documents/documentlist.h"
#include "platform/editdoc/editdocument.h"
#include "documents/fileinfoclass.h"
#include "foundation/pointerarraymanagert.h"
#include "mainwindow/zorpqeform.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

namespace {

// A site on 127.0.0.1 whose one page is held back until the site goes: a
// run over it stays in its download wait as over a stalled server.
class StalledSite {
public:
    StalledSite()
    {
        server.server().Get("/held.html", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            asked = true;
            changed.wait_for(lock, std::chrono::minutes(5), [this] { return released; });
            response.set_content("<p>late</p>", "text/html");
        });
        server.start();
    }
    ~StalledSite()
    {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
    bool wasAsked()
    {
        std::lock_guard lock(mutex);
        return asked;
    }
    std::u16string url() const { return fromUtf8(server.url("/held.html")); }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool asked = false;
    bool released = false;
    LocalHttpServer server;   // goes first: the held page is let go before
};

// A site on 127.0.0.1 that logs every request target as it came: its page
// links to later.html, missing until created, and to an address with
// characters a request target may not hold as they stand. later.html can be
// held back until released.
class LoggingSite {
public:
    LoggingSite()
    {
        server.server().Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(mutex);
            targets.push_back(request.target);
            if (request.path == "/site/index.html") {
                response.set_content("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                                     "<p><a href=\"later.html\">later</a> <a href='x\"><b>.html'>odd</a></p>\n"
                                     "</body></html>\n",
                                     "text/html");
            } else if (request.path == "/site/later.html") {
                changed.wait_for(lock, std::chrono::minutes(5), [this] { return !holdLater; });
                if (laterExists) response.set_content("<p>later</p>", "text/html");
                else response.status = 404;
            } else {
                response.set_content("<p>x</p>", "text/html");
            }
        });
        server.start();
    }
    ~LoggingSite() { setLater(true, false); }
    std::u16string url(std::string_view path) const { return fromUtf8(server.url(path)); }
    void setLater(bool exists, bool held)
    {
        {
            std::lock_guard lock(mutex);
            laterExists = exists;
            holdLater = held;
        }
        changed.notify_all();
    }
    std::vector<std::string> log()
    {
        std::lock_guard lock(mutex);
        return targets;
    }
    int requestsFor(const std::string& target)
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count(targets.begin(), targets.end(), target));
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> targets;
    bool laterExists = false;
    bool holdLater = false;
    LocalHttpServer server;   // goes first: a held request is let go before
};

// A run that only answers what the window asks.
class StandInRun : public BatchRun {
public:
    bool takeProgress() override { return true; }
    int linkCheckCopy() const override { return 0; }
    bool mainPhaseProgress(MainPhaseProgress&) const override { return false; }
    void stopProcessing() override { ++stops; }
    bool linksHandedOver() const override { return false; }
    int stops = 0;
};

class BatchRunControl : public WizardWindowFixture {
protected:
    BatchRunControl()
    {
        installBatchRunStarter();
        runWaitDivisor = 1000;
        options().tool = batchwizclass::ToolValidate;
        options().defaultReportFile.setString(fromUtf8(folder + "/reports/report.html").c_str());
        std::filesystem::create_directories(folder + "/reports");
        prg->interfaceSettings->flags5 &= ~0x80000u;
        makeWindow();
        window->show();
        window->updateMenuState();   // the first pass's chooser, cancelled
        boxes.shown.clear();
        window->setProgressInterval(1);
    }
    ~BatchRunControl() override
    {
        window.reset();
        batchRunStarter = nullptr;
        runWaitDivisor = 1;
    }

    // Waits for the run to end, then runs an idle pass as the main window would.
    void finishRun()
    {
        ASSERT_TRUE(pumpUntil([&] { return !window->runActive(); }, 120000));
        window->updateMenuState();
    }
    // Stands a run in for the window's job.
    void standIn()
    {
        window->setJob(&run);
        window->setRunning(true);
    }
    void withdraw()
    {
        window->setJob(nullptr);
        window->setRunning(false);
    }
    std::u16string progressLine(int line) const
    {
        return std::u16string(viewOf(window->progress->text(line).remove(QLatin1Char('\n'))));
    }
    // Hands lines to the window as a run's take-out does.
    void handOver(const std::vector<std::pair<std::u16string, int>>& lines)
    {
        ProgressRequests requests;
        PointerArrayManagerT<ProgressCacheClass> cache;
        for (const auto& [text, flags] : lines) {
            auto* entry = new ProgressCacheClass;
            entry->text.setString(text.c_str());
            entry->flags = flags;
            cache.addPointer(entry);
        }
        window->updateProgress(BatchProgressUpdate{requests, cache, static_cast<int>(lines.size())});
    }

    // The wizard as the program makes it: the real main window first, then
    // the wizard through the command queue's ShowBatchWizard, owned by it.
    void makeOwnedWindow()
    {
        window.reset();
        interfaceclass& settings = *prg->interfaceSettings;
        settings.flags2V45 &= ~0x800000u;   // no link check of its own
        settings.flags5 &= ~0x40000u;       // no welcome dialog
        mainWindow = std::make_unique<TZorpQEForm>();
        mainWindow->show();
        // The start-up's idle passes, and its tip window gone.
        for (int pass = 0; pass < 4; ++pass) mainWindow->ApplicationEvents1Idle();
        delete tipForm;
        batchWizardMaker = [](QWidget* owner) -> BatchWizardServices* { return new TBatchWizardForm(owner); };
        ShowBatchWizard(nullptr, 1);
        window.reset(dynamic_cast<TBatchWizardForm*>(batchWizardServices));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->parentWidget(), mainWindow.get());
        window->setProgressInterval(1);
    }
    QToolButton* toolbarButton(const char* name) const
    {
        return window->findChild<QToolButton*>(QStringLiteral("Toolbar") + QLatin1String(name));
    }
    bool progressHas(const std::u16string& text) const
    {
        for (int line = 0; line < window->progress->lineTotal(); ++line)
            if (progressLine(line) == text) return true;
        return false;
    }

    StandInRun run;
    std::unique_ptr<TZorpQEForm> mainWindow;   // goes after the wizard it owns
};

TEST_F(BatchRunControl, RunFromStartToComplete)
{
    addFiles({"site/index.html", "site/page.html"});
    window->startProcessing();
    EXPECT_TRUE(window->isRunning());
    EXPECT_EQ(window->pages->currentWidget(), window->progressSheet);
    EXPECT_FALSE(window->pages->tabBar()->isEnabled());
    finishRun();
    EXPECT_FALSE(window->runActive());
    EXPECT_TRUE(window->pages->tabBar()->isEnabled());
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("FileStartProcessing"))->isEnabled());
    const int last = window->progress->lineTotal() - 1;
    EXPECT_EQ(progressLine(last), u"Processing complete.");
    EXPECT_EQ(statusText(), u"Processing complete.");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorp Vantor Batch Wizard"));
    // Both targets were validated: their Results columns show it.
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(window->model->rowAt(row)->texts[TargetListModel::ResultsColumn].isEmpty()) << row;
    // The report was written and opened, and can be opened again.
    const std::string report = folder + "/reports/report.html";
    EXPECT_TRUE(std::filesystem::exists(report));
    ASSERT_EQ(openedUrls.opened.size(), 1u);
    EXPECT_EQ(openedUrls.opened[0].toLocalFile().toStdString(), report);
    EXPECT_TRUE(options().state & batchwizclass::LastReportExists);
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("FileReopenLastReport"))->isEnabled());
}

// The run takes its own copy of the documents handed over: the hand-over
// list is empty once it starts, and each document gets its result at the end.
TEST_F(BatchRunControl, RunOverTwoOpenDocuments)
{
    DocumentList* documents = GetDocumentList(*prg->runState);
    std::vector<fileinfoclass*> open;
    for (const char* name : {"one.html", "two.html"}) {
        auto* document = new fileinfoclass(documents);
        document->path.setString(fromUtf8(folder + "/" + name).c_str());
        document->editDocument->setText(u"<p>open document");
        documents->addPointer(document);
        open.push_back(document);
    }
    std::vector<fileinfoclass*>& handOver = prg->runState->batchWizardDocuments;
    handOver = open;
    window->startProcessing(nullptr, handOver, 1);
    EXPECT_TRUE(handOver.empty());
    finishRun();
    EXPECT_EQ(progressLine(window->progress->lineTotal() - 1), u"Processing complete.");
    for (fileinfoclass* document : open) EXPECT_GE(document->resultHandle, 0) << toUtf8(document->path.view());
    EXPECT_EQ(list().getCount(), 0u) << "the window's list is left alone";
    window.reset();
    prg->runState->deleteDocuments(volatileclass::DeleteOpenDocuments);
}

TEST_F(BatchRunControl, JobConfirmation)
{
    addFiles({"a.html"});
    prg->interfaceSettings->flags5 |= 0x80000u;
    QAction* start = window->findChild<QAction*>(QStringLiteral("FileStartProcessing"));
    // The queued command "-b" starts without asking.
    window->startProcessing();
    EXPECT_TRUE(boxes.shown.empty());
    finishRun();

    // 101 opens the options at the tool page and asks again; clearing "S&how
    // this dialog" and cancelling turns the confirmation off.
    boxes.answers.push_back({101, true});
    boxes.answers.push_back({TaskButton::Cancel, false});
    QString optionsPage;
    QTimer::singleShot(0, window.get(), [&] {
        auto* form = window->findChild<TWizOptForm*>();
        ASSERT_NE(form, nullptr);
        optionsPage = form->pageControl->currentWidget()->objectName();
        form->reject();
    });
    window->FileStartProcessingClick(start);
    EXPECT_EQ(optionsPage, QStringLiteral("Tool to Use"));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, u"Zorp: Confirm Job");
    EXPECT_EQ(boxes.shown[0].content, u"Job: Validate (Errors and warnings only)\nLink checking: Disabled");
    EXPECT_TRUE(boxes.shown[0].verificationChecked);
    EXPECT_FALSE(window->runActive());
    EXPECT_EQ(prg->interfaceSettings->flags5 & 0x80000u, 0u);
}

TEST_F(BatchRunControl, StartPauseResumeAndTheLinkCheckWait)
{
    addFiles({"a.html"});
    standIn();
    window->FileStartProcessingClick(nullptr);   // a second Start pauses
    EXPECT_TRUE(window->controlBits()->load() & 0x8);
    EXPECT_EQ(statusText(), u"Pausing...");
    window->FileStartProcessingClick(nullptr);   // a third resumes
    EXPECT_FALSE(window->controlBits()->load() & 0x8);
    EXPECT_EQ(progressLine(window->progress->lineTotal() - 1), u"Resuming...");

    window->controlBits()->fetch_or(0x10);
    window->FilePauseProcessingClick();
    EXPECT_FALSE(window->controlBits()->load() & 0x8);
    EXPECT_EQ(progressLine(window->progress->lineTotal() - 1), u"Sorry, can't pause a link check.");

    boxes.answers.push_back({TaskButton::Yes});
    window->FileStopProcessingClick();
    EXPECT_TRUE(window->controlBits()->load() & 0x1);
    EXPECT_EQ(run.stops, 1);
    withdraw();
}

// During a run the main window is disabled and the wizard, which it owns, is
// not: the toolbar's Start button pauses and resumes, and F7 stops a run
// that waits for a stalled server.
TEST_F(BatchRunControl, PauseResumeAndStopInTheOwnedWizardDuringARun)
{
    StalledSite site;
    makeOwnedWindow();
    addTarget(windowTargetList, site.url().c_str(), AddTargetFlags::Url);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Shown at its first size: Start and Stop are on the toolbar, not behind
    // its overflow button.
    QToolButton* start = toolbarButton("ToolbarStart");
    QToolButton* stop = toolbarButton("FileStopProcessing");
    ASSERT_TRUE(start && stop);
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(stop->isVisible());

    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return site.wasAsked() && window->isRunning(); }));
    EXPECT_FALSE(mainWindow->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->isActiveWindow());
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(stop->isEnabled());

    QTest::mouseClick(start, Qt::LeftButton);   // Pause
    EXPECT_TRUE(window->controlBits()->load() & 0x8);
    EXPECT_EQ(statusText(), u"Pausing...");
    // The caption says so while the run waits for its download.
    EXPECT_TRUE(pumpUntil([&] { return window->windowTitle().endsWith(QStringLiteral(" (Paused)")); }))
        << window->windowTitle().toStdString();
    mainWindow->ApplicationEvents1Idle();
    EXPECT_EQ(start->text(), QStringLiteral("Resume"));
    QTest::mouseClick(start, Qt::LeftButton);    // Resume
    EXPECT_FALSE(window->controlBits()->load() & 0x8);
    EXPECT_TRUE(progressHas(u"Resuming..."));
    mainWindow->ApplicationEvents1Idle();
    EXPECT_EQ(start->text(), QStringLiteral("Pause"));

    // F6 pauses and resumes too.
    QTest::keyClick(window.get(), Qt::Key_F6);
    EXPECT_TRUE(window->controlBits()->load() & 0x8);
    mainWindow->ApplicationEvents1Idle();
    QTest::keyClick(window.get(), Qt::Key_F6);
    EXPECT_FALSE(window->controlBits()->load() & 0x8);
    mainWindow->ApplicationEvents1Idle();

    boxes.answers.push_back({TaskButton::Yes});
    QTest::keyClick(window.get(), Qt::Key_F7);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().title, u"Zorp Batch Wizard: Stop Processing?");
    EXPECT_TRUE(window->controlBits()->load() & 0x1);
    ASSERT_TRUE(pumpUntil([&] { return !window->runActive(); }, 120000));
    ASSERT_TRUE(pumpUntil([&] { return mainWindow->isEnabled(); }));
    EXPECT_TRUE(progressHas(u"*** Processing aborted due to problem or by user request. ***"));
    EXPECT_EQ(progressLine(window->progress->lineTotal() - 1), u"Processing complete.");
}

// The files of a folder target and file targets are checked by their kind,
// as F6 checks them: a style sheet by the style-sheet check, a script by the
// script check; a type the validator has no check for is not validated.
TEST_F(BatchRunControl, TargetsAreCheckedByTheirKind)
{
    file("styles/style.css", "p { color: red; }\n");
    file("styles/app.js", "var shown = 1;\n");
    // The style sheet an earlier report left in the folder.
    std::filesystem::copy_file(builtEngineFolder() + "/batchreporttemplate.css", folder + "/styles/report.css");
    addTarget(windowTargetList, fromUtf8(folder + "/styles").c_str(), AddTargetFlags::Folder);
    addTarget(windowTargetList, file("tool.js", "function f(a) { return a + 1; }\n").c_str(), AddTargetFlags::File);
    addTarget(windowTargetList, file("query.sql", "SELECT '<p>' FROM t;\n").c_str(), AddTargetFlags::File);
    window->startProcessing();
    finishRun();
    auto targetOf = [&](const std::string& name) -> BatchWizTargetClass* {
        for (unsigned i = 0; i < list().getUsedRange(); ++i)
            if (BatchWizTargetClass* t = list().getPointer(i); t && t->text.view() == fromUtf8(folder + "/" + name))
                return t;
        return nullptr;
    };
    BatchWizTargetClass* styles = targetOf("styles");
    BatchWizTargetClass* script = targetOf("tool.js");
    BatchWizTargetClass* query = targetOf("query.sql");
    ASSERT_TRUE(styles && script && query);
    EXPECT_EQ(styles->errors, 0);
    EXPECT_EQ(styles->warnings, 0);
    EXPECT_EQ(script->errors, 0);
    EXPECT_EQ(script->warnings, 0);
    EXPECT_EQ(query->errors, -1) << "not validated";
    EXPECT_TRUE(progressHas(u"Validating: \"" + fromUtf8(folder + "/styles/style.css") + u"\"..."));
    EXPECT_TRUE(progressHas(u"Validating: \"" + fromUtf8(folder + "/styles/report.css") + u"\"..."));
    EXPECT_FALSE(progressHas(u"Validating: \"" + fromUtf8(folder + "/styles/app.js") + u"\"..."))
        << "a folder gives its HTML files and style sheets";
    EXPECT_TRUE(progressHas(u"Not validated: the validator has no check for the file type \"SQL\"."));
    EXPECT_TRUE(progressHas(u"Processing complete."));
    for (int line = 0; line < window->progress->lineTotal(); ++line)
        EXPECT_EQ(progressLine(line).find(u"*** A problem occurred"), std::u16string::npos) << toUtf8(progressLine(line));
    std::ifstream in(folder + "/reports/report.html");
    const std::string report{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(report.find("without seeing a doctype"), std::string::npos);
}

// A second run in the same program checks its links again: the page created
// between the runs is found, the server is asked during the run, and the
// caption counts this run's links alone. Request targets go out encoded.
TEST_F(BatchRunControl, ASecondRunChecksItsLinksAgain)
{
    LoggingSite site;
    options().setCurrentFlags40(options().currentFlags40() | WizardFlags40::EnableLinkChecking);
    addTarget(windowTargetList, site.url("/site/index.html").c_str(), AddTargetFlags::Url);
    addTarget(windowTargetList, site.url("/site/q\"<1>.html").c_str(), AddTargetFlags::Url);
    BatchWizTargetClass* page = nullptr;
    for (unsigned i = 0; i < list().getUsedRange(); ++i)
        if (BatchWizTargetClass* t = list().getPointer(i); t && t->text.view().ends_with(u"/index.html")) page = t;
    ASSERT_NE(page, nullptr);
    window->startProcessing();
    finishRun();
    EXPECT_EQ(page->badLinks, 1) << "later.html is missing";
    const int laterRequests = site.requestsFor("/site/later.html");
    EXPECT_GE(laterRequests, 1);
    // The download and the link checker's request, as a browser sends them.
    const std::vector<std::string> log = site.log();
    EXPECT_NE(std::find(log.begin(), log.end(), "/site/q%22%3C1%3E.html"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "/site/x%22%3E%3Cb%3E.html"), log.end());
    for (const std::string& target : log) EXPECT_EQ(target.find_first_of("\"<> "), std::string::npos) << target;

    // Links the editor had the checker look at stay in its list; later.html
    // is created and held back until the caption shows the link counts.
    for (int i = 0; i < 5; ++i)
        zorpDll.ZorpSetString3W(17009, site.url("/editor/" + std::to_string(i)).c_str());
    site.setLater(true, true);
    std::vector<QString> titles;
    QObject::connect(window.get(), &QWidget::windowTitleChanged, window.get(),
                     [&](const QString& title) { titles.push_back(title); });
    window->startProcessing();
    const bool counted = pumpUntil([&] { return window->windowTitle().contains(QStringLiteral("Links: ")); });
    site.setLater(true, false);
    ASSERT_TRUE(counted) << window->windowTitle().toStdString();
    finishRun();
    EXPECT_EQ(page->badLinks, 0) << "later.html is found";
    EXPECT_GT(site.requestsFor("/site/later.html"), laterRequests);
    int finished = 0;
    for (int line = 0; line < window->progress->lineTotal(); ++line)
        if (progressLine(line).starts_with(u"Finished link checking in ")) ++finished;
    EXPECT_EQ(finished, 1);
    for (const QString& title : titles) {
        if (title.contains(QStringLiteral("Links: "))) EXPECT_TRUE(title.endsWith(QStringLiteral("<>2]"))) << title.toStdString();
    }
}

// The report opens once the run has ended; a desktop that cannot open it
// gives a red line, never a box that holds the run.
TEST_F(BatchRunControl, AReportThatCannotBeOpenedIsARedLine)
{
    addFiles({"a.html"});
    QObject refusing;   // it has no such slot: the desktop's opener fails
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &refusing, "noSuchSlot");
    window->startProcessing();
    finishRun();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &openedUrls, "open");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(folder + "/reports/report.html"));
    const int last = window->progress->lineTotal() - 1;
    EXPECT_EQ(progressLine(last), u"*** Could not open the report \"" + fromUtf8(folder + "/reports/report.html") +
                                      u"\": the desktop's default handler (xdg-open) did not take it. ***");
    EXPECT_EQ(window->progress->lineMark(last), BatchProgressView::ErrorMark);
    EXPECT_EQ(progressLine(last - 1), u"Processing complete.");
    EXPECT_TRUE(openedUrls.opened.empty());
}

TEST_F(BatchRunControl, ProgressLinesMarksAndTheLineCap)
{
    standIn();
    handOver({{u"dropped", ProgressFlags::Drop},
              {u"an error", ProgressFlags::ErrorLine},
              {u"highlighted", ProgressFlags::ImportantHighlighted},
              {u"Validating 10% complete", ProgressFlags::ReplaceablePercentage},
              {u"Validating 20% complete", ProgressFlags::ReplaceablePercentage},
              {u"user text", ProgressFlags::Ordinary | ProgressFlags::User},
              {u"after a plain line", ProgressFlags::ReplaceablePercentage}});
    BatchProgressView& view = *window->progress;
    ASSERT_EQ(view.lineTotal(), 5);
    EXPECT_EQ(progressLine(0), u"an error");
    EXPECT_EQ(view.lineMark(0), BatchProgressView::ErrorMark);
    EXPECT_EQ(view.lineMark(1), BatchProgressView::HighlightMark);
    EXPECT_EQ(progressLine(2), u"Validating 20% complete");
    EXPECT_EQ(view.lineMark(2), 0);
    EXPECT_EQ(progressLine(3), u"User: user text");
    EXPECT_EQ(progressLine(4), u"after a plain line");

    std::vector<std::pair<std::u16string, int>> lines;
    for (int i = view.lineTotal(); i < BatchProgressView::MaxLines + 1; ++i) lines.emplace_back(u"line", 1);
    handOver(lines);
    EXPECT_EQ(view.lineTotal(), 10002);
    EXPECT_EQ(progressLine(10001), u"Deleted first 1000 lines of progress history.");
    withdraw();
}

// The newest progress line is readable when it is an error line and the
// caret (which follows the newest line) is on it in the focused progress view:
// read from the view's own markers, indicators and caret line.
class MessageLinesUnderCaret : public BatchRunControl {};

TEST_F(MessageLinesUnderCaret, TheNewestErrorLineOfTheProgressKeepsItsColours)
{
    QApplication::setActiveWindow(window.get());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The Batch Progress page, chosen on its tab, and the focus in its view.
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("BatchWizardPageControl"));
    ASSERT_NE(pages, nullptr);
    QTabBar* tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    BatchProgressView& view = *window->progress;
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isVisible(); }));
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }));
    ASSERT_TRUE(view.SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE)) << "the caret line is highlighted";
    const std::map<int, QColor> marks{{BatchProgressView::ErrorMark, QColor(128, 0, 0)},
                                      {BatchProgressView::HighlightMark, QColor(0, 0, 128)}};
    auto newestLineLook = [&] {
        const auto last = static_cast<unsigned long>(view.lineTotal() - 1);
        return lineLookAt(view, view.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last), marks);
    };
    standIn();
    for (const auto& [flags, mark] : {std::pair{ProgressFlags::ErrorLine, BatchProgressView::ErrorMark},
                                      std::pair{ProgressFlags::ImportantHighlighted, BatchProgressView::HighlightMark}}) {
        SCOPED_TRACE(mark);
        handOver({{u"a plain line", ProgressFlags::Ordinary}, {u"the newest line", flags}});
        ASSERT_EQ(view.lineMark(view.lineTotal() - 1), mark);
        ASSERT_EQ(view.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                     view.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)),
                  view.lineTotal() - 1)
            << "the caret follows the newest line";
        EXPECT_TRUE(pumpUntil([&] { return newestLineLook().back == marks.at(mark); }, 10000));
        const LineLook look = newestLineLook();
        EXPECT_EQ(look.back, marks.at(mark));
        EXPECT_EQ(look.text, QColor(Qt::white));
        EXPECT_GE(contrastRatio(look.back, look.text), 4.5);
    }
    withdraw();
}

TEST_F(BatchRunControl, CaptionReturnsAtOneHundred)
{
    options().currentListFile.setString(u"/lists/a.lst");
    standIn();
    window->showOverallProgress(40, 4);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Overall: 40% Complete"));
    window->controlBits()->store(0x8);
    window->showProgressStatus(50, 5, 0x24, 10);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Overall: 50% [5<>10] (Paused)"));
    window->showOverallProgress(100, 4);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorp Vantor Batch Wizard - /lists/a.lst"));
    EXPECT_EQ(window->progressBar->value(), 100);
    withdraw();
}

TEST_F(BatchRunControl, CommandsQueuedDuringARunRunAfterItInOrder)
{
    standIn();
    window->updateMenuState();
    prg->runState->postCommand(u"first", 0);
    prg->runState->postCommand(u"second", 0);
    ProcessCommandQueue();
    EXPECT_EQ(prg->runState->commandQueue.getCount(), 0u);
    EXPECT_EQ(window->heldCommands().getCount(), 2u);
    withdraw();
    window->updateMenuState();
    ASSERT_EQ(prg->runState->commandQueue.getCount(), 2u);
    EXPECT_EQ(prg->runState->commandQueue.getPointer(0)->view(), u"first");
    EXPECT_EQ(prg->runState->commandQueue.getPointer(1)->view(), u"second");
    EXPECT_EQ(window->heldCommands().getCount(), 0u);
    prg->runState->commandQueue.clearArray();
}

// The last run's thread, as the window's starter made it, while it lives.
QPointer<QThread> lastRunThread;
BatchRunStarter runStarter = nullptr;
QThread* recordingRunStarter(uint32_t mode, std::vector<fileinfoclass*> documents)
{
    return lastRunThread = runStarter(mode, std::move(documents));
}

// The run's thread may end before the event loop deletes it, and the window
// then go: the window waits for the thread, and what the run's thread did
// before it ended comes before the program goes (the thread sanitizer build
// sees that order).
TEST_F(BatchRunControl, WindowClosedAfterTheRunThreadEnded)
{
    runStarter = batchRunStarter;
    batchRunStarter = recordingRunStarter;
    addFiles({"a.html"});
    window->startProcessing();
    ASSERT_TRUE(pumpUntil([&] { return !window->runActive(); }, 120000));
    // Not yet deleted by the event loop (a slower build's usual case): it ends first.
    if (lastRunThread) ASSERT_TRUE(lastRunThread->wait(120000));
    window.reset();
    program.reset();
}

TEST_F(BatchRunControl, ManyShortRuns)
{
    addFiles({"a.html"});
    for (int i = 0; i < 10; ++i) {
        window->startProcessing();
        finishRun();
        ASSERT_FALSE(window->runActive()) << i;
    }
    EXPECT_EQ(progressLine(window->progress->lineTotal() - 1), u"Processing complete.");
}

} // namespace
