// Harness: the links a crawled page gave, followed by a batch run. The input
// is text, a line each:
//   1. the parent: first character 'u' for a web target (anything else for a
//      file), second its depth ('0'-'9', or '*' for no limit), then its address
//   2. its limit-to text          3. its own media types
//   4. its follow extensions      5. its no-follow extensions
//   6. the run's process-only patterns, 7. exclude patterns and
//   8. case-insensitive patterns (each list ';'-separated)
//   then one link per line, "type<TAB>address" or just the address.
// The links are filtered and made into waiting targets; the waiting targets
// join the run's list and the same links are followed again, which finds
// them there, with and without case.

#include "batchjob/batchwizardjobclass.h"
#include "batchjob/runsupport.h"
#include "batchjob/targetrun.h"
#include "batchwizard/batchwiztargetclass.h"
#include "batchwizard/targetlist.h"
#include "documents/editorlinkstore.h"
#include "foundation/char16.h"
#include "foundation/exception.h"
#include "platform/taskdialog/taskdialoganswers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::u16string> linesOf(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

const StrStoreW* optional(std::vector<std::unique_ptr<StrStoreW>>& pool, const std::u16string& text)
{
    if (text.empty()) return nullptr;
    pool.push_back(std::make_unique<StrStoreW>(text.c_str()));
    return pool.back().get();
}

// Follows the parent's links; a failure the run would report ends the input.
bool follow(BatchWizTargetClass* parent)
{
    try {
        TargetRun::addFLLinks(parent);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setTaskDialogAnswerHook([](const TaskDialogRequest& request) {
        return TaskDialogAnswer{request.defaultAnswer(), request.verificationChecked, request.inputText};
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::u16string> lines = linesOf(data, size);
    if (lines.size() < 8 || lines[0].size() < 2) return 0;
    BatchWizardJobClass job(nullptr);
    job.processOnlyStrings.addSplit(lines[5].c_str(), u';', 1);
    job.excludeStrings.addSplit(lines[6].c_str(), u';', 1);
    job.caseInsensitiveStrings.addSplit(lines[7].c_str(), u';', 1);

    std::vector<std::unique_ptr<StrStoreW>> pool;
    auto* parent = new BatchWizTargetClass(&job);
    parent->text.setString(lines[0].substr(2).c_str());
    parent->flags |= BatchWizTargetClass::FollowLinks |
                     (lines[0][0] == u'u' ? BatchWizTargetClass::KindUrl : BatchWizTargetClass::KindFile);
    parent->depthLimit = lines[0][1] >= u'0' && lines[0][1] <= u'9' ? lines[0][1] - u'0' : -1;
    parent->limitTo = optional(pool, lines[1]);
    parent->mimeTypes = optional(pool, lines[2]);
    parent->extensions = optional(pool, lines[3]);
    parent->noFollowExtensions = optional(pool, lines[4]);
    parent->linkStore = std::make_unique<DocumentLinkStore>();
    for (std::size_t i = 8; i < lines.size(); ++i) {
        auto* entry = new EditorLinkStore_Loc;
        entry->main = new EditorLinkStore_Main;
        const std::size_t tab = lines[i].find(u'\t');
        if (tab != std::u16string::npos) {
            entry->main->linkType = optional(pool, lines[i].substr(0, tab));
            entry->main->absoluteUrl.setString(lines[i].substr(tab + 1).c_str());
        } else {
            entry->main->absoluteUrl.setString(lines[i].c_str());
        }
        parent->linkStore->addPointer(entry);
    }
    job.tempList->addPointer(parent);

    if (follow(parent) && job.newTargets) {
        for (unsigned i = 0; i < job.newTargets->getUsedRange(); ++i) {
            BatchWizTargetClass* waiting = job.newTargets->getPointer(i);
            if (!waiting) continue;
            job.newTargets->setPointer(nullptr, i, false, 1);
            insertTarget(*job.tempList, waiting);
        }
        job.newTargets->clearArray();
        follow(parent);
    }
    return 0;
}
