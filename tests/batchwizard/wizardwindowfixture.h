#pragma once
// Fixture of the batch wizard window tests: the program object with the real
// engine and the file-type schemes, a folder for the test's files, and the
// window itself (which makes and owns the target list and its model).

#include "tests/app/enginefolders.h"
#include "tests/app/programfixture.h"
#include "tests/support/urlrecorder.h"

#include "app/parserclass.h"
#include "app/volatileclass.h"
#include "batchwizard/addtarget.h"
#include "batchwizard/batchwizardform.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/targetlist.h"
#include "batchwizard/targetlistmodel.h"
#include "foundation/char16.h"
#include "foundation_qt/qtext.h"

#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class WizardWindowFixture : public ProgramFixture {
protected:
    WizardWindowFixture()
    {
        makeProgram();
        EXPECT_EQ(CreateDefaultParserSchemes(program->runState->schemes.get()), 0);
        setProgramFolder(builtEngineFolder());
        EXPECT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
        folder = configHome.folder() + "/files";
        std::filesystem::create_directories(folder);
    }
    ~WizardWindowFixture() override
    {
        window.reset();
        batchWizardMaker = nullptr;
    }

    TBatchWizardForm& makeWindow()
    {
        window = std::make_unique<TBatchWizardForm>(nullptr);
        return *window;
    }

    batchwizclass& options() { return *prg->batchWizardOptions; }
    BatchTargetList& list() { return *windowTargetList; }

    std::u16string file(const std::string& name, const char* text = "<p>x</p>\n") const
    {
        const std::filesystem::path at = std::filesystem::path(folder) / name;
        std::filesystem::create_directories(at.parent_path());
        std::ofstream(at) << text;
        return fromUtf8(at.string());
    }
    void addFiles(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            addTarget(windowTargetList, file(name).c_str(), AddTargetFlags::File);
    }

    std::u16string statusText() const { return std::u16string(viewOf(window->statusLabel->text())); }
    std::u16string tabText() const { return std::u16string(viewOf(window->pages->tabText(0))); }

    // A run's report is opened here, not in a browser.
    UrlRecorder openedUrls;
    std::string folder;
    std::unique_ptr<TBatchWizardForm> window;
};
