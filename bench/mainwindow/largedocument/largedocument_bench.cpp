// Large pages in the real window, offscreen: opening a page made of the
// Python documentation to the first painted view, Ctrl+End and typing there
// at once, F6, and the memory the page takes. Beside each figure the same
// step in a bare QScintilla view with the same lexer and wrap setting
// ("bare_s"), and for F6 the engine's own time on the same page
// ("engine_s"). The documentation comes from setup.sh; see README.md.
//
// Each case starts a fresh window with the program's default settings (word
// wrap on unless the case's second argument is 0), opens the page as a file
// name handed to the running program, and times one step (manual time, in
// seconds). "step_ms" is the longest step of the event loop from the paint
// that ends the step timed until the view has styled the whole page (a 0 ms
// timer ticks once per step), "open_step_ms" the longest from handing over
// the name to the first paint; "memory_x" the peak memory from the open until
// then, beyond the window before it, per byte of the page in UTF-16.
#include "pythondocspage.h"

#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "bench/mainwindow/benchhome.h"
#include "bench/support/peakmemory.h"
#include "documents/enginejobs.h"
#include "documents/fileinfoclass.h"
#include "foundation/char16.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using Sci = QsciScintillaBase;
using Clock = std::chrono::steady_clock;

constexpr int WindowWidth = 1200;
constexpr int WindowHeight = 900;
constexpr double Deadline = 300;   // seconds; a guard only

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the event loop until the condition holds; false after the deadline.
bool waitFor(const std::function<bool()>& condition)
{
    QTimer wake;   // the loop wakes now and then to look again
    wake.start(20);
    const Clock::time_point start = Clock::now();
    while (!condition()) {
        if (secondsSince(start) > Deadline) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double residentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// Counts the paints a view finished.
class PaintCount {
public:
    explicit PaintCount(QsciScintilla& view)
    {
        connection = QObject::connect(&view, &QsciScintillaBase::SCN_PAINTED, [this] { ++paints; });
    }
    ~PaintCount() { QObject::disconnect(connection); }
    int paints = 0;

private:
    QMetaObject::Connection connection;
};

// The longest step of the event loop while it lives: a 0 ms timer ticks once
// per pass of the loop.
class LoopSteps {
public:
    LoopSteps()
    {
        QObject::connect(&tick, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            longest = std::max(longest, ms);
            last = now;
        });
        last = Clock::now();
        tick.start(0);
    }
    double longestMs() const { return longest; }

private:
    QTimer tick;
    Clock::time_point last;
    double longest = 0;
};

bool styledToTheEnd(QsciScintilla& view)
{
    return view.SendScintilla(Sci::SCI_GETENDSTYLED) >= view.SendScintilla(Sci::SCI_GETLENGTH);
}

// Ctrl+End, then three characters typed, as the keyboard sends them.
void ctrlEndAndType(QWidget& view)
{
    QTest::keyPress(&view, Qt::Key_Control);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyRelease(&view, Qt::Key_Control);
    QTest::keyClicks(&view, "abc");
}

// The page of the case's size in a file of the bench's folder; its size in
// UTF-16 units goes to `units`.
std::string writePage(benchmark::State& state, const BenchHome& home, std::size_t& units)
{
    const std::string page = pythonDocsPage(static_cast<std::size_t>(state.range(0)) << 20);
    if (page.empty()) {
        state.SkipWithError("the Python documentation is missing: run bench/mainwindow/largedocument/setup.sh");
        return {};
    }
    units = fromUtf8(page).size();
    const std::string name = home.folder + "/page.html";
    std::ofstream(name, std::ios::binary) << page;
    return name;
}

// A bare view: the HTML lexer, the text set, then the wrap setting and the
// window shown. Seconds to its first paint, then to the paint after Ctrl+End
// and typing.
struct BareTimes {
    double open = 0;
    double ctrlEnd = 0;
};
BareTimes bareView(const std::string& file, bool wrap, QSize size)
{
    BareTimes times;
    const Clock::time_point start = Clock::now();
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    QsciScintilla view;
    view.setUtf8(true);
    view.setLexer(new QsciLexerHTML(&view));
    view.SendScintilla(Sci::SCI_SETIDLESTYLING, static_cast<unsigned long>(Sci::SC_IDLESTYLING_ALL));
    view.SendScintilla(Sci::SCI_SETTEXT, 0UL, bytes.c_str());
    if (wrap) view.setWrapMode(QsciScintilla::WrapWord);
    view.resize(size);
    PaintCount painted(view);
    view.show();
    waitFor([&] { return painted.paints > 0; });
    times.open = secondsSince(start);
    view.activateWindow();
    if (!QTest::qWaitForWindowActive(&view)) return {};
    view.setFocus();
    const int before = painted.paints;
    const Clock::time_point keys = Clock::now();
    ctrlEndAndType(view);
    waitFor([&] { return painted.paints > before; });
    times.ctrlEnd = secondsSince(keys);
    return times;
}

// The started window with its blank document, word wrap as the case says.
struct StartedWindow {
    explicit StartedWindow(benchmark::State& state) : home(state)
    {
        if (!home.ready()) return;
        program = home.makeProgram();
        ViewOption::WordWrap.set(*program->interfaceSettings, state.range(1) != 0);
        program->interfaceSettings->flags2V45 &= ~0x800000u;   // no link check of its own
        program->interfaceSettings->flags5 &= ~0x40000u;       // no welcome dialog
        program->interfaceSettings->flags40 |= 0x400u;         // the results window shows
        window = std::make_unique<TZorpQEForm>();
        window->resize(WindowWidth, WindowHeight);
        window->show();
        for (int i = 0; i < 12; ++i) window->ApplicationEvents1Idle();
        delete tipForm;
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get())) window.reset();
    }
    ~StartedWindow()
    {
        window.reset();
        delete tipForm;
    }
    bool ready() const { return window != nullptr; }
    QsciScintilla& view() const { return *window->LMDEdit1; }
    fileinfoclass* current() const { return window->getCurrentFileInfo(); }

    // Opens the file as a name handed to the running program; seconds to the
    // first paint of the view with the page.
    double open(const std::string& file)
    {
        const std::u16string name = fromUtf8(file);
        PaintCount painted(view());
        int paintsBefore = 0;
        const Clock::time_point start = Clock::now();
        prg->runState->postCommand(name.c_str(), 0);
        QTimer::singleShot(0, [] {});
        const bool shown = waitFor([&] {
            fileinfoclass* document = current();
            if (!document || document->path.view() != name) {
                paintsBefore = painted.paints;
                return false;
            }
            return painted.paints > paintsBefore;
        });
        return shown ? secondsSince(start) : -1;
    }

    // Writes the case's page and opens it (see open); -1 after telling the
    // state what failed. `residentBefore` is the memory just before the open,
    // where the peak mark starts again.
    double openCasePage(benchmark::State& state)
    {
        const std::string file = ready() ? writePage(state, home, units) : std::string();
        if (file.empty()) return -1;
        malloc_trim(0);   // what earlier cases freed leaves the resident memory
        residentBefore = residentMb();
        resetPeakMemory();
        LoopSteps steps;
        const double seconds = open(file);
        openStepMs = steps.longestMs();
        if (seconds < 0) state.SkipWithError("the page did not show");
        pageFile = file;
        return seconds;
    }

    BenchHome home;
    std::string pageFile;
    std::size_t units = 0;   // the page's UTF-16 units
    double residentBefore = 0;
    double openStepMs = 0;   // the longest step of the event loop while opening
    std::unique_ptr<prgclass> program;
    std::unique_ptr<TZorpQEForm> window;
};

void reportFigure(benchmark::State& state, double seconds, double bare, double factor, double extra)
{
    state.SetIterationTime(seconds);
    state.counters["bare_s"] = bare;
    state.counters["goal_s"] = factor * bare + extra;
}

void OpenToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        StartedWindow started(state);
        const double seconds = started.openCasePage(state);
        if (seconds < 0) return;
        const std::string& file = started.pageFile;
        const std::size_t units = started.units;
        const double before = started.residentBefore;
        LoopSteps steps;
        waitFor([&] { return styledToTheEnd(started.view()); });
        state.counters["step_ms"] = steps.longestMs();
        state.counters["open_step_ms"] = started.openStepMs;
        // The peak from the open until the whole page is styled, beyond the
        // window before it, per MB of the page in UTF-16.
        state.counters["memory_x"] = (peakMemoryKb() / 1024 - before) / (2.0 * units / (1 << 20));
        const BareTimes bare = bareView(file, state.range(1) != 0, started.view().size());
        reportFigure(state, seconds, bare.open, 1.5, 0.5);
    }
}

void CtrlEndAndTypeAfterOpening(benchmark::State& state)
{
    for (auto _ : state) {
        StartedWindow started(state);
        if (started.openCasePage(state) < 0) return;
        const std::string& file = started.pageFile;
        QsciScintilla& view = started.view();
        view.setFocus();
        PaintCount painted(view);
        const Clock::time_point keys = Clock::now();
        ctrlEndAndType(view);
        waitFor([&] { return painted.paints > 0; });
        const double seconds = secondsSince(keys);
        LoopSteps steps;
        if (started.current()->editDocument->line(started.current()->editDocument->lineCount() - 1) != u"abc")
            state.SkipWithError("the typing did not reach the end");
        waitFor([&] { return styledToTheEnd(view); });
        state.counters["step_ms"] = steps.longestMs();
        const BareTimes bare = bareView(file, state.range(1) != 0, view.size());
        reportFigure(state, seconds, bare.ctrlEnd, 1.5, 0.2);
    }
}

// The engine alone: the same job F6 gives it, on the document's lines.
double engineSeconds(fileinfoclass& document)
{
    const int32_t job = GetNewHandle(NewJobHandle);
    SetInteger(job, 5001, JobKind::Validate);
    document.applyToHandle(job);
    SetFlag(job, 2002, 0x20, 1);
    SetFlag(job, 2000, 0x4000 | 0x8000 | 0x2000, 1);
    const EditDocumentSnapshotPtr snapshot = document.editDocument->takeSnapshot();
    SetJobInputFromDocument(snapshot.get(), job, &document);
    SetStringW(job, 8000, u"page.html");
    const Clock::time_point start = Clock::now();
    const int32_t result = RunJob(nullptr, prg->runState->getConfigHandle(), job, 0);
    const double seconds = secondsSince(start);
    FreeHandle(result, 0);
    FreeHandle(job, 0);
    return seconds;
}

void F6(benchmark::State& state)
{
    for (auto _ : state) {
        StartedWindow started(state);
        if (started.openCasePage(state) < 0) return;
        fileinfoclass* document = started.current();
        QsciScintilla& view = started.view();
        view.setFocus();
        engineSeconds(*document);   // the engine warmed up as F6 finds it
        const double engine = engineSeconds(*document);
        // F6 (Validate > Validate Current Document) in the page, once the
        // window has enabled the command for it.
        QAction* validate = started.window->findChild<QAction*>(QStringLiteral("validateCurrentItem"));
        if (!validate || !waitFor([&] { return validate->isEnabled(); })) {
            state.SkipWithError("no Validate Current Document");
            return;
        }
        PaintCount painted(view);
        const Clock::time_point start = Clock::now();
        QTest::keyClick(&view, Qt::Key_F6);
        const bool done = waitFor([&] { return document->resultHandle >= 0 && painted.paints > 0; });
        const double seconds = secondsSince(start);
        if (!done) state.SkipWithError("no result");
        state.counters["messages"] = document->getInteger(8);
        state.counters["engine_s"] = engine;
        state.counters["goal_s"] = 2 * engine + 0.5;
        state.SetIterationTime(seconds);
    }
}

} // namespace

// Page size in MB, word wrap (1 on, the default; 0 off).
BENCHMARK(OpenToFirstPaint)->Args({10, 1})->Args({10, 0})->Args({50, 1})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CtrlEndAndTypeAfterOpening)->Args({10, 1})->Args({10, 0})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(F6)->Args({5, 1})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
