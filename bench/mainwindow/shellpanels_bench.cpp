// A shell panel on a folder of 10,000 files: showing the panel until its list
// holds every entry, and switching the list's filter between all files and
// one kind (the model filters the loaded folder again).
#include "benchhome.h"

#include "app/interfaceclass.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "mainwindow/shellpanels.h"
#include "mainwindow/zorpqeform.h"

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QTreeView>

#include <fstream>
#include <memory>
#include <string>

namespace {

// A multiple of four, so that Files / 4 is exactly the number of .css files made by makeFolder().
constexpr int Files = 10000;

std::string makeFolder(const std::string& home)
{
    const std::string folder = home + "/files";
    std::filesystem::create_directories(folder);
    // Files 0, 4, 8 up to 9,996 become .css, giving 2,500 style sheets and 7,500 .html files. Each
    // temporary stream closes its file at the end of the statement.
    for (int i = 0; i < Files; ++i)
        std::ofstream(folder + "/file" + std::to_string(i) + (i % 4 == 0 ? ".css" : ".html")) << "x";
    return folder;
}

// Runs the event loop until the list shows `rows` entries.
void waitForRows(ShellPanels::Panel& panel, int rows)
{
    while (panel.listModel->rowCount(panel.list->rootIndex()) != rows) QApplication::processEvents();
}

// The settings are reached through the global prg, so a program must exist before a ShellWindow is
// made and for as long as it is used.
struct ShellWindow {
    std::unique_ptr<TZorpQEForm> window;
    explicit ShellWindow(const std::string& folder)
    {
        // The folder is stored in the settings before the window is made, so it is already there
        // when the window starts up.
        prg->interfaceSettings->selectedFolder = StrStoreW(std::u16string_view(fromUtf8(folder)));
        window = std::make_unique<TZorpQEForm>();
        window->ApplicationEvents1Idle();
    }
    ~ShellWindow()
    {
        window.reset();
        delete tipForm;
    }
    // Sets the panel's flag and lets UpdateViewState() act on it. The returned panel belongs to
    // the window, so the reference must not outlive this ShellWindow.
    ShellPanels::Panel& show()
    {
        prg->interfaceSettings->flags4 |= 0x1000000;
        window->UpdateViewState(0);
        return window->shellPanels->panel(0);
    }
};

void ShowShellPanelOnLargeFolder(benchmark::State& state)
{
    BenchHome home(state);
    if (!home.ready()) return;
    std::unique_ptr<prgclass> program = home.makeProgram();
    const std::string folder = makeFolder(home.folder);
    for (auto _ : state) {
        state.PauseTiming();
        // The settings outlive the window, and show() left this bit set in the iteration before;
        // without clearing it the next window would start with the flag already on.
        program->interfaceSettings->flags4 &= ~0x1000000u;
        program->interfaceSettings->shellListFileFilter = 0;   // all files
        auto shell = std::make_unique<ShellWindow>(folder);
        state.ResumeTiming();
        // The wait ends only at exactly 10,000 rows and has no time limit, so a folder with any
        // other number of entries would keep it running.
        waitForRows(shell->show(), Files);
        state.PauseTiming();
        shell.reset();
        // The documents are held by the program's run state rather than by the window, so they are
        // removed separately before the next window is made.
        program->runState->deleteDocuments(volatileclass::DeleteOpenDocuments);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Files);
}

void FilterLargeFolder(benchmark::State& state)
{
    BenchHome home(state);
    if (!home.ready()) return;
    std::unique_ptr<prgclass> program = home.makeProgram();
    const std::string folder = makeFolder(home.folder);
    program->interfaceSettings->flags4 &= ~0x1000000u;
    ShellWindow shell(folder);
    ShellPanels::Panel& panel = shell.show();
    panel.filterBox->setEditText(QStringLiteral("All (*)"));
    // The folder is fully loaded before the loop starts, which keeps the first reading of it out
    // of the measurement.
    waitForRows(panel, Files);
    for (auto _ : state) {
        panel.filterBox->setEditText(QStringLiteral("Style Sheets (*.css)"));
        // Waits for the 2,500 .css files alone.
        waitForRows(panel, Files / 4);
        panel.filterBox->setEditText(QStringLiteral("All (*)"));
        // Back at the full list, so each iteration starts from the same filter.
        waitForRows(panel, Files);
    }
    // Counts the files each of the two filter changes has to go through, 20,000 per iteration, not
    // the 12,500 rows shown.
    state.SetItemsProcessed(state.iterations() * 2 * Files);
}

} // namespace

BENCHMARK(ShowShellPanelOnLargeFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FilterLargeFolder)->Unit(benchmark::kMillisecond);
