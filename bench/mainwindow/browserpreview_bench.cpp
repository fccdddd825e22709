// A preview refresh of a 1 MB document in the integrated browser, offscreen:
// F8 from the Editor page to the browser's Preview page, timed until the
// browser has finished the page. Going back to the Editor page is not timed.
#include "benchhome.h"

#include "app/interfaceclass.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/browserplacement.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTabWidget>

#include <unistd.h>

#include <memory>
#include <string>

namespace {

constexpr int DocumentBytes = 1 << 20;

bool pumpUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void PreviewRefreshOneMegabyte(benchmark::State& state)
{
    // The engine's sandbox cannot start as root; there is no GPU offscreen.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    BenchHome home(state);
    if (!home.ready()) return;
    std::unique_ptr<prgclass> program = home.makeProgram();
    program->interfaceSettings->flags40 &= ~0x100000u;   // the browser off until the page asks
    program->interfaceSettings->flags2V45 |= 0x40000u;   // preview mode
    auto window = std::make_unique<TZorpQEForm>();
    for (int i = 0; i < 4; ++i) window->ApplicationEvents1Idle();
    std::u16string text = u"<!DOCTYPE html>\n<html><head><title>big</title></head><body>\n";
    const std::u16string paragraph = u"<p>Some text of a paragraph, with <b>bold</b> and <i>italic</i> words.</p>\n";
    while (text.size() < DocumentBytes) text += paragraph;
    text += u"</body></html>\n";
    window->getCurrentFileInfo()->editDocument->setText(text);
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

} // namespace

BENCHMARK(PreviewRefreshOneMegabyte)->Unit(benchmark::kMillisecond)->Iterations(5);
