// A preview refresh of a 1 MB document in the integrated browser, offscreen:
// F8 from the Editor page to the browser's Preview page, timed until the
// browser has finished the page. Going back to the Editor page is not timed.
// Beside it, the browser's own reload of the same page, alone in a window.
#include "benchhome.h"

#include "app/interfaceclass.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/browserplacement.h"
#include "mainwindow/webenginebrowser.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include "support/pumpuntil.h"

#include <QFile>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>

#include <memory>
#include <string>

namespace {

constexpr int DocumentBytes = 1 << 20;

// The engine's sandbox cannot start as root; there is no GPU offscreen.
void setUpBrowserEngine()
{
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
}

std::u16string megabytePage()
{
    std::u16string text = u"<!DOCTYPE html>\n<html><head><title>big</title></head><body>\n";
    const std::u16string paragraph = u"<p>Some text of a paragraph, with <b>bold</b> and <i>italic</i> words.</p>\n";
    while (text.size() < DocumentBytes) text += paragraph;
    text += u"</body></html>\n";
    return text;
}

void PreviewRefreshOneMegabyte(benchmark::State& state)
{
    setUpBrowserEngine();
    BenchHome home(state);
    if (!home.ready()) return;
    std::unique_ptr<prgclass> program = home.makeProgram();
    program->interfaceSettings->flags40 &= ~0x100000u;   // the browser off until the page asks
    program->interfaceSettings->flags2V45 |= 0x40000u;   // preview mode
    auto window = std::make_unique<TZorpQEForm>();
    for (int i = 0; i < 4; ++i) window->ApplicationEvents1Idle();
    window->getCurrentFileInfo()->editDocument->setText(megabytePage());
    // Offscreen no window is active; the refreshes are far apart.
    int64_t now = 0;
    window->browserPanel->applicationActive = [] { return true; };
    window->browserPanel->tickCount = [&now] { return now += 10000; };
    BrowserPlacement& place = *window->browserPlacement;
    window->MainPageControl->setCurrentWidget(place.PreviewSheet);
    IntegratedBrowser* browser = window->browserPanel->browser();
    if (!browser) {
        state.SkipWithError("the browser could not be made");
        return;
    }
    int completes = 0;
    auto taken = browser->events.documentComplete;
    browser->events.documentComplete = [&] {
        ++completes;
        taken();
    };
    if (!pumpUntil([&] { return completes > 0; })) {
        state.SkipWithError("the first preview did not finish");
        return;
    }
    window->MainPageControl->setCurrentWidget(window->LMDEditorsSheet);
    for (auto _ : state) {
        const int before = completes;
        window->ViewWebBrowserClick();
        if (!pumpUntil([&] { return completes > before && !browser->isBusy(); })) {
            state.SkipWithError("the preview did not finish");
            break;
        }
        state.PauseTiming();
        window->ViewWebBrowserClick();
        state.ResumeTiming();
    }
    window.reset();
    delete tipForm;
}

// The same page reloaded by the browser alone, in a window of about the same
// size with nothing around it; with the argument 1 the window is hidden as
// the reload starts and shown at once, as a page change would.
void BrowserReloadOneMegabyte(benchmark::State& state)
{
    setUpBrowserEngine();
    BenchHome home(state);
    if (!home.ready()) return;
    const QString path = QString::fromStdString(home.folder + "/big.html");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QString::fromStdU16String(megabytePage()).toUtf8()) < 0) {
        state.SkipWithError("the page could not be written");
        return;
    }
    file.close();
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    std::unique_ptr<IntegratedBrowser> browser = makeWebEngineBrowser(&host);
    layout->addWidget(browser->widget());
    host.resize(800, 600);
    host.show();
    int finished = 0;
    browser->events.documentComplete = [&] { ++finished; };
    browser->navigate(path);
    if (!pumpUntil([&] { return finished > 0; })) {
        state.SkipWithError("the first load did not finish");
        return;
    }
    const bool hideFirst = state.range(0) != 0;
    for (auto _ : state) {
        const int before = finished;
        if (hideFirst) host.hide();
        browser->refresh();
        if (hideFirst) host.show();
        if (!pumpUntil([&] { return finished > before; })) {
            state.SkipWithError("the reload did not finish");
            break;
        }
    }
}

} // namespace

BENCHMARK(PreviewRefreshOneMegabyte)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BrowserReloadOneMegabyte)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
