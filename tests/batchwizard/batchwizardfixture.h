#pragma once
// Fixture of the batch wizard tests: the program object (with its batch
// wizard options), a folder for the test's files, the window's target list
// and the model of its view, and a recording owner standing for a run.

#include "tests/app/programfixture.h"

#include "batchwizard/batchtargetowner.h"
#include "batchwizard/batchwiztargetclass.h"
#include "batchwizard/batchwizclass2.h"
#include "batchwizard/targetlist.h"
#include "batchwizard/targetlistmodel.h"
#include "foundation/char16.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class RecordingOwner : public BatchTargetOwner {
public:
    struct Line {
        int level;
        std::u16string text;
        int flags;
    };
    void addProgressMessage(int level, const char16_t* text, int flags) override
    {
        lines.push_back({level, text ? text : u"", flags});
    }
    std::vector<Line> lines;
};

class BatchWizardFixture : public ProgramFixture {
protected:
    BatchWizardFixture()
    {
        makeProgram();
        folder = configHome.folder() + "/files";
        std::filesystem::create_directories(folder);
        windowTargetList = &list;
        windowTargetListModel = &model;
    }
    ~BatchWizardFixture() override
    {
        list.clearArray();
        windowTargetList = nullptr;
        windowTargetListModel = nullptr;
        currentListOptions.reset();
    }

    // A path below the test's folder, made as a file with the text when asked.
    std::u16string file(const std::string& name, const char* text = nullptr) const
    {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        if (text) {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << text;
        }
        return fromUtf8(path.string());
    }
    std::u16string subfolder(const std::string& name) const
    {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::filesystem::create_directories(path);
        return fromUtf8(path.string());
    }

    // A target of the kind (createTarget's how) put into the list at its place.
    BatchWizTargetClass* add(const std::u16string& text, unsigned how)
    {
        BatchWizTargetClass* target = BatchWizTargetClass::createTarget(nullptr, text.c_str(), nullptr, how);
        insertTarget(list, target);
        return target;
    }

    std::string folder;
    BatchTargetList list;
    TargetListModel model;
};

inline std::u16string textOf(BatchWizTargetClass& target, unsigned which)
{
    StrStoreW out;
    return std::u16string(target.getStringAux(out, which).view());
}
