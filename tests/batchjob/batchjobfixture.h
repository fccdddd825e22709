#pragma once
// Fixture of the batch run tests: the program object with the real engine,
// the file-type schemes and the wizard's options; a small site of files in
// the test's folder; the window's target list and list options; a recording
// batch wizard window; and real runs on a control thread, whose hand-overs
// the test's main thread answers while it waits.

#include "app/enginebinding.h"
#include "tests/app/enginefolders.h"
#include "tests/app/programfixture.h"
#include "tests/app/recordingbatchwizard.h"
#include "tests/support/pumpuntil.h"
#include "tests/support/urlrecorder.h"

#include "app/enginebinding.h"
#include "app/parserclass.h"
#include "app/volatileclass.h"
#include "batchjob/batchwizardjobclass.h"
#include "batchjob/runsupport.h"
#include "batchjob/tbatchjobthread.h"
#include "batchwizard/batchprogress.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwizclass2.h"
#include "batchwizard/documentresults.h"
#include "batchwizard/targetlist.h"
#include "documents/linkhandover.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"
#include "platform/uithread/uithread.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The batch wizard window as a run sees it: it keeps the control word, the
// running bit and the job, and records every line and request handed over.
class RunWindow : public RecordingBatchWizard {
public:
    struct Line {
        std::u16string text;
        int level;
        int flags;
    };

    std::atomic<uint32_t>* controlBits() override { return &control; }
    void setRunning(bool on) override { running = on; }
    void setJob(BatchRun* run) override { job = run; }
    void updateProgress(const BatchProgressUpdate& update) override
    {
        ++updates;
        updateSizes.push_back(update.count);
        if (!isUiThread()) offThread = true;
        if (update.requests.percentage.pending) percentages.push_back(update.requests.percentage.value);
        if (update.requests.status.pending) statuses.push_back(update.requests.status.code);
        for (int i = 0; i < update.count; ++i) {
            const ProgressCacheClass& line = update.line(i);
            lines.push_back({std::u16string(line.text.view()), line.level, line.flags});
        }
        if (onUpdate) onUpdate(update);
    }
    void attachOpenDocumentResults(BatchTargetList& runList) override
    {
        ++attached;
        attachDocumentResults(runList);
    }
    bool offerTargetProperties(BatchWizTargetClass&) override { return acceptProperties; }
    int startLinkChecker(int options) override
    {
        ++linkCheckerStarts;
        return ::startLinkChecker(options);
    }

    // The texts of the lines in order.
    std::vector<std::u16string> texts() const
    {
        std::vector<std::u16string> out;
        for (const Line& line : lines) out.push_back(line.text);
        return out;
    }
    int count(const std::u16string& text) const
    {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; }));
    }
    bool has(const std::u16string& text) const { return count(text) > 0; }
    // The index of the first line that begins with the text; -1 when none does.
    int find(const std::u16string& prefix) const
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.starts_with(prefix)) return static_cast<int>(i);
        return -1;
    }

    std::atomic<uint32_t> control{0};
    BatchRun* job = nullptr;
    std::vector<Line> lines;
    std::vector<int> updateSizes;
    std::vector<int> percentages;
    std::vector<int> statuses;
    int updates = 0;
    int attached = 0;
    int linkCheckerStarts = 0;
    bool offThread = false;
    bool acceptProperties = true;
    std::function<void(const BatchProgressUpdate&)> onUpdate;
};

class BatchJobFixture : public ProgramFixture {
protected:
    BatchJobFixture()
    {
        makeProgram();
        EXPECT_EQ(CreateDefaultParserSchemes(program->runState->schemes.get()), 0);
        setProgramFolder(builtEngineFolder());
        EXPECT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
        EXPECT_GE(prg->runState->getConfigHandle(), 0);
        folder = configHome.folder() + "/files";
        std::filesystem::create_directories(folder);
        batchwizclass& o = options();
        o.tool = batchwizclass::ToolValidate;
        o.defaultReportFile.setString(path16("reports/report.html").c_str());
        std::filesystem::create_directories(folder + "/reports");
        o.defaultCssFile.setString(file("template.css", "body { color: black; }\n").c_str());
        currentListOptions = std::make_unique<batchwizclass2>();
        windowTargetList = &list;
        runWaitDivisor = 1000;
    }
    ~BatchJobFixture() override
    {
        // The engine's checker threads that wait for more links leave with the
        // test rather than take the next test's links.
        if (zorpDll.ZorpSetFlag2) zorpDll.ZorpSetFlag2(26000, 0x40, 1);
        runWaitDivisor = 1;
        runTestHook = nullptr;
        memoryAvailableReading = nullptr;
        list.clearArray();
        windowTargetList = nullptr;
        currentListOptions.reset();
    }

    batchwizclass& options() { return *prg->batchWizardOptions; }
    void setVerbose(bool on)
    {
        const uint32_t flags = options().currentFlags40();
        options().setCurrentFlags40(on ? flags | WizardFlags40::Verbose : flags & ~WizardFlags40::Verbose);
    }

    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::u16string path16(const std::string& name) const { return fromUtf8(path(name)); }
    // A file below the test's folder with the text (folders made as needed).
    std::u16string file(const std::string& name, const char* text = "<p>x</p>\n") const
    {
        const std::filesystem::path at = path(name);
        std::filesystem::create_directories(at.parent_path());
        std::ofstream(at) << text;
        return fromUtf8(at.string());
    }
    std::u16string subfolder(const std::string& name) const
    {
        std::filesystem::create_directories(path(name));
        return path16(name);
    }
    // The user functions file of the list.
    void functions(const char* source) { currentListOptions->functionsFile.setString(file("functions.txt", source).c_str()); }

    // A target of the window's list (no row).
    BatchWizTargetClass* target(const std::u16string& text, unsigned how)
    {
        BatchWizTargetClass* added =
            BatchWizTargetClass::createTarget(nullptr, text.c_str(), nullptr, how | BatchWizTargetClass::WithoutExtra);
        insertTarget(list, added);
        return added;
    }
    BatchWizTargetClass* folderTarget(const std::string& name, bool subfolders)
    {
        return target(subfolder(name),
                      BatchWizTargetClass::Folder | (subfolders ? BatchWizTargetClass::WithSubfolders : 0));
    }

    // A whole run on its control thread; the main thread answers the
    // hand-overs until the thread has ended.
    // `step`, when given, runs on the main thread at every look while the
    // run goes on.
    void run(uint32_t mode = 0, std::vector<fileinfoclass*> documents = {}, const std::function<void()>& step = {})
    {
        window.running = true;
        TBatchJobThread thread(mode, std::move(documents));
        thread.start();
        ASSERT_TRUE(pumpUntil(
            [&] {
                if (step) step();
                return thread.isFinished();
            },
            120000));
        thread.wait();
    }

    std::string folder;
    BatchTargetList list;
    RunWindow window;
    // The reports a run opens, kept from the desktop.
    UrlRecorder openedUrls;
};

// Sets a file's last-write time to now less the hours given.
inline void setAge(const std::u16string& file, std::chrono::hours age)
{
    std::filesystem::last_write_time(toUtf8(file), std::filesystem::file_time_type::clock::now() - age);
}
