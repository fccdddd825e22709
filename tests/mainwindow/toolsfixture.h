#pragma once
// Fixture of the engine-tool and drop-window tests: the started main window
// with every engine job recorded before the real engine runs it. A refused
// job (its kind on its target) is refused as a failing engine refuses it;
// the Tidy dialog kind is always refused, so that no engine dialog shows.

#include "documentcommandsfixture.h"

#include "app/enginebinding.h"

#include <set>
#include <utility>
#include <string>
#include <vector>

struct RecordedJob {
    int32_t kind = 0;
    uint32_t flags2000 = 0;
    std::u16string target;
};

class ToolsFixture : public DocumentCommandsFixture {
protected:
    ToolsFixture()
    {
        engineRunJob() = zorpDll.ZorpRunJob;
        zorpDll.ZorpRunJob = recordingRunJob;
    }
    ~ToolsFixture() override
    {
        zorpDll.ZorpRunJob = engineRunJob();
        jobs().clear();
        refusedJobs().clear();
    }

    static std::vector<RecordedJob>& jobs()
    {
        static std::vector<RecordedJob> list;
        return list;
    }
    static std::set<std::pair<int32_t, std::u16string>>& refusedJobs()
    {
        static std::set<std::pair<int32_t, std::u16string>> refused;
        return refused;
    }
    // A job's target is a file of its own (engine job flags 2000).
    static bool onFile(const RecordedJob& job) { return (job.flags2000 & 0x812) == 0x812; }

private:
    static decltype(zorpDll.ZorpRunJob)& engineRunJob()
    {
        static decltype(zorpDll.ZorpRunJob) run = nullptr;
        return run;
    }
    static ZorpH recordingRunJob(ZorpWindow owner, ZorpH configuration, ZorpH job, int32_t mode)
    {
        RecordedJob seen;
        seen.kind = zorpDll.ZorpGetIntegerEZ(job, 5001);
        seen.flags2000 = static_cast<uint32_t>(zorpDll.ZorpGetFlag(job, 2000, 0));
        const char16_t* target = zorpDll.ZorpGetStringW(job, 8000);
        seen.target = target ? target : u"";
        jobs().push_back(seen);
        if (seen.kind == 12 || refusedJobs().count({seen.kind, seen.target})) return -20;
        return engineRunJob()(owner, configuration, job, mode);
    }
};
